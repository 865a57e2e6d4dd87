// The library itself behind the tool's interface: each method calls the
// export of the same name in libtermlink.so.
#pragma once

#include "termtool/library_notices.h"
#include "termtool/termlink_calls.h"

namespace termtool {

class LibraryTermlink : public Termlink {
 public:
  std::string getVersion() override;
  int getLastError() override;
  std::string getLastErrorMsg(int code) override;
  int isNewOld(int machine, int port) override;
  int lanIsNewOld(const std::string& ip) override;
  int downloads(int machine, int port) override;
  int lanDownloads(const std::string& ip) override;
  int downAllData(int machine, int port, int selector) override;
  int lanDownAllData(const std::string& ip, int selector) override;
  int deleteRecords(int machine, int port) override;
  int lanDeleteRecords(const std::string& ip) override;
  std::string realDownload(int machine, int port) override;
  std::string lanRealDownload(const std::string& ip) override;
  int lanRealIni(const std::string& ip) override;
  std::string lanRealData(int socket) override;
  int lanCloseSock(int socket) override;
  int converFile(const std::string& folder, const std::string& name) override;
};

// Routes the library's progress and message hooks to `notices` (which must
// outlive the library's use); null routes them nowhere.
void installLibraryHooks(LibraryNotices* notices);

}  // namespace termtool
