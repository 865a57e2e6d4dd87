#include "controls/zx47/log_records.h"

namespace velmora::controls::zx47 {
namespace {

std::int32_t u16At(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::int32_t signedAt(const std::uint8_t* p) { return static_cast<std::int8_t>(*p); }

// Packed: bits 0-11 year, 12-15 month, 16-20 day, 21-25 hour, 26-31 minute.
RecordTime timeAt(const std::uint8_t* p) {
  const std::uint32_t t = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return {static_cast<std::int32_t>(t & 0xFFF), static_cast<std::int32_t>((t >> 12) & 0xF),
          static_cast<std::int32_t>((t >> 16) & 0x1F), static_cast<std::int32_t>((t >> 21) & 0x1F),
          static_cast<std::int32_t>(t >> 26)};
}

}  // namespace

GeneralRecord decodeGeneralRecord(const std::uint8_t* r) {
  return {r[4], u16At(r + 8), r[5], signedAt(r + 1), timeAt(r + 12)};
}

// The acted-upon user's machine number is reported from byte 4, the
// terminal's own byte; byte 6 is not read.
ManagementRecord decodeManagementRecord(const std::uint8_t* r) {
  return {r[4], u16At(r + 8), r[5], u16At(r + 10), r[4], signedAt(r + 1), r[7], timeAt(r + 12)};
}

UserRecord decodeUserRecord(const std::uint8_t* r) {
  return {u16At(r + 4), r[2], r[3], signedAt(r + 1), signedAt(r)};
}

}  // namespace velmora::controls::zx47
