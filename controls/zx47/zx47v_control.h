// The ZX47V control over a set of links (the process's real ones in the
// plug-in, a scripted one in tests). The record cache is freed with the
// control; an open link stays open for the other controls of the process.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "controls/zx47/command_path.h"
#include "controls/zx47/record_cache.h"
#include "controls/zx47/terminal_link.h"
#include "controls/zx47/zx47v.h"

namespace velmora::controls::zx47 {

// Per-control settings, the last error and the record cache live here. Link objects and their open
// flags live in the shared TerminalLinks, so the controls of one process share links.
class ZX47VCtrl final : public DZX47V {
 public:
  // links must not be null, because the constructor dereferences it to build path_.
  explicit ZX47VCtrl(std::shared_ptr<TerminalLinks> links);
  // Not copyable; openedLink_ and cache_ belong to a single control.
  ZX47VCtrl(const ZX47VCtrl&) = delete;
  ZX47VCtrl& operator=(const ZX47VCtrl&) = delete;

  // A new port takes effect at the next OpenCommPort after a close; 0 selects the network link,
  // which SetIPAddress also chooses.
  std::int32_t CommPort() const override { return commPort_; }
  void setCommPort(std::int32_t port) override { commPort_ = port; }
  bool ReadMark() const override { return readMark_; }
  void setReadMark(bool mark) override { readMark_ = mark; }
  // Read only when a serial link is opened, then GBK-encoded and cut to 63 bytes.
  std::string TelNumber() const override { return telNumber_; }
  void setTelNumber(const std::string& number) override { telNumber_ = number; }
  // Passed along with the serial port in the settings of a serial open.
  bool UsingModem() const override { return usingModem_; }
  void setUsingModem(bool modem) override { usingModem_ = modem; }

