/* IC cards on a clock's reader: card blocks, card records, key blocks,
 * group lists, sector parameters, card-information and consumption card
 * records; the prices, limits and money of consumption terminals.
 * Included by pellowif.h.
 *
 * Blocks are numbered 0..127 (sector s: blocks 4s..4s+3, 4s+3 its key
 * block); -1 names the card record, read and written without a number.
 * Every argument is checked before anything is sent: a refused argument
 * leaves the line silent. Text outputs are terminated and need the room
 * each prototype states (PW_REPLY_BUFFER always suffices). */
#ifndef PELLOWIF_IC_CARDS_H
#define PELLOWIF_IC_CARDS_H

#include "pellowif/pellowif.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  PW_IC_RECORD_BLOCK = -1,
  PW_IC_BLOCKS = 128,
  PW_IC_BLOCK_BYTES = 16,
  PW_IC_BLOCK_TEXT = 33,     /* 32 hex digits and the zero */
  PW_IC_SERIAL_TEXT = 17,    /* ReadICCardSerialNo: up to 8 bytes as hex and the zero */
  PW_IC_ACCESS_KEY_DIGITS = 12,
  PW_IC_WRITE_MATCH_TRIES = 10  /* WriteMatchICCard: reads of a wrong card before it gives up */
};

/* The library-wide last error an invalid handle leaves with the card record exports. */
enum { PW_ERR_IC_HANDLE = 7 };

/* WriteNewICCard and ReadNewICCard. */
enum {
  PW_NEWCARD_OK = 0,
  PW_NEWCARD_READ_FAILED = 1,      /* read: a block read failed */
  PW_NEWCARD_WRITE_FAILED = 2,     /* write: a block write failed */
  PW_NEWCARD_BAD_SECTORS = 3,      /* invalid handle; write: n above 15, a 0 or above 15, or n = a */
  PW_NEWCARD_BAD_CHECK = 4,        /* read: a block's check byte is wrong */
  PW_NEWCARD_BAD_VALUE = 5,        /* a value does not parse (write: also u above 15, a hex text that is not hex) */
  PW_NEWCARD_READ_BAD_SECTOR = 6,  /* read: n above 15 */
  PW_NEWCARD_READ_EMPTY = 7,       /* read: the directory block is all zero */
  PW_NEWCARD_READ_SECTORS_DIFFER = 8,
  PW_NEWCARD_BAD_DATE1 = 101,
  PW_NEWCARD_BAD_DATE2 = 102,
  PW_NEWCARD_CARD_TOO_LARGE = 103,
  PW_NEWCARD_CARD_NOT_NUMBER = 104,
  PW_NEWCARD_NAME_TOO_LONG = 105,
  PW_NEWCARD_BAD_NUMBER6 = 106,
  PW_NEWCARD_HEX_LENGTH = 107,     /* odd, or more than 32 digits */
  PW_NEWCARD_HEX_IN_SECTOR0 = 108,
  PW_NEWCARD_VALUE24 = 109,
  PW_NEWCARD_VALUE16A = 110,
  PW_NEWCARD_VALUE16B = 111,
  PW_NEWCARD_NIBBLE = 112,
  PW_NEWCARD_VALUE16C = 113,
  PW_NEWCARD_BYTE = 114,
  PW_NEWCARD_BAD_DATETIME = 115,
  PW_NEWCARD_NIBBLE2 = 116,
  PW_NEWCARD_VALUE20 = 117,
  PW_NEWCARD_VALUE5 = 118,
  PW_NEWCARD_NIBBLE3 = 119,
  PW_NEWCARD_BAD_DATEHOUR = 121
};

/* ReadNewICCard: room of its text outputs. */
enum { PW_NEWCARD_TEXT = 17, PW_NEWCARD_HEX_TEXT = 33 };

/* PosRateTime. */
enum {
  PW_RATE_OK = 0,
  PW_RATE_BAD_ARGUMENT = 1,  /* type, kind or v out of range: nothing sent */
  PW_RATE_REFUSED = 2,       /* the clock refused the write, or did not answer */
  PW_RATE_BAD_REPLY = 3      /* the read's reply is not a decimal number */
};
enum { PW_RATE_WRITE = 1, PW_RATE_READ = 2 };

/* Card blocks. buf: 16 bytes; texts: 32 hex digits. */
BOOL ReadCardMessage(int handle, uint8_t* buf, int block);
BOOL ReadCardMessageString(int handle, char* out, int block); /* out: PW_IC_BLOCK_TEXT */
BOOL WriteCardMessage(int handle, const uint8_t* buf, int block);
BOOL WriteCardMessageString(int handle, const char* text, int block);
BOOL ClearICCard(int handle, int block);
BOOL ReadICCardSerialNo(int handle, char* out, BOOL wide); /* out: PW_IC_SERIAL_TEXT */
BOOL ReadICCardPassWord(int handle, char* out, int block);  /* out: PW_IC_BLOCK_TEXT */
BOOL WriteICCardPassWord(int handle, const char* text, int block);
/* Keys: the first 12 characters of each are sent; they must be hex digits. */
BOOL ModifyICAccessPassword(int handle, int sector, const char* oldKey, const char* newKey);
/* text: one digit 0/1, two decimal digits 0..63, two hex digits. out: 6 bytes. */
BOOL ReadICSectorParameter(int handle, int sector, char* out);
BOOL SetICSectorParameter(int handle, int sector, const char* text);

