/*
 * Builds the layer's error as an automation error from source "DBConn", keeping the failure kind.
 */
#include "outside/db/db_error.h"

namespace velmora::db {

DbError::DbError(DbFailure failure, const std::string& description)
    : AutomationError("DBConn", description), failure_(failure) {}

DbError::~DbError() = default;

}  // namespace velmora::db
