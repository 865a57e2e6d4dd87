// A dial-up modem in front of the devices of a line, shared by the device
// families. A pseudo-terminal has no DTR or carrier lines, so the modem goes
// by the conversation alone.
//
// Command mode: lines beginning "AT" and ending in CR; other bytes are
// dropped. The line holds 40 characters after "AT"; a longer one answers
// ERROR and does nothing. The modem starts with echo off and numeric result
// codes ("0\r" OK, "1\r" CONNECT, "3\r" NO CARRIER, "4\r" ERROR,
// "6\r" NO DIALTONE, "7\r" BUSY, "8\r" NO ANSWER); "V1" switches to words
// ("\r\nOK\r\n"), "E1" to echo.
// "ATD[T|P]number" answers after the dial delay with the number's outcome
// (CONNECT unless set otherwise) and enters data mode; "ATH"/"ATH0" answers
// OK and disconnects; "ATO" returns to data mode while connected. Any other
// "AT..." line answers OK and is kept as an init string.
// Data mode: bytes pass to the devices and their replies back; "+++"
// between two guard gaps of silence returns to command mode ("0\r"), still
// connected. Device bytes are dropped while disconnected or in command mode.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/core/fault_counters.h"
#include "sim/core/line_output.h"

namespace velsim {

enum class DialOutcome { Connect, NoCarrier, NoDialtone, Busy, NoAnswer, Silent };

struct ModemState {
  bool connected = false;
  bool command_mode = true;
  bool echo = false;
  bool verbal = false;
  std::vector<std::string> dialled;
  std::vector<std::string> init_strings;  // the text after "AT" of every other command line
  std::size_t dropped_bytes = 0;          // host bytes nobody took
};

struct ModemTiming {
  std::chrono::milliseconds dial_delay{100};
  std::chrono::milliseconds guard{200};
};

class Modem {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Modem(ModemTiming timing = {});

  void set_outcome(const std::string& number, DialOutcome outcome);
  ModemState snapshot() const;
  const ModemTiming& timing() const { return timing_; }

  // Armed with k: the next device reply breaks off after its first k bytes,
  // then "NO CARRIER"; the modem is disconnected and in command mode.
  FaultByte& no_carrier() { return no_carrier_; }

  // For the line session: the host's bytes split into what reaches the
  // devices and what the modem answers itself.
  struct Routed {
    Bytes to_devices;
    LineOutput answer;
  };
  Routed take(ByteView input, Clock::time_point now = Clock::now());
  // A "+++" waits for its closing guard gap.
  bool escape_waiting() const;
  // Closes a waiting "+++" once the guard gap has passed.
  LineOutput tick(Clock::time_point now = Clock::now());
  // What of the devices' reply reaches the host.
  LineOutput pass_reply(LineOutput reply);
  // Whether bytes a device says of its own accord reach the host now.
  bool carries_data() const;

 private:
  void command_line(const std::string& line, LineOutput& out);
  Bytes result(int code) const;

  ModemTiming timing_;
  mutable std::mutex mutex_;
  ModemState state_;
  std::map<std::string, DialOutcome> outcomes_;
  std::string line_;
  bool in_line_ = false;
  int pluses_ = 0;
  Clock::time_point last_input_{};
  FaultByte no_carrier_;
};

// The modem's state as the JSON object of a dump, for the line `where`.
std::string modem_state_json(const Modem& modem, std::string_view where);

}  // namespace velsim
