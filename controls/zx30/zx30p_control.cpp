/*
 * Each terminal method checks its arguments, then runs its exchanges under locked(). The exchanges
 * go through command, read or write, which pick a transport by link, send the machine byte, code,
 * param and starting value, and turn the reply into an Exchange through outcomeOf. finish maps
 * that Exchange onto error_, which GetLastError reads, and returns whether it was accepted.
 * OpenCommPort must succeed before any exchange can reach a terminal: openedLink_ records which
 * link was opened, and CloseCommPort uses it to end on-line reporting on that link and close it.
 */
#include "controls/zx30/zx30p_control.h"

#include <algorithm>

#include "automation/byte_packing.h"
#include "controls/zx30/device_settings.h"
#include "controls/zx30/zx30_records.h"
#include "controls/shared/fingerprint_blocks.h"
#include "platform/clock.h"
#include "platform/text_codec.h"

namespace velmora::controls::zx30 {
namespace {

// SetIPAddress rejects an address longer than this many bytes, and also rejects an empty one.
constexpr std::size_t kAddressLimit = 255;

// A transport call that returned false becomes failed with value 0. Otherwise a non-zero status is
// accepted and zero is refused, and the answer's value is carried in either case.
Exchange outcomeOf(bool transported, const Answer& answer) {
  if (!transported) return {Outcome::failed, 0};
  return {answer.status != 0 ? Outcome::accepted : Outcome::refused, answer.value};
}

// Only the low byte of the machine number travels, so machine 257 is sent as 1.
std::uint8_t byteOf(std::int32_t machine) { return static_cast<std::uint8_t>(machine); }

// Little-endian packing: the int 0x01020304 becomes bytes 04 03 02 01, so 176 bell ints make 704
// bytes.
std::vector<std::uint8_t> bytesOfInts(std::span<const std::int32_t> ints) {
  std::vector<std::uint8_t> bytes(ints.size() * 4);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(ints[i / 4]) >> (8 * (i % 4)));
  }
  return bytes;
}

// The inverse of bytesOfInts. It reads ints.size() * 4 bytes, so `bytes` must hold at least that
// many; readInts allocates exactly that.
void intsOfBytes(std::span<const std::uint8_t> bytes, std::span<std::int32_t> ints) {
  for (std::size_t i = 0; i < ints.size(); ++i) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(bytes[i * 4 + k]) << (8 * k);
    ints[i] = static_cast<std::int32_t>(v);
  }
}

// Link texts are GBK, and the control hands out UTF-8.
std::string utf8Of(const std::string& gbk) { return platform::decode(platform::CodePage::Gbk, gbk).text; }

}  // namespace

ZX30PCtrl::ZX30PCtrl(std::unique_ptr<Zx30Transport> serial, std::unique_ptr<Zx30Transport> network,
                     NameRenderer renderer)
    : serial_(std::move(serial)), network_(std::move(network)), renderer_(std::move(renderer)) {}

ZX30PCtrl::~ZX30PCtrl() { CloseCommPort(); }

// ---- the common path ----

Exchange ZX30PCtrl::commandOn(LinkKind link, std::int32_t m, const CommandEntry& entry, std::uint32_t param,
                             std::uint32_t value) {
  // The link is a parameter here, unlike read and write, so a caller can talk over a link other
  // than the selected one. A closed transport is never called and yields a default Exchange.
  Zx30Transport& t = transport(link);
  if (!t.isOpen()) return {};
  Answer answer {0, value};
  return outcomeOf(t.command(byteOf(m), entry.code, param, answer, timeoutOf(entry, link)), answer);
}

Exchange ZX30PCtrl::read(std::int32_t m, const CommandEntry& entry, std::uint32_t param,
                         std::span<std::uint8_t> data, std::uint32_t value, std::int32_t blockSize) {
  // kOwnBlockSize means the transport's own block size; any other value is passed through, such as
  // the whole 704-byte bell area so that it goes in one block.
  const LinkKind link = selected();
  Zx30Transport& t = transport(link);
  if (!t.isOpen()) return {};
  Answer answer {0, value};
  const std::int32_t size = blockSize == kOwnBlockSize ? t.blockSize() : blockSize;
  return outcomeOf(t.readData(data, byteOf(m), entry.code, param, answer, timeoutOf(entry, link), size), answer);
}

