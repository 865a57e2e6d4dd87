// The terminal kinds' block layouts.
#include "zxfont/text_blocks.h"

namespace velmora::zxfont {
namespace {

// A 216-byte block with the text at byte 4 for 12 bytes and the image from byte 16 for 200 bytes,
// band 0 then band 1. It is the only layout with the last flag set; the tests show its byte 0
// holding twice the stored columns, 20 for one 10-column letter.
constexpr BlockLayout kUserName216{216, 4, 12, 16, 200, Arrangement::contiguous, true};
constexpr BlockLayout kUserName170{170, 0, 10, 10, 160, Arrangement::interleaved, false};
constexpr BlockLayout kCompany272{272, 0, 16, 16, 256, Arrangement::interleaved, false};
constexpr BlockLayout kCompany816{816, 0, 48, 48, 768, Arrangement::interleaved, false};
constexpr BlockLayout kName2176{2176, 0, 128, 128, 2048, Arrangement::interleaved, false};

}  // namespace

// Kinds 201 and 202 share the 170-byte layout; any other kind gives nothing, so callers must check
// before dereferencing.
std::optional<BlockLayout> deviceKindLayout(std::int32_t deviceKind) {
  switch (deviceKind) {
    case 101: return kUserName216;
    case 201:
    case 202: return kUserName170;
    case 1: return kCompany272;
    case 2: return kCompany816;
    default: return std::nullopt;
  }
}

// Type numbers differ from device kinds: type 2 is the 170-byte layout, and type 3 is the only way
// to reach the 2176-byte one.
std::optional<BlockLayout> zx30Layout(int type) {
  switch (type) {
    case 1: return kUserName216;
    case 2: return kUserName170;
    case 3: return kName2176;
    case 4: return kCompany816;
    default: return std::nullopt;
  }
}

}  // namespace velmora::zxfont
