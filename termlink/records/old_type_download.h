// The old-type download dialogue; it opens its own link.
//
// Wake-up with command 1, answered 0x06; the host's 0x15 brings the count
// frame (length byte 2: count in bytes 5-6; 3: the same plus 65536), which
// the host takes with 0x06. Data frames [0x01, number, ~number, n, ~n, n data
// bytes, check] follow, each taken with 0x06 (a frame with the number of the
// one before is a repetition and skipped), until the end frame whose bytes
// 7-16 are 55 AA five times and whose bytes 5-6 hold the check value: the
// 16-bit sum of the data frames' check bytes. After a verified save the host
// sends 0x06 when ISDELERECORD is 1 (the terminal clears its records),
// otherwise, and after any failure, 0x15. A count frame that does not come
// or is not one, more than three repetitions of a frame in a row, a data
// frame without data, or fewer or more records than announced fail the
// download (the record file stays as it was, the terminal keeps its records).
#pragma once

#include "termlink/link.h"

namespace termlink::records {

struct OldTypeDownload {
  bool saved = false;
  int count = -1;  // the records received (as announced); -1 on failure
};

// Leaves the cause of any failure in the last error and the link closed.
// A CARDLEN other than 6 or 10 fails with -5 before any conversation.
OldTypeDownload downloadOldType(const Endpoint& endpoint);

// The same conversation on a link already open (the current one), with the
// settings as last read; closes the link.
OldTypeDownload downloadOldTypeOn(Link* link, const Endpoint& endpoint);

}  // namespace termlink::records
