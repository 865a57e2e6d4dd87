/*
 * Holds at most one open Backend and routes every operation of a connection to it. open picks
 * SQLite or PostgreSQL from the parsed connection string, and each other call goes through
 * openBackend, which throws notConnected while nothing is open. Statements have their parameters
 * checked against their declared types before the backend sees them.
 */
#include "outside/db/connection.h"

#include "outside/db/backend.h"
#include "outside/db/connection_string.h"
#include "outside/db/db_error.h"
#include "outside/db/postgres_backend.h"
#include "outside/db/sqlite_backend.h"

namespace velmora::db {

Connection::Connection() = default;
Connection::~Connection() = default;

void Connection::open(std::string_view connectionString) {
  // The old database is released before the new string is even parsed, so a bad string leaves the
  // connection closed, not on the previous database.
  close();
  const DatabaseTarget target = parseConnectionString(connectionString);
  switch (target.kind) {
    case BackendKind::sqlite:
      backend_ = openSqlite(target.where);
      break;
    case BackendKind::postgresql:
      backend_ = openPostgres(target.where);
      break;
  }
}

void Connection::close() { backend_.reset(); }

bool Connection::isOpen() const { return backend_ != nullptr && backend_->isOpen(); }

std::string Connection::provider() const {
  return backend_ != nullptr ? std::string(backend_->provider()) : std::string();
}

Backend& Connection::openBackend() const {
  // Covers both a never-opened connection and a backend whose own link has dropped.
  if (!isOpen()) throw DbError(DbFailure::notConnected, "the database is not open");
  return *backend_;
}

void Connection::beginTransaction() { openBackend().begin(); }
void Connection::commit() { openBackend().commit(); }
void Connection::rollback() { openBackend().rollback(); }
// A closed connection answers false here instead of throwing, unlike the other transaction calls.
bool Connection::inTransaction() const { return isOpen() && backend_->inTransaction(); }
std::int64_t Connection::lastInsertedId() const { return openBackend().lastInsertedId(); }

std::unique_ptr<RowCursor> Connection::execute(const std::string& sql,
                                               std::span<const Parameter> parameters) {
  Backend& backend = openBackend();
  // The backend is fetched first, so a closed connection fails as notConnected before any
  // parameter is checked; a value outside its type then fails before anything reaches the
  // database.
  for (const Parameter& parameter : parameters) checkParameter(parameter);
  return backend.execute(sql, parameters);
}

}  // namespace velmora::db
