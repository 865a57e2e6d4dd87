// The connection/command/recordset layer, one body for both backends:
// values bound and read back, result sets, unique violations,
// transactions, parameter checks and closed connections.
#include <gtest/gtest.h>

#include "outside/db/command.h"
#include "outside/db/connection.h"
#include "outside/db/db_error.h"
#include "test_database.h"

using namespace velmora::db;

namespace {

// A declared parameter with its name, type and size, where the size is the varChar length, and no
// value yet.
Parameter param(const char* name, ParamType type, std::int32_t size = 0) { return {name, type, size, {}}; }

// Returns the DbFailure of the DbError the action throws. When nothing is thrown the test is
// failed, and statement is returned so the caller's comparison still runs.
DbFailure failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DbError& e) {
    return e.failure();
  }
  ADD_FAILURE() << "no DbError";
  return DbFailure::statement;
}

class ConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    OPEN_TEST_DATABASE(database_);
    connection_ = open();
    // K as the primary key and S as unique give two ways to cause uniqueViolation; N as a smallint
    // is where the range checks happen.
    run("Create Table Items ( K integer primary key, N smallint, S varchar(20) unique )");
    insert_.setActiveConnection(connection_);
  }

  std::shared_ptr<Connection> open() const {
    auto connection = std::make_shared<Connection>();
    connection->open(database_->connectionString());
    return connection;
  }

  void run(const std::string& sql) const {
    Command command(sql);
    command.setActiveConnection(connection_);
    command.execute();
  }

  // Every insert reuses the one prepared command and expects exactly one row.
  void insert(std::int64_t k, Value n, Value s) {
    insert_.parameter(0).value = k;
    insert_.parameter(1).value = std::move(n);
    insert_.parameter(2).value = std::move(s);
    EXPECT_EQ(insert_.execute(), 1);
  }

  std::int64_t countOn(const std::shared_ptr<Connection>& connection) const {
    Command count("Select Count(*) As C From Items");
    count.setActiveConnection(connection);
    // The name c finds the column aliased C, because field names compare without case.
    return count.open().field("c").toInt();
  }

  std::unique_ptr<TestDatabase> database_;
  std::shared_ptr<Connection> connection_;
  Command insert_{"Insert Into Items ( K, N, S ) Values ( ?, ?, ? )",
                  {param("K", ParamType::integer), param("N", ParamType::smallInt),
                   param("S", ParamType::varChar, 20)}};
};

TEST_F(ConnectionTest, BindsValuesAndReadsThemBack) {
  // -32768 is the smallest smallint. The text holds a non-ASCII character, quotes, a ? and --,
  // none of which may be taken as a mark or a comment.
  insert(1, -32768, "它's a \"?\" -- text");
  insert(2, Value(), Value());
  Command select("Select K, N, S, '?' As Q From Items Where K >= ? Order By K",
                 {param("low", ParamType::integer)});
  select.setActiveConnection(connection_);
  select.parameter("low").value = 1;

  Recordset rows = select.open();
  ASSERT_FALSE(rows.eof());
  EXPECT_EQ(rows.fieldIndex("s"), 2);  // names compare without case
  EXPECT_EQ(rows.field("K"), Value(1));
  EXPECT_EQ(rows.field("N"), Value(-32768));
  EXPECT_EQ(rows.field("S"), Value("它's a \"?\" -- text"));
  EXPECT_EQ(rows.field("Q"), Value("?"));  // a mark inside quotes is no parameter
  EXPECT_EQ(rows.integerField(1), -32768);
  EXPECT_EQ(rows.textField(2), "它's a \"?\" -- text");
  EXPECT_EQ(rows.textField(0), "1");
  // Text that is not a number cannot be read as an integer.
  EXPECT_EQ(failureOf([&] { rows.integerField(2); }), DbFailure::conversion);

  Recordset taken = std::move(rows);  // what is left behind is closed
  EXPECT_TRUE(rows.eof());
  EXPECT_EQ(rows.fieldCount(), 0);
  EXPECT_EQ(failureOf([&] { rows.field(0); }), DbFailure::statement);

  taken.moveNext();
  ASSERT_FALSE(taken.eof());
  EXPECT_TRUE(taken.field("N").isNull());
  EXPECT_EQ(taken.field("S").toText(), "");
  EXPECT_EQ(taken.field("N").toInt(), 0);
  EXPECT_EQ(taken.integerField(1), 0);  // null
  EXPECT_EQ(taken.textField(2), "");
  taken.moveNext();
  EXPECT_TRUE(taken.eof());
  EXPECT_EQ(failureOf([&] { taken.field(0); }), DbFailure::statement);
  EXPECT_EQ(failureOf([&] { taken.integerField(0); }), DbFailure::statement);
  EXPECT_EQ(failureOf([&] { taken.fieldIndex("missing"); }), DbFailure::statement);
}