/* Card record. card: 17 bytes, name: 9, pin: 7. */
BOOL ReadICCardEx(int handle, char* card, char* name, char* pin, int* a, int* b, int* c, int* b1, int* b2, int* b3,
                  int* b4, int* extra, int* extra2, int* encoding);
BOOL ReadAllICCard(int handle, char* card, char* name, int* extra, int* extra2, int* encoding);
BOOL ReadICCard(int handle, char* card, char* name);
/* encoding 756: style1 is the 16-bit extra; 435: byte style2 at position
 * style1 (3..6, 0 for none); 735: style1 the extra digit, style2 unused;
 * any other: style1 is the style byte (0: the card style of SetCardStyle),
 * style2 the extra. */
BOOL WriteICCardEx(int handle, const char* card, const char* name, const char* pin, int a, int b, int c, int b1,
                   int b2, int b3, int b4, int style1, int style2, int encoding, BOOL extended);
BOOL WriteAllICCard(int handle, const char* card, const char* name, int style1, int style2, int encoding);
BOOL WriteICCard(int handle, const char* card, const char* name);
/* style as style1 of WriteICCardEx with encoding 0. A card that is neither
 * blank (newCard) nor the given one is signalled to the clock (order 2)
 * and read again, up to PW_IC_WRITE_MATCH_TRIES times; the Ex form gives
 * up at once. */
BOOL WriteMatchICCard(int handle, const char* card, const char* name, int style, BOOL newCard);
BOOL WriteMatchICCardEx(int handle, const char* card, const char* name, int style, BOOL newCard);

/* Group lists. */
BOOL WriteGroupByteStation(int handle, int value);
BOOL ReadGroupByteStation(int handle, int* value);
BOOL WriteGroupByteChecks(int handle, const char* list);
BOOL ReadGroupByteChecks(int handle, char* out, int ignored);
BOOL WriteCardManyGroupChecks(int handle, const char* list, int block);
BOOL ReadCardManyGroupChecks(int handle, char* out, int ignored, int block);

/* Card-information record: "number,name,v2,v3,v4,text5,v6,v7,v8". */
BOOL WriteICCardInfo(int handle, const char* text, int sector);
BOOL ReadICCardInfo(int handle, char* out, int sector);

/* Consumption card record. Dates: "YYMMDD"; dateTime "YYMMDDhhmm";
 * dateHour "YYMMDDhh". Text outputs of ReadNewICCard: PW_NEWCARD_TEXT
 * bytes each, hexText PW_NEWCARD_HEX_TEXT. */
int WriteNewICCard(int handle, int n, int a, const char* cardNumber, const char* name, const char* number6,
                   int value24, int byteValue, const char* date1, const char* date2, const char* hexText,
                   int value16a, int nibble, int value16b, int value16c, const char* dateTime, int nibble2,
                   int value20, int value5, int nibble3, unsigned int value32, const char* dateHour, int u);
int ReadNewICCard(int handle, int n, int* a, char* cardNumber, char* name, char* number6, int* value24,
                  int* byteValue, char* date1, char* date2, char* hexText, int* value16a, int* nibble,
                  int* value16b, int* value16c, char* dateTime, int* nibble2, int* value20, int* value5,
                  int* nibble3, unsigned int* value32, char* dateHour, int* u);

/* Consumption terminals. */
BOOL SetPriceList(int handle, int index, int price);
BOOL ReadPriceList(int handle, int index, int* price);
BOOL SetFixPrice(int handle, int value);
BOOL ReadFixPrice(int handle, int* value);
BOOL SetDayMaxExpenditure(int handle, int value);
BOOL ReadDayMaxExpenditure(int handle, int* value);
BOOL SetDayMaxConsumeTimes(int handle, int value);
BOOL ReadDayMaxConsumeTimes(int handle, int* value);
BOOL SetCardForegift(int handle, int value);
BOOL ReadCardForegift(int handle, int* value);
BOOL SetFixMoneyOfZone(int handle, const char* text);
BOOL ReadFixMoneyOfZone(int handle, char* out);
BOOL ReadClockMoneySum(int handle, unsigned int* sum);
BOOL ClearClockMoneySum(int handle);
BOOL SetAllowCharge(int handle, int style, const char* text, int value);
int PosRateTime(int handle, int* value, int type, int kind);
/* out: the rest of the reply in decimal; out2: 7 bytes. */
BOOL RealReadState(int handle, int id, int* a, int* b, char* out, char* out2);
/* text: exactly 8 characters. */
BOOL RealAddMoney(int handle, int id, int amount, const char* text, int flag, int kind);

#ifdef __cplusplus
}
#endif

#endif
