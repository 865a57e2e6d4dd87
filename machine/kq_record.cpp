// The record object.
#include "machine/kq_record.h"

#include "machine/machine_objects.h"

namespace velmora::machine {
namespace {

// Each setter stores its argument without checks, and each getter returns the stored value.
class KQRecord final : public IKQRecord {
 public:
  std::int32_t Id() const override { return id_; }
  void setId(std::int32_t v) override { id_ = v; }
  automation::AutomationDate RecordDateTime() const override { return recordDateTime_; }
  void setRecordDateTime(automation::AutomationDate v) override { recordDateTime_ = v; }
  automation::AutomationDate CollectDateTime() const override { return collectDateTime_; }
  void setCollectDateTime(automation::AutomationDate v) override { collectDateTime_ = v; }
  std::string No() const override { return no_; }
  void setNo(const std::string& v) override { no_ = v; }
  std::int32_t MacNo() const override { return macNo_; }
  void setMacNo(std::int32_t v) override { macNo_ = v; }
  std::uint8_t IOType() const override { return ioType_; }
  void setIOType(std::uint8_t v) override { ioType_ = v; }
  std::uint8_t NoType() const override { return noType_; }
  void setNoType(std::uint8_t v) override { noType_ = v; }

 private:
  // Id, MacNo, IOType and NoType start at 0, so a record that has been created but not filled
  // reports zeros for them.
  std::int32_t id_ = 0, macNo_ = 0;
  automation::AutomationDate recordDateTime_, collectDateTime_;
  std::string no_;
  std::uint8_t ioType_ = 0, noType_ = 0;
};

}  // namespace

// Each call makes a separate object owned by the returned shared_ptr. Outside this file the class
// is reached only through IKQRecord.
std::shared_ptr<IKQRecord> newKQRecord() { return std::make_shared<KQRecord>(); }

}  // namespace velmora::machine
