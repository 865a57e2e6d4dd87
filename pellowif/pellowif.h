/* Clock and card-reader interface library: the exported functions.
 *
 * Time clocks, door controllers, IC-card readers and consumption terminals
 * hang on serial lines (several clocks on one RS-485 line, told apart by a
 * clock ID) or are reached over TCP. The library keeps a table of port
 * slots; a port is named by its handle, which is the descriptor of the
 * slot's link. Handle 0 stands for the current slot in the settings calls
 * that allow it; every call that talks on a line or closes one fails for 0,
 * for -1 and for any value that is not the handle of an open slot.
 *
 * BOOL results are int: nonzero success, 0 failure. Dates are automation
 * dates (days since 1899-12-30, the fraction the time of day). Text
 * outputs are caller buffers; replies are at most 4096 characters, so a
 * buffer of PW_REPLY_BUFFER bytes always suffices. Calls are synchronous
 * and share process-wide state: serialise them. */
#ifndef PELLOWIF_PELLOWIF_H
#define PELLOWIF_PELLOWIF_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;

enum {
  PW_REPLY_BUFFER = 4097, /* the longest reply and its terminating zero */
  PW_SLOT_COUNT = 501,
  PW_LAST_PORT = 255
};

/* Handles. */
enum {
  PW_NULL_HANDLE = 0,     /* settings calls: the current slot */
  PW_INVALID_HANDLE = -1
};

/* Recent and last error codes (GetRecentErrCode, GetLastErrCode). Any other
 * value after OpenClientSocket is the system's error number. */
enum {
  PW_ERR_NONE = 0,
  PW_ERR_SHORT = 1,       /* too few bytes, peer closed, check byte wrong */
  PW_ERR_READ = 2,        /* reading the port or socket failed */
  PW_ERR_OPEN = 5,        /* the serial port cannot be opened */
  PW_ERR_TIMEOUT = 8,     /* reply time-out, or a gap inside a block frame */
  PW_ERR_ERRKEY = 9,      /* the clock answered "ERRKEY" */
  PW_ERR_NSPT = 16        /* the clock answered "NSPT" */
};

/* ConnectClock: the port could not be opened. */
enum { PW_CONNECT_OPEN_FAILED = -1 };

/* Link styles (SelectCommStyle). */
enum { PW_STYLE_SERIAL = 0, PW_STYLE_TCP = 1 };

/* Parity (SetPortPara, InitCommPort, SetPortParity). */
enum { PW_PARITY_NONE = 0, PW_PARITY_ODD = 1, PW_PARITY_EVEN = 2, PW_PARITY_MARK = 3, PW_PARITY_SPACE = 4 };
enum { PW_PARITY_FAILED = 255 };

/* Events delivered to a slot's event hook (ERAsyncSelect). */
enum {
  PW_EVENT_CALLED = 4,        /* a clock was called */
  PW_EVENT_CALL_ENDED = 5,
  PW_EVENT_PORT_CLOSED = 6,
  PW_EVENT_RECORD = 7,        /* wParam points at a ClockRecord */
  PW_EVENT_COUNT = 16
};

/* ReadAllRecord and the stream part of ReadAllRecordAsFile. */
enum {
  PW_STREAM_PURGE_FAILED = -1,
  PW_STREAM_WRITE_FAILED = -2,
  PW_STREAM_NO_BLOCK = -3,
  PW_STREAM_STOPPED = -4,
  PW_STREAM_UNSUPPORTED = -5,
  PW_STREAM_COUNT_MISMATCH = -6,
  PW_STREAM_HEADER_CHECK = -7,
  PW_STREAM_HEADER_MARKER = -8,
  PW_STREAM_NO_HEADER = -9,
  PW_STREAM_HEADER_ACK_FAILED = -10,
  PW_STREAM_BLOCK_FAILED = -11,
  PW_STREAM_BLOCK_ACK_FAILED = -12,
  PW_STREAM_BLOCK_SUM = -13,
  PW_STREAM_NO_BLOCK_SUM = -14,
  PW_STREAM_CODE_REJECTED = -15,
  PW_STREAM_NO_FRAME = -16,
  /* ReadAllRecordAsFile: the record file cannot be opened for appending;
     nothing was read. */
  PW_FILE_NOT_WRITABLE = -17
};

