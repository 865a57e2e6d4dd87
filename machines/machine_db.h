// TMachineDB, the persistence object behind IMachineDB (not exported).
//
// Writing DBConn attaches its statements to the connection's connection
// object; the table MACHINE is created, when missing, by the first
// operation that finds the connection open (write DBConn again after
// opening another database on the same connection).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machines/imachine_db.h"
#include "machines/machine_row.h"
#include "outside/db/command.h"

namespace velmora::machines {

class TMachineDB final : public IMachineDB {
 public:
  TMachineDB();

  std::shared_ptr<db::IDBConnection> DBConn() override { return connection_; }
  void setDBConn(std::shared_ptr<db::IDBConnection> value) override;
  bool Connected() override;
  std::string LastErrorStr() override { return lastText_; }
  std::int32_t LastError() override { return lastError_; }

  bool Load(const std::shared_ptr<IMacItem>& item) override;
  bool Save(const std::shared_ptr<IMacItem>& item) override;
  bool Delete(std::int32_t id) override;

  // Creates the table when it is not there yet. Throws DbError.
  void prepareTable();

 private:
  // The statements of Save: false (with the outcome set) when refused.
  bool insertRow(MachineValues values, std::int32_t& newId);
  bool updateRow(MachineValues values, std::int32_t id);
  bool fail(std::int32_t code, std::string text);
  bool succeed(std::int32_t code);

  std::shared_ptr<db::IDBConnection> connection_;
  db::Command selectById_;
  db::Command insert_;           // SQLite
  db::Command insertReturning_;  // PostgreSQL
  db::Command update_;
  db::Command selectId_;
  db::Command delete_;
  bool tableReady_ = false;
  bool onPostgres_ = false;  // known once the table is ready
  std::int32_t lastError_ = 0;
  std::string lastText_;
};

}  // namespace velmora::machines
