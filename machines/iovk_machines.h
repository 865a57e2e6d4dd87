// IOvkMachines (Dispatch interface for Machines Object): the configured
// terminals of the installation, each an IMacItem that owns its driver,
// kept sorted by machine number (also when an item is renumbered), built
// with Add or loaded from the database.
//
// LastError: 2000 after success, 3001 to 3005 as MacsErrorType says; after
// LoadFromDB also 1 (asking the connection failed), 2 (not connected),
// 9 (no connection set) or 2010 (reading the table failed). LastErrorStr:
// "无错" for 2000, the collection's text for 3001 to 3005, and for the
// codes of LoadFromDB the text it kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automation/enum_variant.h"
#include "machine/machine_enums.h"
#include "machines/imac_item.h"
#include "machines/iregister_machines.h"
#include "machines/machines_api.h"
#include "outside/db/db_interfaces.h"

namespace velmora::machines {

class VELMORA_MACHINES_API IOvkMachines : public automation::IEnumVariant {
 public:
  static constexpr const char* kClassId = "{3E0F6D2A-5B1C-4F47-9D8E-2A61C7B4E915}";
  ~IOvkMachines() override;

  virtual std::shared_ptr<automation::IEnumVariant> NewEnum() = 0;
  // Zero-based, in machine-number order; an automation error out of range.
  virtual std::shared_ptr<IMacItem> Item(std::int32_t index) = 0;
  // A new item with the model (its driver created from the registry), the
  // machine number and the port, at its sorted place; null and 3004 when
  // the machine number is already in the list.
  virtual std::shared_ptr<IMacItem> Add(std::int32_t macNo, std::int32_t comNo, machine::MacType machType) = 0;
  virtual void Remove(std::int32_t index) = 0;
  virtual std::int32_t Count() = 0;
  // 最后错误值
  virtual std::int32_t LastError() = 0;
  // 最后错误的字符串表示
  virtual std::string LastErrorStr() = 0;
  // 指定的考勤机型是否支持: true (2000) when the registry has a driver for
  // the model that can be created; 3002 without a key, 3001 when its class
  // cannot be created.
  virtual bool ClassIsSupport(std::int32_t machType) = 0;
  // 获得指定机号的考勤机接口: 2000, or null and 3005.
  virtual std::shared_ptr<IMacItem> FindMachine(std::int32_t macNo) = 0;
  // 设置考勤机号: 3005 without an item OldNo, 3004 when NewNo is taken.
  virtual bool SetMachineNo(std::int32_t oldNo, std::int32_t newNo) = 0;
  // 得到指定机型的字符串名称: the driver's registered name, or "未知机型".
  virtual std::string GetClassStr(machine::MacType machType) = 0;
  virtual std::shared_ptr<db::IDBConnection> DBConn() = 0;
  virtual void setDBConn(std::shared_ptr<db::IDBConnection> value) = 0;
  // Replaces the list by the rows of MACHINE in machine-number order. A
  // connection given here that is connected becomes the collection's
  // connection; one that is not connected answers 2 and no other
  // connection is used instead.
  virtual bool LoadFromDB(const std::shared_ptr<db::IDBConnection>& dbConn) = 0;
  // The index of the item with the machine number, or -1.
  virtual std::int32_t IndexOf(std::int32_t macNo) = 0;
  virtual std::shared_ptr<IRegisterMachines> RegisterClasses() = 0;
  // 得到当前电脑所支持的机型序列: fills RegisterClasses from the registry.
  virtual bool LoadSupportClass() = 0;
  // The first item with the database ID; null when none.
  virtual std::shared_ptr<IMacItem> FindByID(std::int32_t id) = 0;
  virtual bool RemoveByID(std::int32_t id) = 0;
  virtual void Clear() = 0;
};

}  // namespace velmora::machines
