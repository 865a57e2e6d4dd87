// The PostgreSQL backend (libpq). The connection settings are libpq's own:
// what the string does not give comes from the environment (PGHOST,
// PGDATABASE, ...), the service file and the password file, as for any
// libpq client.
#pragma once

#include <memory>
#include <string>

#include "outside/db/backend.h"

namespace velmora::db {

// Connects with the libpq settings `conninfo` (key=value pairs or a URI).
// Throws DbError; its text is libpq's, which names no password.
std::shared_ptr<Backend> openPostgres(const std::string& conninfo);

}  // namespace velmora::db
