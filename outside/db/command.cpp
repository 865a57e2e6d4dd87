/*
 * Runs a statement's text with its own parameter list on the Connection attached through
 * setActiveConnection. The command owns its parameters, so callers change values through
 * parameter() between runs and each run binds the current values. Every run goes through
 * Connection::execute, which checks the parameters and hands them to the backend; execute()
 * discards the rows, and open() hands them to a Recordset.
 */
#include "outside/db/command.h"

#include "outside/db/backend.h"
#include "outside/db/connection.h"
#include "outside/db/db_error.h"

namespace velmora::db {

Command::Command(std::string text, std::vector<Parameter> parameters)
    : text_(std::move(text)), parameters_(std::move(parameters)) {}

void Command::setActiveConnection(std::shared_ptr<Connection> connection) {
  connection_ = std::move(connection);
}

Parameter& Command::parameter(std::size_t index) {
  if (index >= parameters_.size()) {
    throw DbError(DbFailure::parameter, "no parameter " + std::to_string(index));
  }
  return parameters_[index];
}

// Linear search that returns the first parameter with this name, so of two parameters sharing a
// name only the first is reachable by name.
Parameter& Command::parameter(std::string_view name) {
  for (Parameter& p : parameters_) {
    if (p.name == name) return p;
  }
  throw DbError(DbFailure::parameter, "no parameter " + std::string(name));
}

Connection& Command::connection() const {
  // Only a missing connection fails here; an attached but closed one fails later, also as
  // notConnected, in Connection::openBackend.
  if (connection_ == nullptr) throw DbError(DbFailure::notConnected, "the command has no connection");
  return *connection_;
}

std::int64_t Command::execute() {
  std::unique_ptr<RowCursor> cursor = connection().execute(text_, parameters_);
  // Every row is stepped through and dropped, so a cursor that works row by row has finished the
  // statement before the count is read.
  while (cursor->next()) {
  }
  return cursor->affectedRows();
}

Recordset Command::open() { return Recordset(connection().execute(text_, parameters_)); }

}  // namespace velmora::db
