// The connection object behind IDBConnection.
#include "outside/db/db_interfaces.h"

namespace velmora::db {

// The interfaces' destructors are defined out of line in this library.
IDBConnection::~IDBConnection() = default;
IDBProxy::~IDBProxy() = default;

namespace {

// Forwards every call to one db::Connection that is made along with the object.
class TDBConnection final : public IDBConnection {
 public:
  std::shared_ptr<db::Connection> Connection() override { return connection_; }
  bool Connected() override { return connection_->isOpen(); }
  void BeginTrans() override { connection_->beginTransaction(); }
  void CommitTrans() override { connection_->commit(); }
  void RollbackTrans() override { connection_->rollback(); }
  bool InTransaction() override { return connection_->inTransaction(); }
  void Open(const std::string& connectionString) override { connection_->open(connectionString); }
  void Close() override { connection_->close(); }

 private:
  // Never replaced, so Connection() returns the same object open or closed, and commands attached
  // to it stay attached across Close and Open.
  std::shared_ptr<db::Connection> connection_ = std::make_shared<db::Connection>();
};

}  // namespace

// The object starts closed until Open is called.
std::shared_ptr<IDBConnection> newDBConnection() { return std::make_shared<TDBConnection>(); }

}  // namespace velmora::db
