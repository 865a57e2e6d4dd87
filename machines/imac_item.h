// IMacItem (Dispatch interface for MacItem Object): one configured terminal
// of the installation. It creates its driver from the driver registry when
// its model is set, passes its link settings on to the driver and forwards
// every command to the driver with its own machine number, so commands take
// one argument fewer than those of IMachine (except CopyFP, whose numbers
// are passed as given, and SetMacInfo).
//
// Without a driver every capability answers false and every command false,
// both with LastError 3011. With one, a capability answers the driver's
// answer (LastError 0) and a command the driver's result, with the
// driver's LastError copied.
//
// Settings: writing MachineNo, ComNo or ComSpeed also writes the driver's
// (and copies its LastError); IP, PC_Name, PC_Path and LastReadTime are
// written to the driver as well; MacName, Address, Description, IOType and
// ID stay in the item. Reading always answers the item's own value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automation/automation_object.h"
#include "machine/capabilities.h"
#include "machine/imachine.h"
#include "machines/machines_api.h"
#include "outside/db/db_interfaces.h"

namespace velmora::machines {

using machine::IFPItems;
using machine::IMsgItems;
using machine::IStafItems;
using machine::IStafNoItems;
using machine::KQModeEnum;

class VELMORA_MACHINES_API IMacItem : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = "{8C2B7E41-0D9A-4B3F-A6E5-71F3D2C8B064}";
  ~IMacItem() override;

  // 机号
  virtual std::int32_t MachineNo() = 0;
  virtual void setMachineNo(std::int32_t value) = 0;
  // 端口号
  virtual std::uint8_t ComNo() = 0;
  virtual void setComNo(std::uint8_t value) = 0;
  // 最后的错误
  virtual std::int32_t LastError() = 0;
  VELMORA_LEADING_CAPABILITIES(VELMORA_DECLARE_CAPABILITY)
  // 改变指定考勤机机型: creates the driver registered for the model and
  // hands it the item's settings; 3002 (the old driver stays) when there
  // is no driver for the model.
  virtual bool ChangeMacType(std::int16_t machType) = 0;
  virtual bool SetDateTime(const std::string& macDateTime, bool useSysDT) = 0;
  virtual bool GetDateTime(std::string& macDateTime) = 0;
  // Renumbers the terminal itself; the item keeps its own number.
  virtual bool SetMacNo(std::int32_t newMacNo) = 0;
  virtual bool CollectData(const std::string& filePath) = 0;
  virtual bool CollectSpecifyData(const std::string& specifyList, const std::string& filePath) = 0;
  virtual bool ResumePrevData(std::int32_t resumeCount) = 0;
  virtual bool ResumeAllData() = 0;
  virtual bool CopyFP(std::int32_t sourMacNo, std::int32_t destMacNo,
                      const std::shared_ptr<IStafNoItems>& aryStafNo, std::int32_t& cpFPNum,
                      std::int32_t& cpCardNum) = 0;
  virtual bool UpLoadFP(const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum,
                        std::int32_t& cpCardNum) = 0;
  virtual bool DownLoadFP(const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum,
                          std::int32_t& cpCardNum) = 0;
  virtual bool ClearData() = 0;
  virtual bool DownLoadPerData(const std::shared_ptr<IStafItems>& stafs) = 0;
  virtual bool InitMac() = 0;
  // 端口速度
  virtual std::int32_t ComSpeed() = 0;
  virtual void setComSpeed(std::int32_t value) = 0;
  virtual bool CanDownLoadMsg() = 0;
  virtual bool CanCheckComm() = 0;
  virtual bool DownLoadMsg(const std::shared_ptr<IMsgItems>& msgRec) = 0;
  virtual bool CheckComm() = 0;
  // 最后错误的字符串表示
  virtual std::string LastErrorStr() = 0;
  virtual bool CanSetMacInfo() = 0;
  virtual bool SetMacInfo(const std::string& info) = 0;
  virtual bool CanPowerOn() = 0;
  virtual bool PowerOn() = 0;
  virtual bool CanPowerOff() = 0;
  virtual bool PowerOff() = 0;
  virtual bool CanSetKQMode() = 0;
  virtual bool SetKQMode(KQModeEnum kqMode) = 0;
  virtual bool CanGetKQMode() = 0;
  virtual bool GetKQMode(KQModeEnum& kqMode) = 0;
  // 考勤机名称
  virtual std::string MacName() = 0;
  virtual void setMacName(std::string value) = 0;
  // 地点
  virtual std::string Address() = 0;
  virtual void setAddress(std::string value) = 0;
  // 代理电脑名称
  virtual std::string PC_Name() = 0;
  virtual void setPC_Name(std::string value) = 0;
  // 代理电脑路径
  virtual std::string PC_Path() = 0;
  virtual void setPC_Path(std::string value) = 0;
  // 代理IP地址
  virtual std::string IP() = 0;
  virtual void setIP(std::string value) = 0;
  // 最后读取记录时间
  virtual std::string LastReadTime() = 0;
  virtual void setLastReadTime(std::string value) = 0;
  // 读取, 保存, 删除: through the persistence object (DBProxy), whose own
  // LastError tells the outcome; without one, false and 3010.
  virtual bool Load() = 0;
  virtual bool Save() = 0;
  virtual bool Delete() = 0;
  // 序号: the row in MACHINE; 0 = not stored yet.
  virtual std::int32_t ID() = 0;
  virtual void setID(std::int32_t value) = 0;
  // 描述
  virtual std::string Description() = 0;
  virtual void setDescription(std::string value) = 0;
  // 进出类型
  virtual std::uint8_t IOType() = 0;
  virtual void setIOType(std::uint8_t value) = 0;
  // 考勤机机型: the model id. Writing it changes the driver as
  // ChangeMacType does; the item keeps the written model even when no
  // driver serves it (and then has no driver).
  virtual std::int16_t MacType() = 0;
  virtual void setMacType(std::int16_t value) = 0;
  // The persistence object; writing an object that is not an IMachineDB
  // fails with an automation error.
  virtual std::shared_ptr<db::IDBProxy> DBProxy() = 0;
  virtual void setDBProxy(std::shared_ptr<db::IDBProxy> value) = 0;
  // The driver, or null.
  virtual std::shared_ptr<machine::IMachine> Machine() = 0;
  virtual bool CollectResumeData(std::int32_t resumeCount, const std::string& filePath) = 0;
  virtual bool CanCollectResumeData() = 0;
  virtual bool CanDownloadSomeoneData() = 0;
  virtual bool DownloadSomeoneData(const std::shared_ptr<IStafItems>& stafs) = 0;
};

}  // namespace velmora::machines
