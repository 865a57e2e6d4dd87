// What a database backend provides to the connection (not exported): one
// open database, statements run with bound parameters, transactions.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "outside/db/parameter.h"
#include "outside/db/value.h"

namespace velmora::db {

// The result of one statement, read forward row by row.
class RowCursor {
 public:
  virtual ~RowCursor() = default;
  // Moves to the next row (the first on the first call); false past the
  // last one.
  virtual bool next() = 0;
  virtual int columnCount() const = 0;
  virtual std::string columnName(int column) const = 0;
  // A field of the current row.
  virtual Value value(int column) const = 0;
  // The same as a whole number (Value::toInt) and as a text
  // (Value::toText).
  virtual std::int64_t integer(int column) const { return value(column).toInt(); }
  virtual std::string text(int column) const { return value(column).toText(); }
  // Rows inserted, changed or deleted by the statement.
  virtual std::int64_t affectedRows() const = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::string_view provider() const = 0;
  virtual bool isOpen() const = 0;
  // Runs `sql` with the parameters bound in order. Throws DbError; a text
  // the database cannot store whole (PostgreSQL: one with a NUL character)
  // is refused as a parameter failure, never stored cut.
  virtual std::unique_ptr<RowCursor> execute(const std::string& sql,
                                             std::span<const Parameter> parameters) = 0;
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual bool inTransaction() const = 0;
  // The ID the database gave the row this connection inserted last.
  // Throws DbError where the backend has none (PostgreSQL: use RETURNING).
  virtual std::int64_t lastInsertedId() const = 0;
};

}  // namespace velmora::db
