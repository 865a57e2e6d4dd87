// Commands that write settings: clock, one-value settings, messages, bells.
#include <arpa/inet.h>

#include <cstdio>
#include <ctime>
#include <optional>

#include "command.h"
#include "date_fields.h"
#include "gbk_text.h"
#include "termlink/termlink.h"

namespace termctl {

namespace {

// Built from the year constants, so with 2001 and 2099 the text reads "year 2001-2099" and follows
// any change to them.
std::string clockForm() {
  return "(YYYY-MM-DD HH:MM:SS, year " + std::to_string(kFirstClockYear) + "-" + std::to_string(kLastClockYear) +
         ", month 1-12, a day of that month, hour 0-23, minute and second 0-59)";
}

int setTime(const Target& t, const Args& args) {
  std::optional<ClockTime> when;
  // With no arguments, the computer's local time is formatted and passed through the same parser
  // as typed text, so it meets the same checks; a clock outside the terminal's years is refused.
  if (args.empty()) {
    std::tm tm {};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    when = parseClockTime(text);
    if (!when) return usageError(std::string("this computer's clock reads ") + text + ", which a terminal cannot hold");
  } else {
    // Date and time may come as one quoted word or as two, which join with one space into the form
    // parseClockTime reads; three or more words leave when empty and end in the usage error.
    const std::string text = args.size() == 2 ? args[0] + " " + args[1] : args[0];
    if (args.size() <= 2) when = parseClockTime(text);
    if (!when) return usageError("not a date and time a terminal can hold: '" + text + "' " + clockForm());
  }
  // The weekday sent is the one parseClockTime worked out, never a typed value.
  const ClockTime& c = *when;
  const int r = t.lan ? _LANSETTIME(t.ip.c_str(), c.year, c.month, c.day, c.hour, c.minute, c.second, c.weekday)
                      : _SETTIME(t.machine, t.port, c.year, c.month, c.day, c.hour, c.minute, c.second, c.weekday);
  // Echoes the value sent in the typed form, with zero-padded fields.
  char shown[32];
  std::snprintf(shown, sizeof shown, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  return finish(r, std::string("clock set to ") + shown, t);
}

// Settings that take numbers: name, what the values mean, the range each
// value's field holds on the wire, and the call for either transport.
struct ValueRange {
  long low, high;
};
constexpr ValueRange kByte {0, 255};
constexpr ValueRange kTwoBytes {0, 65535};

// count says how many range entries and values are used (1 or 2); a null serial or lan call means
// the setting does not exist on that transport.
struct NumberSetting {
  const char* name;
  const char* values;
  int count;
  ValueRange range[2];
  int (*serial)(int m, int p, const int* v);
  int (*lan)(const char* ip, const int* v);
};

// The lambdas capture nothing, so they convert to the plain function pointers the struct holds;
// each unpacks v into its transport's library call.
const NumberSetting kNumberSettings[] = {
    {"machine-id", "NUMBER", 1, {kByte}, [](int m, int p, const int* v) { return _SETMACHINEID(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETMACHINEID(ip, v[0]); }},
    {"password", "PASSWORD", 1, {kTwoBytes}, [](int m, int p, const int* v) { return _SETPASSWORD(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETPASSWORD(ip, v[0]); }},
    {"card-width", "CODE: 2 (6 digits) 3 (8) 4 (10) 5 6 8", 1, {kByte},
     [](int m, int p, const int* v) { return _SETCARDBIT(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETCARDBIT(ip, v[0]); }},
    {"mode", "0 card number, 1 staff number", 1, {kByte}, [](int m, int p, const int* v) { return _SETKQMODE(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETKQMODE(ip, v[0]); }},
    {"list-mode", "0 allow list, 1 block list", 1, {kByte},
     [](int m, int p, const int* v) { return _SETCHECKMODE(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETCHECKMODE(ip, v[0]); }},
    {"duty", "0 none, 1 on duty only, 2 off duty only", 1, {kByte},
     [](int m, int p, const int* v) { return _SETBRUSHCARDMode(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETBRUSHCARDMode(ip, v[0]); }},
    {"duty-keys", "0 off, 1 on", 1, {kByte}, [](int m, int p, const int* v) { return _SETDOWNUPKEY(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETDOWNUPKEY(ip, v[0]); }},
    {"machine-mode", "0 standard, 1 OEM", 1, {kByte},
     [](int m, int p, const int* v) { return _SETMACHINEMODE(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETMACHINEMODE(ip, v[0]); }},
    {"alert", "0..3 unregistered-card handling", 1, {kByte},
     [](int m, int p, const int* v) { return _SETALERTMODE(m, p, v[0]); },
     [](const char* ip, const int* v) { return _LANSETALERTMODE(ip, v[0]); }},
    {"relay", "ON SECONDS", 2, {kByte, kByte}, [](int m, int p, const int* v) { return _SETOUTSIGNAL(m, p, v[0], v[1]); },
     [](const char* ip, const int* v) { return _LANSETOUTSIGNAL(ip, v[0], v[1]); }},
    {"repeat-limit", "MODE(0 none, 2 limited) MINUTES", 2, {kByte, kTwoBytes},
     [](int m, int p, const int* v) { return _SETBRUSHNUMBER(m, p, v[0], v[1]); },
     [](const char* ip, const int* v) { return _LANSETBRUSHNUMBER(ip, v[0], v[1]); }},
    {"baud", "CODE (serial only)", 1, {kByte}, [](int m, int p, const int* v) { return _SETBAUDRATE(m, p, v[0]); },
     nullptr},
    {"realtime", "0 off, 1 on (LAN only)", 1, {kByte}, nullptr,
     [](const char* ip, const int* v) { return _LANSENDREAL(ip, v[0]); }},
};

// Joins the ranges in use: repeat-limit gives "0..255, 0..65535".
std::string rangeText(const NumberSetting& s) {
  std::string text;
  for (int i = 0; i < s.count; ++i)
    text += (i ? ", " : "") + std::to_string(s.range[i].low) + ".." + std::to_string(s.range[i].high);
  return text;
}

int set(const Target& t, const Args& args) {
  if (args.empty()) return usageError("set wants a setting name (termctl set --help lists them)");
  // The table is searched in order, and the first row whose name matches is used.
  for (const auto& s : kNumberSettings) {
    if (args[0] != s.name) continue;
    // The word count must match exactly: relay wants three words, its name and two values.
    if (static_cast<int>(args.size()) != s.count + 1) return usageError(std::string(s.name) + " wants " + s.values);
    // Zeroed so the second slot holds 0 for one-value settings, whose calls read only v[0].
    int v[2] = {0, 0};
    for (int i = 0; i < s.count; ++i) {
      const std::string& value = args[static_cast<std::size_t>(i) + 1];
      if (!parseInt(value, s.range[i].low, s.range[i].high, v[i]))
        return usageError(std::string(s.name) + " takes " + rangeText(s) + ", not " + value);
    }
    auto serial = s.serial;
    auto lan = s.lan;
    // The transport check comes after the values are parsed, so a bad value is reported even for a
    // setting this transport lacks.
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
  // The limits count GBK bytes after conversion, not typed characters: 30 for the start-up
  // message, 16 for the unregistered-card one.
  const std::size_t limit = args[0] == "main" ? 30 : 16;
  if (text->size() > limit) return usageError("the text is longer than " + std::to_string(limit) + " bytes");
  const bool main = args[0] == "main";
  // The conditional picks one of two functions with the same signature, and the chosen one is then
  // called with the text.
  const int r = t.lan ? (main ? _LANSETMAINMSG : _LANSETUNREGMSG)(t.ip.c_str(), text->c_str())
                      : (main ? _SETMAINMSG : _SETUNREGMSG)(t.machine, t.port, text->c_str());
  return finish(r, "message set", t);
}

int bell(const Target& t, const Args& args) {
  int number = 0;
  if (args.size() == 3 && args[0] == "add") {
    if (!parseInt(args[1], 1, 255, number)) return usageError("bell numbers are 1..255, not " + args[1]);
    const auto at = parseHourMinute(args[2]);
    if (!at) return usageError("not a time: '" + args[2] + "' (HH:MM, hour 0-23, minute 0-59)");
    const int r = t.lan ? _LANSETBELL(t.ip.c_str(), number, at->hour, at->minute)
                        : _SETBELL(t.machine, t.port, number, at->hour, at->minute);
    return finish(r, "bell " + args[1] + " at " + args[2], t);
  }
  if (args.size() == 2 && args[0] == "del") {
    // Deleting also accepts 0, which deletes every bell and changes the confirmation printed.
    if (!parseInt(args[1], 0, 255, number)) return usageError("bell numbers are 1..255 (0: all), not " + args[1]);
    const int r = t.lan ? _LANDELBELL(t.ip.c_str(), number) : _DELBELL(t.machine, t.port, number);
    return finish(r, number == 0 ? "all bells deleted" : "bell " + args[1] + " deleted", t);
  }
  return usageError("bell wants add N HH:MM, or del N (0 deletes all)");
}

int userCode(const Target& t, const Args& args) {
  // The limit counts bytes of the argument as typed, and the code goes to the library without the
  // GBK conversion that messages get.
  if (args.size() != 1 || args[0].size() > 4) return usageError("usercode wants a code of at most 4 characters");
  const int r = t.lan ? _LANSETUSERCODE(t.ip.c_str(), args[0].c_str()) : _SETUSERCODE(t.machine, t.port, args[0].c_str());
  return finish(r, "user code set", t);
}

int cardKey(const Target& t, const Args& args) {
  int v[10];
  // Entry i of kHigh bounds argument i, so the argument order must match the form text.
  static const long kHigh[10] = {255, 255, 255, 255, 255, 255, 15, 3, 15, 15};
  const std::string form = "cardkey wants K1..K6 (0..255) SECTOR (0..15) BLOCK (0..3) ADDRESS (0..15) COUNT (0..15)";
  if (args.size() != 10) return usageError(form);
  // Every value is checked before the call, so one bad number means nothing is sent.
  for (std::size_t i = 0; i < 10; ++i) {
    if (!parseInt(args[i], 0, kHigh[i], v[i])) return usageError(form + ", not " + args[i]);
  }
  const int r = t.lan ? _LANRWKEY(t.ip.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9])
                      : _RWKEY(t.machine, t.port, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
  return finish(r, "card reading parameters set", t);
}

bool isAddress(const std::string& text) {
  in_addr address {};
  // inet_pton answers 1 only for IPv4 text it could read; 0 and any other answer count as not an
  // address.
  return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

int network(const Target& t, const Args& args) {
  // Serial targets have no call for this setting, so they are refused before the arguments are
  // looked at.
  if (!t.lan) return usageError("network is for LAN terminals (--ip)");
  if (args.size() != 5) return usageError("network wants NEW-IP GATEWAY MASK TARGET-IP PORT");
  // The new address, gateway, mask and target address must each be IPv4 text.
  for (std::size_t i = 0; i < 4; ++i) {
    if (!isAddress(args[i])) return usageError("not an IPv4 address: " + args[i]);
  }
  int port = 0;
  if (!parseInt(args[4], 1, 65535, port)) return usageError("PORT takes 1..65535, not " + args[4]);
  // The port is checked as a number but sent as the text that was typed.
  const int r = _LANSETNETWORK(t.ip.c_str(), args[0].c_str(), args[1].c_str(), args[2].c_str(), args[3].c_str(),
                               args[4].c_str());
  return finish(r, "network settings sent", t);
}

// One line per table row, such as "  relay ON SECONDS (field: 0..255, 0..255)".
std::string settingList() {
  std::string text = "settings:\n";
  for (const auto& s : kNumberSettings)
    text += "  " + std::string(s.name) + " " + s.values + " (field: " + rangeText(s) + ")\n";
  return text;
}

}  // namespace

const std::vector<Command>& settingCommands() {
  // Function-local statics are built in the order control reaches them, so both help strings exist
  // before the table stores their c_str pointers, and they live as long as the table.
  static const std::string settingsHelp = settingList();
  static const std::string clockHelp =
      "Checked before anything is sent " + clockForm() +
      ".\nTerminals keep the year as year - 2000 in one byte and show two digits; the weekday is worked out.\n";
  static const std::vector<Command> commands = {
      {"time", "[YYYY-MM-DD HH:MM:SS]", "set the terminal's clock (default: this computer's time)", clockHelp.c_str(),
       setTime},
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
