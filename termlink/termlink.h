/* Card attendance terminal protocol library: the exported functions.
 *
 * Every call is one complete conversation with one terminal. Serial exports
 * take the machine number (0..255) and the serial port number (1..8, the
 * start of the port search; COMn is mapped to a device by ports.ini in the
 * host folder); LAN twins take the terminal's IPv4 address text. Results:
 * 0 success, 1 failure, -1 not available; the cause is in _GETLASTERROR.
 * Text results point into a library-owned buffer that stays valid until the
 * next call. The library keeps one link per process: serialise calls. */
#ifndef TERMLINK_TERMLINK_H
#define TERMLINK_TERMLINK_H

#ifdef __cplusplus
extern "C" {
#endif

const char* _GETVERSION(void);
int _GETLASTERROR(void);
const char* _GETLASTERRORMSG(int code);
int _STARTCOMM(int port);
int _STOPCOMM(int handle);
int _LANCLOSESOCK(int socket);
int _ISNEWOLD(int machine, int port);
int _LANISNEWOLD(const char* ip);

#ifdef __cplusplus
}
#endif

#endif
