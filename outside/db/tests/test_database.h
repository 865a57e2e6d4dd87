// A database of its own for one test case (scratch_database.h), on the
// backend the test program is built for (SQLite: sqlite_test_database.cpp,
// PostgreSQL: postgres_test_database.cpp), so that one test body runs on
// both.
//
// PostgreSQL tests reach the server through the libpq environment
// (PGHOST, PGPORT, PGDATABASE, PGUSER), which scripts/with-postgres sets
// for a throw-away cluster. Without it they fail when run under CI (CI set
// in the environment) and are skipped, saying why, when run by hand.
#pragma once

#include <memory>
#include <string>

#include "scratch_database.h"

using TestDatabase = ScratchDatabase;

struct TestDatabaseOpening {
  std::unique_ptr<TestDatabase> database;
  std::string unavailable;  // why there is none
  bool required = false;    // whether its absence is a failure
};

TestDatabaseOpening openTestDatabase();

// In a fixture's SetUp: the test database, or a skip or failure saying why
// there is none.
#define OPEN_TEST_DATABASE(target)                         \
  do {                                                     \
    TestDatabaseOpening opening_ = openTestDatabase();     \
    if (!opening_.database) {                              \
      if (opening_.required) FAIL() << opening_.unavailable; \
      GTEST_SKIP() << opening_.unavailable;                \
    }                                                      \
    (target) = std::move(opening_.database);               \
  } while (false)
