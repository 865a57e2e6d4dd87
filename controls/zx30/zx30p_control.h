// The ZX30P control over its two transports (the stand-in classes in the
// plug-in, scripted ones in tests) and a name image renderer. Each method
// that talks to a terminal holds the cross-process lock from its first
// exchange to its last.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "controls/zx30/command_table.h"
#include "controls/zx30/process_lock.h"
#include "controls/zx30/record_cache.h"
#include "controls/zx30/zx30_transport.h"
#include "controls/zx30/zx30p.h"

namespace velmora::controls::zx30 {

// The name image of a GBK text in the renderer's type 1 or 2 layout.
using NameRenderer = std::function<std::vector<std::uint8_t>(int type, std::string_view gbkText)>;

// How one exchange with a terminal ended. Exchange::accepted tests only for accepted. The
// enrolment retry loops single out refused, and every other outcome is left to finish to turn into
// an error code.
enum class Outcome { linkClosed, failed, refused, accepted };

// The result that commandOn, read and write return: an outcome plus a 32-bit value. The defaults
// are linkClosed and 0, so a result that was never filled in reads as a failure. On serial links,
// the enrolment loops retry a refusal whose value is 0.
struct Exchange {
  Outcome outcome = Outcome::linkClosed;
  std::uint32_t value = 0;

  bool accepted() const { return outcome == Outcome::accepted; }
};

// Implements DZX30P over two transports that it owns. The cache_ member carries log or user
// records from a Read… call to the Get… calls that take one record each, and error_ keeps the code
// that GetLastError reports. Copying is deleted because both transports are held by unique_ptr.
class ZX30PCtrl final : public DZX30P {
 public:
  // Takes ownership of both transports, and of the renderer that SetUserName uses to build name
  // images.
  ZX30PCtrl(std::unique_ptr<Zx30Transport> serial, std::unique_ptr<Zx30Transport> network, NameRenderer renderer);
  ~ZX30PCtrl() override;
  ZX30PCtrl(const ZX30PCtrl&) = delete;
  ZX30PCtrl& operator=(const ZX30PCtrl&) = delete;

  std::int32_t CommPort() const override { return commPort_; }
  // Zero and negative ports are ignored. Since commPort_ starts at 1, this setter can never make
  // selected() choose the network link.
  void setCommPort(std::int32_t port) override {
    if (port > 0) commPort_ = port;
  }
  // When true, ReadSuperLogData and ReadGeneralLogData send the mark-read command after fetching
  // new records, then pause.
  bool ReadMark() const override { return readMark_; }
  void setReadMark(bool mark) override { readMark_ = mark; }
  bool UsingModem() const override { return usingModem_; }
  void setUsingModem(bool modem) override { usingModem_ = modem; }
  std::string TelNumber() const override { return telNumber_; }
  void setTelNumber(const std::string& number) override { telNumber_ = number; }
  std::int32_t WaitDialTime() const override { return waitDialTime_; }
  void setWaitDialTime(std::int32_t seconds) override { waitDialTime_ = seconds; }

