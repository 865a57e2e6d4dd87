/* Card attendance terminal protocol library: the exported functions.
 *
 * Every call is one complete conversation with one terminal. Serial exports
 * take the machine number (0..255) and the serial port number (1..8, the
 * start of the port search; COMn is mapped to a device by ports.ini in the
 * host folder); LAN twins take the terminal's IPv4 address text. Results:
 * 0 success, 1 failure, -1 not available (TERMLINK_OK, TERMLINK_FAILED,
 * TERMLINK_NOT_AVAILABLE below); the cause is in _GETLASTERROR.
 * Text results point into a library-owned buffer that stays valid until the
 * next call. The library keeps one link per process: serialise calls. */
#ifndef TERMLINK_TERMLINK_H
#define TERMLINK_TERMLINK_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- result and error codes ---- */

/* Last-error codes (_GETLASTERROR); _GETLASTERRORMSG gives their texts. */
enum {
  TERMLINK_ERR_NONE = 0,
  TERMLINK_ERR_BACKUP_FOLDER = -1,  /* the DownBak folder cannot be made */
  TERMLINK_ERR_PORT_OPEN = -2,      /* no serial port of the search opens */
  TERMLINK_ERR_PING_TIMEOUT = -3,   /* the LAN terminal does not answer the echo */
  TERMLINK_ERR_CONNECT = -4,        /* the TCP connection fails */
  TERMLINK_ERR_CHECK_DATA = -5,     /* a reply fails its check */
  TERMLINK_ERR_NO_RECORDS = -6,     /* the terminal holds no records */
  TERMLINK_ERR_RECEIVE_TIMEOUT = -7,
  TERMLINK_ERR_DATE_FORM = -8,
  TERMLINK_ERR_SAVE_FILE = -9,      /* a record file cannot be written or verified */
  TERMLINK_ERR_NO_WAKE_ANSWER = -10
};

/* Results of the commands (settings, rosters, _DELETE, transfers, file
 * conversions). */
enum {
  TERMLINK_OK = 0,
  TERMLINK_FAILED = 1,
  TERMLINK_NOT_AVAILABLE = -1
};

/* _ISNEWOLD, _LANISNEWOLD: the terminal's generation, or
 * TERMLINK_NO_ANSWER when the handshake fails. */
enum {
  TERMLINK_OLD_TYPE = 0,
  TERMLINK_NEW_TYPE = 1,
  TERMLINK_NO_ANSWER = -1
};

/* _DOWNLOADS, _DOWNAllDATA when nothing was saved: new-type terminals
 * answer TERMLINK_NOTHING_SAVED, old-type terminals
 * TERMLINK_OLD_TYPE_NOTHING_SAVED. */
enum {
  TERMLINK_NOTHING_SAVED = -2,
  TERMLINK_OLD_TYPE_NOTHING_SAVED = -1
};

/* _LANREALINI, _BEGINTRAN: no link was opened. _BEGINTRAN's handle for an
 * old-type terminal, which takes names one command each: 0. */
enum {
  TERMLINK_NO_LINK = -1,
  TERMLINK_OLD_TYPE_HANDLE = 0
};

/* Bulk transfer lists (_BEGINTRAN, _ENDTRAN). */
enum {
  TERMLINK_LIST_NAMES = 1,
  TERMLINK_LIST_CARDS = 2
};

/* Message kinds (_SENDVOICE). */
enum {
  TERMLINK_VOICE_PUBLIC = 0,
  TERMLINK_VOICE_PERSONAL = 1
};

/* ---- link, errors, version ---- */
const char* _GETVERSION(void);
int _GETLASTERROR(void);
const char* _GETLASTERRORMSG(int code);
int _STARTCOMM(int port);
int _STOPCOMM(int handle);
int _LANCLOSESOCK(int socket);
int _ISNEWOLD(int machine, int port);
int _LANISNEWOLD(const char* ip);

/* ---- host hooks ----
 * Long work (downloads, transfers) reports through a progress display the
 * host provides: opened with a caption, a text and the range 0..maximum,
 * stepped to a position (text NULL: keep the shown text), closed. Failures
 * the operator must see (a backup folder or record file that cannot be
 * written) go to the message hook. With no hook the library stays silent.
 * Hooks are called on the calling thread, inside the export. */
typedef void (*TL_PROGRESS_OPEN)(void* context, const char* caption, const char* text, int maximum);
typedef void (*TL_PROGRESS_STEP)(void* context, int position, const char* text);
typedef void (*TL_PROGRESS_CLOSE)(void* context);
typedef void (*TL_MESSAGE)(void* context, const char* caption, const char* text);
int _SETPROGRESSHOOK(TL_PROGRESS_OPEN open, TL_PROGRESS_STEP step, TL_PROGRESS_CLOSE close, void* context);
int _SETMESSAGEHOOK(TL_MESSAGE message, void* context);

