// The control's data-carrying members: logs and the user list through the
// record cache, enrolments, user names and on-line records.
#include <algorithm>

#include "automation/byte_packing.h"
#include "controls/zx30/zx30_records.h"
#include "controls/zx30/zx30p_control.h"
#include "platform/clock.h"
#include "platform/text_codec.h"

namespace velmora::controls::zx30 {
namespace {

// Pause after marking = kMarkPauseBaseMs + count / kMarkPauseRecordsPerMs. For example, 2500
// records give 1000 + 250 = 1250 ms.
constexpr int kMarkPauseBaseMs = 1000;
constexpr std::uint64_t kMarkPauseRecordsPerMs = 10;
// Serial links try an enrolment read, or a write-and-store pair, up to this many times; network
// links try once.
constexpr int kSerialAttempts = 3;

// Writes through an out-pointer only when it is non-null, so log getters let callers pass null for
// fields they skip.
void put(std::int32_t* out, std::int32_t value) {
  if (out != nullptr) *out = value;
}

}  // namespace

// ---- logs ----

bool ZX30PCtrl::readLog(std::int32_t m, const LogRead& r) {
  // Counts the records, sizes the cache, reads everything in one block, and, for new-only reads,
  // may mark the records read. All of this happens under one lock hold.
  return locked([&] {
    // Drops leftover records of the same kind, so the Get… calls start on the new batch.
    if (cache_.holds(r.kind)) cache_.clear();
    const auto count = counter(m, r.counter);
    if (!count) return false;
    // A zero count is reported as no records, and no read command is sent.
    if (*count == 0) return fail(kErrNoRecords);
    // Sizes the cache for count records of logRecordSize(deviceKind_) bytes each. A failure here
    // is reported as out of memory.
    if (!cache_.fill(r.kind, *count, logRecordSize(deviceKind_), deviceKind_)) return fail(kErrNoMemory);
    const auto records = cache_.records();
    // New-only reads send the byte length of the cache span as the parameter; all-record reads
    // send 0.
    const auto param = r.newRecords ? static_cast<std::uint32_t>(records.size()) : 0;
    // A failed read empties the cache, so no partial batch reaches the Get… calls.
    if (!finish(read(m, r.readCommand, param, records), r.readCommand)) {
      cache_.clear();
      return false;
    }
    // Only new-only reads are marked, and only while readMark_ is set. If the mark fails, false is
    // returned but the fetched records stay cached.
    if (r.newRecords && readMark_) {
      if (!finish(command(m, cmd::kMarkRead, r.markParam), cmd::kMarkRead)) return false;
      // The wait grows with the batch and runs while the lock is still held: 500 records give 50 +
      // 1000 = 1050 ms.
      platform::sleepMs(static_cast<int>(*count / kMarkPauseRecordsPerMs) + kMarkPauseBaseMs);
    }
    error_ = kErrSuccess;
    return true;
  });
}

// New management records; when readMark_ is set they are marked with kMarkManagement. The All
// variant below reads every record, sends 0 and never marks.
bool ZX30PCtrl::ReadSuperLogData(std::int32_t m) {
  return readLog(m, {CacheKind::management, kCounterNewManagement, cmd::kReadNewManagementLog, true, kMarkManagement});
}
bool ZX30PCtrl::ReadAllSLogData(std::int32_t m) {
  return readLog(m, {CacheKind::management, kCounterAllManagement, cmd::kReadAllManagementLog, false, 0});
}
// Same pattern for the general log, marked with kMarkGeneral.
bool ZX30PCtrl::ReadGeneralLogData(std::int32_t m) {
  return readLog(m, {CacheKind::general, kCounterNewGeneral, cmd::kReadNewGeneralLog, true, kMarkGeneral});
}
bool ZX30PCtrl::ReadAllGLogData(std::int32_t m) {
  return readLog(m, {CacheKind::general, kCounterAllGeneral, cmd::kReadAllGeneralLog, false, 0});
}

// Takes the next cached general record; validOnly is passed straight to the cache. An empty record
// is reported as no records.
bool ZX30PCtrl::nextGeneral(bool validOnly, std::int32_t* enroll, std::int32_t* verify, std::int32_t* inOut,
                            std::int32_t* year, std::int32_t* month, std::int32_t* day, std::int32_t* hour,
                            std::int32_t* minute) {
  const auto record = cache_.next(CacheKind::general, validOnly);
  if (record.empty()) return fail(kErrNoRecords);
  // Uses the device kind saved when the cache was filled, so the layout matches the bytes that
  // were actually read.
  const LogRecord r = decodeLogRecord(cache_.deviceKind(), record);
  put(enroll, r.enrollNumber);
  put(verify, r.verifyMode);
  put(inOut, r.inOutMode);
  put(year, r.time.year);
  put(month, r.time.month);
  put(day, r.time.day);
  put(hour, r.time.hour);
  put(minute, r.time.minute);
  error_ = kErrSuccess;
  return true;
}

bool ZX30PCtrl::nextManagement(bool validOnly, std::int32_t* sEnroll, std::int32_t* gEnroll,
                               std::int32_t* manipulation, std::int32_t* backup, std::int32_t* year,
                               std::int32_t* month, std::int32_t* day, std::int32_t* hour, std::int32_t* minute) {
  const auto record = cache_.next(CacheKind::management, validOnly);
  if (record.empty()) return fail(kErrNoRecords);
  const LogRecord r = decodeLogRecord(cache_.deviceKind(), record);
  put(sEnroll, r.enrollNumber);
  put(gEnroll, r.managedNumber);
  // Management records reuse verifyMode as the manipulation code and managedNumber as the managed
  // user's number.
  put(manipulation, r.verifyMode);
  put(backup, r.backupNumber);
  put(year, r.time.year);
  put(month, r.time.month);
  put(day, r.time.day);
  put(hour, r.time.hour);
  put(minute, r.time.minute);
  error_ = kErrSuccess;
  return true;
}

// GetGeneralLogData passes validOnly false and GetAllGLogData passes true. The machine number is
// unused in both.
bool ZX30PCtrl::GetGeneralLogData(std::int32_t, std::int32_t* a, std::int32_t* b, std::int32_t* c, std::int32_t* y,
                                  std::int32_t* mo, std::int32_t* d, std::int32_t* h, std::int32_t* mi) {
  return nextGeneral(false, a, b, c, y, mo, d, h, mi);
}
bool ZX30PCtrl::GetAllGLogData(std::int32_t, std::int32_t* a, std::int32_t* b, std::int32_t* c, std::int32_t* y,
                               std::int32_t* mo, std::int32_t* d, std::int32_t* h, std::int32_t* mi) {
  return nextGeneral(true, a, b, c, y, mo, d, h, mi);
}
// Same split for the management log: GetSuperLogData passes false and GetAllSLogData passes true.
bool ZX30PCtrl::GetSuperLogData(std::int32_t, std::int32_t* a, std::int32_t* b, std::int32_t* c, std::int32_t* e,
                                std::int32_t* y, std::int32_t* mo, std::int32_t* d, std::int32_t* h,
                                std::int32_t* mi) {
  return nextManagement(false, a, b, c, e, y, mo, d, h, mi);
}
bool ZX30PCtrl::GetAllSLogData(std::int32_t, std::int32_t* a, std::int32_t* b, std::int32_t* c, std::int32_t* e,
                               std::int32_t* y, std::int32_t* mo, std::int32_t* d, std::int32_t* h,
                               std::int32_t* mi) {
  return nextManagement(true, a, b, c, e, y, mo, d, h, mi);
}

// ---- user list ----

bool ZX30PCtrl::ReadAllUserID(std::int32_t m) {
  // Sums the user counters, sizes the cache for that total, and reads the whole list in one
  // exchange.
  return locked([&] {
    if (cache_.holds(CacheKind::users)) cache_.clear();
    std::vector<std::uint32_t> counters {kCounterUsersA, kCounterUsersB};
    // Device kinds 3 and above have a third user counter. For example, counts 10, 4 and 2 give a
    // total of 16.
    if (deviceKind_ >= 3) counters.push_back(kCounterUsersExtra);
    std::uint64_t total = 0;
    for (const std::uint32_t index : counters) {
      const auto count = counter(m, index);
      // If any counter read fails, the whole read stops; records from earlier counters are not
      // kept.
      if (!count) return false;
      total += *count;
    }
    if (total == 0) return fail(kErrNoRecords);
    if (!cache_.fill(CacheKind::users, total, userRecordSize(deviceKind_), deviceKind_)) {
      return fail(kErrNoMemory);
    }
    const auto records = cache_.records();
    // Any outcome other than accepted is reported as out of memory, rather than through finish as
    // in readLog.
    if (!read(m, cmd::kReadUserList, static_cast<std::uint32_t>(records.size()), records).accepted()) {
      cache_.clear();
      return fail(kErrNoMemory);
    }
    error_ = kErrSuccess;
    return true;
  });
}

// Machine number unused. Calls next with validOnly false, so every cached user record is returned
// in turn.
bool ZX30PCtrl::GetAllUserID(std::int32_t, std::int32_t& dwEnrollNumber, std::int32_t& dwBackupNumber,
                             std::int32_t& dwMachinePrivilege, std::int32_t& dwEnable) {
  const auto record = cache_.next(CacheKind::users, false);
  if (record.empty()) return fail(kErrNoRecords);
  const UserRecord r = decodeUserRecord(cache_.deviceKind(), record);
  dwEnrollNumber = r.enrollNumber;
  dwBackupNumber = r.backupNumber;
  dwMachinePrivilege = r.privilege;
  dwEnable = r.enable;
  error_ = kErrSuccess;
  return true;
}

// ---- enrolments ----

std::optional<ZX30PCtrl::Enrolment> ZX30PCtrl::readEnrolment(std::int32_t m, std::int32_t enroll,
                                                             std::int32_t backup) {
  // The read size depends on both the device kind and the backup number.
  std::vector<std::uint8_t> block(enrolmentReadSize(deviceKind_, backup));
  const UserKey key = userKey(deviceKind_, enroll, backup);
  // On serial links, a refusal with value 0 is retried until the last attempt, and the last
  // refusal goes to finish. With 3 attempts, refusals on tries 1 and 2 are retried and the third
  // decides.
  const int attempts = selected() == LinkKind::serial ? kSerialAttempts : 1;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    const Exchange e = read(m, cmd::kReadEnrolment, key.param, block, key.value);
    if (e.outcome == Outcome::refused && e.value == 0 && attempt < attempts) continue;
    if (!finish(e, cmd::kReadEnrolment)) return std::nullopt;
    // Byte 1 of the raw block is read before unscrambling replaces the block, so the block must be
    // at least two bytes.
    const std::int32_t privilege = block[1];
    // Password blocks stay raw, because passwordOf reads them as they came from the terminal.
    if (!isPasswordBackup(backup)) block = unscrambledTemplate(block);
    return Enrolment {std::move(block), privilege};
  }
  return std::nullopt;
}

