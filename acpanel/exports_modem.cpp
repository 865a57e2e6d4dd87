// The modem in front of a port. These calls read only the port characters
// of their first argument and write nothing into it.
#include "acpanel/acpanel.h"
#include "acpanel/export.h"
#include "acpanel/modem.h"

using namespace acpanel;
using velmora::platform::textOf;

namespace {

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
    const std::string text = textOf(initText);
    if (!modem::validInit(text)) return static_cast<int>(ACP_INVALID);
    return modem::initialise(link, text);
  });
}

ACP_EXPORT int dial_modem(char* buffer, const char* number) {
  return onModem(buffer, [&](velmora::link::Link& link) {
    const std::string text = textOf(number);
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
