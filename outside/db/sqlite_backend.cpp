/*
 * Implements the SQLite Backend. Each SqliteDatabase owns one connection and caches prepared
 * statements by their SQL text, lending them to the SqliteCursor objects that step through
 * results. execute takes the cached statement, or prepares a private copy when the cached one is
 * still being read, then binds the parameters and returns a cursor. The cursor resets its
 * statement when destroyed and either hands it back to the cache or finalizes its own copy. Each
 * cursor holds a shared_ptr to the database, so the connection and its cache outlive every open
 * cursor.
 */
#include "outside/db/sqlite_backend.h"

#include <sqlite3.h>

#include <unordered_map>
#include <vector>

#include "outside/db/db_error.h"

namespace velmora::db {
namespace {

// How long a statement waits for another connection's lock.
constexpr int kBusyTimeoutMs = 10000;

// Only the extended codes match, which the connection reports because it opens with
// SQLITE_OPEN_EXRESCODE. For example, a duplicate primary key gives SQLITE_CONSTRAINT_PRIMARYKEY
// and so uniqueViolation, while a NOT NULL failure gives statement.
DbFailure failureOf(int code) {
  return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY
             ? DbFailure::uniqueViolation
             : DbFailure::statement;
}

class SqliteDatabase;

// A prepared statement, kept for reuse by its SQL text.
struct PreparedStatement {
  sqlite3_stmt* statement = nullptr;
  // True while a cursor reads this statement; execute then prepares a second copy rather than
  // disturb the one being read.
  bool inUse = false;
};

class SqliteCursor final : public RowCursor {
 public:
  SqliteCursor(std::shared_ptr<SqliteDatabase> database, PreparedStatement* cached, sqlite3_stmt* own);
  ~SqliteCursor() override;

  bool next() override;
  int columnCount() const override { return ::sqlite3_column_count(statement_); }
  std::string columnName(int column) const override {
    const char* name = ::sqlite3_column_name(statement_, column);
    return name != nullptr ? name : "";
  }
  Value value(int column) const override;
  std::int64_t integer(int column) const override;
  std::string text(int column) const override;
  std::int64_t affectedRows() const override { return affected_; }

 private:
  std::shared_ptr<SqliteDatabase> database_;  // outlives the statement
  PreparedStatement* cached_;                 // the statement lent from the cache, or null
  sqlite3_stmt* statement_;
  // Set after the first step that yields no row, so later next() calls return false without
  // calling sqlite3_step again.
  bool done_ = false;
  std::int64_t affected_ = 0;
};

class SqliteDatabase final : public Backend, public std::enable_shared_from_this<SqliteDatabase> {
 public:
  explicit SqliteDatabase(const std::string& path) {
    // One thread at a time uses a connection (as a libpq one), so SQLite
    // need not lock it on every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
    const int rc = ::sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
      // A failed open can still allocate a handle that carries the message; with a null handle
      // only the code can be described.
      const std::string why = db_ != nullptr ? ::sqlite3_errmsg(db_) : ::sqlite3_errstr(rc);
      ::sqlite3_close_v2(db_);
      throw DbError(DbFailure::connectFailed, "cannot open the SQLite database: " + why);
    }
    ::sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  }

  ~SqliteDatabase() override {
    // Cursors keep this object alive, so by now none holds a cached statement and all of them can
    // be finalized.
    for (auto& [sql, prepared] : statements_) ::sqlite3_finalize(prepared.statement);
    ::sqlite3_close_v2(db_);
  }

  std::string_view provider() const override { return "SQLite"; }
  bool isOpen() const override { return true; }

  std::unique_ptr<RowCursor> execute(const std::string& sql, std::span<const Parameter> parameters) override {
    // operator[] adds an empty entry the first time this SQL is seen, and the next branch fills it
    // in by preparing the statement.
    PreparedStatement* cached = &statements_[sql];
    sqlite3_stmt* own = nullptr;
    if (cached->statement == nullptr) {
      cached->statement = prepare(sql);
    } else if (cached->inUse) {  // the same statement is still being read
      own = prepare(sql);
      cached = nullptr;
    }
    sqlite3_stmt* statement = own != nullptr ? own : cached->statement;
    if (cached != nullptr) cached->inUse = true;
    // The cursor is made before binding, so if bind throws, its destructor resets the statement
    // and releases the cache entry or finalizes the private copy.
    auto cursor = std::make_unique<SqliteCursor>(shared_from_this(), cached, own);
    bind(statement, parameters);
    return cursor;
  }

  // A transaction takes the write lock when it begins: two writers then
  // wait for each other (busy timeout) instead of one failing when both
  // want to turn a read lock into a write lock.
  void begin() override { run("BEGIN IMMEDIATE"); }
  void commit() override { run("COMMIT"); }
  void rollback() override { run("ROLLBACK"); }
  // Autocommit is off only between BEGIN and COMMIT or ROLLBACK, so the transaction state is read
  // from SQLite itself.
  bool inTransaction() const override { return ::sqlite3_get_autocommit(db_) == 0; }
  std::int64_t lastInsertedId() const override { return ::sqlite3_last_insert_rowid(db_); }

