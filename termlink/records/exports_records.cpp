// Record exports: each serial export and its LAN twin run the same record
// function over their endpoint.
#include "termlink/export.h"
#include "termlink/library_state.h"
#include "termlink/records/conversions.h"
#include "termlink/records/downloads.h"
#include "termlink/records/realtime.h"
#include "termlink/termlink.h"

using namespace termlink;
using namespace termlink::records;

namespace {

Endpoint serial(int machine, int port) { return Endpoint::serial(machine, port); }
Endpoint lan(const char* ip) { return Endpoint::network(ip); }

// The selector defaults to 1; only the _DOWNAllDATA exports pass the caller's.
int download(const Endpoint& endpoint, DownloadExport kind, int selector = 1) {
  // The result guarded is given for failure matches runDownload's own failure values: -2 for
  // counting exports, 1 otherwise.
  const int failed = kind == DownloadExport::Count || kind == DownloadExport::Selected ? kCountFailed : 1;
  return guarded([&] { return runDownload(endpoint, kind, selector); }, failed);
}

int clear(const Endpoint& endpoint) {
  return guarded([&] { return deleteRecords(endpoint); }, 1);
}

const char* newest(const Endpoint& endpoint) {
  // The text exports give guarded an empty string as their failure result.
  return guarded([&] { return textResult(realDownload(endpoint)); }, "");
}

}  // namespace

TERMLINK_EXPORT int _DOWNLOAD(int m, int p) { return download(serial(m, p), DownloadExport::Download); }
TERMLINK_EXPORT int _LANDOWNLOAD(const char* ip) { return download(lan(ip), DownloadExport::Download); }

TERMLINK_EXPORT int _DOWNLOADS(int m, int p) { return download(serial(m, p), DownloadExport::Count); }
TERMLINK_EXPORT int _LANDOWNLOADS(const char* ip) { return download(lan(ip), DownloadExport::Count); }

// The selector is narrowed to one byte for the new-type start frame, so 257 reaches the terminal
// as 1.
TERMLINK_EXPORT int _DOWNAllDATA(int m, int p, int selector) {
  return download(serial(m, p), DownloadExport::Selected, selector);
}
TERMLINK_EXPORT int _LANDOWNAllDATA(const char* ip, int selector) {
  return download(lan(ip), DownloadExport::Selected, selector);
}

TERMLINK_EXPORT int _DOWNLOADDC(int m, int p) { return download(serial(m, p), DownloadExport::DownloadDc); }
TERMLINK_EXPORT int _LANDOWNLOADDC(const char* ip) { return download(lan(ip), DownloadExport::DownloadDc); }

// Both give 1 on failure, the same value deleteRecords returns for a failed handshake.
TERMLINK_EXPORT int _DELETE(int m, int p) { return clear(serial(m, p)); }
TERMLINK_EXPORT int _LANDELETE(const char* ip) { return clear(lan(ip)); }

TERMLINK_EXPORT const char* _REALDOWNLOAD(int m, int p) { return newest(serial(m, p)); }
TERMLINK_EXPORT const char* _LANREALDOWNLOAD(const char* ip) { return newest(lan(ip)); }

TERMLINK_EXPORT int _LANREALINI(const char* ip) {
  // -1 is the failure result for opening a real-time socket.
  return guarded([&] { return openRealtime(ip); }, -1);
}

TERMLINK_EXPORT const char* _LANREALDATA(int socket) {
  return guarded([&] { return textResult(nextRealtimeRecord(socket)); }, "");
}

TERMLINK_EXPORT const char* _RECEIVEDATA(int machine, int handle) {
  return guarded([&] { return textResult(receiveNewest(machine, handle)); }, "");
}

TERMLINK_EXPORT int _CONVERFILE(const char* folder, const char* name) {
  // The fallback of 1 holds for both file kinds, while convertRawFile's own new-type failures
  // return -1.
  return guarded([&] { return convertRawFile(textOf(folder), textOf(name)); }, 1);
}

TERMLINK_EXPORT int _CONVERXFFILE(const char* folder, const char* name) {
  return guarded([&] { return convertCanteenFile(textOf(folder), textOf(name)); }, 1);
}

// Modem downloads are not offered; the export stays for callers that link it.
TERMLINK_EXPORT int _MODEMDOWNLOAD(int, int, int) { return 1; }
