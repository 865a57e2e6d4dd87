// The dial-up modem in front of a port: its status lines, the
// initialisation and dial strings and the answers they wait for.
#pragma once

#include <string>
#include <string_view>

#include "platform/link/link.h"

namespace acpanel::modem {

// The status bits of the port (CTS 0x10, DSR 0x20, ring 0x40, carrier
// 0x80); 0 where the port has no such lines (a pseudo-terminal).
int statusBits(velmora::link::Link& link);

// Carrier present: the status is exactly the carrier bit alone.
bool carrierPresent(velmora::link::Link& link);

// The port a modem call names: characters 0-2 when they are three digits
// not greater than "256" (then made current; "000" and "256" name no
// port), else the current port. Its link when it is open, else nullptr.
velmora::link::Link* portLink(const char* portText);

// The initialisation sent when the caller gives none.
inline constexpr std::string_view kDefaultInit = "&F&C1&K0E0V0&D2S95=1X4F8";
inline constexpr std::size_t kLongestInit = 40;
inline constexpr std::size_t kLongestNumber = 15;

// An initialisation text: at most 40 characters of "%", "&", "=", digits
// and letters (empty means the default).
bool validInit(std::string_view text);

// A number to dial: 1 to 15 characters of digits, "*", "#", "," and "W"
// (wait for the dial tone); nothing else reaches the modem's command line.
bool validNumber(std::string_view number);

// The conversations; each answers a result code of the library. The
// texts are checked by the caller.
int initialise(velmora::link::Link& link, std::string_view initText);
int dial(velmora::link::Link& link, std::string_view number);
int hangUp(velmora::link::Link& link);

}  // namespace acpanel::modem