  // A pure bit test with no link traffic and no change to the error code: privilege 6 allows which
  // 4 but not which 9, and which 0 is always allowed.
  bool IsAllow(std::int32_t dwPrivilege, std::int32_t dwWhich) override;
  bool DeleteEnrollData(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                        std::int32_t dwBackupNumber) override;
  bool ReadSuperLogData(std::int32_t dwMachineNumber) override;
  bool ReadAllSLogData(std::int32_t dwMachineNumber) override;
  bool ReadGeneralLogData(std::int32_t dwMachineNumber) override;
  bool ReadAllGLogData(std::int32_t dwMachineNumber) override;
  bool EnableUser(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                  std::int32_t dwBackupNumber, bool bFlag) override;
  bool EnableDevice(std::int32_t dwMachineNumber, bool bFlag) override;
  bool GetDeviceStatus(std::int32_t dwMachineNumber, std::int32_t dwStatus, std::int32_t& dwValue) override;
  bool GetDeviceInfo(std::int32_t dwMachineNumber, std::int32_t dwInfo, std::int32_t& dwValue) override;
  bool SetDeviceInfo(std::int32_t dwMachineNumber, std::int32_t dwInfo, std::int32_t dwValue) override;
  bool SetDeviceTime(std::int32_t dwMachineNumber) override;
  void PowerOnAllDevice() override;
  bool PowerOffDevice(std::int32_t dwMachineNumber) override;
  bool ModifyPrivilege(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                       std::int32_t dwBackupNumber, std::int32_t dwMachinePrivilege) override;
  // Reports error_ without clearing it, so repeated calls return the same value.
  void GetLastError(std::int32_t& dwErrorCode) override { dwErrorCode = error_; }
  bool GetEnrollData(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                     std::int32_t dwBackupNumber, std::int32_t& dwMachinePrivilege, Variant& dwEnrollData,
                     std::int32_t& dwPassWord) override;
  bool SetEnrollData(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                     std::int32_t dwBackupNumber, std::int32_t dwMachinePrivilege, Variant& dwEnrollData,
                     std::int32_t dwPassWord) override;
  bool GetDeviceTime(std::int32_t dwMachineNumber, std::int32_t& dwYear, std::int32_t& dwMonth, std::int32_t& dwDay,
                     std::int32_t& dwHour, std::int32_t& dwMinute, std::int32_t& dwDayOfWeek) override;
  bool GetGeneralLogData(std::int32_t dwMachineNumber, std::int32_t& dwTMachineNumber, std::int32_t& dwEnrollNumber,
                         std::int32_t& dwEMachineNumber, std::int32_t& dwVerifyMode, std::int32_t& dwYear,
                         std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour,
                         std::int32_t& dwMinute) override;
  bool GetSuperLogData(std::int32_t dwMachineNumber, std::int32_t& dwTMachineNumber, std::int32_t& dwSEnrollNumber,
                       std::int32_t& dwSMachineNumber, std::int32_t& dwGEnrollNumber, std::int32_t& dwGMachineNumber,
                       std::int32_t& dwManipulation, std::int32_t& dwBackupNumber, std::int32_t& dwYear,
                       std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour,
                       std::int32_t& dwMinute) override;
  bool GetAllSLogData(std::int32_t dwMachineNumber, std::int32_t& dwTMachineNumber, std::int32_t& dwSEnrollNumber,
                      std::int32_t& dwSMachineNumber, std::int32_t& dwGEnrollNumber, std::int32_t& dwGMachineNumber,
                      std::int32_t& dwManipulation, std::int32_t& dwBackupNumber, std::int32_t& dwYear,
                      std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour,
                      std::int32_t& dwMinute) override;
  bool GetAllGLogData(std::int32_t dwMachineNumber, std::int32_t& dwTMachineNumber, std::int32_t& dwEnrollNumber,
                      std::int32_t& dwEMachineNumber, std::int32_t& dwVerifyMode, std::int32_t& dwYear,
                      std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour,
                      std::int32_t& dwMinute) override;
  // Writes 0 and sets kErrInvalidArgument for any length outside 0 to 15.
  void ConvertPassword(std::int32_t dwSrcPSW, std::int32_t& dwDestPSW, std::int32_t dwLength) override;
  bool ReadAllUserID(std::int32_t dwMachineNumber) override;
  bool GetAllUserID(std::int32_t dwMachineNumber, std::int32_t& dwEnrollNumber, std::int32_t& dwEMachineNumber,
                    std::int32_t& dwBackupNumber, std::int32_t& dwMachinePrivilege, std::int32_t& dwEnable) override;
  bool GetSerialNumber(std::int32_t dwMachineNumber, std::string& dwSerialNumber) override;
  bool ClearKeeperData(std::int32_t dwMachineNumber) override;
  // Returns 0 when the product block cannot be read.
  std::int32_t GetBackupNumber(std::int32_t dwMachineNumber) override;
  bool GetProductCode(std::int32_t dwMachineNumber, std::string& lpszProductCode) override;
  bool EmptyEnrollData(std::int32_t dwMachineNumber) override;
  bool EmptyGeneralLogData(std::int32_t dwMachineNumber) override;
  bool EmptySuperLogData(std::int32_t dwMachineNumber) override;
  // Only stores the host, port and login password and switches the port to 0; it never fails.
  bool SetIPAddress(const std::string& lpszIPAddress, std::int32_t dwPortNumber, std::int32_t dwPassWord) override;
  // Returns at once while the link this control opened is still open; otherwise it opens the link
  // that the port selects.
  bool OpenCommPort(std::int32_t dwMachineNumber) override;
  // Closes only a link this control opened, and only if no other control has closed it since.
  void CloseCommPort() override;
  bool GetUserName(std::int32_t DeviceKind, std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                   std::int32_t dwEMachineNumber, Variant& dwUserName) override;
  bool SetUserName(std::int32_t DeviceKind, std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                   std::int32_t dwEMachineNumber, Variant& dwUserName) override;
  bool GetCompanyName(std::int32_t dwMachineNumber, Variant& dwCompanyName) override;
  bool SetCompanyName(std::int32_t dwMachineNumber, std::int32_t vKind, Variant& dwCompanyName) override;
  bool GetDoorStatus(std::int32_t dwMachineNumber, std::int32_t& dwValue) override;
  bool SetDoorStatus(std::int32_t dwMachineNumber, std::int32_t dwValue) override;
  bool GetBellTime(std::int32_t dwMachineNumber, std::int32_t& dwValue,
                   std::array<std::int32_t, 6>& dwBellInfo) override;
  bool SetBellTime(std::int32_t dwMachineNumber, std::int32_t dwValue,
                   std::array<std::int32_t, 6>& dwBellInfo) override;
  bool GetModel(std::int32_t dwMachineNumber, std::int32_t& dwDeviceKind, std::int32_t& dwDeviceVer) override;

