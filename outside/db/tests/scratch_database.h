// A database of its own for a test or a benchmark, dropped afterwards:
// SQLite, a file in a fresh temporary folder (a file, not memory, so that
// other processes can share it); PostgreSQL, a schema of its own on the
// server the libpq environment names (PGHOST, PGPORT, PGDATABASE, PGUSER or
// PGSERVICE, as scripts/with-postgres sets them), made the first on the
// search path of every connection that uses its connection string.
#pragma once

#include <memory>
#include <string>

class ScratchDatabase {
 public:
  virtual ~ScratchDatabase() = default;
  // "SQLite" or "PostgreSQL", as the database library names its backends.
  virtual std::string provider() const = 0;
  // For the database library (outside/db/connection_string.h): the
  // provider's prefix and location().
  virtual std::string connectionString() const = 0;
  // The SQLite file, or the libpq connection settings.
  virtual std::string location() const = 0;
};

// `fileName` in a fresh temporary folder.
std::unique_ptr<ScratchDatabase> sqliteScratchDatabase(const std::string& fileName);

// A schema named `prefix` + "_<process id>_<n>"; throws when the server
// cannot be reached.
std::unique_ptr<ScratchDatabase> postgresScratchDatabase(const std::string& prefix);

// Whether the libpq environment names a server.
bool postgresConfigured();

// Whether the environment variable is set and not empty.
bool environmentHas(const char* name);
