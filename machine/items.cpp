// The item classes: property bags.
#include "machine/items.h"

#include "machine/machine_objects.h"

namespace velmora::machine {
namespace {

// Each getter returns its field by value and each setter overwrites it. Nothing is checked, so any
// text or number, negative card numbers and passwords included, is stored as given.
class StafItem final : public IStafItem {
 public:
  std::string StafNo() const override { return stafNo_; }
  void setStafNo(const std::string& v) override { stafNo_ = v; }
  std::string StafName() const override { return stafName_; }
  void setStafName(const std::string& v) override { stafName_ = v; }
  std::string DivNo() const override { return divNo_; }
  void setDivNo(const std::string& v) override { divNo_ = v; }
  std::string DivName() const override { return divName_; }
  void setDivName(const std::string& v) override { divName_ = v; }
  // A 64-bit number here and in FPItem, while MsgItem keeps its card number as text.
  std::int64_t CardNo() const override { return cardNo_; }
  void setCardNo(std::int64_t v) override { cardNo_ = v; }
  std::int32_t Password() const override { return password_; }
  void setPassword(std::int32_t v) override { password_ = v; }
  std::string Secure() const override { return secure_; }
  void setSecure(const std::string& v) override { secure_ = v; }
  bool DownLoadOK() const override { return downLoadOK_; }
  void setDownLoadOK(bool v) override { downLoadOK_ = v; }
  std::int32_t StafId() const override { return stafId_; }
  void setStafId(std::int32_t v) override { stafId_ = v; }
  std::int32_t FingerNo() const override { return fingerNo_; }
  void setFingerNo(std::int32_t v) override { fingerNo_ = v; }

 private:
  std::string stafNo_, stafName_, divNo_, divName_, secure_;
  // These initialisers and the strings' default construction give the fresh state that items.h
  // promises: numbers 0, texts empty, flag false.
  std::int64_t cardNo_ = 0;
  std::int32_t password_ = 0, stafId_ = 0, fingerNo_ = 0;
  bool downLoadOK_ = false;
};

// Holds only a person id and a result flag, which start at 0 and false.
class StafNoItem final : public IStafNoItem {
 public:
  std::int32_t StafId() const override { return stafId_; }
  void setStafId(std::int32_t v) override { stafId_ = v; }
  bool CopyOK() const override { return copyOK_; }
  void setCopyOK(bool v) override { copyOK_ = v; }

 private:
  std::int32_t stafId_ = 0;
  bool copyOK_ = false;
};

// Card number and both date-times are kept as plain text; no format is parsed or checked here.
class MsgItem final : public IMsgItem {
 public:
  std::string CardNo() const override { return cardNo_; }
  void setCardNo(const std::string& v) override { cardNo_ = v; }
  std::string StartDateTime() const override { return startDateTime_; }
  void setStartDateTime(const std::string& v) override { startDateTime_ = v; }
  std::string EndDateTime() const override { return endDateTime_; }
  void setEndDateTime(const std::string& v) override { endDateTime_ = v; }
  std::string Msg() const override { return msg_; }
  void setMsg(const std::string& v) override { msg_ = v; }
  std::int32_t StafId() const override { return stafId_; }
  void setStafId(std::int32_t v) override { stafId_ = v; }

 private:
  std::string cardNo_, startDateTime_, endDateTime_, msg_;
  std::int32_t stafId_ = 0;
};

// Owns its enrolment list through a shared pointer, so FPS returns the very collection this item
// keeps. Items added through the returned pointer show up in this item.
class FPItem final : public IFPItem {
 public:
  std::int32_t StafId() const override { return stafId_; }
  void setStafId(std::int32_t v) override { stafId_ = v; }
  std::shared_ptr<IFPDataItems> FPS() const override { return fps_; }
  // Null is replaced by a new, empty FPDataItems, so FPS never yields null. A non-null collection
  // is shared, not copied, so two items given the same one see each other's changes.
  void setFPS(std::shared_ptr<IFPDataItems> v) override { fps_ = v ? std::move(v) : newFPDataItems(); }
  bool CopyOK() const override { return copyOK_; }
  void setCopyOK(bool v) override { copyOK_ = v; }
  std::string PerNo() const override { return perNo_; }
  void setPerNo(const std::string& v) override { perNo_ = v; }
  std::string PerName() const override { return perName_; }
  void setPerName(const std::string& v) override { perName_ = v; }
  std::string DeptName() const override { return deptName_; }
  void setDeptName(const std::string& v) override { deptName_ = v; }
  std::string DeptNo() const override { return deptNo_; }
  void setDeptNo(const std::string& v) override { deptNo_ = v; }
  std::int32_t FingerNo() const override { return fingerNo_; }
  void setFingerNo(std::int32_t v) override { fingerNo_ = v; }
  std::int64_t CardNo() const override { return cardNo_; }
  void setCardNo(std::int64_t v) override { cardNo_ = v; }

 private:
  std::int32_t stafId_ = 0, fingerNo_ = 0;
  // Each FPItem gets its own empty collection from the same function setFPS uses, so fresh items
  // never share one.
  std::shared_ptr<IFPDataItems> fps_ = newFPDataItems();
  bool copyOK_ = false;
  std::string perNo_, perName_, deptName_, deptNo_;
  std::int64_t cardNo_ = 0;
};

class FPDataItem final : public IFPDataItem {
 public:
  std::int8_t FPNo() const override { return fpNo_; }
  void setFPNo(std::int8_t v) override { fpNo_ = v; }
  std::string FPData() const override { return fpData_; }
  void setFPData(const std::string& v) override { fpData_ = v; }
  std::int32_t FPCheck() const override { return fpCheck_; }
  void setFPCheck(std::int32_t v) override { fpCheck_ = v; }
  std::int32_t Privilige() const override { return privilige_; }
  void setPrivilige(std::int32_t v) override { privilige_ = v; }
  std::int32_t FPType() const override { return fpType_; }
  void setFPType(std::int32_t v) override { fpType_ = v; }

 private:
  // Held in 8 bits, the same type FPDataItems::FindByFPNo and RemoveByFPNo take as their key.
  std::int8_t fpNo_ = 0;
  std::string fpData_;
  std::int32_t fpCheck_ = 0, privilige_ = 0, fpType_ = 0;
};

}  // namespace

// Used both by the class factory and by each collection's Add. Every call yields a distinct new
// object, owned only by the returned pointer.
std::shared_ptr<IStafItem> newStafItem() { return std::make_shared<StafItem>(); }
std::shared_ptr<IStafNoItem> newStafNoItem() { return std::make_shared<StafNoItem>(); }
std::shared_ptr<IMsgItem> newMsgItem() { return std::make_shared<MsgItem>(); }
std::shared_ptr<IFPItem> newFPItem() { return std::make_shared<FPItem>(); }
std::shared_ptr<IFPDataItem> newFPDataItem() { return std::make_shared<FPDataItem>(); }

}  // namespace velmora::machine