bool ZX30PCtrl::GetEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t backup,
                              std::int32_t& dwMachinePrivilege, Variant& dwEnrollData, std::int32_t& dwPassWord) {
  // Backup numbers that isReadableBackup rejects fail with invalid argument before the lock is
  // taken.
  if (!isReadableBackup(deviceKind_, backup)) return fail(kErrInvalidArgument);
  return locked([&] {
    const auto enrolment = readEnrolment(m, enroll, backup);
    if (!enrolment) return false;
    dwMachinePrivilege = enrolment->privilege;
    // A password backup fills only dwPassWord and a template backup only dwEnrollData; the other
    // output keeps whatever the caller passed in.
    if (isPasswordBackup(backup)) {
      dwPassWord = passwordOf(enrolment->block);
    } else {
      dwEnrollData = Variant(automation::packBytes(enrolment->block));
    }
    return true;
  });
}

bool ZX30PCtrl::GetEnrollDataWithString(std::int32_t m, std::int32_t enroll, std::int32_t backup,
                                        std::int32_t& dwMachinePrivilege, std::string* strEnrollData) {
  // A null output string is rejected the same way as an unreadable backup number.
  if (strEnrollData == nullptr || !isReadableBackup(deviceKind_, backup)) return fail(kErrInvalidArgument);
  return locked([&] {
    const auto enrolment = readEnrolment(m, enroll, backup);
    if (!enrolment) return false;
    dwMachinePrivilege = enrolment->privilege;
    *strEnrollData = isPasswordBackup(backup) ? std::to_string(passwordOf(enrolment->block))
                                              : templateText(enrolment->block);
    return true;
  });
}

