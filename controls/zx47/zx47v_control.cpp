#include "controls/zx47/zx47v_control.h"

#include <vector>

#include "controls/zx47/device_settings.h"
#include "controls/zx47/enrolment_block.h"
#include "controls/zx47/log_records.h"
#include "controls/zx47/product_block.h"
#include "controls/zx47/terminal_blocks.h"
#include "controls/zx47/variant_bytes.h"
#include "platform/clock.h"
#include "platform/text_codec.h"

namespace velmora::controls::zx47 {
namespace {

constexpr int kLoginPauseMs = 500;         // after connecting, and after a refused login
constexpr int kNetworkClosePauseMs = 40;
constexpr int kMarkPausePerRecordMs = 2;
constexpr std::size_t kTelephoneLimit = 63;
constexpr int kSerialEnrolmentReads = 3;
constexpr int kNetworkEnrolmentReads = 1;
constexpr int kSerialStorePasses = 3;
constexpr int kNetworkStorePasses = 6;
constexpr std::uint32_t kStoreRefusedOverNetwork = 8;

std::int32_t le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

ZX47VCtrl::ZX47VCtrl(std::shared_ptr<TerminalLinks> links) : links_(std::move(links)), path_(*links_, commPort_) {}

bool ZX47VCtrl::finish(const Exchange& exchange, std::int32_t failureError) {
  error_ = errorOf(exchange, failureError);
  return exchange.accepted();
}

bool ZX47VCtrl::fail(std::int32_t error) {
  error_ = error;
  return false;
}

bool ZX47VCtrl::plainCommand(std::int32_t machine, const CommandEntry& entry, std::uint32_t param) {
  return finish(path_.command(machine, entry, param), entry);
}

// ---- link ----

bool ZX47VCtrl::SetIPAddress(const std::string& lpszIPAddress, std::int32_t dwPortNumber, std::int32_t dwPassWord) {
  host_ = lpszIPAddress;
  networkPort_ = dwPortNumber;
  loginPassword_ = dwPassWord;
  commPort_ = 0;
  return true;
}

bool ZX47VCtrl::OpenCommPort(std::int32_t dwMachineNumber) {
  // Open only while the link is: another control's close ends it for all.
  if (openedLink_ && links_->state.openFlag(*openedLink_)) {
    error_ = kErrSuccess;
    return true;
  }
  openedLink_.reset();
  const LinkKind kind = path_.selected();
  if (kind == LinkKind::serial) {
    LinkSettings settings;
    settings.serialPort = commPort_;
    settings.usingModem = usingModem_;
    settings.telephone = platform::encode(platform::CodePage::Gbk, telNumber_).text.substr(0, kTelephoneLimit);
    links_->state.serialOpen = links_->link(LinkKind::serial).open(settings);
    if (!links_->state.serialOpen) return fail(kErrLinkNotOpen);
  } else if (!openNetwork(dwMachineNumber)) {
    return fail(kErrLinkNotOpen);
  }
  openedLink_ = kind;
  error_ = kErrSuccess;
  return true;
}

bool ZX47VCtrl::openNetwork(std::int32_t machine) {
  LinkState& state = links_->state;
  TerminalLink& network = links_->link(LinkKind::network);
  LinkSettings settings;
  settings.host = host_;
  settings.networkPort = networkPort_;
  if (!network.open(settings)) {
    state.networkOpen = false;
    return false;
  }
  platform::sleepMs(kLoginPauseMs);
  LinkAnswer answer;
  if (network.command(static_cast<std::uint8_t>(machine), cmd::kLogin.code, static_cast<std::uint32_t>(loginPassword_),
                      answer, cmd::kLogin.networkTimeoutMs) &&
      answer.status != 0) {
    state.blockSize = LinkState::kNetworkBlockSize;
    state.networkOpen = true;
    return true;
  }
  platform::sleepMs(kLoginPauseMs);
  network.close();
  state.networkOpen = false;
  return false;
}

void ZX47VCtrl::CloseCommPort() {
  if (!openedLink_) return;
  const LinkKind kind = *openedLink_;
  openedLink_.reset();
  bool& open = links_->state.openFlag(kind);
  if (!open) return;  // another control has closed it already
  open = false;
  links_->link(kind).close();
  if (kind == LinkKind::network) platform::sleepMs(kNetworkClosePauseMs);
}

void ZX47VCtrl::PowerOnAllDevice() {
  if (path_.selectedOpen()) path_.selectedLink().powerOn();
}

// ---- plain commands ----

bool ZX47VCtrl::IsAllow(std::int32_t dwPrivilege, std::int32_t dwWhich) { return (dwPrivilege & dwWhich) == dwWhich; }

bool ZX47VCtrl::DeleteEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup) {
  if (!isEnrolmentBackup(backup)) return fail(kErrInvalidArgument);
  return plainCommand(m, cmd::kDeleteEnrolment, userKey(enroll, eMachine, backup));
}

bool ZX47VCtrl::EnableUser(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup,
                           bool bFlag) {
  if (!isEnrolmentBackup(backup)) return fail(kErrInvalidArgument);
  return plainCommand(m, bFlag ? cmd::kEnableEnrolment : cmd::kDisableEnrolment, userKey(enroll, eMachine, backup));
}

bool ZX47VCtrl::ModifyPrivilege(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup,
                                std::int32_t privilege) {
  if (!isEnrolmentBackup(backup)) return fail(kErrInvalidArgument);
  return plainCommand(m, cmd::kModifyPrivilege, privilegeKey(enroll, eMachine, backup, privilege));
}

bool ZX47VCtrl::EnableDevice(std::int32_t m, bool bFlag) { return plainCommand(m, cmd::kEnableDevice, bFlag ? 1 : 0); }
bool ZX47VCtrl::PowerOffDevice(std::int32_t m) { return plainCommand(m, cmd::kPowerOff, 0); }
bool ZX47VCtrl::ClearKeeperData(std::int32_t m) { return plainCommand(m, cmd::kClearData, kClearKeeper); }
bool ZX47VCtrl::EmptyEnrollData(std::int32_t m) { return plainCommand(m, cmd::kClearData, kClearEnrolments); }
bool ZX47VCtrl::EmptyGeneralLogData(std::int32_t m) { return plainCommand(m, cmd::kEraseGeneralLog, 0); }
bool ZX47VCtrl::EmptySuperLogData(std::int32_t m) { return plainCommand(m, cmd::kEraseManagementLog, 0); }

bool ZX47VCtrl::SetDoorStatus(std::int32_t m, std::int32_t value) {
  return plainCommand(m, cmd::kSetDoor, static_cast<std::uint32_t>(value) & 0xFFFF);
}

bool ZX47VCtrl::GetDoorStatus(std::int32_t m, std::int32_t& dwValue) {
  const Exchange e = path_.command(m, cmd::kReadDoor, 0);
  if (!finish(e, cmd::kReadDoor)) return false;
  dwValue = static_cast<std::int32_t>(e.value);
  return true;
}

bool ZX47VCtrl::GetDeviceStatus(std::int32_t m, std::int32_t dwStatus, std::int32_t& dwValue) {
  if (dwStatus < 1 || dwStatus > 6) return fail(kErrInvalidArgument);
  const Exchange e = path_.command(m, cmd::kReadCounter, static_cast<std::uint32_t>(dwStatus));
  if (!finish(e, cmd::kReadCounter)) return false;
  dwValue = static_cast<std::int32_t>(e.value);
  return true;
}

bool ZX47VCtrl::GetDeviceInfo(std::int32_t m, std::int32_t dwInfo, std::int32_t& dwValue) {
  if (!isDeviceSetting(dwInfo)) return fail(kErrInvalidArgument);
  const Exchange e = path_.command(m, cmd::kReadSetting, static_cast<std::uint32_t>(dwInfo));
  if (!finish(e, cmd::kReadSetting)) return false;
  const auto answer = acceptedAnswer(dwInfo, e.value);
  if (!answer) return fail(kErrRefused);
  dwValue = *answer;
  return true;
}

bool ZX47VCtrl::SetDeviceInfo(std::int32_t m, std::int32_t dwInfo, std::int32_t dwValue) {
  const auto value = acceptedValue(dwInfo, dwValue);
  if (!value) return fail(kErrInvalidArgument);
  return plainCommand(m, cmd::kWriteSetting, settingParam(dwInfo, *value));
}

void ZX47VCtrl::ConvertPassword(std::int32_t dwSrcPSW, std::int32_t& dwDestPSW, std::int32_t dwLength) {
  const auto length = static_cast<std::uint32_t>(dwLength);
  if (length >= 16) {
    dwDestPSW = 0;
    error_ = kErrInvalidArgument;
    return;
  }
  dwDestPSW = static_cast<std::int32_t>(static_cast<std::uint32_t>(dwSrcPSW) + (length << 28));
}

// ---- clock, bells ----

bool ZX47VCtrl::GetDeviceTime(std::int32_t m, std::int32_t& dwYear, std::int32_t& dwMonth, std::int32_t& dwDay,
                              std::int32_t& dwHour, std::int32_t& dwMinute, std::int32_t& dwDayOfWeek) {
  std::array<std::uint8_t, kClockBlockSize> block {};
  if (!finish(path_.read(m, cmd::kReadClock, 0, block), cmd::kReadClock)) return false;
  dwYear = block[0] * 256 + block[1];
  dwMonth = block[2];
  dwDay = block[3];
  dwHour = block[4];
  dwMinute = block[5];
  dwDayOfWeek = block[6];
  return true;
}

bool ZX47VCtrl::SetDeviceTime(std::int32_t m) {
  const auto block = clockBlock(platform::localNow());
  return finish(path_.write(m, cmd::kSetClock, 0, block), cmd::kSetClock);
}

bool ZX47VCtrl::GetBellTime(std::int32_t m, std::int32_t& dwValue, std::array<std::int32_t, 6>& dwBellInfo) {
  const Exchange count = path_.command(m, cmd::kReadSetting, kBellCountSetting);
  if (!finish(count, cmd::kReadSetting)) return false;
  std::array<std::uint8_t, kBellBlockSize> block {};
  if (!finish(path_.read(m, cmd::kReadBells, 0, block, kBellBlockSize), cmd::kReadBells)) return false;
  dwValue = static_cast<std::int32_t>(count.value);
  dwBellInfo = bellsOf(block);
  return true;
}

bool ZX47VCtrl::SetBellTime(std::int32_t m, std::int32_t dwValue, std::array<std::int32_t, 6>& dwBellInfo) {
  if (dwValue < 0 || dwValue > 15) return fail(kErrInvalidArgument);
  if (!plainCommand(m, cmd::kWriteSetting, settingParam(kBellCountSetting, static_cast<std::uint32_t>(dwValue)))) {
    return false;
  }
  const auto block = bellBlock(dwBellInfo);
  return finish(path_.write(m, cmd::kWriteBells, 0, block, kBellBlockSize), cmd::kWriteBells);
}

// ---- product block, model ----

bool ZX47VCtrl::readProductBlock(std::int32_t m, std::span<std::uint8_t> block) {
  return finish(path_.read(m, cmd::kReadProductBlock, kProductBlockSize, block), cmd::kReadProductBlock);
}

bool ZX47VCtrl::GetSerialNumber(std::int32_t m, std::string& dwSerialNumber) {
  std::array<std::uint8_t, kProductBlockSize> block {};
  if (!readProductBlock(m, block)) return false;
  dwSerialNumber = serialNumberText(block);
  return true;
}

bool ZX47VCtrl::GetProductCode(std::int32_t m, std::string& lpszProductCode) {
  std::array<std::uint8_t, kProductBlockSize> block {};
  if (!readProductBlock(m, block)) return false;
  lpszProductCode = productCodeText(block);
  return true;
}

std::int32_t ZX47VCtrl::GetBackupNumber(std::int32_t m) {
  std::array<std::uint8_t, kProductBlockSize> block {};
  return readProductBlock(m, block) ? backupNumberOf(block) : 0;
}

// Leaves the error code as it was unless it succeeds.
bool ZX47VCtrl::GetModel(std::int32_t m, std::int32_t& dwDeviceKind, std::int32_t& dwDeviceVer) {
  const Exchange e = path_.command(m, cmd::kProductCode, 0);
  if (!e.accepted()) return false;
  const auto kind = deviceKindOf(static_cast<std::uint16_t>(e.value >> 16));
  if (!kind) return false;
  deviceKind_ = *kind;
  dwDeviceKind = *kind;
  dwDeviceVer = static_cast<std::int32_t>(e.value & 0xFFFF);
  error_ = kErrSuccess;
  return true;
}

// ---- records ----

std::optional<std::uint64_t> ZX47VCtrl::counter(std::int32_t m, std::uint32_t index) {
  const Exchange e = path_.command(m, cmd::kReadCounter, index);
  if (!finish(e, cmd::kReadCounter)) return std::nullopt;
  return e.value;
}

// Replaces the cache with `count` records read by `entry`, whose parameter
// is their length in bytes when `lengthParam` is set (else 0).
bool ZX47VCtrl::readRecords(std::int32_t m, CacheKind kind, std::uint64_t count, const CommandEntry& entry,
                            bool lengthParam, std::int32_t readFailureError) {
  if (!cache_.fill(kind, count)) return fail(kErrNoMemory);
  const auto records = cache_.records();
  const auto param = lengthParam ? static_cast<std::uint32_t>(records.size()) : 0;
  const Exchange e = path_.read(m, entry, param, records);
  if (!e.accepted()) {
    cache_.clear();
    return finish(e, readFailureError);
  }
  return true;
}

bool ZX47VCtrl::readLog(std::int32_t m, const LogRead& read) {
  if (cache_.holds(read.kind)) cache_.clear();
  const auto count = counter(m, read.counter);
  if (!count) return false;
  if (*count == 0) return fail(kErrNoRecords);
  if (!readRecords(m, read.kind, *count, read.readCommand, read.newRecords, read.readCommand.failureError)) {
    return false;
  }
  if (read.newRecords && readMark_) {
    if (!plainCommand(m, cmd::kMarkRead, read.markParam)) return false;
    platform::sleepMs(static_cast<int>(*count * kMarkPausePerRecordMs));
  }
  error_ = kErrSuccess;
  return true;
}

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
  std::vector<std::uint32_t> counters {kCounterUsersA, kCounterUsersB};
  if (deviceKind_ == kDeviceKind202) counters.push_back(kCounterUsersExtra);
  std::uint64_t total = 0;
  for (const std::uint32_t index : counters) {
    const auto count = counter(m, index);
    if (!count) return false;
    total += *count;
  }
  if (total == 0) return fail(kErrNoRecords);
  if (!readRecords(m, CacheKind::users, total, cmd::kReadUserList, true, kErrNoMemory)) return false;
  error_ = kErrSuccess;
  return true;
}

