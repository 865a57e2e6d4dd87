/*
 * Writes and reads the benchmark rows through the SQLite C API on one connection, opened in the
 * constructor and closed in the destructor. insertRows binds each row into one reused prepared
 * statement inside a transaction, and readRows steps a select into ReadRow values. A failing call
 * throws a runtime_error carrying sqlite3_errmsg.
 */
#include <sqlite3.h>

#include <deque>
#include <stdexcept>

#include "plain_sql.h"

namespace {

class PlainSqlite final : public PlainSql {
 public:
  explicit PlainSqlite(const std::string& path) {
    // Opened as the library opens its connections (used by one thread).
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (::sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) fail();
  }
  ~PlainSqlite() override { ::sqlite3_close(db_); }

  void insertRows(const std::vector<TerminalRow>& rows) override {
    sqlite3_stmt* insert = prepare(std::string(kPlainInsert) + "( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )");
    // IMMEDIATE takes the write lock at the start rather than at the first insert.
    exec("BEGIN IMMEDIATE");
    for (const TerminalRow& r : rows) {
      ::sqlite3_bind_int(insert, 1, r.macNo);
      text(insert, 2, r.macName);
      ::sqlite3_bind_int(insert, 3, r.macType);
      ::sqlite3_bind_int(insert, 4, r.comNo);
      ::sqlite3_bind_int(insert, 5, r.comSpeed);
      ::sqlite3_bind_int(insert, 6, r.ioType);
      text(insert, 7, r.address);
      text(insert, 8, r.pcPath);
      text(insert, 9, r.ip);
      text(insert, 10, r.pcName);
      text(insert, 11, r.description);
      // Reset rewinds the statement so the next row can step it again; the new bindings replace
      // the old ones.
      if (::sqlite3_step(insert) != SQLITE_DONE) fail();
      ::sqlite3_reset(insert);
    }
    exec("COMMIT");
    ::sqlite3_finalize(insert);
  }

  std::size_t readRows() override {
    sqlite3_stmt* select = prepare(kPlainSelect);
    std::deque<ReadRow> read;  // rows stay where they are made, as items do
    // The loop ends at the first step that does not return a row.
    while (::sqlite3_step(select) == SQLITE_ROW) {
      // Columns 0, 1 and 3 to 6 are read as integers and 2 and 7 to 12 as text, in the field order
      // of ReadRow.
      read.push_back({::sqlite3_column_int(select, 0), ::sqlite3_column_int(select, 1),
                      ::sqlite3_column_int(select, 3), ::sqlite3_column_int(select, 4),
                      ::sqlite3_column_int(select, 5), ::sqlite3_column_int(select, 6), column(select, 2),
                      column(select, 7), column(select, 8), column(select, 9), column(select, 10),
                      column(select, 11), column(select, 12)});
    }
    ::sqlite3_finalize(select);
    return read.size();
  }

 private:
  [[noreturn]] void fail() const { throw std::runtime_error(std::string("SQLite: ") + ::sqlite3_errmsg(db_)); }

  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    // A length of -1 has SQLite read the SQL up to its terminating zero.
    if (::sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail();
    return statement;
  }

  void exec(const char* sql) {
    if (::sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
  }

  // SQLITE_TRANSIENT has SQLite copy the bytes before the bind returns.
  static void text(sqlite3_stmt* statement, int index, const std::string& value) {
    ::sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }

  static std::string column(sqlite3_stmt* statement, int index) {
    const auto* text = reinterpret_cast<const char*>(::sqlite3_column_text(statement, index));
    // A NULL column gives a null pointer and becomes an empty string; the byte count is read after
    // the text so it measures that form.
    return text != nullptr ? std::string(text, static_cast<std::size_t>(::sqlite3_column_bytes(statement, index)))
                           : std::string();
  }

  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<PlainSql> plainSqlite(const std::string& where) { return std::make_unique<PlainSqlite>(where); }
