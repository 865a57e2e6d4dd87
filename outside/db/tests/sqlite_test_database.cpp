// SQLite test databases: a file in a fresh temporary folder.
#include "scratch_database.h"
#include "test_database.h"

TestDatabaseOpening openTestDatabase() { return {sqliteScratchDatabase("test.db"), {}, false}; }
