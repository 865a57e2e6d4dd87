// A connection to one database, open or closed: the object that commands
// run on. It stays the same object when it is closed and opened again, so
// commands attached to it stay attached.
//
// One thread at a time uses a connection.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "outside/db/db_api.h"
#include "outside/db/parameter.h"

namespace velmora::db {

class Backend;
class RowCursor;

class VELMORA_DB_API Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens the database named by the connection string (see
  // connection_string.h), closing the one open before. Throws DbError.
  void open(std::string_view connectionString);
  void close();
  bool isOpen() const;
  // "SQLite" or "PostgreSQL"; empty while closed.
  std::string provider() const;

  // Transactions: one at a time. Throws DbError (notConnected, statement).
  void beginTransaction();
  void commit();
  void rollback();
  // True while a transaction, begun by anyone on this connection, is open.
  bool inTransaction() const;
  // The row ID SQLite gave the row this connection inserted last (its own,
  // whatever other connections insert). PostgreSQL has none: statements
  // answer new IDs with RETURNING there. Throws DbError.
  std::int64_t lastInsertedId() const;

  // Runs `sql` with the parameters bound in order, after checking each
  // against its declared type. Throws DbError.
  std::unique_ptr<RowCursor> execute(const std::string& sql, std::span<const Parameter> parameters);

 private:
  Backend& openBackend() const;

  // Shared with the cursors of open result sets, which may outlive a close.
  std::shared_ptr<Backend> backend_;
};

}  // namespace velmora::db
