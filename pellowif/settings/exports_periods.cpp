// Exports of the door controllers' period tables and holidays.
#include "pellowif/settings/period_tables.h"
#include "pellowif/settings/setting_exports.h"

using namespace pellowif;
using namespace pellowif::settings;

// Every slice export goes through here. The result of period_tables::command, empty when the type,
// weekday, count or a period is refused, is handed to sendFixed as it is.
PW_EXPORT BOOL SetDoorGuardPeriods(int handle, int type, const DoorPeriod* periods, int high, int count,
                                   int weekday) {
  return sendFixed(handle, period_tables::command(type, weekday, periods, high, count));
}

PW_EXPORT BOOL SetInOutRight(int handle, int weekday, const DoorPeriod* periods, int high, int count) {
  // The weekday comes second here, but last in SetDoorGuardPeriods.
  return SetDoorGuardPeriods(handle, PW_PERIODS_IN_OUT, periods, high, count, weekday);
}

// Each generated export passes weekday 0, which period_tables::command reads only for table type
// 0.
#define PW_SLICE_EXPORT(name, type)                                                    \
  PW_EXPORT BOOL name(int handle, const DoorPeriod* periods, int high, int count) {    \
    return SetDoorGuardPeriods(handle, type, periods, high, count, 0);                 \
  }

PW_SLICE_EXPORT(SetCipherSlice, PW_PERIODS_CIPHER)
PW_SLICE_EXPORT(SetAlertSlice, PW_PERIODS_ALERT)
PW_SLICE_EXPORT(SetButtonSlice, PW_PERIODS_BUTTON)
PW_SLICE_EXPORT(SetConstOpenSlice, PW_PERIODS_CONST_OPEN)
PW_SLICE_EXPORT(SetCOAlertSlice, PW_PERIODS_CO_ALERT)
PW_SLICE_EXPORT(SetHolidaySlice, PW_PERIODS_HOLIDAY)
PW_SLICE_EXPORT(SetSuperUserPwdSlice, PW_PERIODS_SUPER_USER)

PW_EXPORT BOOL SetHoliday(int handle, const char* text) {
  // The two halves are sent in order. The second is not sent unless the first is acknowledged.
  const auto [first, second] = period_tables::holidayCommands(textOf(text));
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    return sendOk(slot, first) && sendOk(slot, second);
  });
}
