// The record lines of the card terminal library (card 10 digits, hh:mi,
// yyyymmdd, 2-digit machine text) turned into the drivers' record lines.
#pragma once

#include <string>

namespace velmora::drivers::rb20 {

// The library writes 30 or 60 onto the machine number of punches whose flag
// marks in or out; the driver line carries them apart again: machine
// number (v mod 30) and in/out digit "2" when (v div 30) is odd, "1" when
// it is even and not 0, "0" below 30. Short lines are first right-aligned
// to 25 characters with '0'.
std::string toDriverLine(const std::string& libraryLine);

}  // namespace velmora::drivers::rb20
