// Record lines: the text the record files hold, one punch a line.
//
// Fields are decimal numbers padded on the left with "0" to their width
// (never cut unless said): card (width W), yyyy, mm, dd, hh, mi, and jh, the
// machine number as its last two digits. FORMAT orders them:
//   0 (and any value but 1-3)  card hh ":" mi yyyy mm dd jh
//   1                          card yyyy mm dd hh ":" mi jh
//   2                          yyyy mm dd hh ":" mi card jh
//   3                          hh ":" mi yyyy mm dd card jh
#pragma once

#include <cstdint>
#include <string>

#include "termlink/records/punch.h"

namespace termlink::records {

inline constexpr const char* kLineEnd = "\r\n";

// The number padded with "0" on the left to `width` digits.
std::string padded(std::uint64_t value, int width);

// Card width of a new-type card-width code: 2, 5, 6 → 6; 3, 8 → 8; else 10.
int cardWidthOfCode(int code);

// The card as text of `width` digits; longer numbers stay whole, unless
// `cut`, which keeps their last `width` digits.
std::string cardText(std::uint32_t card, int width, bool cut = false);

// jh: the last two digits of the number, padded to two.
std::string machineText(int number);

// jh of a LAN terminal whose machine number comes from its address: the
// address's last two characters, or "0" and its last character when those
// two do not form a number.
std::string machineTextOfAddress(const std::string& ip);

// The fields in the order of FORMAT, without line end.
std::string recordLine(const Punch& punch, int format, const std::string& card, const std::string& jh);

// DC status: the flag byte's high nibble, then its low nibble, in decimal.
std::string dcStatus(std::uint8_t flag);

// An old-type real-time record: card, yyyy, mm, dd, hh, mi, jh, whatever FORMAT says.
std::string realtimeOldLine(const Punch& punch, const std::string& card, const std::string& jh);

// kind " " card(10) " " multiplier(3) " " sign amount(6) " " yyyymmdd " "
// hh:mi:ss " " terminal(4), without line end.
std::string canteenLine(const CanteenRecord& record);

}  // namespace termlink::records
