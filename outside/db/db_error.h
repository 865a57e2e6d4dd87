// The error of the database layer. It is an automation error, so that it
// reaches a caller of IDBConnection as one; its text never contains the
// connection string (which may hold a password).
#pragma once

#include <string>

#include "automation/automation_error.h"
#include "outside/db/db_api.h"

namespace velmora::db {

enum class DbFailure {
  notConnected,     // no open database behind the connection
  connectFailed,    // the database could not be opened
  uniqueViolation,  // a statement broke a unique constraint
  statement,        // any other failure of a statement or a transaction
  parameter,        // a parameter value outside its declared type or size
  conversion,       // a value that does not convert as asked
};

class VELMORA_DB_API DbError : public automation::AutomationError {
 public:
  DbError(DbFailure failure, const std::string& description);
  ~DbError() override;

  DbFailure failure() const { return failure_; }

 private:
  DbFailure failure_;
};

}  // namespace velmora::db
