/*
 * Forwards each Termlink method to a library export, passing std::string arguments with c_str()
 * and converting text results through fromLibrary. installLibraryHooks registers four static
 * callbacks with the library and passes the LibraryNotices pointer as their context; each callback
 * casts that context back and converts its texts before calling the sink.
 */
#include "termtool/library/library_termlink.h"

#include "platform/ini_file.h"
#include "termlink/termlink.h"

namespace termtool {

namespace {

// The library's texts are GBK (or plain ASCII); ours are UTF-8.
std::string fromLibrary(const char* text) {
  // A null result from the library becomes an empty string instead of being decoded.
  return text == nullptr ? std::string() : velmora::platform::decodeProfileText(text);
}

}  // namespace

std::string LibraryTermlink::getVersion() { return fromLibrary(_GETVERSION()); }
int LibraryTermlink::getLastError() { return _GETLASTERROR(); }
std::string LibraryTermlink::getLastErrorMsg(int code) { return fromLibrary(_GETLASTERRORMSG(code)); }
int LibraryTermlink::isNewOld(int machine, int port) { return _ISNEWOLD(machine, port); }
int LibraryTermlink::lanIsNewOld(const std::string& ip) { return _LANISNEWOLD(ip.c_str()); }
int LibraryTermlink::downloads(int machine, int port) { return _DOWNLOADS(machine, port); }
int LibraryTermlink::lanDownloads(const std::string& ip) { return _LANDOWNLOADS(ip.c_str()); }
int LibraryTermlink::downAllData(int machine, int port, int selector) { return _DOWNAllDATA(machine, port, selector); }
int LibraryTermlink::lanDownAllData(const std::string& ip, int selector) {
  return _LANDOWNAllDATA(ip.c_str(), selector);
}
int LibraryTermlink::deleteRecords(int machine, int port) { return _DELETE(machine, port); }
int LibraryTermlink::lanDeleteRecords(const std::string& ip) { return _LANDELETE(ip.c_str()); }
std::string LibraryTermlink::realDownload(int machine, int port) { return fromLibrary(_REALDOWNLOAD(machine, port)); }
std::string LibraryTermlink::lanRealDownload(const std::string& ip) {
  return fromLibrary(_LANREALDOWNLOAD(ip.c_str()));
}
int LibraryTermlink::lanRealIni(const std::string& ip) { return _LANREALINI(ip.c_str()); }
std::string LibraryTermlink::lanRealData(int socket) { return fromLibrary(_LANREALDATA(socket)); }
int LibraryTermlink::lanCloseSock(int socket) { return _LANCLOSESOCK(socket); }
int LibraryTermlink::converFile(const std::string& folder, const std::string& name) {
  return _CONVERFILE(folder.c_str(), name.c_str());
}

namespace {

// context is the pointer that installLibraryHooks hands to both hook setters, so it is the
// LibraryNotices sink.
LibraryNotices* notices(void* context) { return static_cast<LibraryNotices*>(context); }

void progressOpen(void* context, const char* caption, const char* text, int maximum) {
  notices(context)->progressOpen(fromLibrary(caption), fromLibrary(text), maximum);
}

void progressStep(void* context, int position, const char* text) {
  // A null text becomes no text, so the sink keeps what it shows, while an empty text still
  // replaces it.
  notices(context)->progressStep(position, text == nullptr ? std::nullopt : std::optional(fromLibrary(text)));
}

void progressClose(void* context) { notices(context)->progressClose(); }

void message(void* context, const char* caption, const char* text) {
  notices(context)->message(fromLibrary(caption), fromLibrary(text));
}

}  // namespace

void installLibraryHooks(LibraryNotices* sink) {
  // Null clears both hooks by passing null callbacks and a null context instead of the sink.
  if (sink == nullptr) {
    _SETPROGRESSHOOK(nullptr, nullptr, nullptr, nullptr);
    _SETMESSAGEHOOK(nullptr, nullptr);
    return;
  }
  _SETPROGRESSHOOK(progressOpen, progressStep, progressClose, sink);
  _SETMESSAGEHOOK(message, sink);
}

}  // namespace termtool