Exchange ZX30PCtrl::write(std::int32_t m, const CommandEntry& entry, std::uint32_t param,
                          std::span<const std::uint8_t> data, std::uint32_t value, std::int32_t blockSize) {
  const LinkKind link = selected();
  Zx30Transport& t = transport(link);
  if (!t.isOpen()) return {};
  Answer answer {0, value};
  const std::int32_t size = blockSize == kOwnBlockSize ? t.blockSize() : blockSize;
  return outcomeOf(t.writeData(data, byteOf(m), entry.code, param, answer, timeoutOf(entry, link), size), answer);
}

// A closed link gives error 1 when closedIsOne is set or the network link is selected, and error 8
// otherwise. A failed exchange takes the entry's own failureError. Only an accepted exchange
// returns true.
bool ZX30PCtrl::finish(const Exchange& e, const CommandEntry& entry, bool closedIsOne) {
  switch (e.outcome) {
    case Outcome::linkClosed:
      error_ = closedIsOne || selected() == LinkKind::network ? kErrNetworkNotOpen : kErrSerialNotOpen;
      break;
    case Outcome::failed: error_ = entry.failureError; break;
    case Outcome::refused: error_ = kErrRefused; break;
    case Outcome::accepted: error_ = kErrSuccess; break;
  }
  return e.accepted();
}

// Lets callers write `return fail(code)` to set the cause and report failure in one step.
bool ZX30PCtrl::fail(std::int32_t error) {
  error_ = error;
  return false;
}

// One command under the lock, with its outcome mapped onto error_.
bool ZX30PCtrl::plainCommand(std::int32_t m, const CommandEntry& entry, std::uint32_t param, std::uint32_t value) {
  return locked([&] { return finish(command(m, entry, param, value), entry); });
}

// Callers already hold the lock. On failure finish has set error_, and nullopt tells the caller to
// stop. On success the counter is the answer's value.
std::optional<std::uint64_t> ZX30PCtrl::counter(std::int32_t m, std::uint32_t index) {
  const Exchange e = command(m, cmd::kReadCounter, index);
  if (!finish(e, cmd::kReadCounter)) return std::nullopt;
  return e.value;
}

// ---- link ----

bool ZX30PCtrl::SetIPAddress(const std::string& lpszIPAddress, std::int32_t dwPortNumber) {
  // The address is checked before anything is stored, so a rejected one leaves the old settings.
  // The port is not checked. Setting CommPort to 0 selects the network link.
  if (lpszIPAddress.empty() || lpszIPAddress.size() > kAddressLimit) return fail(kErrInvalidArgument);
  address_ = lpszIPAddress;
  networkPort_ = dwPortNumber;
  commPort_ = 0;
  return true;
}

bool ZX30PCtrl::OpenCommPort(std::int32_t vDevKind) {
  // An open link stays as it is, whatever kind is asked for now.
  if (openedLink_) {
    error_ = kErrSuccess;
    return true;
  }
  // The kind is checked before it is stored, so a bad kind keeps the previous one.
  if (!isDeviceKind(vDevKind)) return fail(kErrInvalidArgument);
  deviceKind_ = vDevKind;
  return locked([&] {
    const LinkKind kind = selected();
    Zx30Transport& t = transport(kind);
    // Transports take kinds 1-3, so kind 4 is sent as 3, while deviceKind_ keeps 4 for its own
    // layouts, such as the 4,208-byte template.
    t.setDeviceKind(vDevKind == 4 ? 3 : vDevKind);
    OpenSettings settings;
    settings.serialPort = commPort_;
    settings.usingModem = usingModem_;
    settings.telephone = platform::encode(platform::CodePage::Gbk, telNumber_).text;
    settings.dialWait = waitDialTime_;
    settings.address = address_;
    settings.networkPort = networkPort_;
    // A failed open reports error 1 even on the serial link.
    if (!t.open(settings)) return fail(kErrNetworkNotOpen);
    // Remembered so that CloseCommPort closes this link even if CommPort changes later.
    openedLink_ = kind;
    error_ = kErrSuccess;
    return true;
  });
}

