// The databases the benchmark runs on (scratch databases shared with the
// database tests): a fresh SQLite file in a temporary folder, and, when the
// libpq environment names a server (as scripts/with-postgres sets it), a
// schema of its own in that database, dropped at the end.
#pragma once

#include <memory>
#include <string>

#include "plain_sql.h"
#include "scratch_database.h"

class BenchDatabase {
 public:
  explicit BenchDatabase(std::unique_ptr<ScratchDatabase> database) : database_(std::move(database)) {}

  std::string name() const { return database_->provider(); }
  // For the library (outside/db/connection_string.h).
  std::string connectionString() const { return database_->connectionString(); }
  // The same database through its own client library.
  std::unique_ptr<PlainSql> plainSql() const;

 private:
  std::unique_ptr<ScratchDatabase> database_;
};

std::unique_ptr<BenchDatabase> sqliteBenchDatabase();
// Null when no PostgreSQL server is configured.
std::unique_ptr<BenchDatabase> postgresBenchDatabase();
