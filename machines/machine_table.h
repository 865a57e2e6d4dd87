// The table MACHINE: the statements the persistence object and the
// collection run on it, their parameters, and its creation when missing.
//
// Every value is a bound parameter. Two statements differ from the plain
// insert and update of a row, so that a duplicate machine number never
// gets in and the new row's ID is its own:
//   - the insert does nothing when the machine number is taken (ON
//     CONFLICT on the table's unique MacNo: no error, so a caller's
//     transaction goes on), and the new row's ID comes from the insert
//     itself: RETURNING on PostgreSQL, the connection's own last row ID on
//     SQLite (where RETURNING builds a temporary table per statement), never
//     the largest ID, which may be another session's row;
//   - the update changes the row only when no other row has the new
//     machine number; it changed one row or none.
// Two sessions racing for one number are stopped by the unique constraint.
#pragma once

#include <memory>
#include <vector>

#include "outside/db/connection.h"
#include "outside/db/parameter.h"

namespace velmora::machines {

// Every column, in the order the row readers expect.
extern const char* const kSelectAllMachines;    // ordered by MacNo
extern const char* const kSelectMachineById;    // ? = ID
extern const char* const kInsertMachine;           // row parameters (SQLite)
extern const char* const kInsertMachineReturning;  // row parameters; answers ID (PostgreSQL)
extern const char* const kUpdateMachine;           // row parameters, ? = ID, ? = MacNo, ? = ID
extern const char* const kSelectMachineId;      // ? = ID
extern const char* const kDeleteMachine;        // ? = ID

// The parameters of one row: FMacNo, FMacName, FMacType, FComNo, FComSpeed,
// FIOType, FAddress, FPCPath, FIP, FPCName, FDescription.
std::vector<db::Parameter> rowParameters();
inline constexpr std::size_t kRowParameterCount = 11;
// A small-integer parameter for a machine number.
db::Parameter smallIntParameter(const char* name);
// An integer parameter for an ID looked for (any ID may be asked for; one
// outside the column's range is simply not there).
db::Parameter idParameter(const char* name);

// Creates the table on the connection when it is not there (DDL of the
// connection's backend). Throws DbError.
void ensureMachineTable(const std::shared_ptr<db::Connection>& connection);

}  // namespace velmora::machines
