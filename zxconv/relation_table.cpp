/*
 * Rebuilds the relation rows of an Sh record from its pair list, its minutiae and its core. For
 * each listed pair it derives distances and directions between the two minutiae and to the core,
 * then writes them row by row. A bad count or pair index returns false before any byte is written.
 */
#include "zxconv/relation_table.h"

#include <algorithm>
#include <array>

#include "zxconv/direction.h"
#include "zxconv/template_layout.h"

namespace velmora::zxconv {
namespace {

struct Pair {
  std::uint8_t a, b;
};

// (angle / 8 - minutia direction) in the minutiae's 32 steps a turn.
std::uint8_t towards(int angleSteps, std::uint8_t minutiaDirection) {
  // The & 31 wraps the result to 0-31: angle step 2 against direction 5 gives -3 & 31 = 29.
  return static_cast<std::uint8_t>((angleSteps - minutiaDirection) & 31);
}

}  // namespace

bool buildRelationTable(std::span<std::uint8_t> rec) {
  const auto minutiae = countedMinutiae(rec.subspan(kShMinutiae, kMinutiaAreaSize), rec[kShCount]);
  if (!minutiae) return false;
  std::size_t pairs = 0;
  std::array<Pair, kPairs> list{};
  for (; pairs < kPairs; ++pairs) {
    const Pair p{rec[kPairFirst + pairs], rec[kPairSecond + pairs]};
    // The list ends at the first pair of two zeros, so a pair (0, 0) is never listed.
    if (p.a == 0 && p.b == 0) break;
    if (p.a >= kMinutiaSlots || p.b >= kMinutiaSlots) return false;
    list[pairs] = p;
  }

  const auto& t = lookupTables();
  const Point core{rec[kShCore], rec[kShCore + 1]};
  const std::uint8_t coreDirection = rec[kShCore + 2];
  // Without a core, meaning a zero x or y, rows 0-8 stay zero for every pair.
  const bool hasCore = core.x != 0 && core.y != 0;
  std::array<std::array<std::uint8_t, kPairs>, kRelationRows> rows{};
  for (std::size_t i = 0; i < pairs; ++i) {
    const Minutia& a = (*minutiae)[list[i].a];
    const Minutia& b = (*minutiae)[list[i].b];
    const Point pa{a.x, a.y}, pb{b.x, b.y};
    if (hasCore) {
      const std::uint8_t alphaA = direction(t, core, pa), alphaB = direction(t, core, pb);
      rows[0][i] = distance(t, core, pa);
      rows[1][i] = distance(t, core, pb);
      rows[2][i] = towards(alphaA / 8, a.direction);
      rows[3][i] = towards(alphaB / 8, b.direction);
      // Byte arithmetic wraps, so these differences stay in 0-255.
      rows[4][i] = static_cast<std::uint8_t>(alphaA - coreDirection);
      rows[5][i] = static_cast<std::uint8_t>(alphaB - coreDirection);
      rows[6][i] = alphaA;
      rows[7][i] = alphaB;
      rows[8][i] = static_cast<std::uint8_t>(alphaB - alphaA);
    }
    const std::uint8_t alphaAB = direction(t, pa, pb);
    rows[9][i] = distance(t, pa, pb);
    rows[10][i] = alphaAB;
    // The reversed angle as a signed byte, divided rounding down.
    const int reversed = static_cast<std::int8_t>(static_cast<std::uint8_t>(alphaAB - 128));
    // Example: alphaAB 100 gives 228, which reads as -28 and divides to -4 rather than -3.
    rows[11][i] = towards(reversed >= 0 ? reversed / 8 : -((-reversed + 7) / 8), a.direction);
    rows[12][i] = towards(alphaAB / 8, b.direction);
  }
  // Every row is written in full, so columns past the last pair are cleared to zero.
  for (std::size_t r = 0; r < kRelationRows; ++r)
    std::copy(rows[r].begin(), rows[r].end(), rec.begin() + static_cast<std::ptrdiff_t>(kRelationOffset + r * kPairs));
  return true;
}

}  // namespace velmora::zxconv
