// The databases the benchmark runs on: a fresh SQLite file in a temporary
// folder, and, when the libpq environment names a server (PGHOST or
// PGDATABASE, as scripts/with-postgres sets them), a schema of its own in
// that database, dropped at the end.
#pragma once

#include <memory>
#include <string>

#include "plain_sql.h"

class BenchDatabase {
 public:
  virtual ~BenchDatabase() = default;
  virtual std::string name() const = 0;
  // For the library (outside/db/connection_string.h).
  virtual std::string connectionString() const = 0;
  virtual std::unique_ptr<PlainSql> plainSql() const = 0;
};

std::unique_ptr<BenchDatabase> sqliteBenchDatabase();
// Null when no PostgreSQL server is configured.
std::unique_ptr<BenchDatabase> postgresBenchDatabase();
