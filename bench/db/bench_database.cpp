#include "bench_database.h"

#include <unistd.h>

#include <cstdlib>

#include "outside/db/command.h"
#include "outside/db/connection.h"
#include "platform/tests/temp_folder.h"

namespace {

class SqliteBenchDatabase final : public BenchDatabase {
 public:
  std::string name() const override { return "SQLite"; }
  std::string connectionString() const override { return "sqlite:" + file(); }
  std::unique_ptr<PlainSql> plainSql() const override { return plainSqlite(file()); }

 private:
  std::string file() const { return folder_.path() + "bench.db"; }
  TempFolder folder_;
};

// Runs a statement without values (the schema name is an identifier made
// of letters and digits below).
void runStatement(const std::string& sql) {
  auto connection = std::make_shared<velmora::db::Connection>();
  connection->open("postgresql:");
  velmora::db::Command command(sql);
  command.setActiveConnection(connection);
  command.execute();
}

class PostgresBenchDatabase final : public BenchDatabase {
 public:
  PostgresBenchDatabase() : schema_("velmora_bench_" + std::to_string(::getpid())) {
    runStatement("Create Schema " + schema_);
  }
  ~PostgresBenchDatabase() override {
    try {
      runStatement("Drop Schema " + schema_ + " Cascade");
    } catch (...) {
    }
  }

  std::string name() const override { return "PostgreSQL"; }
  std::string connectionString() const override { return "postgresql:" + settings(); }
  std::unique_ptr<PlainSql> plainSql() const override { return plainPostgres(settings()); }

 private:
  std::string settings() const { return "options='-c search_path=" + schema_ + "'"; }
  std::string schema_;
};

bool environmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<BenchDatabase> sqliteBenchDatabase() { return std::make_unique<SqliteBenchDatabase>(); }

std::unique_ptr<BenchDatabase> postgresBenchDatabase() {
  if (!environmentHas("PGHOST") && !environmentHas("PGDATABASE")) return nullptr;
  return std::make_unique<PostgresBenchDatabase>();
}
