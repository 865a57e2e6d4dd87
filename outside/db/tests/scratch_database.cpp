/*
 * Creates a database of its own for each test, for either backend. The SQLite one is a named file
 * inside the object's TempFolder. The PostgreSQL one is a new schema, created in the constructor
 * and dropped with Cascade in the destructor. Its connection string reuses the server configured
 * by the environment and sets only the search path to that schema, so the tables a test creates
 * land in it.
 */
#include "scratch_database.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "outside/db/command.h"
#include "outside/db/connection.h"
#include "platform/tests/temp_folder.h"

namespace {

class SqliteScratchDatabase final : public ScratchDatabase {
 public:
  explicit SqliteScratchDatabase(std::string fileName) : fileName_(std::move(fileName)) {}

  std::string provider() const override { return "SQLite"; }
  std::string connectionString() const override { return "sqlite:" + location(); }
  std::string location() const override { return folder_.path() + fileName_; }

 private:
  TempFolder folder_;
  std::string fileName_;
};

// Runs one statement that has no values (schema names are identifiers,
// made below from the caller's prefix and digits).
void runStatement(const std::string& sql) {
  auto connection = std::make_shared<velmora::db::Connection>();
  // An empty libpq string: the server, database and user all come from the environment that
  // postgresConfigured checks.
  connection->open("postgresql:");
  velmora::db::Command command(sql);
  command.setActiveConnection(connection);
  command.execute();
}

class PostgresScratchDatabase final : public ScratchDatabase {
 public:
  explicit PostgresScratchDatabase(const std::string& prefix) {
    static std::atomic<int> counter{0};
    // For example, prefix velmora_test in process 4242, third scratch: velmora_test_4242_3. The
    // pid keeps parallel processes apart and the atomic counter keeps scratches within one process
    // apart.
    schema_ = prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    runStatement("Create Schema " + schema_);
  }
  ~PostgresScratchDatabase() override {
    try {
      // A destructor must not throw, so a failed drop is ignored and the schema stays on the
      // server.
      runStatement("Drop Schema " + schema_ + " Cascade");
    } catch (...) {
    }
  }

  std::string provider() const override { return "PostgreSQL"; }
  std::string connectionString() const override { return "postgresql:" + location(); }
  // The libpq options setting passes -c search_path to the server, making this schema the one
  // searched for unqualified names in every session opened with this string.
  std::string location() const override { return "options='-c search_path=" + schema_ + "'"; }

 private:
  std::string schema_;
};

}  // namespace

std::unique_ptr<ScratchDatabase> sqliteScratchDatabase(const std::string& fileName) {
  return std::make_unique<SqliteScratchDatabase>(fileName);
}

std::unique_ptr<ScratchDatabase> postgresScratchDatabase(const std::string& prefix) {
  return std::make_unique<PostgresScratchDatabase>(prefix);
}

bool environmentHas(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool postgresConfigured() {
  return environmentHas("PGHOST") || environmentHas("PGDATABASE") || environmentHas("PGSERVICE");
}