  bool DeleteEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t backup) override;
  bool ReadSuperLogData(std::int32_t m) override;
  bool ReadAllSLogData(std::int32_t m) override;
  bool ReadGeneralLogData(std::int32_t m) override;
  bool ReadAllGLogData(std::int32_t m) override;
  bool EnableUser(std::int32_t m, std::int32_t enroll, std::int32_t backup, bool bFlag) override;
  bool EnableDevice(std::int32_t m, bool bFlag) override;
  bool GetDeviceStatus(std::int32_t m, std::int32_t dwStatus, std::int32_t& dwValue) override;
  bool GetDeviceInfo(std::int32_t m, std::int32_t dwInfo, std::int32_t& dwValue) override;
  bool SetDeviceInfo(std::int32_t m, std::int32_t dwInfo, std::int32_t dwValue) override;
  bool SetDeviceTime(std::int32_t m) override;
  void PowerOnAllDevice() override;
  bool PowerOffDevice(std::int32_t m) override;
  bool ModifyPrivilege(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::int32_t privilege) override;
  // Reports whatever code was last stored in error_. A call that returns false without storing a
  // code leaves the earlier code in place, for example GetGLogDataOnlineProc when no on-line
  // machine is set.
  void GetLastError(std::int32_t& dwErrorCode) override { dwErrorCode = error_; }
  bool GetEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::int32_t& dwMachinePrivilege,
                     Variant& dwEnrollData, std::int32_t& dwPassWord) override;
  bool SetEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::int32_t privilege,
                     const Variant& dwEnrollData, std::int32_t dwPassWord) override;
  bool GetDeviceTime(std::int32_t m, std::int32_t& dwYear, std::int32_t& dwMonth, std::int32_t& dwDay,
                     std::int32_t& dwHour, std::int32_t& dwMinute, std::int32_t& dwDayOfWeek) override;
  // Null out-pointers are skipped. The machine number is ignored, because records come from the
  // cache that the last ReadGeneralLogData or ReadAllGLogData filled.
  bool GetGeneralLogData(std::int32_t m, std::int32_t* dwEnrollNumber, std::int32_t* dwVerifyMode,
                         std::int32_t* dwInOutMode, std::int32_t* dwYear, std::int32_t* dwMonth, std::int32_t* dwDay,
                         std::int32_t* dwHour, std::int32_t* dwMinute) override;
  // Management-log counterpart of GetGeneralLogData, fed by ReadSuperLogData or ReadAllSLogData.
  // Null out-pointers are skipped here too.
  bool GetSuperLogData(std::int32_t m, std::int32_t* dwSEnrollNumber, std::int32_t* dwGEnrollNumber,
                       std::int32_t* dwManipulation, std::int32_t* dwBackupNumber, std::int32_t* dwYear,
                       std::int32_t* dwMonth, std::int32_t* dwDay, std::int32_t* dwHour,
                       std::int32_t* dwMinute) override;
  bool GetAllSLogData(std::int32_t m, std::int32_t* dwSEnrollNumber, std::int32_t* dwGEnrollNumber,
                      std::int32_t* dwManipulation, std::int32_t* dwBackupNumber, std::int32_t* dwYear,
                      std::int32_t* dwMonth, std::int32_t* dwDay, std::int32_t* dwHour,
                      std::int32_t* dwMinute) override;
  bool GetAllGLogData(std::int32_t m, std::int32_t* dwEnrollNumber, std::int32_t* dwVerifyMode,
                      std::int32_t* dwInOutMode, std::int32_t* dwYear, std::int32_t* dwMonth, std::int32_t* dwDay,
                      std::int32_t* dwHour, std::int32_t* dwMinute) override;
  void ConvertPassword(std::int32_t dwSrcPSW, std::int32_t& dwDestPSW, std::int32_t dwLength) override;
  // Must run before GetAllUserID, which takes the records it caches one at a time.
  bool ReadAllUserID(std::int32_t m) override;
  bool GetAllUserID(std::int32_t m, std::int32_t& dwEnrollNumber, std::int32_t& dwBackupNumber,
                    std::int32_t& dwMachinePrivilege, std::int32_t& dwEnable) override;
  bool GetProductInfo(std::int32_t m, ProductField& code, ProductField& serial, ProductField& dateTime,
                      ProductField& sendTo, ProductComment& comment) override;
  bool SetProductInfo(std::int32_t m, const ProductField& code, const ProductField& serial,
                      const ProductField& dateTime, const ProductField& sendTo,
                      const ProductComment& comment) override;
  bool GetEnrollSpace(std::int32_t m, std::int32_t& dwValue) override;
  bool SetEnrollSpace(std::int32_t m, std::int32_t dwValue) override;
  bool InitKeeper(std::int32_t m) override;
  bool BenumbAllManager(std::int32_t m) override;
  bool GetBellTime(std::int32_t m, std::span<std::int32_t, kBellInts> dwBellInfo) override;
  bool SetBellTime(std::int32_t m, std::span<const std::int32_t, kBellInts> dwBellInfo) override;
  bool GetAdjustInfo(std::int32_t m, std::int32_t& adjustedState, std::int32_t& adjustedMonth,
                     std::int32_t& adjustedDay, std::int32_t& adjustedHour, std::int32_t& adjustedMinute,
                     std::int32_t& restoredState, std::int32_t& restoredMonth, std::int32_t& restoredDay,
                     std::int32_t& restoredHour, std::int32_t& restoredMinute) override;
  bool SetAdjustInfo(std::int32_t m, std::int32_t adjustedState, std::int32_t adjustedMonth,
                     std::int32_t adjustedDay, std::int32_t adjustedHour, std::int32_t adjustedMinute,
                     std::int32_t restoredState, std::int32_t restoredMonth, std::int32_t restoredDay,
                     std::int32_t restoredHour, std::int32_t restoredMinute) override;
  bool GetLockCtrlTime(std::int32_t m, std::span<std::int32_t, kLockControlInts> dwLockCtrlTime) override;
  bool SetLockCtrlTime(std::int32_t m, std::span<const std::int32_t, kLockControlInts> dwLockCtrlTime) override;
  bool OpenCommPort(std::int32_t vDevKind) override;
  void CloseCommPort() override;
  bool SetIPAddress(const std::string& lpszIPAddress, std::int32_t dwPortNumber) override;
  // A null strUserName fails with invalid argument before the lock is taken.
  bool GetUserName(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::string* strUserName) override;
  bool SetUserName(std::int32_t m, std::int32_t enroll, std::int32_t backup, const std::string& strUserName) override;
  // Start stores the machine number, Proc then reads records pushed by that machine, and End stops
  // reporting and clears the number.
  bool GetGLogDataOnlineStart(std::int32_t m) override;
  bool GetGLogDataOnlineEnd() override;
  bool GetGLogDataOnlineProc(std::int32_t& apnEnrollNumber, std::int32_t& apnVerifyMode,
                             std::int32_t& apnInOutMode, AutomationDate& vpnDate) override;
  bool GetEnrollDataWithString(std::int32_t m, std::int32_t enroll, std::int32_t backup,
                               std::int32_t& dwMachinePrivilege, std::string* strEnrollData) override;
  bool SetEnrollDataWithString(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::int32_t privilege,
                               const std::string& strEnrollData) override;
  bool GetProductInfoWithString(std::int32_t m, std::string& code, std::string& serial, std::string& dateTime,
                                std::string& sendTo, std::string& comment) override;
  bool GetBellTimeWithCommon(std::int32_t m, Variant& dwBellInfo) override;
  bool SetBellTimeWithCommon(std::int32_t m, const Variant& dwBellInfo) override;
  bool GetLockCtrlTimeWithCommon(std::int32_t m, Variant& dwLockCtrlTime) override;
  bool SetLockCtrlTimeWithCommon(std::int32_t m, const Variant& dwLockCtrlTime) override;

 private:
  // The transport in use for one method; all data moves through it.
  static constexpr std::int32_t kOwnBlockSize = 0;

  // Parameters of one readLog call: the cache kind to fill, the counter index that gives the
  // record count, and the read command. newRecords marks a new-only read; such reads send the
  // cache's byte length as the parameter and, when readMark_ is set, send markParam with the
  // mark-read command.
  struct LogRead {
    CacheKind kind;
    std::uint32_t counter;
    CommandEntry readCommand;
    bool newRecords;
    std::uint32_t markParam;
  };
  // One enrolment as readEnrolment returns it. The block is unscrambled unless the backup number
  // is a password one, and the privilege comes from byte 1 of the raw block.
  struct Enrolment {
    std::vector<std::uint8_t> block;
    std::int32_t privilege;
  };

  // Serial whenever commPort_ is non-zero, network at zero. Each call rechecks this, so changing
  // commPort_ between calls switches links.
  LinkKind selected() const { return commPort_ != 0 ? LinkKind::serial : LinkKind::network; }
  // Dereferences the owned pointer without a check, so both transports must be non-null.
  Zx30Transport& transport(LinkKind kind) const { return kind == LinkKind::serial ? *serial_ : *network_; }
  // Each command table entry carries separate serial and network timeouts; this picks the one for
  // the given link.
  static std::uint32_t timeoutOf(const CommandEntry& entry, LinkKind link) {
    return link == LinkKind::serial ? entry.serialTimeoutMs : entry.networkTimeoutMs;
  }

  // The body under the cross-process lock; error 1 when it cannot be had.
  template <typename Body>
  bool locked(Body&& body) {
    // The lock lives for the body's whole run, so all of its exchanges share one hold. If the lock
    // cannot be held, the body never runs and kErrNetworkNotOpen is stored.
    ProcessLock lock;
    if (!lock.held()) return fail(kErrNetworkNotOpen);
    return body();
  }

  // Uses whichever link selected() gives now. endOnline calls commandOn directly, so it can name
  // the link itself.
  Exchange command(std::int32_t m, const CommandEntry& entry, std::uint32_t param, std::uint32_t value = 0) {
    return commandOn(selected(), m, entry, param, value);
  }
  Exchange commandOn(LinkKind link, std::int32_t m, const CommandEntry& entry, std::uint32_t param,
                     std::uint32_t value);
  // The name calls pass their whole buffer size as blockSize; every other caller keeps the
  // default, kOwnBlockSize.
  Exchange read(std::int32_t m, const CommandEntry& entry, std::uint32_t param, std::span<std::uint8_t> data,
                std::uint32_t value = 0, std::int32_t blockSize = kOwnBlockSize);
  Exchange write(std::int32_t m, const CommandEntry& entry, std::uint32_t param, std::span<const std::uint8_t> data,
                 std::uint32_t value = 0, std::int32_t blockSize = kOwnBlockSize);

  // Sets the error code from the exchange; true when accepted. Names and
  // on-line calls give 1 for a closed link on both links.
  bool finish(const Exchange& e, const CommandEntry& entry, bool closedIsOne = false);
  // Used as "return fail(code)" wherever a method gives up, so the code is stored and false is
  // returned in one step.
  bool fail(std::int32_t error);
  bool plainCommand(std::int32_t m, const CommandEntry& entry, std::uint32_t param, std::uint32_t value = 0);
  // Reads the terminal counter with the given index. An empty result makes readLog and
  // ReadAllUserID return false at once, without storing a code of their own.
  std::optional<std::uint64_t> counter(std::int32_t m, std::uint32_t index);

  bool readLog(std::int32_t m, const LogRead& read);
  bool nextGeneral(bool validOnly, std::int32_t* enroll, std::int32_t* verify, std::int32_t* inOut,
                   std::int32_t* year, std::int32_t* month, std::int32_t* day, std::int32_t* hour,
                   std::int32_t* minute);
  bool nextManagement(bool validOnly, std::int32_t* sEnroll, std::int32_t* gEnroll, std::int32_t* manipulation,
                      std::int32_t* backup, std::int32_t* year, std::int32_t* month, std::int32_t* day,
                      std::int32_t* hour, std::int32_t* minute);
  // Performs exchanges without taking the lock, so callers must already hold it; both Get…
  // enrolment methods call it inside locked.
  std::optional<Enrolment> readEnrolment(std::int32_t m, std::int32_t enroll, std::int32_t backup);
  // Dereferences the storeTargetOf result without a check. Both public callers first fail with
  // invalid argument when there is no target.
  bool writeEnrolment(std::int32_t m, std::int32_t enroll, std::int32_t backup, std::int32_t privilege,
                      std::span<const std::uint8_t> templateBytes, std::int32_t password);
  bool readProduct(std::int32_t m, std::span<std::uint8_t> block);
  bool readInts(std::int32_t m, const CommandEntry& entry, std::uint32_t param, std::span<std::int32_t> ints,
                bool oneBlock);
  bool writeInts(std::int32_t m, const CommandEntry& entry, std::span<const std::int32_t> ints, bool oneBlock);
  bool writeIntsFrom(std::int32_t m, const CommandEntry& entry, const Variant& v, std::size_t count, bool oneBlock);
  bool readIntsInto(std::int32_t m, const CommandEntry& entry, std::uint32_t param, Variant& v, std::size_t count,
                    bool oneBlock);
  // Ends on-line reporting over `link` (lock held by the caller).
  bool endOnline(LinkKind link);

  std::unique_ptr<Zx30Transport> serial_;
  std::unique_ptr<Zx30Transport> network_;
  NameRenderer renderer_;
  InstanceCount instance_;

  // Non-zero selects the serial transport. The default of 1 means a new control uses serial.
  std::int32_t commPort_ = 1;
  bool readMark_ = true;
  bool usingModem_ = false;
  std::string telNumber_;
  std::int32_t waitDialTime_ = 20;

  std::string address_;
  std::int32_t networkPort_ = 0;
  // Chooses record, enrolment, template and name sizes and layouts. ReadAllUserID adds a third
  // user counter when it is 3 or more.
  std::int32_t deviceKind_ = 3;
  // Written by fail and finish, and set to success directly at the end of the successful paths;
  // GetLastError reads it.
  std::int32_t error_ = kErrSuccess;
  std::optional<LinkKind> openedLink_;
  // The machine that on-line reporting was started for, or 0 when none. Start sets it before any
  // exchange, and only a fully successful endOnline clears it.
  std::int32_t onlineMachine_ = 0;
  // Filled by readLog or ReadAllUserID, then drained one record at a time. Records are decoded
  // with the device kind stored at fill time, not with deviceKind_.
  RecordCache cache_;
};

}  // namespace velmora::controls::zx30
