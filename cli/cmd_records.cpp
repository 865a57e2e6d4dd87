// Commands about records: generation, download, clear, real-time follow,
// raw file conversion.
#include <cstdio>
#include <string>

#include "command.h"
#include "path_arguments.h"
#include "realtime_follow.h"
#include "termlink/record_location.h"
#include "termlink/termlink.h"

namespace termctl {

namespace {

// Asks for the terminal's generation over LAN or serial. Any answer other than no-answer or
// new-type is printed as old-type.
int info(const Target& t, const Args& args) {
  if (!args.empty()) return usageError("info takes no arguments");
  const int r = t.lan ? _LANISNEWOLD(t.ip.c_str()) : _ISNEWOLD(t.machine, t.port);
  if (r == TERMLINK_NO_ANSWER) return reportFailure("handshake");
  std::printf("%s: %s terminal (library %s)\n", t.describe().c_str(), r == TERMLINK_NEW_TYPE ? "new-type" : "old-type",
              _GETVERSION());
  return kOk;
}

// Without flags, only the new-records call runs; each flag picks another call. An unknown
// argument, or both flags together, is a usage error.
int download(const Target& t, const Args& args) {
  bool all = false, dc = false;
  for (const auto& a : args) {
    if (a == "--all") all = true;
    else if (a == "--dc") dc = true;
    else return usageError("download takes --all or --dc");
  }
  if (all && dc) return usageError("--all and --dc exclude each other");
  const char* ip = t.ip.c_str();
  int result;
  if (dc) result = t.lan ? _LANDOWNLOADDC(ip) : _DOWNLOADDC(t.machine, t.port);
  else if (all) result = t.lan ? _LANDOWNAllDATA(ip, 0) : _DOWNAllDATA(t.machine, t.port, 0);
  else result = t.lan ? _LANDOWNLOADS(ip) : _DOWNLOADS(t.machine, t.port);

  // The last error is read for every branch and checked first, so a terminal without records
  // returns kOk whatever the download call answered.
  const int error = _GETLASTERROR();
  if (error == TERMLINK_ERR_NO_RECORDS) {
    std::printf("%s: no records\n", t.describe().c_str());
    return kOk;
  }
  // DC downloads answer 0 once started; the outcome is the last error. The
  // counting downloads answer the records saved, or a negative value.
  const bool failed = dc ? (result != TERMLINK_OK || error != TERMLINK_ERR_NONE) : result < 0;
  if (failed) return reportFailure("download");
  // The printed path is computed from the record folder and the dc flag, not returned by the
  // download call.
  const std::string file = termlink::recordFileIn(termlink::recordFolder(), dc);
  if (dc) std::printf("%s: records saved in %s\n", t.describe().c_str(), file.c_str());
  else std::printf("%s: %d records saved in %s\n", t.describe().c_str(), result, file.c_str());
  return kOk;
}

// Any answer other than TERMLINK_OK is reported as a failure.
int clear(const Target& t, const Args& args) {
  if (!args.empty()) return usageError("clear takes no arguments");
  const int r = t.lan ? _LANDELETE(t.ip.c_str()) : _DELETE(t.machine, t.port);
  if (r != TERMLINK_OK) return reportFailure("clearing the records");
  std::printf("%s: records cleared\n", t.describe().c_str());
  return kOk;
}

// The target is not used, because the conversion reads a file already on disk. --canteen may stand
// anywhere; the other arguments must be exactly FOLDER and NAME.
int convert(const Target&, const Args& args) {
  bool canteen = false;
  Args names;
  for (const auto& a : args) {
    if (a == "--canteen") canteen = true;
    else names.push_back(a);
  }
  if (names.size() != 2) return usageError("convert wants FOLDER NAME [--canteen]");
  std::string error;
  const auto checkedFolder = folderArgument(names[0], error);
  // folderArgument returns no value on a bad folder and fills error with the message shown.
  if (!checkedFolder) return usageError(error);
  if (names[1].empty()) return usageError("convert wants a file NAME");
  const std::string& folder = *checkedFolder;
  // Folder and name are passed and printed side by side, with no separator added here.
  const int r = canteen ? _CONVERXFFILE(folder.c_str(), names[1].c_str()) : _CONVERFILE(folder.c_str(), names[1].c_str());
  if (r != TERMLINK_OK) return reportFailure("converting " + folder + names[1]);
  std::printf("%s%s converted\n", folder.c_str(), names[1].c_str());
  return kOk;
}

}  // namespace

// Both tables are function statics built on the first call. realtimeHelp is a static string
// declared before commands because the realtime entry keeps only its c_str() pointer, which must
// stay valid as long as the table.
const std::vector<Command>& recordCommands() {
  static const std::string realtimeHelp =
      "Serial terminals are asked for their newest record every MS milliseconds (default 1000);\n"
      "LAN terminals send their punches over a held connection. When a LAN terminal drops it,\n"
      "termctl says so on standard error and connects again after 1, 2, 4, 8, 8... seconds, at\n"
      "most N times (--retries, default " + std::to_string(kDefaultReconnectTries) +
      "); when that fails it exits with status 1.\n";
  // Each entry gives the name, argument synopsis, one-line summary, longer help (empty when there
  // is none) and handler.
  static const std::vector<Command> commands = {
      {"info", "", "tell the terminal's generation and the library's version", "", info},
      {"download", "[--all | --dc]", "download new records into KQREC.TXT (--all: every record; --dc: DCREC.TXT)",
       "The record file and its backups (DownBak/) are written in the folder KQTXTPATH of KQDLL.INI.\n"
       "A terminal without records is not an error.\n",
       download},
      {"clear", "", "clear the terminal's record memory", "", clear},
      {"realtime", "[--count N] [--interval MS] [--retries N]", "print punches as they happen",
       realtimeHelp.c_str(), followRealtime},
      {"convert", "FOLDER NAME [--canteen]", "convert a raw record file (from a USB stick) into record text",
       "NAME ending in BIN is a new-type file; --canteen reads NAME.DAT as canteen records.\n", convert},
  };
  return commands;
}

}  // namespace termctl
