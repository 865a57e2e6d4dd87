// The record line: one line of a collected record file, which every
// driver's CollectData writes and ParseRecord reads. Positions count from 1:
//
//   1-10   number field: card or person number, possibly with a marker
//          ("I" anywhere gives NoType 3, else "$" 1, else "@" 2, none 0)
//   11-15  time "hh:nn"
//   16-23  date yyyymmdd
//   24-    machine number and in/out digit: 2 + 1 digits (26-character
//          line) or 10 + 1 digits (34-character line)
//
// A form with seconds is read too: "hh:nn:ss" in 11-18, the date in
// 19-26, the machine part from 27. Line terminators at the end are not
// part of the line.
#pragma once

#include <string_view>

#include "machine/kq_record.h"
#include "machine/machine_api.h"

namespace velmora::machine {

// Sets No, NoType, RecordDateTime, MacNo and IOType of `record` from the
// line (Id and CollectDateTime are left alone). A date, time, machine
// number or in/out digit that is not numeric, or a date or time that does
// not exist, is an automation error with the conversion message, and the
// record is then left unchanged.
VELMORA_MACHINE_API void fillFromRecordLine(IKQRecord& record, std::string_view line);

}  // namespace velmora::machine