void ZX30PCtrl::CloseCommPort() {
  if (!openedLink_) return;
  const LinkKind kind = *openedLink_;
  {
    // Ending on-line reporting is an exchange: only under the lock, and over
    // the link being closed even when CommPort has since chosen the other.
    // Closing the transport touches no terminal and happens in any case.
    ProcessLock lock;
    // When the lock cannot be taken, on-line reporting is not ended, but the transport is still
    // closed below.
    if (lock.held()) endOnline(kind);
  }
  transport(kind).close();
  openedLink_.reset();
  // On-line reporting counts as off once the link is gone.
  onlineMachine_ = 0;
}

// Nothing is sent when the link is closed, and error_ is never touched here.
void ZX30PCtrl::PowerOnAllDevice() {
  locked([&] {
    Zx30Transport& t = transport(selected());
    if (t.isOpen()) t.powerOn();
    return true;
  });
}

// ---- plain commands ----

bool ZX30PCtrl::DeleteEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t backup) {
  // Only backups 0-2, 10 and 11 are accepted; any other value fails with error 4 before any
  // exchange. userKey packs the enrol number and backup into the param and gives the starting
  // value for the kind.
  if (!isCommandBackup(backup)) return fail(kErrInvalidArgument);
  const UserKey key = userKey(deviceKind_, enroll, backup);
  return plainCommand(m, cmd::kDeleteEnrolment, key.param, key.value);
}

bool ZX30PCtrl::EnableUser(std::int32_t m, std::int32_t enroll, std::int32_t backup, bool bFlag) {
  if (!isCommandBackup(backup)) return fail(kErrInvalidArgument);
  const UserKey key = userKey(deviceKind_, enroll, backup);
  return plainCommand(m, bFlag ? cmd::kEnableEnrolment : cmd::kDisableEnrolment, key.param, key.value);
}

bool ZX30PCtrl::ModifyPrivilege(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::int32_t privilege) {
  if (!isCommandBackup(backup)) return fail(kErrInvalidArgument);
  // privilegeKey adds the new privilege to the key that names the enrolment.
  const UserKey key = privilegeKey(deviceKind_, enroll, backup, privilege);
  return plainCommand(m, cmd::kModifyPrivilege, key.param, key.value);
}

// The flag travels as param 1 or 0.
bool ZX30PCtrl::EnableDevice(std::int32_t m, bool bFlag) { return plainCommand(m, cmd::kEnableDevice, bFlag ? 1 : 0); }
bool ZX30PCtrl::PowerOffDevice(std::int32_t m) { return plainCommand(m, cmd::kPowerOff, 0); }
bool ZX30PCtrl::BenumbAllManager(std::int32_t m) { return plainCommand(m, cmd::kResetManagers, 0); }

bool ZX30PCtrl::InitKeeper(std::int32_t m) {
  return locked([&] {
    Exchange last;
    // Steps run from 1 to kInitialiseSteps. A failed or closed step stops the run, but a refused
    // one does not. The result is the last step's outcome, so an earlier refusal followed by an
    // acceptance reports success.
    for (std::uint32_t step = 1; step <= kInitialiseSteps; ++step) {
      last = command(m, cmd::kInitialise, step);
      if (last.outcome == Outcome::failed || last.outcome == Outcome::linkClosed) {
        return finish(last, cmd::kInitialise);
      }
    }
    return finish(last, cmd::kInitialise);
  });
}

// The length goes into the top four bits. For example, source 1234 with length 4 gives 1234 +
// 0x40000000 = 1073743058. On success error_ keeps its previous value.
void ZX30PCtrl::ConvertPassword(std::int32_t dwSrcPSW, std::int32_t& dwDestPSW, std::int32_t dwLength) {
  // The length is taken unsigned, as the ZX47V control takes it: a negative
  // one is out of range like 16 and above, rather than shifted.
  if (static_cast<std::uint32_t>(dwLength) >= 16) {
    dwDestPSW = 0;
    error_ = kErrInvalidArgument;
    return;
  }
  dwDestPSW = static_cast<std::int32_t>(static_cast<std::uint32_t>(dwSrcPSW) +
                                        (static_cast<std::uint32_t>(dwLength) << 28));
}