/* BatchReadRecordEx. */
enum {
  PW_BATCH_OK = 0,
  PW_BATCH_WRITE_FAILED = 1,
  PW_BATCH_BAD_SUM = 2,
  PW_BATCH_SHORT = 3,
  PW_BATCH_TOO_LONG = 4,    /* the text would not fit in PW_REPLY_BUFFER; nothing acknowledged */
  PW_BATCH_BAD_SIZE = 5     /* a record size below 16 or above 255: nothing sent */
};

/* ReadAllStringRecord. */
enum {
  PW_STRINGS_OK = 0,
  PW_STRINGS_READ_FAILED = 3,
  PW_STRINGS_BAD_CHECK = 5,
  PW_STRINGS_WRITE_FAILED = 6,  /* also: start or count not 0..0xFFFF, nothing sent */
  PW_STRINGS_NOT_HEX = 8,
  PW_STRINGS_TOO_MANY = 9   /* more than 64 records: their text would not fit in PW_REPLY_BUFFER */
};

/* RestoreData. */
enum {
  PW_RESTORE_OK = 0,
  PW_RESTORE_AT_START = 1,
  PW_RESTORE_AT_END = 2,
  PW_RESTORE_BAD_POINTER = 3,
  PW_RESTORE_PAGE_EMPTY = 4,
  PW_RESTORE_NO_ANSWER = 5
};

/* Card number forms (ClockRecord card kind). */
enum {
  PW_CARD_EMPTY = 0,
  PW_CARD_SITE = 1,
  PW_CARD_735 = 735,
  PW_CARD_756 = 756
};

#pragma pack(push, 1)

/* One record of the record stream, of a record file and of event 7. */
typedef struct ClockRecord {
  uint8_t checkError;  /* 1: the record failed its check byte */
  char card[20];
  char dateTime[20];   /* "yyyyMMddhhnnss" */
  int32_t state;
  int32_t extra1, extra2, extra3;
  int32_t total;       /* records announced for this read */
  int32_t index;       /* 1-based */
  int32_t recordType;  /* wide records */
  int32_t number1, number2, number3;
  char text1[20];
  char text2[20];
  char text3[10];
  int32_t specialCode;
  uint8_t reserved[44];
} ClockRecord;

/* One stored record of BatchReadRecord / BatchReadPrevRecord. */
typedef struct BatchRecord {
  char card[20];
  char dateTime[20];
  char site[10];
  int32_t flag;
  int32_t state;
  int32_t extra;
  uint16_t number1;
  uint16_t number2;
  int32_t specialCode;
  uint8_t reserved[44];
} BatchRecord;

/* RealReadRecord: the caller sets `size` (normally sizeof(RealRecord));
   the library writes no byte past it. */
typedef struct RealRecord {
  int32_t size;        /* in: the structure's size; out: 9 or 15 for short replies */
  char card[18];
  char dateTime[16];
  uint8_t marked;
  uint8_t empty;
  int32_t door;
  int32_t state;
  int32_t value1, value2, value3, value4;
  double moment;
  char text1[18];
  int32_t type, number1, number2, number3;
  char text2[20];
  char text3[20];
  uint8_t reserved[31];
} RealRecord;

/* RealReadCard fills all of it; GetCardOnReader the card, the flags and
   the first three values (32 bytes). */
typedef struct RealCard {
  char card[18];
  uint8_t marked;
  uint8_t empty;
  int32_t door;
  int32_t state;
  int32_t value1, value2, value3, value4;
} RealCard;

#pragma pack(pop)

enum {
  PW_CARD_ON_READER_SIZE = 32,  /* bytes GetCardOnReader writes */
  PW_CARD_TEXT_BUFFER = 17      /* TransToStandardCard: the 16-digit field text and its zero */
};

#ifdef __cplusplus
static_assert(sizeof(ClockRecord) == 179, "ClockRecord layout");
static_assert(sizeof(BatchRecord) == 114, "BatchRecord layout");
static_assert(sizeof(RealRecord) == 177, "RealRecord layout");
static_assert(sizeof(RealCard) == 44, "RealCard layout");
#endif

