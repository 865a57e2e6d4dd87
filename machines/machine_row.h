// Between a row of MACHINE and a terminal item: reading a row into an item
// and binding an item's values to the row parameters.
#pragma once

#include <cstdint>
#include <string>

#include "machines/imac_item.h"
#include "outside/db/command.h"
#include "outside/db/recordset.h"

namespace velmora::machines {

class MachineRowReader {
 public:
  // Finds the columns in the result once.
  explicit MachineRowReader(const db::Recordset& rows);

  std::int32_t id(const db::Recordset& rows) const;
  // Sets MacType (creating the driver) and then the item's settings from
  // the current row: MachineNo, MacName, ComNo, ComSpeed, IOType, Address,
  // PC_Path, IP, PC_Name, LastReadTime, Description. Null texts are empty.
  // Throws DbError for a number outside its property's range.
  void fill(const db::Recordset& rows, IMacItem& item) const;

 private:
  int macNo_, macName_, macType_, comNo_, comSpeed_, ioType_, address_, pcPath_, ip_, pcName_,
      lastReadTime_, description_, id_;
};

// The values of an item that Save writes, read from it once.
struct MachineValues {
  std::int32_t macNo = 0;
  std::string macName;
  std::int16_t macType = 0;
  std::uint8_t comNo = 0;
  std::int32_t comSpeed = 0;
  std::uint8_t ioType = 0;
  std::string address, pcPath, ip, pcName, description;
};

MachineValues valuesOf(IMacItem& item);

// Binds the values to the first kRowParameterCount parameters.
void bindRow(db::Command& command, MachineValues values);

}  // namespace velmora::machines
