// The items that the commands of IMachine exchange: plain property bags.
// A new item has every number 0, every text empty and every flag false;
// a new FPItem owns a new, empty FPDataItems.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automation/automation_object.h"
#include "machine/machine_api.h"

namespace velmora::machine {

// Only declared here because IFPItem::FPS refers to it through a pointer. Its definition is in
// collections.h, which includes this header.
class IFPDataItems;

// One person of a roster.
class VELMORA_MACHINE_API IStafItem : public automation::AutomationObject {
 public:
  // The identifier under which the class factory creates this class. Each interface here carries a
  // distinct one.
  static constexpr const char* kClassId = "{14C8A201-9D57-4FB4-BEF2-1988AD1BDB3E}";
  // Each interface's destructor is defined out of line in interfaces.cpp, so its type information
  // is emitted in this library alone.
  ~IStafItem() override;
  virtual std::string StafNo() const = 0;
  virtual void setStafNo(const std::string& value) = 0;
  virtual std::string StafName() const = 0;
  virtual void setStafName(const std::string& value) = 0;
  virtual std::string DivNo() const = 0;
  virtual void setDivNo(const std::string& value) = 0;
  virtual std::string DivName() const = 0;
  virtual void setDivName(const std::string& value) = 0;
  // A 64-bit number here and in IFPItem, but text in IMsgItem.
  virtual std::int64_t CardNo() const = 0;
  virtual void setCardNo(std::int64_t value) = 0;
  virtual std::int32_t Password() const = 0;
  virtual void setPassword(std::int32_t value) = 0;
  virtual std::string Secure() const = 0;
  virtual void setSecure(const std::string& value) = 0;
  virtual bool DownLoadOK() const = 0;
  virtual void setDownLoadOK(bool value) = 0;
  // StafId and FingerNo also appear on IFPItem, where FPItems searches by them. No collection
  // searches IStafItem by them.
  virtual std::int32_t StafId() const = 0;
  virtual void setStafId(std::int32_t value) = 0;
  virtual std::int32_t FingerNo() const = 0;
  virtual void setFingerNo(std::int32_t value) = 0;
};

// One person whose enrolments are copied between terminals.
class VELMORA_MACHINE_API IStafNoItem : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = "{9D3F0D6C-C30E-493C-B235-249C4CA594F4}";
  ~IStafNoItem() override;
  // CopyOK starts false on a new item.
  virtual std::int32_t StafId() const = 0;
  virtual void setStafId(std::int32_t value) = 0;
  virtual bool CopyOK() const = 0;
  virtual void setCopyOK(bool value) = 0;
};

// One display message.
class VELMORA_MACHINE_API IMsgItem : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = "{39BE370A-9D0E-447F-97EF-27468AF00D30}";
  ~IMsgItem() override;
  // Text, unlike the numeric CardNo of IStafItem and IFPItem.
  virtual std::string CardNo() const = 0;
  virtual void setCardNo(const std::string& value) = 0;
  virtual std::string StartDateTime() const = 0;
  virtual void setStartDateTime(const std::string& value) = 0;
  virtual std::string EndDateTime() const = 0;
  virtual void setEndDateTime(const std::string& value) = 0;
  virtual std::string Msg() const = 0;
  virtual void setMsg(const std::string& value) = 0;
  virtual std::int32_t StafId() const = 0;
  virtual void setStafId(std::int32_t value) = 0;
};

// The enrolments of one person.
class VELMORA_MACHINE_API IFPItem : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = "{D39D60C8-C65D-483B-B667-C839A038F85A}";
  ~IFPItem() override;
  virtual std::int32_t StafId() const = 0;
  virtual void setStafId(std::int32_t value) = 0;
  // Never null: writing null leaves a new, empty collection.
  virtual std::shared_ptr<IFPDataItems> FPS() const = 0;
  // Takes the pointer by value, so an implementation can move it into its own field.
  virtual void setFPS(std::shared_ptr<IFPDataItems> value) = 0;
  virtual bool CopyOK() const = 0;
  virtual void setCopyOK(bool value) = 0;
  virtual std::string PerNo() const = 0;
  virtual void setPerNo(const std::string& value) = 0;
  virtual std::string PerName() const = 0;
  virtual void setPerName(const std::string& value) = 0;
  virtual std::string DeptName() const = 0;
  virtual void setDeptName(const std::string& value) = 0;
  virtual std::string DeptNo() const = 0;
  virtual void setDeptNo(const std::string& value) = 0;
  virtual std::int32_t FingerNo() const = 0;
  virtual void setFingerNo(std::int32_t value) = 0;
  // A 64-bit number; IMsgItem keeps its card number as text.
  virtual std::int64_t CardNo() const = 0;
  virtual void setCardNo(std::int64_t value) = 0;
};

// One enrolment datum: a fingerprint template (FPNo 0 to 9) or a password
// (FPNo 10).
class VELMORA_MACHINE_API IFPDataItem : public automation::AutomationObject {
 public:
  // The class factory creates FPDataItem objects under this identifier. FPDataItems::Add creates
  // them through newFPDataItem instead.
  static constexpr const char* kClassId = "{AFD16126-A1EB-4755-8378-A8809D28CD37}";
  ~IFPDataItem() override;
  // Signed 8-bit, so every FPNo from 0 to 10 fits. FindByFPNo and RemoveByFPNo take the same type
  // as their key.
  virtual std::int8_t FPNo() const = 0;
  virtual void setFPNo(std::int8_t value) = 0;
  virtual std::string FPData() const = 0;
  virtual void setFPData(const std::string& value) = 0;
  virtual std::int32_t FPCheck() const = 0;
  virtual void setFPCheck(std::int32_t value) = 0;
  // A plain number with no range checked by the item itself.
  virtual std::int32_t Privilige() const = 0;
  virtual void setPrivilige(std::int32_t value) = 0;
  virtual std::int32_t FPType() const = 0;
  virtual void setFPType(std::int32_t value) = 0;
};

}  // namespace velmora::machine