// Opening the same command a second time must leave the first result's remaining rows intact: the
// outer set still yields 1, 2 and 3 after the inner one ran.
TEST_F(ConnectionTest, RunsOneCommandAgainWhileItsFirstResultIsStillOpen) {
  for (int k = 1; k <= 3; ++k) insert(k, k, "s" + std::to_string(k));
  Command select("Select K From Items Where K >= ? Order By K", {param("low", ParamType::integer)});
  select.setActiveConnection(connection_);
  select.parameter(0).value = 1;
  Recordset outer = select.open();
  select.parameter(0).value = 3;
  Recordset inner = select.open();
  EXPECT_EQ(inner.field(0).toInt(), 3);
  inner.moveNext();
  EXPECT_TRUE(inner.eof());
  std::vector<std::int64_t> keys;
  for (; !outer.eof(); outer.moveNext()) keys.push_back(outer.field(0).toInt());
  EXPECT_EQ(keys, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(ConnectionTest, ReportsUniqueViolationsAndStaysUsable) {
  insert(1, 1, "same");
  // First S repeats under a new key, then the key repeats with a new S, so both unique rules are
  // exercised.
  insert_.parameter(0).value = 2;
  EXPECT_EQ(failureOf([&] { insert_.execute(); }), DbFailure::uniqueViolation);
  insert_.parameter(0).value = 1;
  insert_.parameter(2).value = "other";
  EXPECT_EQ(failureOf([&] { insert_.execute(); }), DbFailure::uniqueViolation);  // the key
  // A failed insert outside a transaction leaves no transaction open, and the next insert works.
  EXPECT_FALSE(connection_->inTransaction());
  insert(3, 3, "third");
  EXPECT_EQ(countOn(connection_), 2);
}

TEST_F(ConnectionTest, CommitsAndRollsBackTransactions) {
  // A second connection to the same database shows what is visible outside this connection's
  // transaction.
  const auto other = open();
  connection_->beginTransaction();
  EXPECT_TRUE(connection_->inTransaction());
  EXPECT_FALSE(other->inTransaction());
  insert(1, 1, "rolled back");
  connection_->rollback();
  EXPECT_FALSE(connection_->inTransaction());
  EXPECT_EQ(countOn(connection_), 0);

  connection_->beginTransaction();
  insert(2, 2, "kept");
  EXPECT_EQ(countOn(other), 0);  // not yet visible elsewhere
  connection_->commit();
  EXPECT_EQ(countOn(other), 1);
}

// Each case sets a single value, either in N (index 1, a smallint from -32768 to 32767) or in S
// (index 2, varchar(20)). The keys and S values stay distinct, so only the case's value can fail.
TEST_F(ConnectionTest, ChecksParametersAgainstTheirDeclaredTypes) {
  struct Case {
    int index;
    Value value;
    bool fits;
  } cases[] = {
      {1, 32767, true},
      {1, 32768, false},
      {1, -32769, false},
      {1, "12x", false},
      {2, std::string(20, 'x'), true},
      {2, std::string(21, 'x'), false},
      {2, "二十个汉字二十个汉字二十个汉字二十个汉字", true},  // characters, not bytes
  };
  std::int64_t k = 0;
  for (const Case& c : cases) {
    insert_.parameter(0).value = ++k;
    insert_.parameter(1).value = 1;
    insert_.parameter(2).value = "s" + std::to_string(k);
    insert_.parameter(static_cast<std::size_t>(c.index)).value = c.value;
    if (c.fits) {
      EXPECT_EQ(insert_.execute(), 1) << c.value.toText();
    } else {
      // Text that is not a number fails conversion; a number or text that is out of range fails
      // the parameter check.
      const DbFailure expected = c.value == Value("12x") ? DbFailure::conversion : DbFailure::parameter;
      EXPECT_EQ(failureOf([&] { insert_.execute(); }), expected) << c.value.toText();
    }
  }
}

// SQLite stores a NUL character inside a text; PostgreSQL cannot, and the
// text is refused before it reaches the server rather than stored cut.
TEST_F(ConnectionTest, StoresATextWithANulWholeOrRefusesIt) {
  const std::string withNul("a\0b", 3);
  insert_.parameter(0).value = 1;
  insert_.parameter(1).value = 1;
  insert_.parameter(2).value = withNul;
  Command select("Select S From Items Where K = 1");
  select.setActiveConnection(connection_);
  if (database_->provider() == "PostgreSQL") {
    connection_->beginTransaction();
    EXPECT_EQ(failureOf([&] { insert_.execute(); }), DbFailure::parameter);
    insert(2, 2, "b");  // a statement the server failed would have ended the transaction
    connection_->commit();
    // Row 1 was never stored; only row 2, inserted after the refusal, was committed.
    EXPECT_TRUE(select.open().eof());
    EXPECT_EQ(countOn(connection_), 1);
  } else {
    EXPECT_EQ(insert_.execute(), 1);
    // All three bytes come back, the NUL included.
    EXPECT_EQ(select.open().textField(0), withNul);
  }
}

TEST_F(ConnectionTest, AClosedConnectionRunsNothingUntilOpenedAgain) {
  insert(1, 1, "one");
  connection_->close();
  EXPECT_FALSE(connection_->isOpen());
  EXPECT_FALSE(connection_->inTransaction());
  // While the connection is closed, the attached command reports notConnected rather than a
  // statement error.
  EXPECT_EQ(failureOf([&] { insert_.execute(); }), DbFailure::notConnected);
  EXPECT_EQ(failureOf([&] { connection_->beginTransaction(); }), DbFailure::notConnected);

  connection_->open(database_->connectionString());  // the command stays attached
  EXPECT_EQ(connection_->provider(), database_->provider());
  insert(2, 2, "two");
  EXPECT_EQ(countOn(connection_), 2);

  Command detached("Select 1");
  // A command that was never given a connection also reports notConnected.
  EXPECT_EQ(failureOf([&] { detached.open(); }), DbFailure::notConnected);
}

}  // namespace
