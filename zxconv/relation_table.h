// The relation table of an Sh record: 13 rows of 10 bytes, one column per
// minutia pair, at record bytes 272-401.
#pragma once

#include <cstdint>
#include <span>

namespace velmora::zxconv {

// Fills the table of the 402-byte Sh record from its core, counted minutiae
// and pair list (the list ends at the first pair (0, 0); later columns and,
// without a core, rows 0-8 stay zero). False, the record untouched, when
// the count is above 58 or a listed pair index above 57.
bool buildRelationTable(std::span<std::uint8_t> shRecord);

}  // namespace velmora::zxconv
