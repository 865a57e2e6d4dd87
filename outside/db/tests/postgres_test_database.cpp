// PostgreSQL test databases: a schema of its own in the server's test
// database, made the first on the search path of every connection that
// uses the test's connection string, and dropped afterwards.
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "outside/db/command.h"
#include "outside/db/connection.h"
#include "test_database.h"

namespace {

bool environmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Runs one statement that has no values (schema names are identifiers,
// made below from digits only).
void runStatement(const std::string& sql) {
  auto connection = std::make_shared<velmora::db::Connection>();
  connection->open("postgresql:");
  velmora::db::Command command(sql);
  command.setActiveConnection(connection);
  command.execute();
}

class PostgresTestDatabase final : public TestDatabase {
 public:
  PostgresTestDatabase() {
    static std::atomic<int> counter{0};
    schema_ = "velmora_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    runStatement("Create Schema " + schema_);
  }
  ~PostgresTestDatabase() override {
    try {
      runStatement("Drop Schema " + schema_ + " Cascade");
    } catch (...) {
    }
  }

  std::string connectionString() const override {
    return "postgresql:options='-c search_path=" + schema_ + "'";
  }
  std::string provider() const override { return "PostgreSQL"; }

 private:
  std::string schema_;
};

}  // namespace

TestDatabaseOpening openTestDatabase() {
  if (!environmentHas("PGHOST") && !environmentHas("PGDATABASE") && !environmentHas("PGSERVICE")) {
    return {nullptr,
            "no PostgreSQL server configured (PGHOST/PGDATABASE unset): run the tests through "
            "scripts/test, or scripts/with-postgres ctest",
            environmentHas("CI")};
  }
  return {std::make_unique<PostgresTestDatabase>(), {}, false};
}
