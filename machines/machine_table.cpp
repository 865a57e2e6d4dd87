/*
 * Holds the SQL text for MACHINE and the descriptions of the parameters bound to it, and creates
 * the table when a connection lacks it. The column lists and the insert body are macros joined by
 * literal concatenation and undefined afterwards. This keeps every select column list identical
 * and makes the two inserts differ only by their trailing RETURNING clause. ensureMachineTable
 * runs a backend-specific existence query and executes the matching DDL only when that query finds
 * nothing.
 */
#include "machines/machine_table.h"

#include "outside/db/command.h"
#include "outside/db/db_error.h"

namespace velmora::machines {

extern const char* const kMachineTableSqlite;
extern const char* const kMachineTablePostgres;

#define MACHINE_COLUMNS \
  "ID, MacNo, MacName, MacType, ComNo, ComSpeed, IOType, Address, PC_Path, IP, PC_Name, LastReadTime, Description"

// Ordering by MacNo gives LoadFromDB a list that is already sorted the way the collection keeps
// it.
const char* const kSelectAllMachines = "Select " MACHINE_COLUMNS " From MACHINE Order By MacNo";
const char* const kSelectMachineById = "Select " MACHINE_COLUMNS " From MACHINE Where ID = ?";
#define INSERT_MACHINE                                                                                      \
  "Insert Into MACHINE ( MacNo, MacName, MacType, ComNo, ComSpeed, IOType, Address, PC_Path, IP, PC_Name, " \
  "Description ) Values( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? ) On Conflict ( MacNo ) Do Nothing"

const char* const kInsertMachine = INSERT_MACHINE;
const char* const kInsertMachineReturning = INSERT_MACHINE " Returning ID";
// Placeholders: the eleven row values, then the ID of the row, the new MacNo, and the same ID
// again for the exclusion in the subquery.
const char* const kUpdateMachine =
    "Update MACHINE Set MacNo = ?, MacName = ?, MacType = ?, ComNo = ?, ComSpeed = ?, IOType = ?, Address = ?, "
    "PC_Path = ?, IP = ?, PC_Name = ?, Description = ? Where ID = ? And Not Exists ( Select 1 From MACHINE "
    "Where MacNo = ? And ID <> ? )";
const char* const kSelectMachineId = "Select ID From MACHINE Where ID = ?";
const char* const kDeleteMachine = "Delete From MACHINE Where ID = ?";

#undef MACHINE_COLUMNS
#undef INSERT_MACHINE

namespace {

// A varChar parameter whose size is the column width.
db::Parameter text(const char* name, std::int32_t size) { return {name, db::ParamType::varChar, size, {}}; }

bool tableExists(const std::shared_ptr<db::Connection>& connection, bool postgres) {
  // PostgreSQL answers whether to_regclass resolves the name; SQLite counts matching sqlite_master
  // rows, comparing the name case-insensitively.
  db::Command query(postgres ? "Select to_regclass(?) Is Not Null"
                             : "Select Count(*) From sqlite_master Where type = ? And name = ? Collate NoCase",
                    postgres ? std::vector<db::Parameter>{text("table", 63)}
                             : std::vector<db::Parameter>{text("type", 5), text("table", 63)});
  query.setActiveConnection(connection);
  if (postgres) {
    // The name is lowercase because PostgreSQL folds unquoted identifiers to lowercase.
    query.parameter(0).value = "machine";
  } else {
    query.parameter(0).value = "table";
    query.parameter(1).value = "MACHINE";
  }
  // Both queries answer one row whose first field is nonzero when the table is there.
  return query.open().field(0).toInt() != 0;
}

}  // namespace

std::vector<db::Parameter> rowParameters() {
  // The sizes are the widths of the text columns, and the entries follow the order bindRow fills.
  return {smallIntParameter("FMacNo"),
          text("FMacName", 50),
          smallIntParameter("FMacType"),
          {"FComNo", db::ParamType::tinyInt, 1, {}},
          {"FComSpeed", db::ParamType::integer, 4, {}},
          {"FIOType", db::ParamType::tinyInt, 1, {}},
          text("FAddress", 100),
          text("FPCPath", 255),
          text("FIP", 15),
          text("FPCName", 50),
          text("FDescription", 255)};
}

db::Parameter smallIntParameter(const char* name) { return {name, db::ParamType::smallInt, 2, {}}; }

db::Parameter idParameter(const char* name) { return {name, db::ParamType::integer, 4, {}}; }

void ensureMachineTable(const std::shared_ptr<db::Connection>& connection) {
  // Any provider other than PostgreSQL gets the SQLite existence query and DDL.
  const bool postgres = connection->provider() == "PostgreSQL";
  if (tableExists(connection, postgres)) return;
  db::Command create(postgres ? kMachineTablePostgres : kMachineTableSqlite);
  create.setActiveConnection(connection);
  create.execute();
}

}  // namespace velmora::machines
