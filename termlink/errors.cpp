/*
 * Maps the library's last-error codes to fixed message texts a host can show.
 */
#include "termlink/errors.h"

namespace termlink {

const char* errorText(std::int32_t code) {
  switch (code) {
    case kErrBackupFolder: return "Can't create file directory !";
    case kErrPortOpen: return "COM port is opened and failed! ";
    case kErrPingTimeout: return "This IP address Can't Connect ,Request timed out!";
    case kErrConnect: return "Cannot connect the IP address!";
    case kErrCheckData: return "Illegal check-up data!";
    case kErrNoRecords: return "There are no data in the attendance machine!";
    case kErrReceiveTimeout: return "Data receive overtime!";
    case kErrDateForm: return "Illegal date form!";
    case kErrSaveFile: return "Failed to Save File!";
    case kErrNoWakeAnswer: return "After transmits the initial,Has not received to ACK!";
    // Any code outside the table, kNoError included, gives an empty text rather than a null
    // pointer.
    default: return "";
  }
}

}  // namespace termlink
