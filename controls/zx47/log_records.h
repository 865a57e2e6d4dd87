// The records of the logs and of the user list as the terminal sends them.
#pragma once

#include <cstdint>

namespace velmora::controls::zx47 {

struct RecordTime {
  std::int32_t year, month, day, hour, minute;
};

struct GeneralRecord {
  std::int32_t terminal, enrollNumber, enrollMachine, verifyMode;
  RecordTime time;
};

struct ManagementRecord {
  std::int32_t terminal, managerNumber, managerMachine, userNumber, userMachine, manipulation, backupNumber;
  RecordTime time;
};

struct UserRecord {
  std::int32_t enrollNumber, enrollMachine, backupNumber, privilege, enable;
};

// Each takes a record of its full size (16 bytes for the logs, 6 for users).
GeneralRecord decodeGeneralRecord(const std::uint8_t* record);
ManagementRecord decodeManagementRecord(const std::uint8_t* record);
UserRecord decodeUserRecord(const std::uint8_t* record);

}  // namespace velmora::controls::zx47
