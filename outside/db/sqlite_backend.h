// The SQLite backend (libsqlite3), the embedded default.
#pragma once

#include <memory>
#include <string>

#include "outside/db/backend.h"

namespace velmora::db {

// Opens (creating it when missing) the database file at `path`, or a
// private database in memory for ":memory:". Throws DbError.
std::shared_ptr<Backend> openSqlite(const std::string& path);

}  // namespace velmora::db