/* ---- settings commands ----
 * 0 acknowledged, 1 failed or refused, -1 not available for the terminal's
 * generation on this transport, or an argument that does not fit its field
 * (one-byte values 0..255, two-byte values 0..65535). Weekday 1 (Monday)
 * to 7 (Sunday). */
int _SETTIME(int machine, int port, int year, int month, int day, int hour, int minute, int second, int weekday);
int _LANSETTIME(const char* ip, int year, int month, int day, int hour, int minute, int second, int weekday);
int _SETMACHINEID(int machine, int port, int number);
int _LANSETMACHINEID(const char* ip, int number);
int _SETPASSWORD(int machine, int port, int password);
int _LANSETPASSWORD(const char* ip, int password);
int _SETUSERCODE(int machine, int port, const char* code);
int _LANSETUSERCODE(const char* ip, const char* code);
int _SETCARDBIT(int machine, int port, int code);
int _LANSETCARDBIT(const char* ip, int code);
int _SETKQMODE(int machine, int port, int mode);
int _LANSETKQMODE(const char* ip, int mode);
int _SETBAUDRATE(int machine, int port, int code);
int _LANSENDREAL(const char* ip, int on);
int _SETCHECKMODE(int machine, int port, int mode);
int _LANSETCHECKMODE(const char* ip, int mode);
int _SETBRUSHCARDMode(int machine, int port, int value);
int _LANSETBRUSHCARDMode(const char* ip, int value);
int _SETDOWNUPKEY(int machine, int port, int on);
int _LANSETDOWNUPKEY(const char* ip, int on);
int _SETMACHINEMODE(int machine, int port, int mode);
int _LANSETMACHINEMODE(const char* ip, int mode);
int _SETALERTMODE(int machine, int port, int mode);
int _LANSETALERTMODE(const char* ip, int mode);
int _SETOUTSIGNAL(int machine, int port, int on, int seconds);
int _LANSETOUTSIGNAL(const char* ip, int on, int seconds);
int _SETBRUSHNUMBER(int machine, int port, int mode, int minutes);
int _LANSETBRUSHNUMBER(const char* ip, int mode, int minutes);
int _SETMAINMSG(int machine, int port, const char* text);
int _LANSETMAINMSG(const char* ip, const char* text);
int _SETUNREGMSG(int machine, int port, const char* text);
int _LANSETUNREGMSG(const char* ip, const char* text);
int _SETBELL(int machine, int port, int bell, int hour, int minute);
int _LANSETBELL(const char* ip, int bell, int hour, int minute);
int _DELBELL(int machine, int port, int bell);
int _LANDELBELL(const char* ip, int bell);
int _RWKEY(int machine, int port, int key1, int key2, int key3, int key4, int key5, int key6, int sector,
           int block, int address, int count);
int _LANRWKEY(const char* ip, int key1, int key2, int key3, int key4, int key5, int key6, int sector, int block,
              int address, int count);
int _LANSETNETWORK(const char* ip, const char* newIp, const char* gateway, const char* mask, const char* target,
                   const char* port);

/* ---- record download and record files ---- */
/* Downloads write the record lines to KQREC.TXT (DCREC.TXT once a DC
 * download ran in this process) in KQTXTPATH, with backups in its DownBak
 * folder. _DOWNLOAD and _DOWNLOADDC: 0 once the terminal took the start
 * (new-type) or the records were saved (old-type), else 1; the outcome is in
 * _GETLASTERROR. _DOWNLOADS and _DOWNAllDATA: the record count when saved;
 * -2 when nothing was saved, the handshake or start included (old-type
 * _DOWNLOADS: -1; old-type _DOWNAllDATA: -1). selector 1: records not yet
 * downloaded, 0: all. */
int _DOWNLOAD(int machine, int port);
int _DOWNLOADS(int machine, int port);
int _DOWNAllDATA(int machine, int port, int selector);
int _DOWNLOADDC(int machine, int port);
int _LANDOWNLOAD(const char* ip);
int _LANDOWNLOADS(const char* ip);
int _LANDOWNAllDATA(const char* ip, int selector);
int _LANDOWNLOADDC(const char* ip);
/* Clears the terminal's records: 0 or 1. */
int _DELETE(int machine, int port);
int _LANDELETE(const char* ip);
/* The newest record as a record line; "" when there is none that counts. */
const char* _REALDOWNLOAD(int machine, int port);
const char* _LANREALDOWNLOAD(const char* ip);
/* A real-time connection to a new-type LAN terminal (closed by
 * _LANCLOSESOCK): its socket or -1; then one record line per call, or "". */
