/*
 * Implements the ZX47V control's link handling and its single-command, setting, clock, bell and
 * product-block calls. Each call goes through path_, which is built over the shared links and
 * commPort_. It sends one or two exchanges and routes the outcome through finish or fail, so
 * error_ holds the cause that GetLastError reports. Open flags live in the shared TerminalLinks
 * state, so the controls of one process see each other's opens and closes, while openedLink_
 * records only what this control opened. Out-parameters are written only after the exchanges they
 * depend on succeed.
 */
#include "controls/zx47/zx47v_control.h"

#include "controls/zx47/device_settings.h"
#include "controls/zx47/enrolment_block.h"
#include "controls/zx47/product_block.h"
#include "controls/zx47/terminal_blocks.h"
#include "platform/clock.h"
#include "platform/text_codec.h"

namespace velmora::controls::zx47 {
namespace {

constexpr int kLoginPauseMs = 500;         // after connecting, and after a refused login
constexpr int kNetworkClosePauseMs = 40;
// The telephone text is cut to this many encoded bytes, so a longer number reaches the serial link
// truncated.
constexpr std::size_t kTelephoneLimit = 63;

}  // namespace

// Several controls can be given the same TerminalLinks, and they then see each other's open flags
// and block size.
ZX47VCtrl::ZX47VCtrl(std::shared_ptr<TerminalLinks> links) : links_(std::move(links)), path_(*links_, commPort_) {}

// error_ is overwritten whether or not the exchange is accepted, so GetLastError reflects the
// latest exchange that went through finish; failureError is the cause handed to errorOf for this
// command.
bool ZX47VCtrl::finish(const Exchange& exchange, std::int32_t failureError) {
  error_ = errorOf(exchange, failureError);
  return exchange.accepted();
}

// Returns false so a caller can record an error and reject in one return statement.
bool ZX47VCtrl::fail(std::int32_t error) {
  error_ = error;
  return false;
}

// The entry supplies both the command and its failure code, through the finish overload that takes
// a CommandEntry.
bool ZX47VCtrl::plainCommand(std::int32_t machine, const CommandEntry& entry, std::uint32_t param) {
  return finish(path_.command(machine, entry, param), entry);
}

// ---- link ----

bool ZX47VCtrl::SetIPAddress(const std::string& lpszIPAddress, std::int32_t dwPortNumber, std::int32_t dwPassWord) {
  host_ = lpszIPAddress;
  networkPort_ = dwPortNumber;
  loginPassword_ = dwPassWord;
  // Port 0 selects the network link. Nothing is opened here and an open link is left alone, so a
  // new host takes effect at the next OpenCommPort after a close.
  commPort_ = 0;
  return true;
}

bool ZX47VCtrl::OpenCommPort(std::int32_t dwMachineNumber) {
  // Open only while the link is: another control's close ends it for all.
  if (openedLink_ && links_->state.openFlag(*openedLink_)) {
    error_ = kErrSuccess;
    return true;
  }
  // Cleared first so that a failed open below leaves this control with no link to close.
  openedLink_.reset();
  // The kind is fixed before opening and stored only on success, so CloseCommPort later closes
  // that same kind even if commPort_ changes in the meantime.
  const LinkKind kind = path_.selected();
  if (kind == LinkKind::serial) {
    LinkSettings settings;
    settings.serialPort = commPort_;
    settings.usingModem = usingModem_;
    // The number is GBK-encoded before the cut, so the 63 limit counts bytes, not characters.
    settings.telephone = platform::encode(platform::CodePage::Gbk, telNumber_).text.substr(0, kTelephoneLimit);
    // The shared serial flag is written here, so a failed open also marks the serial link closed
    // for every control using these links.
    links_->state.serialOpen = links_->link(LinkKind::serial).open(settings);
    if (!links_->state.serialOpen) return fail(kErrLinkNotOpen);
  } else if (!openNetwork(dwMachineNumber)) {
    return fail(kErrLinkNotOpen);
  }
  openedLink_ = kind;
  error_ = kErrSuccess;
  return true;
}

// Opens the network link, waits, then logs in with loginPassword_ as the command parameter. The
// login counts only when the command succeeds and the terminal's status is nonzero.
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
    // The network block size is set only after a successful login, so a failed attempt leaves the
    // previous size in place.
    state.blockSize = LinkState::kNetworkBlockSize;
    state.networkOpen = true;
    return true;
  }
  // After a refused login the pause comes before the close, and the shared network flag ends
  // false.
  platform::sleepMs(kLoginPauseMs);
  network.close();
  state.networkOpen = false;
  return false;
}

