// termctl: scripts attendance collection and terminal upkeep through
// libtermlink.so.
#include <arpa/inet.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "progress_bar.h"
#include "termlink/termlink.h"

namespace termctl {

namespace {

// Gathers the commands from the record, setting and roster groups, in that order. Both the help
// list and dispatch use this order, and dispatch takes the first command whose name matches.
std::vector<Command> allCommands() {
  std::vector<Command> all;
  for (const auto* group : {&recordCommands(), &settingCommands(), &rosterCommands()})
    all.insert(all.end(), group->begin(), group->end());
  return all;
}

int printHelp() {
  std::printf(
      "usage: termctl [--ip ADDR | --port N --machine M] [--quiet] COMMAND [ARGS]\n"
      "\n"
      "Talks to card attendance terminals through libtermlink.so. A terminal on a\n"
      "serial line is addressed by its machine number (0..255) and the port (COM1..8)\n"
      "where the port search starts; a LAN terminal by its IPv4 address. Settings,\n"
      "logs and record files live in the host folder ($VELMORA_HOME when set);\n"
      "ports.ini there maps COMn to devices ([Ports] COM1=/dev/ttyUSB0).\n"
      "\n"
      "commands:\n");
  // The names are padded to ten columns so the summaries line up.
  for (const auto& c : allCommands()) std::printf("  %-10s %s\n", c.name, c.summary);
  std::printf(
      "\n`termctl COMMAND --help` tells more. Every argument is checked before a terminal is\n"
      "contacted. Exit status: 0 success, 1 failure, 2 usage (nothing was sent).\n");
  return kOk;
}

int printCommandHelp(const Command& c) {
  std::printf("usage: termctl [--ip ADDR | --port N --machine M] %s %s\n\n%s\n%s", c.name, c.usage, c.summary,
              c.details);
  return kOk;
}

// A help flag anywhere among the command's own arguments wins over everything else. For example,
// `download --help` prints help and contacts no terminal.
bool wantsHelp(const Args& args) {
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace

// For LAN targets this is the address alone. A serial target with machine 1 and port 1 reads
// "machine 1 (port search from COM1)".
std::string Target::describe() const {
  return lan ? ip : "machine " + std::to_string(machine) + " (port search from COM" + std::to_string(port) + ")";
}

// Takes the library's last error code and the library's text for it. An empty or null text leaves
// only the action named, as in "termctl: info failed". The result is always kFailed.
int reportFailure(const std::string& what) {
  const int code = _GETLASTERROR();
  const char* text = _GETLASTERRORMSG(code);
  if (text != nullptr && *text != '\0') std::fprintf(stderr, "termctl: %s failed: %s (%d)\n", what.c_str(), text, code);
  else std::fprintf(stderr, "termctl: %s failed\n", what.c_str());
  return kFailed;
}

// TERMLINK_OK prints success on standard output with the target. TERMLINK_NOT_AVAILABLE gets its
// own message, and any other result is reported through the library's last error.
int finish(int result, const std::string& what, const Target& t) {
  if (result == TERMLINK_OK) {
    std::printf("%s: %s\n", t.describe().c_str(), what.c_str());
    return kOk;
  }
  if (result == TERMLINK_NOT_AVAILABLE) {
    std::fprintf(stderr, "termctl: %s: not available for this terminal\n", what.c_str());
    return kFailed;
  }
  return reportFailure(what);
}

// kUsage is the status the help text gives as 2, used for refusals made before anything is sent.
int usageError(const std::string& message) {
  std::fprintf(stderr, "termctl: %s (see termctl --help)\n", message.c_str());
  return kUsage;
}

}  // namespace termctl

int main(int argc, char** argv) {
  using namespace termctl;
  Target target;
  bool quiet = false;
  int i = 1;
  // Global options are read while arguments start with "-"; the first one that does not is the
  // command name. An option that needs a value but ends argv falls through to "unknown option".
  for (; i < argc && std::strncmp(argv[i], "-", 1) == 0; ++i) {
    const std::string opt = argv[i];
    const bool hasValue = i + 1 < argc;
    if (opt == "--help" || opt == "-h") return printHelp();
    if (opt == "--quiet") {
      quiet = true;
    } else if (opt == "--ip" && hasValue) {
      target.lan = true;
      target.ip = argv[++i];
      in_addr address {};
      if (::inet_pton(AF_INET, target.ip.c_str(), &address) != 1)
        return usageError("--ip takes an IPv4 address like 192.168.1.20, not '" + target.ip + "'");
    } else if (opt == "--port" && hasValue) {
      if (!parseInt(argv[++i], 1, 8, target.port)) return usageError("--port takes 1 to 8");
    } else if (opt == "--machine" && hasValue) {
      if (!parseInt(argv[++i], 0, 255, target.machine)) return usageError("--machine takes 0 to 255");
    } else {
      return usageError("unknown option " + opt);
    }
  }
  // When no command follows the options, the general help is printed and the exit status is 0.
  if (i >= argc) return printHelp();
  const std::string name = argv[i];
  const Args args(argv + i + 1, argv + argc);
  for (const auto& c : allCommands()) {
    if (name != c.name) continue;
    if (wantsHelp(args)) return printCommandHelp(c);
    // The progress hook is registered only after a command matched and no help was asked for.
    installProgressBar(quiet);
    return c.run(target, args);
  }
  return usageError("unknown command " + name);
}
