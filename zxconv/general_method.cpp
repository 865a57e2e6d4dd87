// The general method: a direction and the input's marker choose up to two
// conversions, each with the code it answers when it fails.
#include <algorithm>
#include <array>
#include <optional>

#include "controls/shared/fingerprint_blocks.h"
#include "zxconv/conversions.h"

namespace velmora::zxconv {
namespace {

using Conversion = bool (*)(std::span<const std::uint8_t>, std::span<std::uint8_t>);

struct Step {
  Conversion convert = nullptr;
  std::int32_t failure = 0;
};
using Route = std::array<Step, 2>;  // an empty route: nothing to do

constexpr std::size_t kDirections = 5;
constexpr std::array<std::uint8_t, 4> kMarkers{kShMarker, kArmMarker, kSh3Marker, kArMarker};

// [direction][Sh, Arm, Sh3, Ar].
const std::array<std::array<Route, 4>, kDirections> kRoutes{{
    {{{}, {}, {}, {}}},
    {{{}, Route{{{armToSh, -1}}}, Route{{{sh3ToSh, -4}}}, Route{{{arToArm, -2}, {armToSh, -3}}}}},
    {{Route{{{shToArm, -1}}}, {}, Route{{{sh3ToSh, -3}, {shToArm, -4}}}, Route{{{arToArm, -2}}}}},
    {{Route{{{shToArm, -1}}}, {}, Route{{{sh3ToSh, -2}, {shToArm, -3}}}, {}}},
    {{{}, Route{{{armToSh, -1}}}, {}, Route{{{arToArm, -2}, {armToSh, -3}}}}},
}};
// The code for a marker the table does not know, by direction.
constexpr std::array<std::int32_t, kDirections> kUnknownMarker{0, -5, -5, -4, -4};

}  // namespace

GeneralResult convertGeneral(std::span<const std::uint8_t, kShSize> in, std::int32_t direction,
                             std::span<std::uint8_t, kShSize> out) {
  if (direction < 0 || direction >= static_cast<std::int32_t>(kDirections)) return {kGeneralBadDirection, false};
  const auto marker = static_cast<std::uint8_t>(in[8] ^ 8 ^ controls::kTemplateMask);
  std::optional<std::size_t> column;
  for (std::size_t c = 0; c < kMarkers.size(); ++c)
    if (kMarkers[c] == marker) column = c;
  if (!column) return {kUnknownMarker[static_cast<std::size_t>(direction)], false};

  const Route& route = kRoutes[static_cast<std::size_t>(direction)][*column];
  if (route[0].convert == nullptr) return {kGeneralConverted, false};
  std::array<std::uint8_t, kShSize> source;
  std::copy(in.begin(), in.end(), source.begin());
  std::array<std::uint8_t, kShSize> result{};
  for (const Step& step : route) {
    if (step.convert == nullptr) break;
    result.fill(0);
    if (!step.convert(source, result)) return {step.failure, false};
    source = result;
  }
  std::copy(result.begin(), result.end(), out.begin());
  return {kGeneralConverted, true};
}

}  // namespace velmora::zxconv
