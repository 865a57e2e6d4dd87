// Which database a connection string names:
//
//   sqlite:<file path>             an SQLite database file, created when
//                                  missing; sqlite::memory: is a private
//                                  database in memory
//   postgresql:<libpq settings>    a PostgreSQL database, e.g.
//                                  "postgresql:service=velmora" or
//                                  "postgresql:" (all from the environment)
//   postgresql://... postgres://...  a PostgreSQL URI, passed on as it is
//
// Passwords belong in the usual libpq places (password file, service file,
// environment), not in the string; the string is never logged nor put into
// an error text either way.
#pragma once

#include <string>
#include <string_view>

namespace velmora::db {

enum class BackendKind { sqlite, postgresql };

struct DatabaseTarget {
  BackendKind kind;
  std::string where;  // the file path or the libpq connection settings
};

// Throws DbError (connectFailed) for a string of neither kind.
DatabaseTarget parseConnectionString(std::string_view connectionString);

}  // namespace velmora::db
