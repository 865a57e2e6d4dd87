// Connection strings and parameter marks: what opens which backend, and
// that a failed opening never repeats the string (it may hold a password).
#include <gtest/gtest.h>

#include "outside/db/connection.h"
#include "outside/db/connection_string.h"
#include "outside/db/db_error.h"
#include "outside/db/placeholders.h"

using namespace velmora::db;

TEST(ConnectionString, NamesTheBackendAndWhereTheDatabaseIs) {
  struct Case {
    const char* text;
    BackendKind kind;
    const char* where;
  } cases[] = {
      {"sqlite:/var/lib/app/machines.db", BackendKind::sqlite, "/var/lib/app/machines.db"},
      {"sqlite::memory:", BackendKind::sqlite, ":memory:"},
      {"postgresql:service=velmora", BackendKind::postgresql, "service=velmora"},
      {"postgresql:", BackendKind::postgresql, ""},
      {"postgresql://app@db.example/att", BackendKind::postgresql, "postgresql://app@db.example/att"},
      {"postgres://app@db.example/att", BackendKind::postgresql, "postgres://app@db.example/att"},
  };
  for (const Case& c : cases) {
    const DatabaseTarget target = parseConnectionString(c.text);
    EXPECT_EQ(target.kind, c.kind) << c.text;
    EXPECT_EQ(target.where, c.where) << c.text;
  }
  // An empty string, a prefix without a location, an unknown scheme and a bare path are all
  // refused.
  for (const char* bad : {"", "sqlite:", "mysql://x", "/var/lib/app/machines.db"}) {
    EXPECT_THROW(parseConnectionString(bad), DbError) << bad;
  }
}

TEST(ConnectionString, AFailedOpeningKeepsThePasswordToItself) {
  Connection connection;
  try {
    // A host starting with a slash names a Unix socket folder; this one does not exist, so the
    // connection fails, and connect_timeout bounds the wait.
    connection.open("postgresql:host=/nonexistent/velmora user=app password=S3cr3tPa55 connect_timeout=2");
    FAIL() << "connected";
  } catch (const DbError& e) {
    EXPECT_EQ(e.failure(), DbFailure::connectFailed);
    EXPECT_EQ(std::string(e.what()).find("S3cr3tPa55"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(connection.isOpen());
  // After the failed open the connection stays closed and can be opened again, which here fails
  // because the folder is missing.
  EXPECT_THROW(connection.open("sqlite:/nonexistent/folder/x.db"), DbError);
}

TEST(Placeholders, NumbersMarksOutsideQuotesAndComments) {
  struct Case {
    const char* sql;
    const char* numbered;
    int count;
  } cases[] = {
      {"Select ? , ?", "Select $1 , $2", 2},
      {"Select '?', \"a?\", ? -- ?\n, ?", "Select '?', \"a?\", $1 -- ?\n, $2", 2},
      {"Select 'it''s ?', ?", "Select 'it''s ?', $1", 1},
      {"Select 1", "Select 1", 0},
  };
  for (const Case& c : cases) {
    int count = -1;
    // Marks inside single quotes, inside double-quoted names and after -- up to the line end stay
    // as written, and a doubled quote does not end the string.
    EXPECT_EQ(numberPlaceholders(c.sql, count), c.numbered);
    EXPECT_EQ(count, c.count) << c.sql;
  }
}
