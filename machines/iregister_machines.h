// The driver registry as a list: one RegisterMachine per installed driver
// library, read from the driver registry key, in a RegisterMachines list
// kept sorted by model id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automation/enum_variant.h"
#include "machines/machines_api.h"

namespace velmora::machines {

// Dispatch interface for RegistrMachine Object: one installed driver.
class VELMORA_MACHINES_API IRegisterMachine : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = "{F17D3C58-A4E2-4960-B7C1-3E8D5A0F2B96}";
  ~IRegisterMachine() override;
  // 编号: the model id.
  virtual std::int32_t ID() = 0;
  virtual void setID(std::int32_t value) = 0;
  // 名称
  virtual std::string Name() = 0;
  virtual void setName(const std::string& value) = 0;
  // 标识号: the driver's class identifier.
  virtual std::string GUID() = 0;
  virtual void setGUID(const std::string& value) = 0;
  // 描述
  virtual std::string Description() = 0;
  virtual void setDescription(const std::string& value) = 0;
  virtual std::string ManufacturerId() = 0;
  virtual void setManufacturerId(const std::string& value) = 0;
  virtual std::string ManufacturerName() = 0;
  virtual void setManufacturerName(const std::string& value) = 0;
  virtual bool Use232() = 0;
  virtual void setUse232(bool value) = 0;
  virtual std::string Version() = 0;
  virtual void setVersion(const std::string& value) = 0;
};

// Sorted by ID ascending, each ID at most once; zero-based; its own
// enumerator. Item and Remove with an index out of range fail with an
// automation error.
class VELMORA_MACHINES_API IRegisterMachines : public automation::IEnumVariant {
 public:
  static constexpr const char* kClassId = "{4A9E0B67-C3D1-4E85-9F2A-6B7C1D8E3F40}";
  ~IRegisterMachines() override;
  virtual std::shared_ptr<automation::IEnumVariant> NewEnum() = 0;
  virtual std::shared_ptr<IRegisterMachine> Item(std::int32_t index) = 0;
  // A new record at its sorted place; null (and nothing added) when a
  // record with that ID is already there.
  virtual std::shared_ptr<IRegisterMachine> Add(std::int32_t id, const std::string& name,
                                                const std::string& guid, const std::string& description,
                                                const std::string& manufacturerId,
                                                const std::string& manufacturerName, bool use232,
                                                const std::string& version) = 0;
  virtual void Remove(std::int32_t index) = 0;
  virtual std::int32_t Count() = 0;
  virtual void Clear() = 0;
  // Found by binary search on ID; null when there is none.
  virtual std::shared_ptr<IRegisterMachine> GetItemWithID(std::int32_t id) = 0;
  virtual void RemoveItemWithID(std::int32_t id) = 0;
};

}  // namespace velmora::machines
