// A statement with its parameters, run on the connection it is attached
// to (its active connection), as often as needed with new values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outside/db/db_api.h"
#include "outside/db/parameter.h"
#include "outside/db/recordset.h"

namespace velmora::db {

class Connection;

class VELMORA_DB_API Command {
 public:
  explicit Command(std::string text, std::vector<Parameter> parameters = {});

  const std::string& text() const { return text_; }
  void setActiveConnection(std::shared_ptr<Connection> connection);
  const std::shared_ptr<Connection>& activeConnection() const { return connection_; }

  // Throws DbError (parameter) for an index or name that is not there.
  Parameter& parameter(std::size_t index);
  Parameter& parameter(std::string_view name);
  std::size_t parameterCount() const { return parameters_.size(); }

  // Runs the statement; the rows it inserted, changed or deleted. Throws
  // DbError (notConnected without an active connection).
  std::int64_t execute();
  // Runs the statement and hands out its rows.
  Recordset open();

 private:
  Connection& connection() const;

  std::string text_;
  std::vector<Parameter> parameters_;
  std::shared_ptr<Connection> connection_;
};

}  // namespace velmora::db
