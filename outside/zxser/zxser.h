/* The fingerprint terminals' command packets over a serial line (COMn
 * through ports.ini), optionally through a dial-up modem: the serial twin of
 * the network transport, with the same call shapes and results.
 *
 * One line serves the whole process; calls must not overlap. Calls answer
 * ZXSER_OK when the terminal answered, whether it accepted (*status = 1) or
 * refused (*status = 0, its code in *value), and ZXSER_FAILED when an
 * argument is refused (nothing is then sent), no line is open, or no usable
 * reply came. Out-parameters are written only with ZXSER_OK; `value` may be
 * null. Each reply is awaited for up to `timeoutMs` (which must be above 0);
 * input waiting on the line is discarded before each packet.
 */
#ifndef OUTSIDE_ZXSER_ZXSER_H
#define OUTSIDE_ZXSER_ZXSER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZXSER_OK 1
#define ZXSER_FAILED 0

#define ZXSER_ACCEPTED 1
#define ZXSER_REFUSED 0

/* The line: 9,600 baud, 8 data bits, no parity, 1 stop bit, exclusive. */
#define ZXSER_BAUD 9600
/* Largest block of one data packet (write) and of one reply (read). */
#define ZXSER_MAX_WRITE_BLOCK 9987
#define ZXSER_MAX_READ_BLOCK 9993
/* Telephone numbers: 1 to 63 of the characters 0-9 * # , P T W. */
#define ZXSER_MAX_TELEPHONE 63
/* How long a dial waits for the modem's result line. */
#define ZXSER_DIAL_WAIT_MS 60000

/* Opens COM<port> (1 to 255), closing a line this library holds open first.
 * With useModem non-zero the telephone number is checked before anything is
 * opened, then "ATDT<number>\r" goes out and the open succeeds when the
 * first result line after the modem's echo is "CONNECT" (possibly followed
 * by a space and more, e.g. a speed) or the numeric "1"; any other result
 * line, or none within ZXSER_DIAL_WAIT_MS, fails the open and closes the
 * line again. */
int32_t ZxSerOpen(int32_t port, int32_t useModem, const char* telephone);

/* Closes the line (dropping DTR first when it went through a modem).
 * Always ZXSER_OK, also when no line was open. */
int32_t ZxSerClose(void);

/* One command (three attempts when no usable reply comes). */
int32_t ZxSerSendCommand(uint8_t machine, uint8_t command, uint32_t param, uint16_t* status, uint32_t* value,
                         int32_t timeoutMs);

/* A data area in blocks of `blockSize` (1 to ZXSER_MAX_WRITE_BLOCK, at most
 * 65,535 blocks); three attempts per block; a refused block ends it. */
int32_t ZxSerWriteData(const uint8_t* buf, uint32_t total, uint8_t machine, uint8_t command, uint32_t param,
                       uint16_t* status, uint32_t* value, int32_t timeoutMs, int32_t blockSize);

/* The same for reading (block size 1 to ZXSER_MAX_READ_BLOCK); one attempt
 * per block. */
int32_t ZxSerReadData(uint8_t* buf, uint32_t total, uint8_t machine, uint8_t command, uint32_t param,
                      uint16_t* status, uint32_t* value, int32_t timeoutMs, int32_t blockSize);

/* The wake-up packet, 30 times; it reaches every terminal on the line. */
int32_t ZxSerPowerOn(void);

#ifdef __cplusplus
}
#endif

#endif