const std::uint8_t* ZX47VCtrl::nextRecord(CacheKind kind, bool validOnly) {
  const std::uint8_t* record = cache_.next(kind, validOnly);
  error_ = record != nullptr ? kErrSuccess : kErrNoRecords;
  return record;
}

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

// ---- enrolments ----

bool ZX47VCtrl::GetEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup,
                              std::int32_t& dwMachinePrivilege, Variant& dwEnrollData, std::int32_t& dwPassWord) {
  if (!isEnrolmentBackup(backup)) return fail(kErrInvalidArgument);
  const bool password = isPasswordBackup(backup);
  std::vector<std::uint8_t> block(password ? kPasswordBlockSize : kTemplateBlockSize, 0);
  // The serial link asks again while the terminal refuses with answer 0.
  const int attempts = isNetwork() ? kNetworkEnrolmentReads : kSerialEnrolmentReads;
  Exchange e;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    e = path_.read(m, cmd::kReadEnrolment, userKey(enroll, eMachine, backup), block);
    if (e.outcome != Outcome::refused || e.value != 0) break;
  }
  if (!finish(e, cmd::kReadEnrolment)) return false;
  dwMachinePrivilege = static_cast<std::int8_t>(block[1]);
  std::vector<std::uint8_t> templ(kTemplateBlockSize, 0);
  if (!password) {
    templ = block;
    scrambleTemplate(templ);
  }
  dwEnrollData = giveBytes(templ);
  dwPassWord = password ? le32(block.data() + 8) : 0;
  return true;
}