bool ZX30PCtrl::writeEnrolment(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::int32_t privilege,
                               std::span<const std::uint8_t> templateBytes, std::int32_t password) {
  // The block is built before the lock: a password block from the password, or a template block
  // that carries the target's backup byte.
  const auto target = storeTargetOf(deviceKind_, backup);
  const auto block = target->password ? passwordBlock(deviceKind_, privilege, enroll, password)
                                      : templateBlock(deviceKind_, templateBytes, privilege, target->backupByte, enroll);
  return locked([&] {
    // On serial links the write-and-store pair is repeated when the store is refused with value 0.
    // A failed write ends the loop at once, with no retry.
    const int passes = selected() == LinkKind::serial ? kSerialAttempts : 1;
    for (int pass = 1; pass <= passes; ++pass) {
      if (!finish(write(m, cmd::kWriteEnrolment, target->storeCode, block), cmd::kWriteEnrolment)) return false;
      const Exchange stored = command(m, cmd::kStoreEnrolment, target->storeCode);
      if (stored.outcome == Outcome::refused && stored.value == 0 && pass < passes) continue;
      return finish(stored, cmd::kStoreEnrolment);
    }
    return false;
  });
}

bool ZX30PCtrl::SetEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::int32_t privilege,
                              const Variant& dwEnrollData, std::int32_t dwPassWord) {
  const auto target = storeTargetOf(deviceKind_, backup);
  if (!target) return fail(kErrInvalidArgument);
  std::vector<std::uint8_t> bytes;
  if (!target->password) {
    if (!dwEnrollData.holds<automation::Int32Array>()) return fail(kErrInvalidArgument);
    bytes = automation::unpackBytes(dwEnrollData.as<automation::Int32Array>(), templateSize(deviceKind_));
  }
  return writeEnrolment(m, enroll, backup, privilege, bytes, dwPassWord);
}

