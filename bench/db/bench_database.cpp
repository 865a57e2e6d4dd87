/*
 * Wraps a scratch database for benchmarks, on SQLite or on PostgreSQL when that is configured.
 */
#include "bench_database.h"

std::unique_ptr<PlainSql> BenchDatabase::plainSql() const {
  // Any provider other than "PostgreSQL" gets the SQLite plain connection.
  const bool postgres = database_->provider() == "PostgreSQL";
  return postgres ? plainPostgres(database_->location()) : plainSqlite(database_->location());
}

std::unique_ptr<BenchDatabase> sqliteBenchDatabase() {
  return std::make_unique<BenchDatabase>(sqliteScratchDatabase("bench.db"));
}

std::unique_ptr<BenchDatabase> postgresBenchDatabase() {
  // Gives null without a PostgreSQL configuration, so callers must check.
  if (!postgresConfigured()) return nullptr;
  return std::make_unique<BenchDatabase>(postgresScratchDatabase("velmora_bench"));
}
