// Commands about records: generation, download, clear, real-time follow,
// raw file conversion.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "command.h"
#include "platform/clock.h"
#include "termlink/record_location.h"
#include "termlink/termlink.h"

namespace termctl {

namespace {

const char* const kTwentyZeros = "00000000000000000000";

volatile std::sig_atomic_t stopRequested = 0;

int info(const Target& t, const Args& args) {
  if (!args.empty()) return usageError("info takes no arguments");
  const int r = t.lan ? _LANISNEWOLD(t.ip.c_str()) : _ISNEWOLD(t.machine, t.port);
  if (r == TERMLINK_NO_ANSWER) return reportFailure("handshake");
  std::printf("%s: %s terminal (library %s)\n", t.describe().c_str(), r == TERMLINK_NEW_TYPE ? "new-type" : "old-type",
              _GETVERSION());
  return kOk;
}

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

  const int error = _GETLASTERROR();
  if (error == TERMLINK_ERR_NO_RECORDS) {
    std::printf("%s: no records\n", t.describe().c_str());
    return kOk;
  }
  // DC downloads answer 0 once started; the outcome is the last error.
  const bool failed = dc ? (result != TERMLINK_OK || error != TERMLINK_ERR_NONE)
                        : result < 0 || (result == TERMLINK_FAILED && error != TERMLINK_ERR_NONE);
  if (failed) return reportFailure("download");
  const std::string file = termlink::recordFileIn(termlink::recordFolder(), dc);
  if (dc) std::printf("%s: records saved in %s\n", t.describe().c_str(), file.c_str());
  else std::printf("%s: %d records saved in %s\n", t.describe().c_str(), result, file.c_str());
  return kOk;
}

int clear(const Target& t, const Args& args) {
  if (!args.empty()) return usageError("clear takes no arguments");
  const int r = t.lan ? _LANDELETE(t.ip.c_str()) : _DELETE(t.machine, t.port);
  if (r != TERMLINK_OK) return reportFailure("clearing the records");
  std::printf("%s: records cleared\n", t.describe().c_str());
  return kOk;
}

bool isRecord(const char* line) { return line != nullptr && *line != '\0' && std::strcmp(line, kTwentyZeros) != 0; }

int realtime(const Target& t, const Args& args) {
  int count = 0, interval = 1000;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--count" && hasValue && parseInt(args[i + 1], 1, 1000000, count)) ++i;
    else if (args[i] == "--interval" && hasValue && parseInt(args[i + 1], 100, 3600000, interval)) ++i;
    else return usageError("realtime takes --count N and --interval MS");
  }
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  int socket = 0;
  if (t.lan) {
    socket = _LANREALINI(t.ip.c_str());
    if (socket == TERMLINK_NO_LINK) return reportFailure("starting real-time records");
  }
  std::fprintf(stderr, "%s: following new punches (Ctrl-C stops)\n", t.describe().c_str());
  int seen = 0;
  while (!stopRequested && (count == 0 || seen < count)) {
    const char* line = t.lan ? _LANREALDATA(socket) : _REALDOWNLOAD(t.machine, t.port);
    if (isRecord(line)) {
      std::printf("%s\n", line);
      std::fflush(stdout);
      ++seen;
    } else if (!t.lan) {
      velmora::platform::sleepMs(interval);
    }
  }
  if (t.lan) _LANCLOSESOCK(socket);
  return kOk;
}

int convert(const Target&, const Args& args) {
  bool canteen = false;
  Args names;
  for (const auto& a : args) {
    if (a == "--canteen") canteen = true;
    else names.push_back(a);
  }
  if (names.size() != 2) return usageError("convert wants FOLDER NAME [--canteen]");
  std::string folder = names[0];
  if (folder.back() != '/') folder += '/';
  const int r = canteen ? _CONVERXFFILE(folder.c_str(), names[1].c_str()) : _CONVERFILE(folder.c_str(), names[1].c_str());
  if (r != TERMLINK_OK) return reportFailure("converting " + folder + names[1]);
  std::printf("%s%s converted\n", folder.c_str(), names[1].c_str());
  return kOk;
}

}  // namespace

const std::vector<Command>& recordCommands() {
  static const std::vector<Command> commands = {
      {"info", "", "tell the terminal's generation and the library's version", "", info},
      {"download", "[--all | --dc]", "download new records into KQREC.TXT (--all: every record; --dc: DCREC.TXT)",
       "The record file and its backups (DownBak/) are written in the folder KQTXTPATH of KQDLL.INI.\n"
       "A terminal without records is not an error.\n",
       download},
      {"clear", "", "clear the terminal's record memory", "", clear},
      {"realtime", "[--count N] [--interval MS]", "print punches as they happen",
       "Serial terminals are asked for their newest record every MS milliseconds (default 1000);\n"
       "LAN terminals send their punches over a held connection.\n",
       realtime},
      {"convert", "FOLDER NAME [--canteen]", "convert a raw record file (from a USB stick) into record text",
       "NAME ending in BIN is a new-type file; --canteen reads NAME.DAT as canteen records.\n", convert},
  };
  return commands;
}

}  // namespace termctl