 private:
  // Describes one log read, so one readLog routine can serve different logs and modes.
  struct LogRead {
    // The cache kind this read is for.
    CacheKind kind;
    // The counter index for this log, handed to counter().
    std::uint32_t counter;
    // The command that fetches the records.
    CommandEntry readCommand;
    bool newRecords;
    std::uint32_t markParam;
  };

  // Sets the error code from the exchange; true when accepted.
  bool finish(const Exchange& exchange, std::int32_t failureError);
  // Lets call sites pass a command entry directly; its failureError becomes the cause on failure.
  bool finish(const Exchange& exchange, const CommandEntry& entry) { return finish(exchange, entry.failureError); }
  // Sets error_ and returns false.
  bool fail(std::int32_t error);
  bool plainCommand(std::int32_t machine, const CommandEntry& entry, std::uint32_t param);
  bool readLog(std::int32_t machine, const LogRead& read);
  bool readRecords(std::int32_t machine, CacheKind kind, std::uint64_t count, const CommandEntry& entry,
                   bool lengthParam);
  const std::uint8_t* nextRecord(CacheKind kind, bool validOnly);
  bool nextGeneral(bool validOnly, std::int32_t& dwTMachineNumber, std::int32_t& dwEnrollNumber,
                   std::int32_t& dwEMachineNumber, std::int32_t& dwVerifyMode, std::int32_t& dwYear,
                   std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute);
  bool nextManagement(bool validOnly, std::int32_t& dwTMachineNumber, std::int32_t& dwSEnrollNumber,
                      std::int32_t& dwSMachineNumber, std::int32_t& dwGEnrollNumber, std::int32_t& dwGMachineNumber,
                      std::int32_t& dwManipulation, std::int32_t& dwBackupNumber, std::int32_t& dwYear,
                      std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute);
  std::optional<std::uint64_t> counter(std::int32_t machine, std::uint32_t index);
  bool readProductBlock(std::int32_t machine, std::span<std::uint8_t> block);
  bool openNetwork(std::int32_t machine);
  // True when path_ currently selects the network link.
  bool isNetwork() const { return path_.selected() == LinkKind::network; }

  // Shared with other controls; its state holds the open flags and the block size that all of them
  // see.
  std::shared_ptr<TerminalLinks> links_;
  // Defaults to serial port 1, while 0 means the network link.
  std::int32_t commPort_ = 1;
  bool readMark_ = true;
  std::string telNumber_;
  bool usingModem_ = false;

  // Host, port and password are read only by openNetwork, so changing them does not affect a link
  // that is already open.
  std::string host_;
  std::int32_t networkPort_ = 0;
  std::int32_t loginPassword_ = 0;
  // Empty until GetModel succeeds.
  std::optional<std::int32_t> deviceKind_;
  // Starts at success and is then set by finish, by fail, and directly by a few calls.
  std::int32_t error_ = kErrSuccess;
  // Empty while this control holds no link, which lets CloseCommPort leave other controls' links
  // alone.
  std::optional<LinkKind> openedLink_;  // the link this control opened
  RecordCache cache_;
  // Must stay declared after links_ and commPort_. Members are initialized in declaration order,
  // and path_ is built from *links_ and commPort_, so moving it up would use them before they are
  // initialized.
  CommandPath path_;
};

}  // namespace velmora::controls::zx47