// ---- settings and counters ----

bool ZX30PCtrl::GetDeviceStatus(std::int32_t m, std::int32_t dwStatus, std::int32_t& dwValue) {
  // Counters 1-6 only; any other index fails with error 4 before any exchange.
  if (dwStatus < 1 || dwStatus > 6) return fail(kErrInvalidArgument);
  return locked([&] {
    const auto value = counter(m, static_cast<std::uint32_t>(dwStatus));
    if (!value) return false;
    dwValue = static_cast<std::int32_t>(*value);
    return true;
  });
}

bool ZX30PCtrl::GetDeviceInfo(std::int32_t m, std::int32_t dwInfo, std::int32_t& dwValue) {
  if (!isDeviceSetting(dwInfo)) return fail(kErrInvalidArgument);
  return locked([&] {
    const Exchange e = command(m, cmd::kReadSetting, static_cast<std::uint32_t>(dwInfo));
    if (!finish(e, cmd::kReadSetting)) return false;
    // An accepted reply whose value lies outside the setting's range counts as refused (5), and
    // dwValue is left unchanged.
    if (!inSettingRange(dwInfo, e.value)) return fail(kErrRefused);
    dwValue = static_cast<std::int32_t>(e.value);
    return true;
  });
}

bool ZX30PCtrl::SetDeviceInfo(std::int32_t m, std::int32_t dwInfo, std::int32_t dwValue) {
  // settingParam packs both the setting and its value into the param, and the exchange value is 0.
  if (!inSettingRange(dwInfo, dwValue)) return fail(kErrInvalidArgument);
  return plainCommand(m, cmd::kWriteSetting, settingParam(dwInfo, dwValue));
}

bool ZX30PCtrl::SetDeviceTime(std::int32_t m) {
  return locked([&] {
    // The terminal is set to the host's local time at the moment of the call.
    const auto block = controls::clockBlock(platform::localNow());
    return finish(write(m, cmd::kSetClock, 0, block), cmd::kSetClock);
  });
}

bool ZX30PCtrl::GetDeviceTime(std::int32_t m, std::int32_t& dwYear, std::int32_t& dwMonth, std::int32_t& dwDay,
                              std::int32_t& dwHour, std::int32_t& dwMinute, std::int32_t& dwDayOfWeek) {
  return locked([&] {
    std::array<std::uint8_t, kClockBlockSize> b {};
    if (!finish(read(m, cmd::kReadClock, 0, b), cmd::kReadClock)) return false;
    // The year comes in two bytes, high byte first: bytes 1 and 2 give 258.
    dwYear = b[0] * 256 + b[1];
    dwMonth = b[2];
    dwDay = b[3];
    dwHour = b[4];
    dwMinute = b[5];
    dwDayOfWeek = b[6];
    return true;
  });
}

// ---- product block ----

bool ZX30PCtrl::readProduct(std::int32_t m, std::span<std::uint8_t> block) {
  // The param is the block size, 196. Callers hold the lock.
  return finish(read(m, cmd::kReadProduct, kProductBlockSize, block), cmd::kReadProduct);
}

bool ZX30PCtrl::GetProductInfo(std::int32_t m, ProductField& code, ProductField& serial, ProductField& dateTime,
                               ProductField& sendTo, ProductComment& comment) {
  return locked([&] {
    std::array<std::uint8_t, kProductBlockSize> block {};
    if (!readProduct(m, block)) return false;
    // Each out-array is exactly its field's size (32 or 64), and the raw bytes are copied with
    // their zeros.
    const std::array<std::span<char>, 5> fields {code, serial, dateTime, sendTo, comment};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto f = kProductFields[i];
      std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(f.offset), f.size, fields[i].begin());
    }
    return true;
  });
}

bool ZX30PCtrl::SetProductInfo(std::int32_t, const ProductField&, const ProductField&, const ProductField&,
                               const ProductField&, const ProductComment&) {
  // Returns false without setting error_, so GetLastError still reports the previous cause.
  return false;  // the terminal's product block is not written from here
}

