// The record file of ReadAllRecordAsFile: one tab-separated line per
// record, appended; and the read that fills it, through the record stream
// where the clock has one and pass by pass otherwise.
#pragma once

#include <string>

#include "pellowif/pellowif.h"
#include "pellowif/port_slot.h"

namespace pellowif::record_file {

// How a clock without the record stream is read pass by pass: sixteen
// records a block, one in the standard form ("CA1"), or one as a plain
// text ("CB", "CA" again after a failed pass).
enum class PassKind { Batch, Standard, Single };
PassKind passKindOf(int versionOrder, double version);

// The line of a record from the record stream (without the line end).
std::string streamLine(const ClockRecord& record, int clockId, int model);

// The line of a record read pass by pass.
std::string passLine(const ClockRecord& record, int clockId, char stateChar);

// Reads every record, appending each to the file (when named) and handing
// it to the callback or to event 7. The file is opened before anything is
// read: PW_FILE_NOT_WRITABLE, and nothing read, when it cannot be.
int readAllToFile(PortSlot& slot, const std::string& fileName, bool showProgress, PW_FILE_CALLBACK callback);

}  // namespace pellowif::record_file
