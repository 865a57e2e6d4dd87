// PostgreSQL test databases: a scratch schema of the test's own.
#include "scratch_database.h"
#include "test_database.h"

TestDatabaseOpening openTestDatabase() {
  if (!postgresConfigured()) {
    return {nullptr,
            "no PostgreSQL server configured (PGHOST/PGDATABASE unset): run the tests through "
            "scripts/test, or scripts/with-postgres ctest",
            environmentHas("CI")};
  }
  return {postgresScratchDatabase("velmora_test"), {}, false};
}
