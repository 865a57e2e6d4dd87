/*
 * Converts between MACHINE rows and items in both directions. The reader looks up each column by
 * name once per result set, then reads any number of rows. Every integer is checked against the
 * range of the property it fills before it is narrowed. valuesOf takes a snapshot of the settings
 * that Save writes. bindRow moves that snapshot into the first eleven parameters, in rowParameters
 * order.
 */
#include "machines/machine_row.h"

#include <limits>

#include "outside/db/db_error.h"

namespace velmora::machines {
namespace {

template <typename Number>
Number numberIn(const db::Recordset& rows, int column, const char* name) {
  // Every integer column is read as 64 bits first; a ComNo of 300, for example, exceeds the
  // uint8_t maximum of 255 and throws "MACHINE.ComNo: 300 is out of range".
  const std::int64_t value = rows.integerField(column);
  if (value < std::numeric_limits<Number>::min() || value > std::numeric_limits<Number>::max()) {
    throw db::DbError(db::DbFailure::conversion,
                      std::string("MACHINE.") + name + ": " + std::to_string(value) + " is out of range");
  }
  // After the range check the cast cannot change the value.
  return static_cast<Number>(value);
}

}  // namespace

// Looking columns up by name lets the select list change order without breaking the reader.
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
  item.setMacName(rows.textField(macName_));
  item.setComNo(numberIn<std::uint8_t>(rows, comNo_, "ComNo"));
  item.setComSpeed(numberIn<std::int32_t>(rows, comSpeed_, "ComSpeed"));
  item.setIOType(numberIn<std::uint8_t>(rows, ioType_, "IOType"));
  item.setAddress(rows.textField(address_));
  item.setPC_Path(rows.textField(pcPath_));
  item.setIP(rows.textField(ip_));
  item.setPC_Name(rows.textField(pcName_));
  // LastReadTime is read from the row, but valuesOf and bindRow do not carry it, so Save never
  // writes it.
  item.setLastReadTime(rows.textField(lastReadTime_));
  item.setDescription(rows.textField(description_));
}

// The braced values must follow MachineValues' field order; ID and LastReadTime are left out
// because the statements take the ID as a separate key.
MachineValues valuesOf(IMacItem& item) {
  return {item.MachineNo(), item.MacName(), item.MacType(), item.ComNo(),   item.ComSpeed(),  item.IOType(),
          item.Address(),   item.PC_Path(), item.IP(),      item.PC_Name(), item.Description()};
}

// Parameter indexes 0 to 10 follow rowParameters and the column order of the insert and update
// texts; the one-byte and two-byte fields are widened to int32 for the parameter values.
void bindRow(db::Command& command, MachineValues values) {
  command.parameter(0).value = values.macNo;
  command.parameter(1).value = std::move(values.macName);
  command.parameter(2).value = std::int32_t{values.macType};
  command.parameter(3).value = std::int32_t{values.comNo};
  command.parameter(4).value = values.comSpeed;
  command.parameter(5).value = std::int32_t{values.ioType};
  command.parameter(6).value = std::move(values.address);
  command.parameter(7).value = std::move(values.pcPath);
  command.parameter(8).value = std::move(values.ip);
  command.parameter(9).value = std::move(values.pcName);
  command.parameter(10).value = std::move(values.description);
}

}  // namespace velmora::machines
