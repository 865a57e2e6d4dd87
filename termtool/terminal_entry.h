// One registered terminal as one text: machine, port, type, address and use
// joined with "-" and ended by "-", e.g. "03-COM1-IP:IP机-192.168.0.1-A:In_out-".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace termtool {

struct EntryTexts {
  std::string machine;
  std::string port;
  std::string type;
  std::string address;
  std::string use;
};

// What kind of terminal an entry names, told by the substrings "IP", "KQ",
// "SF" and "MD" anywhere in it (in this order of precedence).
enum class EntryKind { Lan, Serial, Modem, Unknown };
EntryKind kindOf(const std::string& entry);

std::string joinEntry(const EntryTexts& texts);
// The fields of an entry split at "-"; missing fields are empty.
EntryTexts splitEntry(const std::string& entry);

// A machine number of one digit gets a leading "0" ("5" -> "05").
std::string padMachineNumber(const std::string& number);

// True for four dot-separated decimal numbers 0..255.
bool isDottedIpv4(const std::string& text);

// Why an address cannot go into an entry: it would break the "-" fields or
// the ";"-joined list in ZC.ini. Nothing when it is fine. `lanAddress`
// selects the check for network terminals (a dotted IPv4 address); other
// addresses (telephone numbers) only must not contain ';', '-' or quotes.
std::optional<std::string> addressProblem(const std::string& address, bool lanAddress);

}  // namespace termtool