bool ZX30PCtrl::GetProductInfoWithString(std::int32_t m, std::string& code, std::string& serial,
                                         std::string& dateTime, std::string& sendTo, std::string& comment) {
  return locked([&] {
    std::array<std::uint8_t, kProductBlockSize> block {};
    if (!readProduct(m, block)) return false;
    const std::array<std::string*, 5> fields {&code, &serial, &dateTime, &sendTo, &comment};
    // Each field is cut at its first zero, then converted from GBK.
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = utf8Of(productFieldBytes(block, i));
    return true;
  });
}

bool ZX30PCtrl::GetEnrollSpace(std::int32_t m, std::int32_t& dwValue) {
  return locked([&] {
    std::array<std::uint8_t, kProductBlockSize> block {};
    if (!readProduct(m, block)) return false;
    dwValue = block[kEnrollSpaceByte];
    return true;
  });
}

// Read, change, write: the other 195 bytes go back as read, and only the low byte of dwValue is
// stored (300 becomes 44). Both exchanges run under one lock.
bool ZX30PCtrl::SetEnrollSpace(std::int32_t m, std::int32_t dwValue) {
  return locked([&] {
    std::array<std::uint8_t, kProductBlockSize> block {};
    if (!readProduct(m, block)) return false;
    block[kEnrollSpaceByte] = static_cast<std::uint8_t>(dwValue);
    return finish(write(m, cmd::kWriteProduct, 0, block), cmd::kWriteProduct);
  });
}

// ---- bells, lock control, adjustment ----

bool ZX30PCtrl::readInts(std::int32_t m, const CommandEntry& entry, std::uint32_t param, std::span<std::int32_t> ints,
                         bool oneBlock) {
  // With oneBlock the whole area goes as one block; otherwise the transport's own block size is
  // used.
  std::vector<std::uint8_t> bytes(ints.size() * 4);
  const auto blockSize = oneBlock ? static_cast<std::int32_t>(bytes.size()) : kOwnBlockSize;
  if (!finish(read(m, entry, param, bytes, 0, blockSize), entry)) return false;
  intsOfBytes(bytes, ints);
  return true;
}

bool ZX30PCtrl::writeInts(std::int32_t m, const CommandEntry& entry, std::span<const std::int32_t> ints,
                          bool oneBlock) {
  // Writes always send param 0, whatever the matching read uses.
  const auto bytes = bytesOfInts(ints);
  const auto blockSize = oneBlock ? static_cast<std::int32_t>(bytes.size()) : kOwnBlockSize;
  return finish(write(m, entry, 0, bytes, 0, blockSize), entry);
}

bool ZX30PCtrl::readIntsInto(std::int32_t m, const CommandEntry& entry, std::uint32_t param, Variant& v,
                             std::size_t count, bool oneBlock) {
  return locked([&] {
    // The Variant is replaced only after a successful read.
    std::vector<std::int32_t> ints(count);
    if (!readInts(m, entry, param, ints, oneBlock)) return false;
    v = Variant(automation::Int32Array(ints.begin(), ints.end()));
    return true;
  });
}

bool ZX30PCtrl::writeIntsFrom(std::int32_t m, const CommandEntry& entry, const Variant& v, std::size_t count,
                              bool oneBlock) {
  // The type is checked before the lock. A shorter array is zero-filled and a longer one is cut to
  // `count`: ten bell ints are followed by 166 zeros.
  if (!v.holds<automation::Int32Array>()) return fail(kErrInvalidArgument);
  // What the array holds, the rest of the block zero.
  std::vector<std::int32_t> ints(count, 0);
  const auto& array = v.as<automation::Int32Array>();
  std::copy_n(array.begin(), std::min(array.size(), count), ints.begin());
  return locked([&] { return writeInts(m, entry, ints, oneBlock); });
}