bool ZX47VCtrl::SetEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup,
                              std::int32_t privilege, Variant& dwEnrollData, std::int32_t dwPassWord) {
  const auto target = storeTargetOf(backup, deviceKind_.value_or(0));
  if (!target) return fail(kErrInvalidArgument);
  std::vector<std::uint8_t> block;
  if (target->isPassword()) {
    const auto pw = passwordBlock(privilege, eMachine, enroll, dwPassWord);
    block.assign(pw.begin(), pw.end());
  } else {
    auto bytes = takeBytes(dwEnrollData, kTemplateBlockSize);
    if (!bytes) return fail(kErrInvalidArgument);
    block = std::move(*bytes);
    buildTemplateBlock(std::span<std::uint8_t, kTemplateBlockSize>(block.data(), kTemplateBlockSize), privilege,
                       eMachine, target->backupByte, enroll);
  }
  const int passes = isNetwork() ? kNetworkStorePasses : kSerialStorePasses;
  for (int pass = 0; pass < passes; ++pass) {
    const Exchange written = path_.write(m, cmd::kWriteEnrolment, target->storeCode, block);
    if (written.outcome == Outcome::refused) continue;
    if (!written.accepted()) return finish(written, cmd::kWriteEnrolment);
    const Exchange stored = path_.command(m, cmd::kStoreEnrolment, target->storeCode);
    if (stored.outcome != Outcome::refused) return finish(stored, cmd::kStoreEnrolment);
    if (stored.value != 0) {
      return fail(isNetwork() && stored.value == kStoreRefusedOverNetwork ? kErrStoreRefusedOverNetwork : kErrRefused);
    }
  }
  return fail(kErrRefused);
}