bool ZX30PCtrl::SetEnrollDataWithString(std::int32_t m, std::int32_t enroll, std::int32_t backup,
                                        std::int32_t privilege, const std::string& strEnrollData) {
  const auto target = storeTargetOf(deviceKind_, backup);
  if (!target) return fail(kErrInvalidArgument);
  // Password backups parse the string as a decimal number. Template backups parse it as template
  // text of templateSize bytes.
  if (target->password) return writeEnrolment(m, enroll, backup, privilege, {}, parseDecimal(strEnrollData));
  const auto bytes = parseTemplateText(strEnrollData, templateSize(deviceKind_));
  return writeEnrolment(m, enroll, backup, privilege, bytes, 0);
}

// ---- user names ----

bool ZX30PCtrl::GetUserName(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::string* strUserName) {
  if (strUserName == nullptr) return fail(kErrInvalidArgument);
  return locked([&] {
    std::vector<std::uint8_t> block(nameReadSize(deviceKind_));
    // Only the low byte of backup is sent: 0x105 goes out as 0x05.
    const auto value = static_cast<std::uint32_t>(backup) & 0xFF;
    const Exchange e = read(m, cmd::kReadName, static_cast<std::uint32_t>(enroll), block, value,
                            static_cast<std::int32_t>(block.size()));
    // A closed link gives error 1 here, whichever link is selected.
    if (!finish(e, cmd::kReadName, true)) return false;
    *strUserName = platform::decode(platform::CodePage::Gbk, nameTextOf(deviceKind_, block)).text;
    return true;
  });
}

