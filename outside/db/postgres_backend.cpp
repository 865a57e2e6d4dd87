/*
 * Implements Backend over libpq. PostgresDatabase owns one PGconn, prepares each distinct SQL text
 * once after numbering its '?' marks, and runs it with every parameter sent as text; the PGresult
 * goes into a PostgresCursor, which walks rows already held in memory and converts each field by
 * its column type. libpq failures become DbError, with SQLSTATE 23505 reported as uniqueViolation
 * and everything else as statement. openPostgres is the entry point and hands the database out as
 * a shared Backend.
 */
#include "outside/db/postgres_backend.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "outside/db/db_error.h"
#include "outside/db/placeholders.h"

namespace velmora::db {
namespace {

// Type identifiers of the built-in types the layer binds and reads.
constexpr Oid kBoolOid = 16;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kVarcharOid = 1043;

// SQLSTATE of a unique-constraint violation, compared in check().
constexpr const char* kUniqueViolation = "23505";

// Result frees its PGresult with PQclear on every path, including when check() throws while the
// result is still held.
struct ResultDeleter {
  void operator()(PGresult* result) const { ::PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

struct ConnectionDeleter {
  void operator()(PGconn* conn) const { ::PQfinish(conn); }
};

// Both tinyInt and smallInt are sent as int2, PostgreSQL having no one-byte integer; the 0 to 255
// range of tinyInt is enforced by checkParameter, not here.
Oid typeOf(ParamType type) {
  switch (type) {
    case ParamType::tinyInt:
    case ParamType::smallInt:
      return kInt2Oid;
    case ParamType::integer:
      return kInt4Oid;
    case ParamType::varChar:
      return kVarcharOid;
  }
  // Type 0 leaves the parameter's type for the server to infer.
  return 0;
}

// Notices (such as "relation already exists, skipping") are not errors and
// are not printed.
void ignoreNotice(void*, const char*) {}

// The whole field must parse: "12a" or an empty text throws conversion instead of yielding a
// partial number.
std::int64_t integerOf(const char* text, std::size_t length) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text, text + length, value);
  if (ec != std::errc() || end != text + length) {
    throw DbError(DbFailure::conversion, "PostgreSQL: not an integer: " + std::string(text, length));
  }
  return value;
}

class PostgresCursor final : public RowCursor {
 public:
  // The row count is read once, since the result is complete; row_ starts at -1 so the first
  // next() lands on row 0.
  explicit PostgresCursor(Result result) : result_(std::move(result)), rows_(::PQntuples(result_.get())) {}

  // With 2 rows, next() answers true, true, then false.
  bool next() override { return ++row_ < rows_; }
  int columnCount() const override { return ::PQnfields(result_.get()); }
  std::string columnName(int column) const override { return ::PQfname(result_.get(), column); }

  Value value(int column) const override {
    PGresult* r = result_.get();
    // SQL NULL becomes an empty Value, checked before the text is looked at.
    if (::PQgetisnull(r, row_, column)) return Value();
    const char* text = ::PQgetvalue(r, row_, column);
    switch (::PQftype(r, column)) {
      case kInt2Oid:
      case kInt4Oid:
      case kInt8Oid:
        return Value(integerOf(text, static_cast<std::size_t>(::PQgetlength(r, row_, column))));
      case kFloat4Oid:
      case kFloat8Oid:
        // Real columns are parsed with strtod, without the whole-text check used for integers.
        return Value(std::strtod(text, nullptr));
      case kBoolOid:
        // libpq's text form of a boolean is "t" or "f", read as 1 or 0.
        return Value(std::int64_t{text[0] == 't' ? 1 : 0});
      default:
        // Any other type, including varchar and ISO date-times, comes back as text of its exact
        // length, so embedded bytes are kept.
        return Value(std::string(text, static_cast<std::size_t>(::PQgetlength(r, row_, column))));
    }
  }

  std::int64_t affectedRows() const override {
    const char* tuples = ::PQcmdTuples(result_.get());
    // An empty count text, from a command that reports none, reads as 0.
    return tuples[0] != '\0' ? Value(tuples).toInt() : 0;
  }

 private:
  Result result_;
  int rows_;
  int row_ = -1;
};

class PostgresDatabase final : public Backend {
 public:
  // owner_ is fully constructed before the body runs, so PQfinish still runs if any later check
  // throws.
  explicit PostgresDatabase(const std::string& conninfo) : owner_(::PQconnectdb(conninfo.c_str())) {
    conn_ = owner_.get();
    // libpq returns no connection object only when it cannot allocate one.
    if (conn_ == nullptr) throw DbError(DbFailure::connectFailed, "PostgreSQL: out of memory");
    if (::PQstatus(conn_) != CONNECTION_OK) {
      throw DbError(DbFailure::connectFailed, "cannot connect to PostgreSQL: " + trimmed(::PQerrorMessage(conn_)));
    }
    ::PQsetNoticeProcessor(conn_, ignoreNotice, nullptr);
    // Texts travel as UTF-8; date-times read as "yyyy-mm-dd hh:nn:ss".
    if (::PQsetClientEncoding(conn_, "UTF8") != 0) fail("cannot set the client encoding");
    // set_config with false keeps the setting for the whole session, not only the current
    // transaction; as the first statement, it is prepared as velmora_1.
    const Parameter style{"datestyle", ParamType::varChar, 16, Value("ISO, YMD")};
    execute("Select set_config('datestyle', ?, false)", std::span(&style, 1));
  }

