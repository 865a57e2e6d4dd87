// The control's log and user list members: read all records into the
// cache, then hand them out one by one without terminal traffic.
#include <vector>

#include "controls/zx47/log_records.h"
#include "controls/zx47/zx47v_control.h"
#include "platform/clock.h"

namespace velmora::controls::zx47 {
namespace {

// Pause for each record after marking new records as read.
constexpr int kMarkPausePerRecordMs = 2;

}  // namespace

// The counter's value comes back in the exchange. On failure, finish has already set the error and
// nothing is returned.
std::optional<std::uint64_t> ZX47VCtrl::counter(std::int32_t m, std::uint32_t index) {
  const Exchange e = path_.command(m, cmd::kReadCounter, index);
  if (!finish(e, cmd::kReadCounter)) return std::nullopt;
  return e.value;
}

// Replaces the cache with `count` records read by `entry`, whose parameter
// is their length in bytes when `lengthParam` is set (else 0). A log read
// that fails gives its own error (3, or 5 when refused); a user list read
// that fails in any way gives 7, as lack of memory does.
bool ZX47VCtrl::readRecords(std::int32_t m, CacheKind kind, std::uint64_t count, const CommandEntry& entry,
                            bool lengthParam) {
  if (!cache_.fill(kind, count)) return fail(kErrNoMemory);
  const auto records = cache_.records();
  const auto param = lengthParam ? static_cast<std::uint32_t>(records.size()) : 0;
  // A single exchange reads all count records straight into the cache storage.
  const Exchange e = path_.read(m, entry, param, records);
  if (!e.accepted()) {
    // Clearing on failure keeps the Get members from handing out a partial read.
    cache_.clear();
    return fail(kind == CacheKind::users ? kErrNoMemory : errorOf(e, entry.failureError));
  }
  return true;
}

bool ZX47VCtrl::readLog(std::int32_t m, const LogRead& read) {
  // A fresh read drops records of the same kind still cached, even if the counter read below then
  // fails.
  if (cache_.holds(read.kind)) cache_.clear();
  const auto count = counter(m, read.counter);
  if (!count) return false;
  // An empty log fails with kErrNoRecords and leaves nothing of this kind cached.
  if (*count == 0) return fail(kErrNoRecords);
  if (!readRecords(m, read.kind, *count, read.readCommand, read.newRecords)) return false;
  // Only reads of new records are marked, and only when readMark_ is set. A failed mark returns
  // false, but the records stay cached.
  if (read.newRecords && readMark_) {
    if (!plainCommand(m, cmd::kMarkRead, read.markParam)) return false;
    // Blocks the caller for 2 ms per record read; 1000 records mean 2000 ms.
    platform::sleepMs(static_cast<int>(*count * kMarkPausePerRecordMs));
  }
  // error_ ends at success, whatever the steps above left in it.
  error_ = kErrSuccess;
  return true;
}

// Reads of new records pass the byte length and mark afterwards; the All variants pass 0 and never
// mark.
bool ZX47VCtrl::ReadSuperLogData(std::int32_t m) {
  return readLog(m, {CacheKind::management, kCounterNewManagement, cmd::kReadNewManagementLog, true, kMarkManagement});
}
bool ZX47VCtrl::ReadAllSLogData(std::int32_t m) {
  return readLog(m, {CacheKind::management, kCounterAllManagement, cmd::kReadAllManagementLog, false, 0});
}
bool ZX47VCtrl::ReadGeneralLogData(std::int32_t m) {
  return readLog(m, {CacheKind::general, kCounterNewGeneral, cmd::kReadNewGeneralLog, true, kMarkGeneral});
}
bool ZX47VCtrl::ReadAllGLogData(std::int32_t m) {
  return readLog(m, {CacheKind::general, kCounterAllGeneral, cmd::kReadAllGeneralLog, false, 0});
}

bool ZX47VCtrl::ReadAllUserID(std::int32_t m) {
  if (cache_.holds(CacheKind::users)) cache_.clear();
  // Users are counted across two counters, plus a third on device kind 202. Counts of 10, 5 and 3
  // give one read of 18 records.
  std::vector<std::uint32_t> counters {kCounterUsersA, kCounterUsersB};
  if (deviceKind_ == kDeviceKind202) counters.push_back(kCounterUsersExtra);
  std::uint64_t total = 0;
  for (const std::uint32_t index : counters) {
    const auto count = counter(m, index);
    // Any failed counter ends the call, with any earlier user cache already cleared.
    if (!count) return false;
    total += *count;
  }
  if (total == 0) return fail(kErrNoRecords);
  if (!readRecords(m, CacheKind::users, total, cmd::kReadUserList, true)) return false;
  error_ = kErrSuccess;
  return true;
}

// Every call sets error_: success when a record came back, kErrNoRecords when none did.
const std::uint8_t* ZX47VCtrl::nextRecord(CacheKind kind, bool validOnly) {
  const std::uint8_t* record = cache_.next(kind, validOnly);
  error_ = record != nullptr ? kErrSuccess : kErrNoRecords;
  return record;
}

// On success, copies every decoded field to the outputs. When no record comes back, the outputs
// are left untouched and false is returned.
bool ZX47VCtrl::nextGeneral(bool validOnly, std::int32_t& dwTMachineNumber, std::int32_t& dwEnrollNumber,
                            std::int32_t& dwEMachineNumber, std::int32_t& dwVerifyMode, std::int32_t& dwYear,
                            std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute) {
  const std::uint8_t* record = nextRecord(CacheKind::general, validOnly);
  if (record == nullptr) return false;
  const GeneralRecord r = decodeGeneralRecord(record);
  dwTMachineNumber = r.terminal;
  dwEnrollNumber = r.enrollNumber;
  dwEMachineNumber = r.enrollMachine;
  dwVerifyMode = r.verifyMode;
  dwYear = r.time.year;
  dwMonth = r.time.month;
  dwDay = r.time.day;
  dwHour = r.time.hour;
  dwMinute = r.time.minute;
  return true;
}

// The machine number is ignored because records come from the cache. This member asks nextGeneral
// with validOnly false; GetAllGLogData asks with true.
bool ZX47VCtrl::GetGeneralLogData(std::int32_t, std::int32_t& dwTMachineNumber, std::int32_t& dwEnrollNumber,
                                  std::int32_t& dwEMachineNumber, std::int32_t& dwVerifyMode, std::int32_t& dwYear,
                                  std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour,
                                  std::int32_t& dwMinute) {
  return nextGeneral(false, dwTMachineNumber, dwEnrollNumber, dwEMachineNumber, dwVerifyMode, dwYear, dwMonth, dwDay,
                     dwHour, dwMinute);
}

bool ZX47VCtrl::GetAllGLogData(std::int32_t, std::int32_t& dwTMachineNumber, std::int32_t& dwEnrollNumber,
                               std::int32_t& dwEMachineNumber, std::int32_t& dwVerifyMode, std::int32_t& dwYear,
                               std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour,
                               std::int32_t& dwMinute) {
  return nextGeneral(true, dwTMachineNumber, dwEnrollNumber, dwEMachineNumber, dwVerifyMode, dwYear, dwMonth, dwDay,
                     dwHour, dwMinute);
}

// Follows the same pattern as nextGeneral, for management records, and gives out manager and user
// numbers separately.
bool ZX47VCtrl::nextManagement(bool validOnly, std::int32_t& dwTMachineNumber, std::int32_t& dwSEnrollNumber,
                               std::int32_t& dwSMachineNumber, std::int32_t& dwGEnrollNumber,
                               std::int32_t& dwGMachineNumber, std::int32_t& dwManipulation,
                               std::int32_t& dwBackupNumber, std::int32_t& dwYear, std::int32_t& dwMonth,
                               std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute) {
  const std::uint8_t* record = nextRecord(CacheKind::management, validOnly);
  if (record == nullptr) return false;
  const ManagementRecord r = decodeManagementRecord(record);
  dwTMachineNumber = r.terminal;
  dwSEnrollNumber = r.managerNumber;
  dwSMachineNumber = r.managerMachine;
  dwGEnrollNumber = r.userNumber;
  dwGMachineNumber = r.userMachine;
  dwManipulation = r.manipulation;
  dwBackupNumber = r.backupNumber;
  dwYear = r.time.year;
  dwMonth = r.time.month;
  dwDay = r.time.day;
  dwHour = r.time.hour;
  dwMinute = r.time.minute;
  return true;
}

// The machine number is unused; validOnly is false here and true in GetAllSLogData.
bool ZX47VCtrl::GetSuperLogData(std::int32_t, std::int32_t& dwTMachineNumber, std::int32_t& dwSEnrollNumber,
                                std::int32_t& dwSMachineNumber, std::int32_t& dwGEnrollNumber,
                                std::int32_t& dwGMachineNumber, std::int32_t& dwManipulation,
                                std::int32_t& dwBackupNumber, std::int32_t& dwYear, std::int32_t& dwMonth,
                                std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute) {
  return nextManagement(false, dwTMachineNumber, dwSEnrollNumber, dwSMachineNumber, dwGEnrollNumber,
                        dwGMachineNumber, dwManipulation, dwBackupNumber, dwYear, dwMonth, dwDay, dwHour, dwMinute);
}

bool ZX47VCtrl::GetAllSLogData(std::int32_t, std::int32_t& dwTMachineNumber, std::int32_t& dwSEnrollNumber,
                               std::int32_t& dwSMachineNumber, std::int32_t& dwGEnrollNumber,
                               std::int32_t& dwGMachineNumber, std::int32_t& dwManipulation,
                               std::int32_t& dwBackupNumber, std::int32_t& dwYear, std::int32_t& dwMonth,
                               std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute) {
  return nextManagement(true, dwTMachineNumber, dwSEnrollNumber, dwSMachineNumber, dwGEnrollNumber,
                        dwGMachineNumber, dwManipulation, dwBackupNumber, dwYear, dwMonth, dwDay, dwHour, dwMinute);
}

// Walks the user cache filled by ReadAllUserID with validOnly false; the machine number is unused.
bool ZX47VCtrl::GetAllUserID(std::int32_t, std::int32_t& dwEnrollNumber, std::int32_t& dwEMachineNumber,
                             std::int32_t& dwBackupNumber, std::int32_t& dwMachinePrivilege, std::int32_t& dwEnable) {
  const std::uint8_t* record = nextRecord(CacheKind::users, false);
  if (record == nullptr) return false;
  const UserRecord r = decodeUserRecord(record);
  dwEnrollNumber = r.enrollNumber;
  dwEMachineNumber = r.enrollMachine;
  dwBackupNumber = r.backupNumber;
  dwMachinePrivilege = r.privilege;
  dwEnable = r.enable;
  return true;
}

}  // namespace velmora::controls::zx47
