// termctl: talks to card attendance terminals through libtermlink.so.
//
//   termctl [--serial MACHINE:PORT | --lan IP] COMMAND
//   commands: isnewold   tell the terminal's generation
//             version    the library's version text
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "termlink/termlink.h"

namespace {

struct Target {
  bool lan = false;
  int machine = 1;
  int port = 1;
  std::string ip;
};

int usage() {
  std::fprintf(stderr,
               "usage: termctl [--serial MACHINE:PORT | --lan IP] COMMAND\n"
               "commands:\n"
               "  isnewold   tell whether the terminal is new-type or old-type\n"
               "  version    print the library's version text\n"
               "COMn is mapped to a device by ports.ini in $VELMORA_HOME (section [Ports]).\n");
  return 2;
}

bool parseSerial(const char* text, Target& t) {
  int machine = 0, port = 0;
  char tail = 0;
  if (std::sscanf(text, "%d:%d%c", &machine, &port, &tail) != 2) return false;
  if (machine < 0 || machine > 255 || port < 1 || port > 8) return false;
  t.machine = machine;
  t.port = port;
  return true;
}

int failure(const char* what) {
  int code = _GETLASTERROR();
  std::fprintf(stderr, "%s failed (error %d: %s)\n", what, code, _GETLASTERRORMSG(code));
  return 1;
}

int isNewOld(const Target& t) {
  int r = t.lan ? _LANISNEWOLD(t.ip.c_str()) : _ISNEWOLD(t.machine, t.port);
  if (r < 0) return failure("handshake");
  if (t.lan) std::printf("%s: ", t.ip.c_str());
  else std::printf("machine %d (COM%d search): ", t.machine, t.port);
  std::printf("%s\n", r == 1 ? "new-type" : "old-type");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Target target;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (std::strcmp(argv[i], "--serial") == 0 && i + 1 < argc) {
      if (!parseSerial(argv[++i], target)) {
        std::fprintf(stderr, "termctl: --serial wants MACHINE:PORT (0..255:1..8)\n");
        return 2;
      }
      target.lan = false;
    } else if (std::strcmp(argv[i], "--lan") == 0 && i + 1 < argc) {
      target.lan = true;
      target.ip = argv[++i];
    } else {
      return usage();
    }
  }
  if (i != argc - 1) return usage();
  std::string command = argv[i];
  if (command == "isnewold") return isNewOld(target);
  if (command == "version") {
    std::printf("%s\n", _GETVERSION());
    return 0;
  }
  return usage();
}
