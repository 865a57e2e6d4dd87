// Dialling out through a modem on the serial line.
#pragma once

#include <string>

#include "platform/link/link.h"

namespace velmora::zxser {

// 1 to 63 of the characters a dial string may hold: 0-9 * # , P T W.
bool validTelephone(const std::string& number);

// Sends "ATDT<number>\r" and waits up to `waitMs` for the modem's result:
// true when the first line after its echo is CONNECT (alone or followed by
// a space and more) or the numeric 1.
bool dial(velmora::link::Link& line, const std::string& number, int waitMs);

}  // namespace velmora::zxser
