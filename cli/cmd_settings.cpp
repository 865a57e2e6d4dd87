// Commands that write settings: clock, one-value settings, messages, bells.
#include <cstdio>
#include <ctime>

#include "command.h"
#include "gbk_text.h"
#include "termlink/termlink.h"

namespace termctl {

namespace {

int setTime(const Target& t, const Args& args) {
  std::tm tm {};
  if (args.empty()) {
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &tm);
  } else {
    const std::string text = args.size() == 2 ? args[0] + " " + args[1] : args[0];
    if (args.size() > 2 || std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                       &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
      return usageError("time wants YYYY-MM-DD HH:MM:SS");
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    if (std::mktime(&tm) == -1) return usageError("not a date");
  }
  const int weekday = tm.tm_wday == 0 ? 7 : tm.tm_wday;
  const int y = tm.tm_year + 1900, mo = tm.tm_mon + 1;
  const int r = t.lan ? _LANSETTIME(t.ip.c_str(), y, mo, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, weekday)
                      : _SETTIME(t.machine, t.port, y, mo, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, weekday);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
  return finish(r, std::string("clock set to ") + when, t);
}

// Settings that take numbers: name, count, and the call for either transport.
struct NumberSetting {
  const char* name;
  const char* values;
  int count;
  int (*serial)(int m, int p, const int* v);
  int (*lan)(const char* ip, const int* v);
};

const NumberSetting kNumberSettings[] = {
    {"machine-id", "NUMBER", 1, [](int m, int p, const int* v) { return _SETMACHINEID(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETMACHINEID(ip, v[0]); }},
    {"password", "0..65535", 1, [](int m, int p, const int* v) { return _SETPASSWORD(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETPASSWORD(ip, v[0]); }},
    {"card-width", "2 (6 digits) 3 (8) 4 (10) 5 6 8", 1, [](int m, int p, const int* v) { return _SETCARDBIT(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETCARDBIT(ip, v[0]); }},
    {"mode", "0 card number, 1 staff number", 1, [](int m, int p, const int* v) { return _SETKQMODE(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETKQMODE(ip, v[0]); }},
    {"list-mode", "0 allow list, 1 block list", 1, [](int m, int p, const int* v) { return _SETCHECKMODE(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETCHECKMODE(ip, v[0]); }},
    {"duty", "0 none, 1 on duty only, 2 off duty only", 1,
     [](int m, int p, const int* v) { return _SETBRUSHCARDMode(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETBRUSHCARDMode(ip, v[0]); }},
    {"duty-keys", "0 off, 1 on", 1, [](int m, int p, const int* v) { return _SETDOWNUPKEY(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETDOWNUPKEY(ip, v[0]); }},
    {"machine-mode", "0 standard, 1 OEM", 1, [](int m, int p, const int* v) { return _SETMACHINEMODE(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETMACHINEMODE(ip, v[0]); }},
    {"alert", "0..3 unregistered-card handling", 1, [](int m, int p, const int* v) { return _SETALERTMODE(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETALERTMODE(ip, v[0]); }},
    {"relay", "ON SECONDS", 2, [](int m, int p, const int* v) { return _SETOUTSIGNAL(m, p, v[0], v[1]); },
     [](const char* ip, const int* v) { return _LANSETOUTSIGNAL(ip, v[0], v[1]); }},
    {"repeat-limit", "MODE(0 none, 2 limited) MINUTES", 2,
     [](int m, int p, const int* v) { return _SETBRUSHNUMBER(m, p, v[0], v[1]); },
     [](const char* ip, const int* v) { return _LANSETBRUSHNUMBER(ip, v[0], v[1]); }},
    {"baud", "CODE (serial only)", 1, [](int m, int p, const int* v) { return _SETBAUDRATE(m, p, v[0]); }, nullptr},
    {"realtime", "0 off, 1 on (LAN only)", 1, nullptr, [](const char* ip, const int* v) { return _LANSENDREAL(ip, v[0]); }},
};

int set(const Target& t, const Args& args) {
  if (args.empty()) return usageError("set wants a setting name (termctl set --help lists them)");
  for (const auto& s : kNumberSettings) {
    if (args[0] != s.name) continue;
    if (static_cast<int>(args.size()) != s.count + 1) return usageError(std::string(s.name) + " wants " + s.values);
    int v[2] = {0, 0};
    for (int i = 0; i < s.count; ++i) {
      if (!parseInt(args[static_cast<std::size_t>(i) + 1], -2147483647L, 2147483647L, v[i]))
        return usageError("not a number: " + args[static_cast<std::size_t>(i) + 1]);
    }
    auto serial = s.serial;
    auto lan = s.lan;
    if ((t.lan && lan == nullptr) || (!t.lan && serial == nullptr))
      return usageError(std::string(s.name) + " does not exist on this transport");
    const int r = t.lan ? lan(t.ip.c_str(), v) : serial(t.machine, t.port, v);
    return finish(r, std::string(s.name) + " set", t);
  }
  return usageError("unknown setting " + args[0]);
}

int message(const Target& t, const Args& args) {
  if (args.size() != 2 || (args[0] != "main" && args[0] != "unreg")) return usageError("message wants main|unreg TEXT");
  auto text = utf8ToGbk(args[1]);
  if (!text) return usageError("the text has characters a terminal cannot show");
  const std::size_t limit = args[0] == "main" ? 30 : 16;
  if (text->size() > limit) return usageError("the text is longer than " + std::to_string(limit) + " bytes");
  const bool main = args[0] == "main";
  const int r = t.lan ? (main ? _LANSETMAINMSG : _LANSETUNREGMSG)(t.ip.c_str(), text->c_str())
                      : (main ? _SETMAINMSG : _SETUNREGMSG)(t.machine, t.port, text->c_str());
  return finish(r, "message set", t);
}

int bell(const Target& t, const Args& args) {
  int number = 0, hour = 0, minute = 0;
  if (args.size() == 3 && args[0] == "add" && parseInt(args[1], 1, 255, number) &&
      std::sscanf(args[2].c_str(), "%d:%d", &hour, &minute) == 2 && hour >= 0 && hour < 24 && minute >= 0 &&
      minute < 60) {
    const int r = t.lan ? _LANSETBELL(t.ip.c_str(), number, hour, minute)
                        : _SETBELL(t.machine, t.port, number, hour, minute);
    return finish(r, "bell " + args[1] + " at " + args[2], t);
  }
  if (args.size() == 2 && args[0] == "del" && parseInt(args[1], 0, 255, number)) {
    const int r = t.lan ? _LANDELBELL(t.ip.c_str(), number) : _DELBELL(t.machine, t.port, number);
    return finish(r, number == 0 ? "all bells deleted" : "bell " + args[1] + " deleted", t);
  }
  return usageError("bell wants add N HH:MM, or del N (0 deletes all)");
}

int userCode(const Target& t, const Args& args) {
  if (args.size() != 1 || args[0].size() > 4) return usageError("usercode wants a code of at most 4 characters");
  const int r = t.lan ? _LANSETUSERCODE(t.ip.c_str(), args[0].c_str()) : _SETUSERCODE(t.machine, t.port, args[0].c_str());
  return finish(r, "user code set", t);
}

int cardKey(const Target& t, const Args& args) {
  int v[10];
  static const long kHigh[10] = {255, 255, 255, 255, 255, 255, 15, 3, 15, 15};
  bool ok = args.size() == 10;
  for (std::size_t i = 0; ok && i < 10; ++i) ok = parseInt(args[i], 0, kHigh[i], v[i]);
  if (!ok) return usageError("cardkey wants K1..K6 (0..255) SECTOR (0..15) BLOCK (0..3) ADDRESS (0..15) COUNT (0..15)");
  const int r = t.lan ? _LANRWKEY(t.ip.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9])
                      : _RWKEY(t.machine, t.port, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
  return finish(r, "card reading parameters set", t);
}

int network(const Target& t, const Args& args) {
  if (!t.lan) return usageError("network is for LAN terminals (--ip)");
  if (args.size() != 5) return usageError("network wants NEW-IP GATEWAY MASK TARGET-IP PORT");
  const int r = _LANSETNETWORK(t.ip.c_str(), args[0].c_str(), args[1].c_str(), args[2].c_str(), args[3].c_str(),
                               args[4].c_str());
  return finish(r, "network settings sent", t);
}

std::string settingList() {
  std::string text = "settings:\n";
  for (const auto& s : kNumberSettings) text += "  " + std::string(s.name) + " " + s.values + "\n";
  return text;
}

}  // namespace

const std::vector<Command>& settingCommands() {
  static const std::string settingsHelp = settingList();
  static const std::vector<Command> commands = {
      {"time", "[YYYY-MM-DD HH:MM:SS]", "set the terminal's clock (default: this computer's time)", "", setTime},
      {"set", "NAME VALUE...", "write one setting", settingsHelp.c_str(), set},
      {"message", "main|unreg TEXT", "set the start-up (30 bytes) or unregistered-card (16 bytes) message", "",
       message},
      {"bell", "add N HH:MM | del N", "set or delete a bell (del 0 deletes all)", "", bell},
      {"usercode", "CODE", "set the user code (at most 4 characters)", "", userCode},
      {"cardkey", "K1 K2 K3 K4 K5 K6 SECTOR BLOCK ADDRESS COUNT", "set the IC-card reading parameters",
       "The key bytes never reach the communication log.\n", cardKey},
      {"network", "NEW-IP GATEWAY MASK TARGET-IP PORT", "set a LAN terminal's address and real-time target",
       "", network},
  };
  return commands;
}

}  // namespace termctl
