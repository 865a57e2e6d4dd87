// The library exports the tool calls, one method per export, so that the
// pages can be driven by a stand-in in tests. Texts are the library's own
// (ASCII record lines and error texts).
#pragma once

#include <string>

namespace termtool {

class Termlink {
 public:
  virtual ~Termlink() = default;

  virtual std::string getVersion() = 0;                // _GETVERSION
  virtual int getLastError() = 0;                      // _GETLASTERROR
  virtual std::string getLastErrorMsg(int code) = 0;   // _GETLASTERRORMSG
  virtual int isNewOld(int machine, int port) = 0;     // _ISNEWOLD
  virtual int lanIsNewOld(const std::string& ip) = 0;  // _LANISNEWOLD

  virtual int downloads(int machine, int port) = 0;                        // _DOWNLOADS
  virtual int lanDownloads(const std::string& ip) = 0;                     // _LANDOWNLOADS
  virtual int downAllData(int machine, int port, int selector) = 0;        // _DOWNAllDATA
  virtual int lanDownAllData(const std::string& ip, int selector) = 0;     // _LANDOWNAllDATA
  virtual int deleteRecords(int machine, int port) = 0;                    // _DELETE
  virtual int lanDeleteRecords(const std::string& ip) = 0;                 // _LANDELETE
  virtual std::string realDownload(int machine, int port) = 0;             // _REALDOWNLOAD
  virtual std::string lanRealDownload(const std::string& ip) = 0;          // _LANREALDOWNLOAD
  virtual int lanRealIni(const std::string& ip) = 0;                       // _LANREALINI
  virtual std::string lanRealData(int socket) = 0;                         // _LANREALDATA
  virtual int lanCloseSock(int socket) = 0;                                // _LANCLOSESOCK
  virtual int converFile(const std::string& folder, const std::string& name) = 0;  // _CONVERFILE
};

}  // namespace termtool