  [[noreturn]] void fail(int code) const {
    throw DbError(failureOf(code), std::string("SQLite: ") + ::sqlite3_errmsg(db_));
  }

 private:
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc = ::sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    // Throwing here leaves a new cache entry's statement null, so the next execute for that SQL
    // prepares it again.
    if (rc != SQLITE_OK) fail(rc);
    return statement;
  }

  void bind(sqlite3_stmt* statement, std::span<const Parameter> parameters) {
    // The count must match exactly: a statement with three marks given two parameters throws
    // parameter before anything is bound.
    if (static_cast<int>(parameters.size()) != ::sqlite3_bind_parameter_count(statement)) {
      throw DbError(DbFailure::parameter, "the statement takes " +
                                              std::to_string(::sqlite3_bind_parameter_count(statement)) +
                                              " parameters, " + std::to_string(parameters.size()) +
                                              " given");
    }
    int index = 1;
    for (const Parameter& parameter : parameters) {
      const Value::Raw& raw = parameter.value.raw();
      int rc = SQLITE_OK;
      if (const auto* i = std::get_if<std::int64_t>(&raw)) {
        rc = ::sqlite3_bind_int64(statement, index, *i);
      } else if (const auto* d = std::get_if<double>(&raw)) {
        rc = ::sqlite3_bind_double(statement, index, *d);
      } else if (const auto* s = std::get_if<std::string>(&raw)) {
        // SQLITE_TRANSIENT makes SQLite keep its own copy of the text, and passing the byte size
        // keeps an embedded NUL inside it.
        rc = ::sqlite3_bind_text64(statement, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      } else {
        rc = ::sqlite3_bind_null(statement, index);
      }
      if (rc != SQLITE_OK) fail(rc);
      ++index;
    }
  }

  void run(const char* sql) {
    const int rc = ::sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
  }

  friend class SqliteCursor;
  sqlite3* db_ = nullptr;
  // Node-based: the cursors keep pointers to their entries.
  std::unordered_map<std::string, PreparedStatement> statements_;
};

SqliteCursor::SqliteCursor(std::shared_ptr<SqliteDatabase> database, PreparedStatement* cached,
                           sqlite3_stmt* own)
    : database_(std::move(database)), cached_(cached), statement_(own != nullptr ? own : cached->statement) {}

SqliteCursor::~SqliteCursor() {
  // Resetting ends the statement's implicit transaction.
  ::sqlite3_reset(statement_);
  ::sqlite3_clear_bindings(statement_);
  // A lent statement goes back to the cache for the next execute; a private copy is freed.
  if (cached_ != nullptr) {
    cached_->inUse = false;
  } else {
    ::sqlite3_finalize(statement_);
  }
}

bool SqliteCursor::next() {
  if (done_) return false;
  const int rc = ::sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  done_ = true;
  if (rc != SQLITE_DONE) {
    // After a failed step, reset reports the statement's error, which is preferred; if reset says
    // OK, the step's own code is used.
    const int code = ::sqlite3_reset(statement_);
    database_->fail(code != SQLITE_OK ? code : rc);
  }
  // Read only when the statement has finished; until then affectedRows stays 0.
  affected_ = ::sqlite3_changes64(database_->db_);
  return false;
}

std::string textOf(sqlite3_value* field) {
  // The text is fetched before its byte count, so the count describes that text form, and the
  // explicit length keeps any NUL inside.
  const auto* text = reinterpret_cast<const char*>(::sqlite3_value_text(field));
  return std::string(text, static_cast<std::size_t>(::sqlite3_value_bytes(field)));
}

// The column's value is read once as such (the connection is never shared
// between threads, so nothing else changes it meanwhile).
Value SqliteCursor::value(int column) const {
  sqlite3_value* field = ::sqlite3_column_value(statement_, column);
  switch (::sqlite3_value_type(field)) {
    case SQLITE_INTEGER:
      return Value(static_cast<std::int64_t>(::sqlite3_value_int64(field)));
    case SQLITE_FLOAT:
      return Value(::sqlite3_value_double(field));
    case SQLITE_NULL:
      return Value();
    // Text and blob columns both come back as text.
    default:
      return Value(textOf(field));
  }
}

std::int64_t SqliteCursor::integer(int column) const {
  sqlite3_value* field = ::sqlite3_column_value(statement_, column);
  // Only a true integer column is read directly; every other type goes through Value::toInt and
  // follows its conversion rules.
  if (::sqlite3_value_type(field) == SQLITE_INTEGER) return ::sqlite3_value_int64(field);
  return value(column).toInt();
}

std::string SqliteCursor::text(int column) const {
  sqlite3_value* field = ::sqlite3_column_value(statement_, column);
  switch (::sqlite3_value_type(field)) {
    case SQLITE_TEXT:
      return textOf(field);
    case SQLITE_NULL:
      return {};
    default:
      return value(column).toText();
  }
}

}  // namespace

// make_shared is needed because execute calls shared_from_this, which requires a shared_ptr owner.
std::shared_ptr<Backend> openSqlite(const std::string& path) { return std::make_shared<SqliteDatabase>(path); }

}  // namespace velmora::db
