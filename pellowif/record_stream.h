// Reading every stored record through the coded record stream: the
// header, then blocks of at most 400 records, each acknowledged only once
// its records were delivered. A worker thread reads the line; records are
// delivered on the calling thread.
#pragma once

#include <functional>

#include "pellowif/pellowif.h"
#include "pellowif/port_slot.h"

namespace pellowif::record_stream {

// Takes one record; false stops the read.
using Deliver = std::function<bool(const ClockRecord&)>;
using Start = std::function<void(int estimatedMs)>;

// The number of records delivered, or a PW_STREAM_* code.
int readAll(PortSlot& slot, const Deliver& deliver, const Start& start);

// The announced duration of a transfer of `count` records.
int estimatedMs(int count);

}  // namespace pellowif::record_stream
