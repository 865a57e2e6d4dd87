// A test database with an open connection and a MachineDB on it, and the
// test driver installed in a registry store of the test's own; the same
// fixture on SQLite and on PostgreSQL (see outside/db/tests).
#pragma once

#include <gtest/gtest.h>

#include "installed_test_driver.h"
#include "machines/class_factory.h"
#include "outside/db/command.h"
#include "test_database.h"

class MachineTableTest : public testing::Test {
 protected:
  void SetUp() override {
    OPEN_TEST_DATABASE(database_);
    connection_->Open(database_->connectionString());
    machineDB_->setDBConn(connection_);
    ASSERT_TRUE(machineDB_->Delete(0)) << machineDB_->LastErrorStr();  // creates the table
  }

  bool onPostgres() const { return database_->provider() == "PostgreSQL"; }

  // A new item that Save accepts.
  static std::shared_ptr<velmora::machines::IMacItem> newItem(std::int32_t macNo) {
    auto item = velmora::machines::createInstance<velmora::machines::IMacItem>();
    item->setMachineNo(macNo);
    item->setMacName("Gate " + std::to_string(macNo));
    item->setComNo(2);
    item->setComSpeed(19200);
    item->setAddress("Hall " + std::to_string(macNo));
    item->setIP("10.1.1." + std::to_string(macNo % 250));
    return item;
  }

  // Saves a new item and expects it stored.
  std::shared_ptr<velmora::machines::IMacItem> saved(std::int32_t macNo) {
    auto item = newItem(macNo);
    EXPECT_TRUE(machineDB_->Save(item)) << macNo << ": " << machineDB_->LastErrorStr();
    return item;
  }

  // A fresh item read from the row with the ID; null when Load fails.
  std::shared_ptr<velmora::machines::IMacItem> loaded(std::int32_t id) {
    auto item = velmora::machines::createInstance<velmora::machines::IMacItem>();
    item->setID(id);
    return machineDB_->Load(item) ? item : nullptr;
  }

  // Runs a statement with its values bound, as other software would.
  std::int64_t run(const std::string& sql, std::vector<velmora::db::Parameter> parameters = {}) {
    velmora::db::Command command(sql, std::move(parameters));
    command.setActiveConnection(connection_->Connection());
    return command.execute();
  }

  std::int64_t rowCount() {
    velmora::db::Command count("Select Count(*) From MACHINE");
    count.setActiveConnection(connection_->Connection());
    return count.open().field(0).toInt();
  }

  InstalledTestDriver installed_;
  std::unique_ptr<TestDatabase> database_;
  std::shared_ptr<velmora::db::IDBConnection> connection_ = velmora::db::newDBConnection();
  std::shared_ptr<velmora::machines::IMachineDB> machineDB_ =
      velmora::machines::createInstance<velmora::machines::IMachineDB>();
};
