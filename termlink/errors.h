// Last-error codes of the library and their texts.
#pragma once

#include <cstdint>

namespace termlink {

enum ErrorCode : std::int32_t {
  kNoError = 0,
  kErrBackupFolder = -1,
  kErrPortOpen = -2,
  kErrPingTimeout = -3,
  kErrConnect = -4,
  kErrCheckData = -5,
  kErrNoRecords = -6,
  kErrReceiveTimeout = -7,
  kErrDateForm = -8,
  kErrSaveFile = -9,
  kErrNoWakeAnswer = -10,
};

// The text of a code; "" for a code outside the table.
const char* errorText(std::int32_t code);

}  // namespace termlink