/* ---- hooks ----
 * Each slot has an event hook per event code (ERAsyncSelect); it is called
 * on the calling thread. A progress display and a message box stand for the
 * library's windows; with no hook the library stays silent. */
typedef void (*PW_EVENT_HOOK)(void* context, int event, intptr_t wParam);
typedef void (*PW_PROGRESS_OPEN)(void* context, const char* caption, const char* text, int maximum);
/* Returns nonzero when the operator asks to close the display. */
typedef int (*PW_PROGRESS_STEP)(void* context, int position, const char* text);
typedef void (*PW_PROGRESS_CLOSE)(void* context);
/* kind: PW_MESSAGE_*; for PW_MESSAGE_CONFIRM a nonzero result is "Yes". */
typedef int (*PW_MESSAGE)(void* context, int kind, const char* caption, const char* text);
enum { PW_MESSAGE_INFO = 0, PW_MESSAGE_CONFIRM = 1, PW_MESSAGE_WARNING = 2, PW_MESSAGE_ERROR = 3 };

BOOL SetProgressHook(PW_PROGRESS_OPEN open, PW_PROGRESS_STEP step, PW_PROGRESS_CLOSE close, void* context);
BOOL SetMessageHook(PW_MESSAGE message, void* context);
BOOL ERAsyncSelect(int handle, PW_EVENT_HOOK hook, void* context, int event);

/* Record stream callbacks. */
typedef BOOL (*PW_RECORD_CALLBACK)(void* userData, const ClockRecord* record);
typedef void (*PW_START_CALLBACK)(void* userData, int estimatedMs);
typedef void (*PW_FILE_CALLBACK)(int index, int total, const ClockRecord* record, intptr_t reserved);

/* ---- serial ports ---- */
int OpenCommPort(int port, int baud);
BOOL SetPortPara(int handle, int baud, int dataBits, int parity, int stopBits);
BOOL InitCommPort(int handle, int baud, int parity);
int SetPortParity(int handle, int parity);
BOOL CloseCommPort(int port);
BOOL ClosePortHandle(int handle);

/* ---- TCP ---- */
BOOL SelectCommStyle(int style);
int OpenClientSocket(const char* address, int port);
int CloseClientSocket(int socket);
int ClearSocketBuff(int socket, int ms);

/* ---- addressing a clock ---- */
BOOL CallClock(int handle, int id);
BOOL UnCallClock(int handle);
BOOL TestCallClock(int handle, int id, int ms);
int ConnectClock(int port, int baud, int id);
BOOL DisConnectClock(int handle);
int CheckConnectClock(int handle, int id);
int SearchClock(int port, int baud, char* out);
BOOL SetClockIDLen(int n);
BOOL SetClockID(int handle, int id);
int GetClockID(int port, int baud);
BOOL EnterTestMode(int handle, int id, BOOL restoreBaud);
BOOL SetClockBaudRate(int handle, int baud);
BOOL SetEndChar(int endChar);
int GetEndChar(void);

/* ---- exchanges ---- */
BOOL WriteText(int handle, const char* text, int len);
BOOL WaitOK(int handle, const char* command, int ms);
BOOL WriteBack(int handle, const char* command, char* out);

/* ---- model identification ---- */
BOOL GetClockVersion(int handle, char* out);
int GetClockVersionOrd(int handle, BOOL useCache);
BOOL ClockAutoModel(int handle);
BOOL GetClockModel(int handle, int* model, double* version, int* reader);
BOOL SetClockModel(int handle, int model, double version, int reader);
BOOL SetClockParam(int handle, int model, double version, BOOL flag);
BOOL GetClockParam(int handle, int* model, double* version, int* flag);
int ClockVerOrd(int model);
BOOL GetClockTypeStr(int handle, char* out);
BOOL GetClockSupports(int handle, int bit);

