// The floor of the benchmark: the same rows written and read with plain
// SQL through the client library itself (libsqlite3 or libpq), every value
// bound, no layer of ours in between.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal_rows.h"

class PlainSql {
 public:
  virtual ~PlainSql() = default;
  // Inserts the rows in one transaction with one prepared statement.
  virtual void insertRows(const std::vector<TerminalRow>& rows) = 0;
  // Reads every column of every row, ordered by MacNo, into memory; the
  // number of rows read.
  virtual std::size_t readRows() = 0;
};

// `where` is the SQLite file path, or the libpq connection settings.
std::unique_ptr<PlainSql> plainSqlite(const std::string& where);
std::unique_ptr<PlainSql> plainPostgres(const std::string& where);

// What one row read by plain SQL becomes.
struct ReadRow {
  int id, macNo, macType, comNo, comSpeed, ioType;
  std::string macName, address, pcPath, ip, pcName, lastReadTime, description;
};

inline constexpr const char* kPlainInsert =
    "Insert Into MACHINE ( MacNo, MacName, MacType, ComNo, ComSpeed, IOType, Address, PC_Path, IP, PC_Name, "
    "Description ) Values ";
inline constexpr const char* kPlainSelect =
    "Select ID, MacNo, MacName, MacType, ComNo, ComSpeed, IOType, Address, PC_Path, IP, PC_Name, LastReadTime, "
    "Description From MACHINE Order By MacNo";
