// How the data of a good query reply becomes the result text after its
// status. Each format gets the reply's data (of the length the command
// expects) and the request's data; nothing makes the reply wrong ("W").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace acpanel::replies {

using Data = std::span<const std::uint8_t>;
using Text = std::optional<std::string>;

Text fiveDigits(Data reply, Data request);         // a 2-byte value, high byte first
Text threeDigits(Data reply, Data request);        // one byte
Text allHex(Data reply, Data request);             // every byte as two hex digits
Text eachThreeDigits(Data reply, Data request);    // every byte as 3 digits (memory)
Text transactionCounts(Data reply, Data request);  // two 2-byte values: 5 digits, 4 digits
Text panelMode(Data reply, Data request);          // "P" when bit 5 is set, else "D"
Text facility(Data reply, Data request);           // "A"/"B", count, the first count codes
Text autoOpen(Data reply, Data request);           // "1"/"0", two bytes as hex
Text storedCard(Data reply, Data request);         // card echo, PIN, class
Text expiry(Data reply, Data request);             // card echo, BCD date
Text zonePeriods(Data reply, Data request);        // 16 period bytes, 0xAA shown as "00"
Text storedHoliday(Data reply, Data request);      // BCD month and day
Text storedPackedHoliday(Data reply, Data request);  // packed year, month, day

}  // namespace acpanel::replies