int _LANREALINI(const char* ip);
const char* _LANREALDATA(int socket);
/* The newest record of an old-type terminal on a port from _STARTCOMM. */
const char* _RECEIVEDATA(int machine, int handle);
/* Raw record files into record text: 0, or 1 (".BIN" files: -1). */
int _CONVERFILE(const char* folder, const char* name);
/* Canteen records of folder + name + ".DAT" into folder + name + ".TXT". */
int _CONVERXFFILE(const char* folder, const char* name);
/* Always 1. */
int _MODEMDOWNLOAD(int a, int b, int c);


/* ---- rosters ----
 * 0 success, 1 failure; -1 not available, or an argument that does not fit
 * its field. Names are GBK text; with Language=1 in KQDLL.INI they are taken
 * as traditional Chinese (code page 950) and sent as simplified GBK. Card
 * numbers are 32-bit (a negative int carries a card above 2^31). */
int _DELALLCARD(int machine, int port);
int _LANDELALLCARD(const char* ip);
int _DELCARD(int machine, int port, int card);
int _LANDELCARD(const char* ip, int card);
int _DELETEALLNAME(int machine, int port);
int _LANDELETEALLNAME(const char* ip);
int _SENDNAME(int machine, int port, int card, const char* name);
int _LANSENDNAME(const char* ip, int card, const char* name);
int _CHANGENAMEID(int machine, int port, int card, int newCard);
int _LANCHANGENAMEID(const char* ip, int card, int newCard);
int _SETSN(int machine, int port, int card, int staffNumber);
int _LANSETSN(const char* ip, int card, int staffNumber);
int _DELSN(int machine, int port, int staffNumber);
int _LANDELSN(const char* ip, int staffNumber);
int _ENABLEALL(int machine, int port);
int _LANENABLEALL(const char* ip);
int _DISABLEALL(int machine, int port);
int _LANDISABLEALL(const char* ip);
int _ENABLEPERSON(int machine, int port, int card);
int _LANENABLEPERSON(const char* ip, int card);
int _DISABLEPERSON(int machine, int port, int card);
int _LANDISABLEPERSON(const char* ip, int card);
/* kind 0 public, 1 personal; number 1..60; card 0 for a public message */
int _SENDVOICE(int machine, int port, int kind, int number, int card, int a, int b, int startMonth, int startDay,
               int startHour, int startMinute, int endMonth, int endDay, int endHour, int endMinute,
               const char* text);
int _LANSENDVOICE(const char* ip, int kind, int number, int card, int a, int b, int startMonth, int startDay,
                  int startHour, int startMinute, int endMonth, int endDay, int endHour, int endMinute,
                  const char* text);
int _DELVOICE(int machine, int port, int number);
int _LANDELVOICE(const char* ip, int number);
int _DELALLVOICE(int machine, int port);
int _LANDELALLVOICE(const char* ip);

/* Bulk transfer: list 1 names, 2 cards. _BEGINTRAN gives the open link's
 * handle (0 for an old-type terminal) or -1; pass it to every entry call and
 * to _ENDTRAN, which closes the link. No other call may run in between. */
int _BEGINTRAN(int machine, int port, int list, int clear);
int _LANBEGINTRAN(const char* ip, int list, int clear);
int _TRANCARDNAME(int handle, int card, const char* name);
int _LANTRANCARDNAME(int socket, int card, const char* name);
int _TRANCARD(int handle, int card);
int _LANTRANCARD(int socket, int card);
int _ENDTRAN(int handle, int list);
int _LANENDTRAN(int socket, int list);

/* USB-stick roster files, one entry appended per call (0 saved, 1 failed). */
int _COPYNAMEX(const char* folder, int card, const char* name, int unused);
int _COPYCARDX(const char* folder, int card, int unused);
int _COPYNAME(const char* folder, int card, const char* name);

/* Exports of other terminal families: fixed results, no conversation. */
int _DELALLONLYCARD(int machine, int port);
int _DELONLYCARD(int machine, int port, int card);
int _SENDONLYCARD(int machine, int port, int card);
int _DELIDFPALL(int machine, int port);
int _DELIDFPREC(int machine, int port, int a, int b, int c);
int _SENDIDFPREC(int machine, int port, int a, int b, int c);
int _GETIDLIST(int machine, int port);
int _GETIDFPREC(int machine, int port, int a, int b, int c);
int _RESTOREALL(int machine, int port);
int _RESTORE(int machine, int port);

#ifdef __cplusplus
}
#endif

#endif