  std::string_view provider() const override { return "PostgreSQL"; }
  bool isOpen() const override { return ::PQstatus(conn_) == CONNECTION_OK; }

  std::unique_ptr<RowCursor> execute(const std::string& sql, std::span<const Parameter> parameters) override {
    const Prepared& prepared = prepare(sql, parameters);
    // For "... where a = ? and b = ?" with one parameter this throws "the statement takes 2
    // parameters, 1 given".
    if (static_cast<int>(parameters.size()) != prepared.parameterCount) {
      throw DbError(DbFailure::parameter, "the statement takes " + std::to_string(prepared.parameterCount) +
                                              " parameters, " + std::to_string(parameters.size()) + " given");
    }
    // The texts must live until PQexecPrepared returns, because values holds pointers into them.
    std::vector<std::string> texts(parameters.size());
    std::vector<const char*> values(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      // A null parameter leaves a null pointer in values, which libpq sends as SQL NULL.
      if (parameters[i].value.isNull()) continue;
      texts[i] = parameters[i].value.toText();
      // Sent as a C string, a text would end at its first NUL character:
      // refused rather than stored cut.
      if (texts[i].find('\0') != std::string::npos) {
        throw DbError(DbFailure::parameter,
                      "parameter " + parameters[i].name + ": PostgreSQL cannot store a NUL character in a text");
      }
      values[i] = texts[i].c_str();
    }
    // Lengths and formats are omitted, so every value goes as a NUL-terminated text and the result
    // comes back in text format.
    Result result(::PQexecPrepared(conn_, prepared.name.c_str(), static_cast<int>(values.size()),
                                   values.data(), nullptr, nullptr, 0));
    check(result);
    return std::make_unique<PostgresCursor>(std::move(result));
  }

  void begin() override { run("BEGIN"); }

  // A transaction that already failed cannot be committed: it is rolled
  // back and the commit fails.
  void commit() override {
    // The server will not commit a failed transaction, so it is rolled back explicitly and the
    // caller gets an error instead of a silent rollback.
    if (::PQtransactionStatus(conn_) == PQTRANS_INERROR) {
      run("ROLLBACK");
      throw DbError(DbFailure::statement, "PostgreSQL: the transaction failed and was rolled back");
    }
    run("COMMIT");
  }

  void rollback() override { run("ROLLBACK"); }

  std::int64_t lastInsertedId() const override {
    throw DbError(DbFailure::statement, "PostgreSQL answers inserted IDs through RETURNING");
  }

  bool inTransaction() const override {
    const PGTransactionStatusType status = ::PQtransactionStatus(conn_);
    // A transaction counts as open while idle in it, failed in it, or while a command is running.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
  }

 private:
  struct Prepared {
    std::string name;
    int parameterCount = 0;
  };

  static std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }

  // Prepared once per connection, then reused by its SQL text.
  const Prepared& prepare(const std::string& sql, std::span<const Parameter> parameters) {
    // Keyed by the exact SQL text; the parameter types given on the first call are the ones the
    // statement keeps.
    if (auto found = prepared_.find(sql); found != prepared_.end()) return found->second;
    Prepared prepared;
    const std::string numbered = numberPlaceholders(sql, prepared.parameterCount);
    // Names run velmora_1, velmora_2, and so on; a failed prepare inserts nothing, so the next
    // statement takes the same name.
    prepared.name = "velmora_" + std::to_string(prepared_.size() + 1);
    // Marks beyond the given parameters get type 0 and are inferred by the server.
    std::vector<Oid> types(static_cast<std::size_t>(prepared.parameterCount), 0);
    for (std::size_t i = 0; i < types.size() && i < parameters.size(); ++i) {
      types[i] = typeOf(parameters[i].type);
    }
    Result result(::PQprepare(conn_, prepared.name.c_str(), numbered.c_str(), prepared.parameterCount,
                              types.data()));
    check(result);
    return prepared_.emplace(sql, std::move(prepared)).first->second;
  }

  // Runs a statement that has no parameters and no rows worth keeping, such as BEGIN or COMMIT.
  void run(const char* sql) {
    Result result(::PQexec(conn_, sql));
    check(result);
  }

  void check(const Result& result) const {
    // No result at all means libpq could not send the command or allocate its answer.
    if (result == nullptr) fail("no answer");
    const ExecStatusType status = ::PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = ::PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    const DbFailure failure = state != nullptr && std::strcmp(state, kUniqueViolation) == 0
                                  ? DbFailure::uniqueViolation
                                  : DbFailure::statement;
    throw DbError(failure, "PostgreSQL: " + trimmed(::PQresultErrorMessage(result.get())));
  }

  // Uses the connection's error message, for failures that have no result object.
  [[noreturn]] void fail(const std::string& what) const {
    throw DbError(DbFailure::statement, "PostgreSQL: " + what + ": " + trimmed(::PQerrorMessage(conn_)));
  }

  std::unique_ptr<PGconn, ConnectionDeleter> owner_;
  // A plain copy of the owned pointer, used by every libpq call.
  PGconn* conn_ = nullptr;
  std::unordered_map<std::string, Prepared> prepared_;
};

}  // namespace

// Throws DbError (connectFailed) from the constructor when the database cannot be reached.
std::shared_ptr<Backend> openPostgres(const std::string& conninfo) {
  return std::make_shared<PostgresDatabase>(conninfo);
}

}  // namespace velmora::db
