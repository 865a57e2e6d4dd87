// The download exports: one handshake, then the dialogue of the terminal's
// generation, and the result each export defines.
//
//                    new-type                     old-type
//   _DOWNLOAD        0 once the start was         0 saved, 1 otherwise
//                    accepted, else 1
//   _DOWNLOADDC      as _DOWNLOAD, DC mode        1: nothing reaches the terminal
//   _DOWNLOADS       the count when saved, else   the received count when saved
//                    -2                           (0: none), else -1
//   _DOWNAllDATA     as _DOWNLOADS                -1: not served
//
// A failed handshake gives 1 from _DOWNLOAD and _DOWNLOADDC and -2 from the
// counting exports, for which 1 would be a record count.
#pragma once

#include "termlink/link.h"

namespace termlink::records {

enum class DownloadExport { Download, DownloadDc, Count, Selected };

inline constexpr int kCountFailed = -2;

int runDownload(const Endpoint& endpoint, DownloadExport kind, int selector);

// _DELETE: new-type command 133, old-type command 13. 0 or 1.
int deleteRecords(const Endpoint& endpoint);

}  // namespace termlink::records
