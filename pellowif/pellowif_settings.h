/* Settings of a clock: identity, clock time, modes, messages and notices,
 * manager card and codes, bells and periods, door and lock, right tables
 * and clock state.
 *
 * Every argument that travels in a fixed-width field is checked before
 * anything is written: a value that does not fit its field, a text that
 * would carry the end character or make a frame too long, is refused and
 * the line stays silent.
 * Included by pellowif.h. */
#ifndef PELLOWIF_SETTINGS_H
#define PELLOWIF_SETTINGS_H

#include "pellowif/pellowif.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the right-table and state calls (SetTimerAndRight,
 * ReadTimerAndRight, DelTimerAndRight, RealSetClockState,
 * RealReadClockState). */
enum {
  PW_CN_OK = 0,
  PW_CN_FAILED = 1,  /* the exchange failed or the clock refused */
  PW_CN_REFUSED = 2  /* an argument was refused: nothing was sent */
};

/* Init547. */
enum { PW_INIT_CJP = 1, PW_INIT_CJD = 2, PW_INIT_RESET = 3 };

/* ReadStateLampTime / SetStateLampTime. */
enum { PW_LAMP_CWG = 1, PW_LAMP_CWE = 2, PW_LAMP_CWB = 3 };

/* ReadRing fills up to PW_RING_ITEMS items of four ints each; -1 when the
 * first block could not be read. */
enum { PW_RING_ITEMS = 32, PW_RING_NONE = -1 };

/* ReadClockerTime: PW_CLOCKER_ENTRIES slots of PW_CLOCKER_SLOT bytes, the
 * start "hhmm" at offset 0 and the end "hhmm" at offset 6 of each.
 * ReadClockerTimeEx: one text of 8-digit groups. */
enum { PW_CLOCKER_ENTRIES = 4, PW_CLOCKER_SLOT = 12 };

/* SetDoorGuardPeriods types; types 1 to 7 are also the slice calls. */
enum {
  PW_PERIODS_IN_OUT = 0,
  PW_PERIODS_CIPHER = 1,
  PW_PERIODS_ALERT = 2,
  PW_PERIODS_BUTTON = 3,
  PW_PERIODS_CONST_OPEN = 4,
  PW_PERIODS_CO_ALERT = 5,
  PW_PERIODS_HOLIDAY = 6,
  PW_PERIODS_SUPER_USER = 7
};

/* One period of a door controller's table. */
typedef struct DoorPeriod {
  int32_t startHour, startMinute, endHour, endMinute;
  int32_t value;
} DoorPeriod;

/* ReadKeyboardPressKey: the keys that are not digits. */
enum { PW_KEY_ESCAPE = 27, PW_KEY_ENTER = 13 };

/* Identity. */
BOOL ReadClockSerialNo(int handle, char* out);
BOOL SetClockSerialNo(int handle, const char* text);
BOOL SetClockVersion(int handle, const char* text);
BOOL ReadClientCode(int handle, int* code);
BOOL SetClientCode(int handle, int code);
BOOL ReadOEMMachineModel(int handle, char* out);
BOOL SetOEMMachineModel(int handle, const char* text);
BOOL SetStartupShowClockModel(int handle, const char* text);
BOOL Init547(int handle, int type);

/* Clock time: automation dates. */
BOOL ReadClockTime(int handle, double* dateTime);
BOOL ReadClockTimeString(int handle, char* out);
BOOL SetClockTime(int handle, double dateTime);
BOOL SetClockTimeString(int handle, const char* text);
BOOL SetPortAllClockTime(int handle, double dateTime);

/* Modes, lengths and times. */
BOOL ReadClockMode(int handle, int* a, int* b, int* c);
BOOL ReadClockModeEx(int handle, int* a, int* b, int* c, int* d);
BOOL SetClockMode(int handle, int a, int b);
BOOL SetClockModeEx(int handle, int a, int b, int c, int d);
BOOL ReadSystemCheck(int handle, int* value);
BOOL SetSystemCheck(int handle, int value);
BOOL ReadSystemMode(int handle, int* value);
BOOL SetSystemMode(int handle, int value);
BOOL SetClockState(int handle, int value);
BOOL SetAlarm(int handle, BOOL on);
BOOL ReadCardLength(int handle, int* a, int* b);
BOOL SetCardLength(int handle, int a, int b);
BOOL ReadCardTimeInterval(int handle, double* seconds);
BOOL SetCardTimeInterval(int handle, double seconds);
BOOL ReadRepeatClockerTime(int handle, int* value);
BOOL SetRepeatClockerTime(int handle, int value);
BOOL ReadStateLampTime(int handle, int type, int* value);
BOOL SetStateLampTime(int handle, int type, int value);
BOOL ReadProcessCardStyle(int handle, char* out);
BOOL SetProcessCardStyle(int handle, const char* text);
BOOL ReadCardParseStyle(int handle, char* out);
BOOL SetCardParseStyle(int handle, const char* text);
BOOL GetParam435C2(int handle, int* value, int type);
BOOL SetParam435C2(int handle, int value, int type);
/* With a text: 1 when the clock took it. Without: 1 and the value in out,
 * 0 when the query failed. Types other than 1-7, 11 and 13: 0, nothing sent. */