// ---- name and company images ----

bool ZX47VCtrl::GetUserName(std::int32_t, std::int32_t m, std::int32_t enroll, std::int32_t eMachine,
                            Variant& dwUserName) {
  const NameLayout layout = nameLayoutOf(deviceKind_.value_or(0));
  std::vector<std::uint8_t> block(layout.readSize, 0);
  const auto blockSize = static_cast<std::int32_t>(layout.readSize);
  if (!finish(path_.read(m, cmd::kReadName, nameReadParam(enroll, eMachine), block, blockSize), cmd::kReadName)) {
    return false;
  }
  dwUserName = giveBytes(std::span(block).subspan(layout.imageOffset, layout.imageSize));
  return true;
}

bool ZX47VCtrl::SetUserName(std::int32_t, std::int32_t m, std::int32_t enroll, std::int32_t eMachine,
                            Variant& dwUserName) {
  const NameLayout layout = nameLayoutOf(deviceKind_.value_or(0));
  const auto image = takeBytes(dwUserName, layout.imageSize);
  if (!image) return fail(kErrInvalidArgument);
  const auto block = nameBlock(layout, enroll, eMachine, *image);
  return finish(path_.write(m, cmd::kWriteName, 0, block, static_cast<std::int32_t>(block.size())), cmd::kWriteName);
}

bool ZX47VCtrl::GetCompanyName(std::int32_t m, Variant& dwCompanyName) {
  std::array<std::uint8_t, kCompanyBlockSize> block {};
  if (!finish(path_.read(m, cmd::kReadCompany, static_cast<std::uint32_t>(m), block, kCompanyBlockSize),
              cmd::kReadCompany)) {
    return false;
  }
  dwCompanyName = giveBytes(std::span(block).subspan(1));
  return true;
}

bool ZX47VCtrl::SetCompanyName(std::int32_t m, std::int32_t vKind, Variant& dwCompanyName) {
  std::array<std::uint8_t, kCompanyBlockSize> block {};
  if (vKind == 1) {
    const auto image = takeBytes(dwCompanyName, kCompanyImageSize);
    if (!image) return fail(kErrInvalidArgument);
    block = companyBlock(*image);
  }
  return finish(path_.write(m, cmd::kWriteCompany, 0, block, kCompanyBlockSize), cmd::kWriteCompany);
}

}  // namespace velmora::controls::zx47