void ZX47VCtrl::CloseCommPort() {
  if (!openedLink_) return;
  const LinkKind kind = *openedLink_;
  // Forgotten before the flag check, so a second CloseCommPort on this control does nothing.
  openedLink_.reset();
  bool& open = links_->state.openFlag(kind);
  if (!open) return;  // another control has closed it already
  open = false;
  links_->link(kind).close();
  if (kind == LinkKind::network) platform::sleepMs(kNetworkClosePauseMs);
}

// Sets no error code, and does nothing unless the selected link is open.
void ZX47VCtrl::PowerOnAllDevice() {
  if (path_.selectedOpen()) path_.selectedLink().powerOn();
}

// ---- plain commands ----

bool ZX47VCtrl::IsAllow(std::int32_t dwPrivilege, std::int32_t dwWhich) { return (dwPrivilege & dwWhich) == dwWhich; }

bool ZX47VCtrl::DeleteEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup) {
  // The backup number is checked before any traffic, so a rejected one costs no exchange;
  // EnableUser and ModifyPrivilege check it the same way.
  if (!isEnrolmentBackup(backup)) return fail(kErrInvalidArgument);
  return plainCommand(m, cmd::kDeleteEnrolment, userKey(enroll, eMachine, backup));
}

bool ZX47VCtrl::EnableUser(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup,
                           bool bFlag) {
  if (!isEnrolmentBackup(backup)) return fail(kErrInvalidArgument);
  // Enabling and disabling are two separate commands that take the same user key.
  return plainCommand(m, bFlag ? cmd::kEnableEnrolment : cmd::kDisableEnrolment, userKey(enroll, eMachine, backup));
}

bool ZX47VCtrl::ModifyPrivilege(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup,
                                std::int32_t privilege) {
  if (!isEnrolmentBackup(backup)) return fail(kErrInvalidArgument);
  return plainCommand(m, cmd::kModifyPrivilege, privilegeKey(enroll, eMachine, backup, privilege));
}

bool ZX47VCtrl::EnableDevice(std::int32_t m, bool bFlag) { return plainCommand(m, cmd::kEnableDevice, bFlag ? 1 : 0); }
bool ZX47VCtrl::PowerOffDevice(std::int32_t m) { return plainCommand(m, cmd::kPowerOff, 0); }
// ClearKeeperData and EmptyEnrollData send the same command and differ only in its parameter.
bool ZX47VCtrl::ClearKeeperData(std::int32_t m) { return plainCommand(m, cmd::kClearData, kClearKeeper); }
bool ZX47VCtrl::EmptyEnrollData(std::int32_t m) { return plainCommand(m, cmd::kClearData, kClearEnrolments); }
bool ZX47VCtrl::EmptyGeneralLogData(std::int32_t m) { return plainCommand(m, cmd::kEraseGeneralLog, 0); }
bool ZX47VCtrl::EmptySuperLogData(std::int32_t m) { return plainCommand(m, cmd::kEraseManagementLog, 0); }

bool ZX47VCtrl::SetDoorStatus(std::int32_t m, std::int32_t value) {
  // Only the low 16 bits are sent: -1 becomes 0xFFFF and 0x12345 becomes 0x2345.
  return plainCommand(m, cmd::kSetDoor, static_cast<std::uint32_t>(value) & 0xFFFF);
}

bool ZX47VCtrl::GetDoorStatus(std::int32_t m, std::int32_t& dwValue) {
  const Exchange e = path_.command(m, cmd::kReadDoor, 0);
  if (!finish(e, cmd::kReadDoor)) return false;
  dwValue = static_cast<std::int32_t>(e.value);
  return true;
}

bool ZX47VCtrl::GetDeviceStatus(std::int32_t m, std::int32_t dwStatus, std::int32_t& dwValue) {
  // Status indices outside 1 to 6 are rejected before reaching the terminal.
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
  // Whatever finish set is replaced by kErrRefused when the answer is not accepted for this
  // setting, even though the exchange itself went through.
  const auto answer = acceptedAnswer(dwInfo, e.value);
  if (!answer) return fail(kErrRefused);
  dwValue = *answer;
  return true;
}

bool ZX47VCtrl::SetDeviceInfo(std::int32_t m, std::int32_t dwInfo, std::int32_t dwValue) {
  // acceptedValue checks the setting and the value together, and the value it returns, not
  // dwValue, is packed into the parameter.
  const auto value = acceptedValue(dwInfo, dwValue);
  if (!value) return fail(kErrInvalidArgument);
  return plainCommand(m, cmd::kWriteSetting, settingParam(dwInfo, *value));
}

