// termctl's commands: each gets the terminal's address and its own
// arguments, prints what it did, and answers the process exit status.
#pragma once

#include <string>
#include <vector>

namespace termctl {

struct Target {
  bool lan = false;
  std::string ip;
  int machine = 1;
  int port = 1;
  // "machine 1 on COM1" or "127.0.0.2"
  std::string describe() const;
};

using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;    // arguments after the name
  const char* summary;  // one line
  const char* details;  // shown by `termctl NAME --help`
  int (*run)(const Target& target, const Args& args);
};

const std::vector<Command>& recordCommands();
const std::vector<Command>& settingCommands();
const std::vector<Command>& rosterCommands();

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// Prints "termctl: WHAT failed: <library error text> (code)" and gives kFailed.
int reportFailure(const std::string& what);
// A command's result: 0 prints "<terminal>: WHAT" and gives kOk; -1 says the
// command does not exist for this terminal; anything else reports the
// library's error.
int finish(int result, const std::string& what, const Target& target);

// Prints "termctl: MESSAGE" and gives kUsage.
int usageError(const std::string& message);

// A whole decimal number within [low, high], or nothing.
bool parseInt(const std::string& text, long low, long high, int& out);
// A card number 0..4294967295 as its 32 bits (above 2^31 a negative int, as
// the library takes it), or nothing.
bool parseCard(const std::string& text, int& out);

}  // namespace termctl