int ClockConfig(int handle, int type, const char* text, char* out);

/* Messages and notices. */
BOOL SetClockNormalMessage(int handle, const char* text);
BOOL SetClockWelcomeMessage(int handle, const char* text);
BOOL SetFirstWindowDispString(int handle, const char* text);
BOOL ReadClockNormalMessage(int handle, char* out);
BOOL ReadClockWelcomeMessage(int handle, char* out);
BOOL ReadFirstWindowDispString(int handle, char* out);
BOOL ShowClockMessage(int handle, const char* text, BOOL flag, int lines, double seconds);
BOOL SetNotification(int handle, const char* text, int value, BOOL wrap);

/* Manager card and access codes. */
BOOL ReadManagerCard(int handle, char* out);
BOOL SetManagerCard(int handle, const char* text);
BOOL SetClockParamManagerCard(int handle, const char* text);
BOOL SetSuperUserPwd(int handle, int number, const char* text, int b);
BOOL SetSecurityCode(int handle, const char* first, const char* second);

/* Bells and timed periods. */
BOOL ClearRing(int handle);
BOOL SetRing(int handle, int a, int b, int c, int d);
int ReadRing(int handle, int32_t* items, int ignored);
BOOL SetWholeTimeClock(int handle);
BOOL SetClockerTime(int handle, const char* start, const char* end);
BOOL SetClockerTimeEx(int handle, const char* text);
int ReadClockerTime(int handle, char* out, int ignored);
int ReadClockerTimeEx(int handle, char* out);

/* Door and lock. */
BOOL SetDoorOpen(int handle);
BOOL ControlOpenDoor(int handle);
BOOL ReadDoorState(int handle, BOOL* open);
BOOL ReadDoorOpenState(int handle, int* value);
BOOL SetDoorOpenTimeoutAlarmState(int handle, int value);
BOOL SetLockOpenTimeLen(int handle, int value);
BOOL ReadLockOpenTimeLen(int handle, int* value);
BOOL RealReadLockState(int handle, int id, int* locked);
BOOL ReadDoorStateDE(int handle, int id, char* out);
BOOL SetDoorOpenDE(int handle, int id, const char* flags);

/* Period tables: count periods of periods[0..high]. */
BOOL SetDoorGuardPeriods(int handle, int type, const DoorPeriod* periods, int high, int count, int weekday);
BOOL SetInOutRight(int handle, int weekday, const DoorPeriod* periods, int high, int count);
BOOL SetCipherSlice(int handle, const DoorPeriod* periods, int high, int count);
BOOL SetAlertSlice(int handle, const DoorPeriod* periods, int high, int count);
BOOL SetButtonSlice(int handle, const DoorPeriod* periods, int high, int count);
BOOL SetConstOpenSlice(int handle, const DoorPeriod* periods, int high, int count);
BOOL SetCOAlertSlice(int handle, const DoorPeriod* periods, int high, int count);
BOOL SetHolidaySlice(int handle, const DoorPeriod* periods, int high, int count);
BOOL SetSuperUserPwdSlice(int handle, const DoorPeriod* periods, int high, int count);
BOOL SetHoliday(int handle, const char* text);

/* Keyboard and last card. */
BOOL ReadKeyboardPressKey(int handle, int* key);
BOOL ReadLastCard(int handle, char* out);

/* Right tables and clock state: PW_CN_*. */
int SetTimerAndRight(int handle, int type, const char* text);
int ReadTimerAndRight(int handle, int type, const char* text, char* out);
int DelTimerAndRight(int handle, int type, const char* text);
int RealSetClockState(int handle, int id, int kind, const char* text);
int RealReadClockState(int handle, int id, char* out);

#ifdef __cplusplus
}
#endif

#endif
