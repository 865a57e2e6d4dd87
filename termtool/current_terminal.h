// The terminal the pages act on, selected from an entry of the list.
#pragma once

#include <string>

#include "termtool/terminal_entry.h"

namespace termtool {

struct CurrentTerminal {
  std::string entry;  // trimmed, in capitals where the page asks for it
  bool lan = false;
  int machine = 1;
  int port = 1;
  std::string ip;

  // Makes `entry` current. Network entries select LAN with their address;
  // attendance and canteen entries select the serial line with their
  // machine and port numbers (1 when not numbers). Modem entries and
  // entries of an unknown type keep the previous link and numbers. Gives
  // the entry's kind.
  EntryKind select(const std::string& entry, bool capitals = false);

  // How messages name the terminal: its IP text for network entries, else
  // its machine number.
  std::string label() const;
  // Status panel text: "机号:%d     串口:Com%d" or "IP:%s".
  std::string panelText() const;
};

// Leading and trailing blanks removed.
std::string trimmed(const std::string& text);
// The decimal number that is the whole text, or `fallback`.
int numberOr(const std::string& text, int fallback);
// printf into a std::string.
std::string formatText(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace termtool
