// The numbers of command lines and staff lists (declared in command.h).
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "command.h"

namespace termctl {

bool parseInt(const std::string& text, long low, long high, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // errno is cleared first so that ERANGE from strtol marks a number too large for long; end must
  // reach the terminator, so "12a" fails.
  long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

bool parseCard(const std::string& text, int& out) {
  // Ten digits at most keeps stoull within range; the 32-bit cast then stores 4294967295 as -1.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long value = std::stoull(text);
  if (value > 0xFFFFFFFFULL) return false;
  out = static_cast<int>(static_cast<std::uint32_t>(value));
  return true;
}

}  // namespace termctl
