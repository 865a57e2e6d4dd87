/* Card lists a clock keeps: allowed, black and door-pass cards, their
 * counts, batch reads and versions, registered card lists, and the
 * broadcast that loads a list into every clock on a line.
 * Included by pellowif.h.
 *
 * Cards travel as the 16-hex-digit card field text, made from the card
 * (and the site code, where given) by the style byte; style 0 means the
 * library-wide card style (SetCardStyle). A null or empty card, a text
 * holding the end character or one that would make the frame too long is
 * refused with nothing sent. */
#ifndef PELLOWIF_CARD_LISTS_H
#define PELLOWIF_CARD_LISTS_H

#include "pellowif/pellowif.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/* One list entry as the batch readers return it. `card` is zero-terminated
   unless it has 16 characters; `data` holds the entry's six list-data bytes
   (door-pass and allowed lists; zero for black cards). */
typedef struct CardListEntry {
  char card[16];
  char site[11];
  uint8_t data[6];
  uint8_t reserved[6];
} CardListEntry;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(CardListEntry) == 39, "CardListEntry layout");
#endif

/* Lists of GetCardListVer / SetCardListVer. */
enum { PW_LIST_BLACK = 0, PW_LIST_ALLOWED = 1 };

/* CheckCardExists kinds. */
enum { PW_CHECK_BLACK = 0, PW_CHECK_ALLOWED = 1, PW_CHECK_DOOR_PASS = 2 };

/* SetDoorPassCardDE: style bit 7 asks for the time-limit form ("CQ"). */
enum { PW_DOOR_PASS_TIMES = 128 };

/* Events of the batch reads and the broadcast, delivered to the slot's
   event hook (ERAsyncSelect). A batch read without a progress callback
   posts PW_EVENT_LIST_PAGE (the code records use too) with wParam = the
   percent done after each flash page; the broadcast posts
   PW_EVENT_BROADCAST_CARD after each card with wParam = the cards loaded. */
enum { PW_EVENT_LIST_PAGE = 7, PW_EVENT_BROADCAST_CARD = 15 };

/* Batch read progress: (0, flash page read, percent done). */
typedef void (*PW_LIST_PROGRESS)(int reserved, int page, int percent);

/* Registered card lists: results. */
enum { PW_REGISTER_OK = 0, PW_REGISTER_FAILED = 1, PW_REGISTER_NO_CARD = 2 };

/* BroadCastAllCard kinds and modes. */
enum { PW_BROADCAST_NONE = 0, PW_BROADCAST_DOOR_PASS = 1, PW_BROADCAST_ALLOWED = 2, PW_BROADCAST_BLACK = 3 };
enum { PW_BROADCAST_STAGE = 0, PW_BROADCAST_SPACE = 1, PW_BROADCAST_MARK = 2 };

/* ---- single cards ---- */
BOOL SetAllowedCard(int handle, const char* card, const char* site, const char* text);
BOOL SetAllowedCardDE(int handle, int style, const char* card, const char* site, const char* text);
BOOL DeleteAllowedCard(int handle, const char* card);
BOOL DeleteAllowedCardDE(int handle, int style, const char* card);
BOOL DeleteAllAllowedCard(int handle);
BOOL SetBlackCard(int handle, const char* card);
BOOL SetBlackCardDE(int handle, int style, const char* card);
BOOL DeleteBlackCard(int handle, const char* card);
BOOL DeleteBlackCardDE(int handle, int style, const char* card);
BOOL DeleteAllBlackCard(int handle);
/* from/to: the first four characters of each are sent; code: four
   characters, value 0..255. */
BOOL SetDoorPassCardDE(int handle, int style, const char* card, const char* code, int value, const char* from,
                       const char* to, const char* site);
BOOL SetDoorPassCard(int handle, const char* from, const char* to, const char* card, const char* site);
BOOL DeleteDoorPassCard(int handle, const char* card);
BOOL DeleteDoorPassCardDE(int handle, int style, const char* card);
BOOL DeleteAllDoorPassCard(int handle);
BOOL SetAllowedCardX(int handle, const char* card, const char* site, const char* text, const char* version);
BOOL SetBlackCardX(int handle, const char* card, const char* version);

/* ---- versions, checks, system card range, counts ---- */
BOOL GetCardListVer(int handle, int list, char* out);
BOOL SetCardListVer(int handle, int list, const char* version);
/* Kinds 1 and 2 write the first 10 characters of the reply, pairs in
   reverse order, to out (11 bytes). */
BOOL CheckCardExists(int handle, int kind, const char* card, char* out);
/* from and to receive 10 characters each (11 bytes). */
BOOL ReadSystemCardRange(int handle, char* from, char* to);
/* Decimal numbers of at most 10 digits. */
BOOL SetSystemCardRange(int handle, const char* from, const char* to);
BOOL ReadSavedAllowedClockerCardNumber(int handle, int* n);
BOOL ReadSavedBlackCardNumber(int handle, int* n);
BOOL ReadSavedLockerPassCardNumber(int handle, int* n);

/* ---- batch reads ----
 * *count: in, the room of entries (at least 1); out, the entries filled.
 * On failure *count is left as it was. */
BOOL BatchReadDoorPassCard(int handle, CardListEntry* entries, int ignored, int* count, PW_LIST_PROGRESS progress);
BOOL BatchReadAllowedCard(int handle, CardListEntry* entries, int ignored, int* count, PW_LIST_PROGRESS progress);
BOOL BatchReadBlackCard(int handle, CardListEntry* entries, int ignored, int* count, PW_LIST_PROGRESS progress);

/* ---- registered card lists (PW_REGISTER_*) ---- */
int RegisiterCardList(int handle, int kind, const char* text);
int DelRegisiterCardList(int handle, int kind, const char* text);
int ReadRegisiterCardList(int handle, int kind, const char* card, char* out);

/* ---- broadcast ----
 * Mode 0 stages cards (kind 0 empties the staging lists); modes 1 and 2
 * load the staged cards of `kind` into every clock on the line. `window`
 * is not used: progress goes to the slot's PW_EVENT_BROADCAST_CARD hook.
 * `times` (door-pass): groups of "hhmmHHMM". */
BOOL BroadCastAllCard(int handle, void* window, int kind, int mode, const char* card, const char* text1,
                      const char* text2, const char* times, int* count, int delayMs);

#ifdef __cplusplus
}
#endif

#endif