bool ZX30PCtrl::GetBellTime(std::int32_t m, std::span<std::int32_t, kBellInts> dwBellInfo) {
  return locked([&] { return readInts(m, cmd::kReadBells, 0, dwBellInfo, true); });
}
bool ZX30PCtrl::SetBellTime(std::int32_t m, std::span<const std::int32_t, kBellInts> dwBellInfo) {
  return locked([&] { return writeInts(m, cmd::kWriteBells, dwBellInfo, true); });
}
bool ZX30PCtrl::GetBellTimeWithCommon(std::int32_t m, Variant& dwBellInfo) {
  return readIntsInto(m, cmd::kReadBells, 0, dwBellInfo, kBellInts, true);
}
bool ZX30PCtrl::SetBellTimeWithCommon(std::int32_t m, const Variant& dwBellInfo) {
  return writeIntsFrom(m, cmd::kWriteBells, dwBellInfo, kBellInts, true);
}
bool ZX30PCtrl::GetLockCtrlTime(std::int32_t m, std::span<std::int32_t, kLockControlInts> dwLockCtrlTime) {
  return locked([&] { return readInts(m, cmd::kReadLockControl, kLockControlBlockSize, dwLockCtrlTime, false); });
}
bool ZX30PCtrl::SetLockCtrlTime(std::int32_t m, std::span<const std::int32_t, kLockControlInts> dwLockCtrlTime) {
  return locked([&] { return writeInts(m, cmd::kWriteLockControl, dwLockCtrlTime, false); });
}
bool ZX30PCtrl::GetLockCtrlTimeWithCommon(std::int32_t m, Variant& dwLockCtrlTime) {
  return readIntsInto(m, cmd::kReadLockControl, kLockControlBlockSize, dwLockCtrlTime, kLockControlInts, false);
}
bool ZX30PCtrl::SetLockCtrlTimeWithCommon(std::int32_t m, const Variant& dwLockCtrlTime) {
  return writeIntsFrom(m, cmd::kWriteLockControl, dwLockCtrlTime, kLockControlInts, false);
}

bool ZX30PCtrl::GetAdjustInfo(std::int32_t m, std::int32_t& adjustedState, std::int32_t& adjustedMonth,
                              std::int32_t& adjustedDay, std::int32_t& adjustedHour, std::int32_t& adjustedMinute,
                              std::int32_t& restoredState, std::int32_t& restoredMonth, std::int32_t& restoredDay,
                              std::int32_t& restoredHour, std::int32_t& restoredMinute) {
  return locked([&] {
    // The 16-byte block holds the adjusted values in bytes 0 and 4-7 and the restored values in
    // bytes 8 and 12-15; bytes 1-3 and 9-11 are not read.
    std::array<std::uint8_t, kAdjustmentBlockSize> b {};
    if (!finish(read(m, cmd::kReadAdjustment, kAdjustmentBlockSize, b), cmd::kReadAdjustment)) return false;
    adjustedState = b[0];
    adjustedMonth = b[4];
    adjustedDay = b[5];
    adjustedHour = b[6];
    adjustedMinute = b[7];
    restoredState = b[8];
    restoredMonth = b[12];
    restoredDay = b[13];
    restoredHour = b[14];
    restoredMinute = b[15];
    return true;
  });
}

bool ZX30PCtrl::SetAdjustInfo(std::int32_t m, std::int32_t adjustedState, std::int32_t adjustedMonth,
                              std::int32_t adjustedDay, std::int32_t adjustedHour, std::int32_t adjustedMinute,
                              std::int32_t restoredState, std::int32_t restoredMonth, std::int32_t restoredDay,
                              std::int32_t restoredHour, std::int32_t restoredMinute) {
  // Each value keeps only its low byte. The block is built before the lock is taken, with bytes
  // 1-3 and 9-11 sent as zero.
  const auto low = [](std::int32_t v) { return static_cast<std::uint8_t>(v); };
  const std::array<std::uint8_t, kAdjustmentBlockSize> b {
      low(adjustedState), 0, 0, 0, low(adjustedMonth), low(adjustedDay), low(adjustedHour), low(adjustedMinute),
      low(restoredState), 0, 0, 0, low(restoredMonth), low(restoredDay), low(restoredHour), low(restoredMinute)};
  return locked([&] { return finish(write(m, cmd::kWriteAdjustment, 0, b), cmd::kWriteAdjustment); });
}

}  // namespace velmora::controls::zx30
