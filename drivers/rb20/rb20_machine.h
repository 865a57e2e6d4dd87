// TRB_20: the driver of RB20 card attendance terminals on serial lines.
// Every exchange with a terminal is one call of the card terminal library
// (librb20new.so); the driver adapts arguments, the record file and the
// error state.
#pragma once

#include "drivers/base/base_machine.h"

namespace velmora::drivers::rb20 {

inline constexpr int kRb20MachineType = 1711;

class TRB_20 final : public TBaseMachine {
 public:
  TRB_20();

  MacType MachineType() override { return static_cast<MacType>(kRb20MachineType); }
  bool CanCollectData() override { return true; }
  bool CanSetDateTime() override { return true; }
  bool CanDownLoadPerData() override { return true; }

 protected:
  bool DoCollectData(std::int32_t macNo, const std::string& filePath) override;
  bool DoSetDateTime(std::int32_t macNo, const std::string& macDateTime, bool useSysDT) override;
  bool DoDownLoadPerData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) override;

 private:
  void succeeded();
  bool communicationFailed();
  bool fileFailed(const std::string& what);
  // A download the library could not save: the file error text followed by
  // what the library told (the failure, and where the records are kept).
  bool recordsNotSaved(const std::string& libraryText);
};

}  // namespace velmora::drivers::rb20
