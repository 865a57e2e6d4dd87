// SQLite test databases: a file in a fresh temporary folder (a file, not
// memory, so that other processes can share it).
#include "platform/tests/temp_folder.h"
#include "test_database.h"

namespace {

class SqliteTestDatabase final : public TestDatabase {
 public:
  std::string connectionString() const override { return "sqlite:" + folder_.path() + "test.db"; }
  std::string provider() const override { return "SQLite"; }

 private:
  TempFolder folder_;
};

}  // namespace

TestDatabaseOpening openTestDatabase() { return {std::make_unique<SqliteTestDatabase>(), {}, false}; }