void ZX47VCtrl::ConvertPassword(std::int32_t dwSrcPSW, std::int32_t& dwDestPSW, std::int32_t dwLength) {
  // A negative length becomes a huge unsigned number and is rejected by the same check.
  const auto length = static_cast<std::uint32_t>(dwLength);
  if (length >= 16) {
    dwDestPSW = 0;
    error_ = kErrInvalidArgument;
    return;
  }
  // The length lands in the top four bits: source 1234 with length 4 gives 1234 + 0x40000000 =
  // 1073743058. On success error_ keeps its previous value.
  dwDestPSW = static_cast<std::int32_t>(static_cast<std::uint32_t>(dwSrcPSW) + (length << 28));
}

// ---- clock, bells ----

bool ZX47VCtrl::GetDeviceTime(std::int32_t m, std::int32_t& dwYear, std::int32_t& dwMonth, std::int32_t& dwDay,
                              std::int32_t& dwHour, std::int32_t& dwMinute, std::int32_t& dwDayOfWeek) {
  std::array<std::uint8_t, kClockBlockSize> block {};
  if (!finish(path_.read(m, cmd::kReadClock, 0, block), cmd::kReadClock)) return false;
  // The year is two bytes, high byte first: bytes 1 and 2 give 1*256+2 = 258.
  dwYear = block[0] * 256 + block[1];
  dwMonth = block[2];
  dwDay = block[3];
  dwHour = block[4];
  dwMinute = block[5];
  dwDayOfWeek = block[6];
  return true;
}

bool ZX47VCtrl::SetDeviceTime(std::int32_t m) {
  // The terminal is set to the host's local time; the caller cannot choose a time.
  const auto block = clockBlock(platform::localNow());
  return finish(path_.write(m, cmd::kSetClock, 0, block), cmd::kSetClock);
}

bool ZX47VCtrl::GetBellTime(std::int32_t m, std::int32_t& dwValue, std::array<std::int32_t, 6>& dwBellInfo) {
  // The bell count is stored among the settings and is read first; if that read fails, the bell
  // block is never requested.
  const Exchange count = path_.command(m, cmd::kReadSetting, kBellCountSetting);
  if (!finish(count, cmd::kReadSetting)) return false;
  std::array<std::uint8_t, kBellBlockSize> block {};
  if (!finish(path_.read(m, cmd::kReadBells, 0, block, kBellBlockSize), cmd::kReadBells)) return false;
  // Both outputs are written only after both reads succeed.
  dwValue = static_cast<std::int32_t>(count.value);
  dwBellInfo = bellsOf(block);
  return true;
}

bool ZX47VCtrl::SetBellTime(std::int32_t m, std::int32_t dwValue, std::array<std::int32_t, 6>& dwBellInfo) {
  if (dwValue < 0 || dwValue > 15) return fail(kErrInvalidArgument);
  // The count is written before the bell block, so if the block write then fails, the new count
  // has already been sent.
  if (!plainCommand(m, cmd::kWriteSetting, settingParam(kBellCountSetting, static_cast<std::uint32_t>(dwValue)))) {
    return false;
  }
  const auto block = bellBlock(dwBellInfo);
  return finish(path_.write(m, cmd::kWriteBells, 0, block, kBellBlockSize), cmd::kWriteBells);
}

// ---- product block, model ----

bool ZX47VCtrl::readProductBlock(std::int32_t m, std::span<std::uint8_t> block) {
  // The block size is sent as the command parameter and also fills the whole buffer passed in.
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
  // Returns 0 on failure; GetLastError tells a failed read apart from a backup number that really
  // is 0.
  return readProductBlock(m, block) ? backupNumberOf(block) : 0;
}

// Leaves the error code as it was unless it succeeds.
bool ZX47VCtrl::GetModel(std::int32_t m, std::int32_t& dwDeviceKind, std::int32_t& dwDeviceVer) {
  const Exchange e = path_.command(m, cmd::kProductCode, 0);
  if (!e.accepted()) return false;
  // The high 16 bits carry the product code and the low 16 bits carry the version: 0x12340005
  // gives code 0x1234 and version 5. A code that deviceKindOf does not know fails the call.
  const auto kind = deviceKindOf(static_cast<std::uint16_t>(e.value >> 16));
  if (!kind) return false;
  // Kept on the control as well as returned to the caller.
  deviceKind_ = *kind;
  dwDeviceKind = *kind;
  dwDeviceVer = static_cast<std::int32_t>(e.value & 0xFFFF);
  error_ = kErrSuccess;
  return true;
}

}  // namespace velmora::controls::zx47
