#include "machines/machine_row.h"

#include <limits>

#include "outside/db/db_error.h"

namespace velmora::machines {
namespace {

template <typename Number>
Number numberIn(const db::Recordset& rows, int column, const char* name) {
  const std::int64_t value = rows.field(column).toInt();
  if (value < std::numeric_limits<Number>::min() || value > std::numeric_limits<Number>::max()) {
    throw db::DbError(db::DbFailure::conversion,
                      std::string("MACHINE.") + name + ": " + std::to_string(value) + " is out of range");
  }
  return static_cast<Number>(value);
}

}  // namespace

MachineRowReader::MachineRowReader(const db::Recordset& rows)
    : macNo_(rows.fieldIndex("MacNo")),
      macName_(rows.fieldIndex("MacName")),
      macType_(rows.fieldIndex("MacType")),
      comNo_(rows.fieldIndex("ComNo")),
      comSpeed_(rows.fieldIndex("ComSpeed")),
      ioType_(rows.fieldIndex("IOType")),
      address_(rows.fieldIndex("Address")),
      pcPath_(rows.fieldIndex("PC_Path")),
      ip_(rows.fieldIndex("IP")),
      pcName_(rows.fieldIndex("PC_Name")),
      lastReadTime_(rows.fieldIndex("LastReadTime")),
      description_(rows.fieldIndex("Description")),
      id_(rows.fieldIndex("ID")) {}

std::int32_t MachineRowReader::id(const db::Recordset& rows) const {
  return numberIn<std::int32_t>(rows, id_, "ID");
}

void MachineRowReader::fill(const db::Recordset& rows, IMacItem& item) const {
  item.setMacType(numberIn<std::int16_t>(rows, macType_, "MacType"));
  item.setMachineNo(numberIn<std::int32_t>(rows, macNo_, "MacNo"));
  item.setMacName(rows.field(macName_).toText());
  item.setComNo(numberIn<std::uint8_t>(rows, comNo_, "ComNo"));
  item.setComSpeed(numberIn<std::int32_t>(rows, comSpeed_, "ComSpeed"));
  item.setIOType(numberIn<std::uint8_t>(rows, ioType_, "IOType"));
  item.setAddress(rows.field(address_).toText());
  item.setPC_Path(rows.field(pcPath_).toText());
  item.setIP(rows.field(ip_).toText());
  item.setPC_Name(rows.field(pcName_).toText());
  item.setLastReadTime(rows.field(lastReadTime_).toText());
  item.setDescription(rows.field(description_).toText());
}

void bindRow(db::Command& command, IMacItem& item) {
  command.parameter(0).value = item.MachineNo();
  command.parameter(1).value = item.MacName();
  command.parameter(2).value = std::int32_t{item.MacType()};
  command.parameter(3).value = std::int32_t{item.ComNo()};
  command.parameter(4).value = item.ComSpeed();
  command.parameter(5).value = std::int32_t{item.IOType()};
  command.parameter(6).value = item.Address();
  command.parameter(7).value = item.PC_Path();
  command.parameter(8).value = item.IP();
  command.parameter(9).value = item.PC_Name();
  command.parameter(10).value = item.Description();
}

}  // namespace velmora::machines