/* ---- diagnostics and settings ---- */
const char* GetRecentSendCommand(void);
const char* GetRecentReceiveData(void);
int GetRecentErrCode(void);
int GetPortRecentErrCode(int port);
int GetLastErrCode(void);
BOOL SetLastErrCode(int code);
double GetDLLVersion(void);
BOOL GetDLLTimeString(char* out);
BOOL GetCmdVerify(void);
BOOL SetCmdVerify(BOOL flag);
BOOL SetPortTimeOut(int ms);
BOOL GetPortTimeOut(int* ms);
BOOL SetPortRWCardTimeOut(int handle, int ms);

/* ---- maintenance ----
 * Memory reads and writes move 16 bytes (`buf`), page calls 256. */
BOOL WatchDogTest(int handle);
BOOL ReadRAMData(int handle, int address, uint8_t* buf);
BOOL ReadEEPROMData(int handle, int address, uint8_t* buf);
BOOL ReadFlashData(int handle, int address, uint8_t* buf);
BOOL ReadFlashPageData(int handle, int page, uint8_t* buf);
BOOL WriteRAMByte(int handle, int address, int value);
BOOL WriteEEPROMData(int handle, int address, const uint8_t* buf);
BOOL WriteFlashPageData(int handle, int page, const uint8_t* buf);
BOOL WriteEEPROMByte(int handle, int address, int value);
BOOL ResetClock(int handle, int model);
int RestoreData(int handle, int ignored, BOOL forward);

/* ---- records ---- */
BOOL ReadClockRecordTotal(int handle, int* n);
BOOL ReadMaxClockRecordTotal(int handle, int* n);
BOOL ReadMaxPassRecordTotal(int handle, int* n);
BOOL ClearAllReadCard(int handle);
BOOL ReadClockMark(int handle, char* c);
BOOL SetClockMark(int handle, char c);
BOOL RealReadRecordBack(int handle, int id);
BOOL RealFeedback(int handle, int id, int a, int value, int b);
BOOL RealAnswerLossInfo(int handle, int id, int flag);

BOOL ReadRecord(int handle, char* card, char* dateTime, int* flag, BOOL again);
int ReadRecordText(int handle, char* out, BOOL again);
BOOL ReadClockData(int handle, char* card, double* moment, int* flag, BOOL again);
BOOL ReadStandardRecord(int handle, char* card, char* dateTime, int* flag, int* code, int* x, int* y);

int BatchReadRecord(int handle, BatchRecord* records, int ignored);
int BatchReadPrevRecord(int handle, BatchRecord* records, int ignored);
int BatchReadRecordEx(int handle, int sendOver, int size, int* n, char* out);
int ReadAllStringRecord(int handle, int start, int count, char* out);

int ReadAllRecord(int handle, void* userData, PW_RECORD_CALLBACK recordCallback, PW_START_CALLBACK startCallback);
int ReadAllRecordAsFile(int handle, int maxPerRound, const char* fileName, void* parentWindow, BOOL showProgress,
                        PW_FILE_CALLBACK callback);

BOOL RealReadRecord(int handle, int id, RealRecord* record);
/* `out` receives a RealCard (GetCardOnReader: its first PW_CARD_ON_READER_SIZE bytes). */
BOOL RealReadCard(int handle, int id, char* out);
BOOL GetCardOnReader(int handle, int id, char* out);
BOOL RealReadStringRecord(int handle, int id, char* out);
int RealReadRecordEx(int handle, int door, int id, char* out);

/* ---- card numbers ---- */
BOOL SetCardStyle(int style);
int GetCardStyle(void);
BOOL SetAutoTranslateCardNo(BOOL on);
BOOL GetAutoTranslateCardNo(void);
/* Converts `text` in place into the card field text (16 hex digits) by
   the card style; `text` must hold PW_CARD_TEXT_BUFFER bytes. A card the
   style's encoding cannot hold is refused and left as it was. */
BOOL TransToStandardCard(char* text, int extra);

/* ---- code pages and text checks ---- */
BOOL GBTBIG5(const char* text, char* out);
BOOL BIG5TGB(const char* text, char* out);
int GetSystemLangID(void);
BOOL CheckCRC16(const char* text);

#ifdef __cplusplus
}
#endif

/* The areas built on the exchanges. */
#include "pellowif/pellowif_settings.h"
#include "pellowif/pellowif_ic_cards.h"
#include "pellowif/pellowif_card_lists.h"

#endif
