// The terminal settings: what each one sends to either generation.
#pragma once

#include <string>

#include "termlink/commands/write_command.h"

namespace termlink::commands {

// Params of command 134, sub 3, that take one value byte.
enum OneByteSetting : std::uint8_t {
  kCardWidth = 2,
  kAttendanceMode = 3,
  kRealtimeSending = 7,
  kListModeSetting = 8,
  kBaudRate = 12,
  kMachineMode = 14,
  kAlertMode = 19,
  kDutyKeys = 22,
  kDutyRestriction = 23,
};

struct ClockValue {
  int year, month, day, hour, minute, second, weekday;  // weekday 1 (Monday) .. 7 (Sunday)
};

WriteCommand clockSetting(const ClockValue& t);
WriteCommand oneByteSetting(OneByteSetting param, int value);
WriteCommand machineNumberSetting(int number, bool lan);
WriteCommand passwordSetting(int password, bool lan);
inline constexpr std::size_t kUserCodeBytes = 4;
WriteCommand userCodeSetting(const std::string& code);
WriteCommand relaySetting(int on, int seconds);
WriteCommand repeatLimitSetting(int mode, int minutes);
enum class MessageKind { StartUp, Unregistered };
WriteCommand messageSetting(MessageKind kind, const std::string& text);
WriteCommand bellSetting(int bell, int hour, int minute, bool lan);
WriteCommand bellDeletion(int bell);
WriteCommand cardKeySetting(const int (&values)[10]);
WriteCommand networkSetting(const std::string& ip, const std::string& gateway, const std::string& mask,
                              const std::string& target, const std::string& port);

// The message text as terminals take it: blanks and control characters
// trimmed at both ends.
std::string trimmedMessage(const std::string& text);

// Offset and length of the six key bytes in a card-key frame, kept out of
// the communication log.
inline constexpr std::size_t kCardKeyOffset = 9;
inline constexpr std::size_t kCardKeyLength = 6;

}  // namespace termlink::commands
