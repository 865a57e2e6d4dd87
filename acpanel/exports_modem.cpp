// The modem in front of a port. These calls read only the port characters
// of their first argument and write nothing into it.
#include <cstring>
#include <string>

#include "acpanel/acpanel.h"
#include "acpanel/export.h"
#include "acpanel/modem.h"

using namespace acpanel;

namespace {

// A zero-terminated text read no further than one character past `longest`,
// which is enough to tell that it is too long.
std::string boundedText(const char* text, std::size_t longest) {
  return text != nullptr ? std::string(text, strnlen(text, longest + 1)) : std::string();
}

// Runs `body` on the link of the port the text names; 'V' when there is none.
template <typename Body>
int onModem(const char* portText, Body body) noexcept {
  return guarded([&]() -> int {
    velmora::link::Link* link = modem::portLink(portText);
    return link != nullptr ? body(*link) : ACP_INVALID;
  }, static_cast<int>(ACP_WRONG_REPLY));
}

}  // namespace

ACP_EXPORT int ini_modem(char* buffer, const char* initText) {
  return onModem(buffer, [&](velmora::link::Link& link) {
    const std::string text = boundedText(initText, modem::kLongestInit);
    if (!modem::validInit(text)) return static_cast<int>(ACP_INVALID);
    return modem::initialise(link, text);
  });
}

ACP_EXPORT int dial_modem(char* buffer, const char* number) {
  return onModem(buffer, [&](velmora::link::Link& link) {
    const std::string text = boundedText(number, modem::kLongestNumber);
    if (!modem::validNumber(text)) return static_cast<int>(ACP_INVALID);
    return modem::dial(link, text);
  });
}

ACP_EXPORT int hang_modem(char* buffer) {
  return onModem(buffer, [](velmora::link::Link& link) { return modem::hangUp(link); });
}

ACP_EXPORT int GetModemStatus(const char* portText) {
  return guarded([&]() -> int {
    velmora::link::Link* link = modem::portLink(portText);
    return link != nullptr ? modem::statusBits(*link) : 0;
  }, 0);
}
