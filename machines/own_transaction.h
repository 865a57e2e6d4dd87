// A transaction of our own around one write, unless the caller's
// transaction is open: the write is then part of the caller's. Rolled back
// when not committed.
#pragma once

#include "outside/db/db_interfaces.h"

namespace velmora::machines {

class OwnTransaction {
 public:
  explicit OwnTransaction(db::IDBConnection& connection)
      : connection_(connection), own_(!connection.InTransaction()) {
    if (own_) connection_.BeginTrans();
  }
  ~OwnTransaction() {
    if (!own_ || committed_) return;
    try {
      connection_.RollbackTrans();
    } catch (...) {
    }
  }
  OwnTransaction(const OwnTransaction&) = delete;
  OwnTransaction& operator=(const OwnTransaction&) = delete;

  void commit() {
    if (own_) connection_.CommitTrans();
    committed_ = true;
  }

 private:
  db::IDBConnection& connection_;
  bool own_;
  bool committed_ = false;
};

}  // namespace velmora::machines
