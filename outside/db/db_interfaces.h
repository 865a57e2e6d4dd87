// The interfaces of the database-connection library that persistence
// objects work with:
//
//   IDBConnection  an open connection to the installation database
//   IDBProxy       the base of every persistence object: the connection it
//                  works on and the outcome of its last operation
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automation/automation_object.h"
#include "outside/db/connection.h"
#include "outside/db/db_api.h"

namespace velmora::db {

class VELMORA_DB_API IDBConnection : public automation::AutomationObject {
 public:
  ~IDBConnection() override;

  // The connection object that commands are attached to; the same object
  // for the lifetime of this one, open or not.
  virtual std::shared_ptr<db::Connection> Connection() = 0;
  // True while the database is open.
  virtual bool Connected() = 0;
  // Transaction control on that connection; DbError on failure.
  virtual void BeginTrans() = 0;
  virtual void CommitTrans() = 0;
  virtual void RollbackTrans() = 0;
  // True while a transaction, begun by anyone, is open.
  virtual bool InTransaction() = 0;

  // Opens the database named by the connection string (see
  // connection_string.h); DbError on failure.
  virtual void Open(const std::string& connectionString) = 0;
  virtual void Close() = 0;
};

class VELMORA_DB_API IDBProxy : public automation::AutomationObject {
 public:
  ~IDBProxy() override;

  virtual std::shared_ptr<IDBConnection> DBConn() = 0;
  virtual void setDBConn(std::shared_ptr<IDBConnection> value) = 0;
  // Whether the connection is set and open.
  virtual bool Connected() = 0;
  virtual std::string LastErrorStr() = 0;
  virtual std::int32_t LastError() = 0;
};

// A new, closed connection object.
VELMORA_DB_API std::shared_ptr<IDBConnection> newDBConnection();

}  // namespace velmora::db
