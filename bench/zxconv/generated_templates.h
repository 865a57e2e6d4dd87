// Valid fingerprint templates of every format for the benchmark, made from
// a seed: Sh records with 3 to 58 minutiae, pairs among them and (mostly) a
// core, a spectrum block with its mirrored half; the Arm and KRN7 templates
// converted from them, the Ar and Sh3 templates cut from those. All as they
// cross the interface (scrambled).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::bench {

using Template = std::vector<std::uint8_t>;

struct TemplateSet {
  std::vector<Template> sh, arm, ar, sh3, krn7;
};

// `count` templates of each format; ends the program (bench::fail) when
// the converter refuses one it should take.
TemplateSet generateTemplates(std::size_t count, std::uint32_t seed);

}  // namespace velmora::bench
