// Last-error codes of the library and their texts.
#pragma once

#include <cstdint>

#include "termlink/termlink.h"

namespace termlink {

// The public codes of termlink.h under the names the library uses.
enum ErrorCode : std::int32_t {
  kNoError = TERMLINK_ERR_NONE,
  kErrBackupFolder = TERMLINK_ERR_BACKUP_FOLDER,
  kErrPortOpen = TERMLINK_ERR_PORT_OPEN,
  kErrPingTimeout = TERMLINK_ERR_PING_TIMEOUT,
  kErrConnect = TERMLINK_ERR_CONNECT,
  kErrCheckData = TERMLINK_ERR_CHECK_DATA,
  kErrNoRecords = TERMLINK_ERR_NO_RECORDS,
  kErrReceiveTimeout = TERMLINK_ERR_RECEIVE_TIMEOUT,
  kErrDateForm = TERMLINK_ERR_DATE_FORM,
  kErrSaveFile = TERMLINK_ERR_SAVE_FILE,
  kErrNoWakeAnswer = TERMLINK_ERR_NO_WAKE_ANSWER,
};

// The text of a code; "" for a code outside the table.
const char* errorText(std::int32_t code);

}  // namespace termlink
