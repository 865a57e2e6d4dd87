// IMachineDB: the persistence object that maps terminal items to rows of
// the table MACHINE. Its IDBProxy members (DBConn, Connected,
// LastErrorStr, LastError) come first.
//
// Outcomes (LastError, LastErrorStr):
//   Load    3000 on success; 8 no item, 7 ID 0 or less, 2 not connected,
//           6 no such row, 3006 a failure of the database
//   Save    3000 on success; 8, 2, 3003 machine number 0 or less, 3007 a
//           text too long, 3008 port 0, 3009 unsupported speed, 3004 the
//           machine number is another row's, 6 no such row, 3006
//   Delete  0 on success (also for an ID that is not there); 2, 3006
#pragma once

#include <cstdint>
#include <memory>

#include "machines/machines_api.h"
#include "outside/db/db_interfaces.h"

namespace velmora::machines {

class IMacItem;

class VELMORA_MACHINES_API IMachineDB : public db::IDBProxy {
 public:
  static constexpr const char* kClassId = "{B5A41F93-6E27-4C08-8B1D-D94E0A3F6C72}";
  ~IMachineDB() override;
  // Fills the item from the row with the item's ID.
  virtual bool Load(const std::shared_ptr<IMacItem>& item) = 0;
  // Checks the item, trims its texts (writing them back) and stores it: a
  // new row for an item whose ID is below 1 (the item then gets the new
  // row's ID), else the row with its ID.
  virtual bool Save(const std::shared_ptr<IMacItem>& item) = 0;
  virtual bool Delete(std::int32_t id) = 0;
};

}  // namespace velmora::machines
