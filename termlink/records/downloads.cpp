/*
 * Runs a download or delete export. A handshake comes first, then the dialogue of the terminal's
 * generation, and its outcome is mapped onto the export's result.
 */
#include "termlink/records/downloads.h"

#include <climits>

#include "termlink/exchange.h"
#include "termlink/frames.h"
#include "termlink/handshake.h"
#include "termlink/library_state.h"
#include "termlink/old_exchange.h"
#include "termlink/records/new_type_download.h"
#include "termlink/records/old_type_download.h"

namespace termlink::records {

namespace {

constexpr std::uint8_t kDeleteCommand = 133;
constexpr std::uint8_t kOldClearCommand = 13;

int newTypeResult(DownloadExport kind, const NewTypeDownload& download) {
  // Plain downloads succeed once the start was accepted, whatever became of the records.
  if (kind == DownloadExport::Download || kind == DownloadExport::DownloadDc) return download.started ? 0 : 1;
  if (!download.saved) return kCountFailed;
  // Clamped so that a count above INT_MAX cannot wrap negative into the failure values.
  return *download.saved > INT_MAX ? INT_MAX : static_cast<int>(*download.saved);
}

int oldTypeResult(DownloadExport kind, const OldTypeDownload& download) {
  if (kind == DownloadExport::Count) return download.saved ? download.count : -1;
  return download.saved ? 0 : 1;
}

}  // namespace

int runDownload(const Endpoint& endpoint, DownloadExport kind, int selector) {
  const bool counting = kind == DownloadExport::Count || kind == DownloadExport::Selected;
  // Set before the handshake and not reset here, even when the download fails.
  if (kind == DownloadExport::DownloadDc) lib().dcMode = true;
  if (handshake(endpoint) != 0) return counting ? kCountFailed : 1;
  if (isNewType()) return newTypeResult(kind, downloadNewType(endpoint, static_cast<std::uint8_t>(selector)));
  // Old-type: the handshake has closed the link again.
  if (kind == DownloadExport::Selected) return -1;
  if (kind == DownloadExport::DownloadDc) return 1;
  return oldTypeResult(kind, downloadOldType(endpoint));
}

int deleteRecords(const Endpoint& endpoint) {
  if (handshake(endpoint) != 0) return 1;
  // Sends command 133 on the handshake's link and closes it after the reply.
  if (isNewType()) return exchange(currentLink(), buildFrame(kDeleteCommand, 0, 0), Reply::Await, Then::Close);
  return oldExchange(endpoint, kOldClearCommand, std::nullopt);
}

}  // namespace termlink::records
