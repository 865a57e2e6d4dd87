/*
 * Writes and reads the benchmark rows over libpq on one connection, opened in the constructor and
 * closed in the destructor. insertRows runs one named prepared statement inside BEGIN and COMMIT,
 * and readRows parses every text row into a ReadRow. Each result passes through run or fail, which
 * clear it and turn an unexpected status into a runtime_error.
 */
#include <libpq-fe.h>

#include <cstdlib>
#include <deque>
#include <stdexcept>

#include "plain_sql.h"

namespace {

class PlainPostgres final : public PlainSql {
 public:
  explicit PlainPostgres(const std::string& conninfo) : conn_(::PQconnectdb(conninfo.c_str())) {
    if (::PQstatus(conn_) != CONNECTION_OK) {
      // The message is copied first because it belongs to the connection that PQfinish frees.
      const std::string why = ::PQerrorMessage(conn_);
      ::PQfinish(conn_);
      throw std::runtime_error("PostgreSQL: " + why);
    }
  }
  ~PlainPostgres() override { ::PQfinish(conn_); }

  void insertRows(const std::vector<TerminalRow>& rows) override {
    // Null parameter types let the server infer each of the 11 types from the columns.
    run(::PQprepare(conn_, "plain_insert",
                    (std::string(kPlainInsert) + "( $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11 )").c_str(), 11,
                    nullptr));
    run(::PQexec(conn_, "BEGIN"));
    for (const TerminalRow& r : rows) {
      // These strings must outlive the call below, since values holds pointers into them.
      const std::string numbers[] = {std::to_string(r.macNo), std::to_string(r.macType), std::to_string(r.comNo),
                                     std::to_string(r.comSpeed), std::to_string(r.ioType)};
      const char* values[] = {numbers[0].c_str(), r.macName.c_str(), numbers[1].c_str(),
                              numbers[2].c_str(), numbers[3].c_str(), numbers[4].c_str(),
                              r.address.c_str(),  r.pcPath.c_str(),  r.ip.c_str(),
                              r.pcName.c_str(),   r.description.c_str()};
      run(::PQexecPrepared(conn_, "plain_insert", 11, values, nullptr, nullptr, 0));
    }
    run(::PQexec(conn_, "COMMIT"));
    // Dropping the statement lets a later call prepare the same name again.
    run(::PQexec(conn_, "DEALLOCATE plain_insert"));
  }

  std::size_t readRows() override {
    PGresult* result = ::PQexecParams(conn_, kPlainSelect, 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (::PQresultStatus(result) != PGRES_TUPLES_OK) fail(result);
    std::deque<ReadRow> read;  // rows stay where they are made, as items do
    const int count = ::PQntuples(result);
    for (int row = 0; row < count; ++row) {
      // A NULL column reads as an empty string, so number gives 0 for it.
      auto number = [&](int column) { return std::atoi(::PQgetvalue(result, row, column)); };
      auto text = [&](int column) {
        return std::string(::PQgetvalue(result, row, column),
                           static_cast<std::size_t>(::PQgetlength(result, row, column)));
      };
      // Columns 0, 1 and 3 to 6 are the integers and 2 and 7 to 12 the strings, in the field order
      // of ReadRow.
      read.push_back({number(0), number(1), number(3), number(4), number(5), number(6), text(2), text(7), text(8),
                      text(9), text(10), text(11), text(12)});
    }
    ::PQclear(result);
    return read.size();
  }

 private:
  [[noreturn]] void fail(PGresult* result) const {
    // A null result means libpq produced none, so the connection holds the message.
    const std::string why = result != nullptr ? ::PQresultErrorMessage(result) : ::PQerrorMessage(conn_);
    ::PQclear(result);
    throw std::runtime_error("PostgreSQL: " + why);
  }

  void run(PGresult* result) {
    const ExecStatusType status = ::PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result);
    ::PQclear(result);
  }

  PGconn* conn_;
};

}  // namespace

std::unique_ptr<PlainSql> plainPostgres(const std::string& where) { return std::make_unique<PlainPostgres>(where); }