bool ZX30PCtrl::SetUserName(std::int32_t m, std::int32_t enroll, std::int32_t backup,
                            const std::string& strUserName) {
  // Encoding and rendering happen before the lock. An empty GBK name skips the renderer and hands
  // nameBlock an empty image.
  const std::string gbk = platform::encode(platform::CodePage::Gbk, strUserName).text;
  const auto image = gbk.empty() ? std::vector<std::uint8_t> {} : renderer_(nameImageType(deviceKind_), gbk);
  const auto block = nameBlock(deviceKind_, image);
  return locked([&] {
    const auto value = static_cast<std::uint32_t>(backup) & 0xFF;
    const Exchange e = write(m, cmd::kWriteName, static_cast<std::uint32_t>(enroll), block, value,
                             static_cast<std::int32_t>(block.size()));
    return finish(e, cmd::kWriteName, true);
  });
}

// ---- on-line reading ----

bool ZX30PCtrl::GetGLogDataOnlineStart(std::int32_t m) {
  // Machine numbers of 0 or below are rejected, since 0 means that no on-line machine is set.
  if (m <= 0) return fail(kErrInvalidArgument);
  // Stored before any exchange, so after a failed start GetGLogDataOnlineEnd will still try to end
  // reporting on this machine.
  onlineMachine_ = m;
  return locked([&] {
    // Disables the device, starts reporting, then re-enables it. The re-enable result is ignored,
    // so success rests on the first two steps.
    if (!finish(command(m, cmd::kEnableDevice, 0), cmd::kEnableDevice, true)) return false;
    if (!finish(command(m, cmd::kStartOnline, 0), cmd::kStartOnline, true)) return false;
    command(m, cmd::kEnableDevice, 1);
    error_ = kErrSuccess;
    return true;
  });
}

bool ZX30PCtrl::endOnline(LinkKind link) {
  if (onlineMachine_ == 0) return true;
  const std::int32_t m = onlineMachine_;
  // Every step goes out on the given link rather than on selected().
  const auto step = [&](const CommandEntry& entry, std::uint32_t param) {
    return finish(commandOn(link, m, entry, param, 0), entry, true);
  };
  // A failing step stops the sequence and keeps onlineMachine_, so a later End call runs all three
  // steps again.
  if (!step(cmd::kEnableDevice, 0) || !step(cmd::kEndOnline, 0) || !step(cmd::kEnableDevice, 1)) return false;
  onlineMachine_ = 0;
  return true;
}

bool ZX30PCtrl::GetGLogDataOnlineEnd() {
  // Checked before locking, so ending with nothing on-line takes no lock and returns true.
  if (onlineMachine_ == 0) return true;
  return locked([&] { return endOnline(selected()); });
}

bool ZX30PCtrl::GetGLogDataOnlineProc(std::int32_t& apnEnrollNumber, std::int32_t& apnVerifyMode,
                                      std::int32_t& apnInOutMode, AutomationDate& vpnDate) {
  // With no started machine it returns false and leaves error_ unchanged.
  if (onlineMachine_ == 0) return false;
  // Pushed records are read without the lock: no command goes out.
  Zx30Transport& t = transport(selected());
  if (!t.isOpen()) return fail(kErrNetworkNotOpen);
  std::array<std::uint8_t, kOnlineRecordSize> record {};
  // Waits up to kOnlineReadTimeoutMs for one record from the machine's low byte. A false return is
  // reported as read failed.
  if (!t.readOnline(static_cast<std::uint8_t>(onlineMachine_), record, kOnlineReadTimeoutMs)) {
    return fail(kErrReadFailed);
  }
  const LogRecord r = decodeOnlineRecord(record);
  apnEnrollNumber = r.enrollNumber;
  apnVerifyMode = r.verifyMode;
  apnInOutMode = r.inOutMode;
  // A time the calendar lacks gives the date's zero rather than losing the punch.
  const auto date = AutomationDate::fromParts({r.time.year, r.time.month, r.time.day, r.time.hour, r.time.minute});
  vpnDate = date.value_or(AutomationDate {});
  error_ = kErrSuccess;
  return true;
}

}  // namespace velmora::controls::zx30
