// One attendance record, as ParseRecord makes it from a record line.
#pragma once

#include <cstdint>
#include <string>

#include "automation/automation_date.h"
#include "automation/automation_object.h"
#include "machine/machine_api.h"

namespace velmora::machine {

class VELMORA_MACHINE_API IKQRecord : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = "{7679F469-74C5-4E6D-87F8-BE0E2DFFE4DD}";
  ~IKQRecord() override;
  // Record identifier of the caller's database; 0 when parsed.
  virtual std::int32_t Id() const = 0;
  virtual void setId(std::int32_t value) = 0;
  virtual automation::AutomationDate RecordDateTime() const = 0;
  virtual void setRecordDateTime(automation::AutomationDate value) = 0;
  // When the record was collected; 0 when parsed.
  virtual automation::AutomationDate CollectDateTime() const = 0;
  virtual void setCollectDateTime(automation::AutomationDate value) = 0;
  // Card or person number, markers removed.
  virtual std::string No() const = 0;
  virtual void setNo(const std::string& value) = 0;
  virtual std::int32_t MacNo() const = 0;
  virtual void setMacNo(std::int32_t value) = 0;
  // In/out code written by the driver (0 = not given).
  virtual std::uint8_t IOType() const = 0;
  virtual void setIOType(std::uint8_t value) = 0;
  // Kind of No: 0 no marker, 1 "$", 2 "@", 3 "I".
  virtual std::uint8_t NoType() const = 0;
  virtual void setNoType(std::uint8_t value) = 0;
};

}  // namespace velmora::machine
