// The commands that read transaction and event records (command 0xD9): by
// request bytes (req_trans_yr, req_error, req_trans) and one at a time with
// an acknowledgement that moves the panel on (req_trans1, kill1).
#pragma once

#include <string>

#include "acpanel/commands/panel_line.h"

namespace acpanel::records {

inline constexpr std::uint8_t kRecordCommand = 0xD9;

enum class ByRequest {
  Decoded,  // req_trans_yr: transaction or event record decoded
  Hex,      // req_error: the record's data bytes as hex
  Older,    // req_trans: the older layout, dated with the panel's clock
};

// The request bytes are the first character of each argument, sent as they
// are; a null pointer is refused ("V").
int readByRequest(commands::PanelLine& line, ByRequest kind, const char* byte1, const char* byte2,
                  std::string& result);

enum class Single { Read, Remove };  // req_trans1, kill1

// Reads the next record; only a reply that passed every check is
// acknowledged, so a damaged reply never costs a record.
int readSingle(commands::PanelLine& line, Single kind, std::string& result);

}  // namespace acpanel::records
