/*
 * Builds `count` templates of each format from one seeded Mersenne Twister, so a seed always gives
 * the same set. Generator fills the random parts of an Sh template. generateTemplates converts the
 * scrambled Sh to Arm and the Arm to KRN7, then cuts Ar and Sh3 from the plain Sh and from the Arm
 * output passed through scrambleTemplate again.
 */
#include "bench/zxconv/generated_templates.h"

#include <algorithm>
#include <random>

#include "bench/common/bench_host.h"
#include "controls/shared/fingerprint_blocks.h"
#include "zxconv/conversions.h"

namespace velmora::bench {

namespace {

namespace zx = velmora::zxconv;

// Offsets in the unscrambled templates.
constexpr std::size_t kHeader = 8;
constexpr std::size_t kShRecord = 402;
constexpr std::size_t kShBlock = 812;
constexpr std::size_t kArmBlock = 808;
constexpr std::size_t kArmRecord = 400;
constexpr std::size_t kSh3Record = 272;
constexpr std::size_t kReducedBlock = 604;
constexpr std::size_t kShCount = 248;
constexpr std::size_t kShMinutiae = 15;
constexpr std::size_t kPairs = 252;
constexpr std::size_t kSlots = 58;

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // Uniform in 0..n-1, so callers keep n at least 1.
  unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }
  std::uint8_t byte() { return static_cast<std::uint8_t>(below(256)); }

  void shRecord(std::uint8_t* r) {
    r[0] = zx::kShMarker;
    for (std::size_t i = 1; i <= 10; ++i) r[i] = byte();
    // A core is present three times in four: both core bytes are then 1..255, otherwise both are
    // 0.
    const bool core = below(4) != 0;
    r[11] = core ? static_cast<std::uint8_t>(1 + below(255)) : 0;
    r[12] = core ? static_cast<std::uint8_t>(1 + below(255)) : 0;
    r[13] = byte();
    r[14] = byte();
    // There are 3 to 58 minutiae of 4 bytes each from offset 15. The 58 slots end at 15 + 4 * 58 =
    // 247, before the count at 248.
    const unsigned count = 3 + below(kSlots - 2);
    for (unsigned k = 0; k < count; ++k) {
      std::uint8_t* m = r + kShMinutiae + 4 * k;
      m[0] = static_cast<std::uint8_t>(1 + below(255));
      m[1] = static_cast<std::uint8_t>(1 + below(255));
      m[2] = static_cast<std::uint8_t>(below(32));
      m[3] = static_cast<std::uint8_t>(below(32));
    }
    r[247] = byte();
    r[kShCount] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 249; i < kPairs; ++i) r[i] = byte();
    const unsigned pairs = below(11);
    for (unsigned p = 0; p < pairs; ++p) {
      const auto a = static_cast<std::uint8_t>(below(count));
      r[kPairs + p] = a;
      // Adding 1..count-1 modulo count never gives a back: with count 5 and a 4, the partner is 0
      // to 3. Up to 10 pairs use offsets 252..261, and their partners use 262..271.
      r[kPairs + 10 + p] = static_cast<std::uint8_t>((a + 1 + below(count - 1)) % count);
    }
  }

  // One 256-byte chunk: M2 free, M1 row 0 and column 0 free, the rest of
  // M1 the mirrored negation of M2.
  void spectrumChunk(std::uint8_t* s) {
    for (std::size_t i = 0; i < 256; ++i) s[i] = byte();
    // The uint8_t cast negates modulo 256; r = 1, c = 1 gives s[17] = -s[255].
    for (std::size_t r = 1; r <= 7; ++r) {
      for (std::size_t c = 1; c <= 15; ++c)
        s[16 * r + c] = static_cast<std::uint8_t>(-s[128 + 16 * (8 - r) + (16 - c)]);
    }
  }

 private:
  std::mt19937 random_;
};

// Takes the template by value, so an lvalue argument stays unscrambled.
Template scrambled(Template t) {
  velmora::controls::scrambleTemplate(t);
  return t;
}

}  // namespace

TemplateSet generateTemplates(std::size_t count, std::uint32_t seed) {
  Generator g(seed);
  TemplateSet set;
  for (std::size_t n = 0; n < count; ++n) {
    Template sh(zx::kShSize, 0);
    sh[0] = 1;
    g.shRecord(&sh[kHeader]);
    g.shRecord(&sh[kHeader + kShRecord]);
    for (std::size_t chunk = 0; chunk < 4; ++chunk) g.spectrumChunk(&sh[kShBlock + 256 * chunk]);

    Template arm(zx::kArmSize);
    if (!zx::shToArm(scrambled(sh), arm)) fail("a generated Sh template was refused");
    Template krn7(zx::kKrn7Size);
    if (!zx::armToKrn7("bench " + std::to_string(n), arm, krn7)) fail("a generated Arm template was refused");
    const Template armPlain = scrambled(arm);

    // Ar: the Arm template's first record and its reduced block.
    Template ar(zx::kArSize);
    // Ar takes the header and the first 400-byte Arm record, then places the 604-byte block from
    // offset 808 at offset 408. Its marker then overwrites the record's first byte.
    std::copy_n(armPlain.begin(), kHeader + kArmRecord, ar.begin());
    std::copy_n(armPlain.begin() + kArmBlock, kReducedBlock, ar.begin() + kHeader + kArmRecord);
    ar[kHeader] = zx::kArMarker;

    // Sh3: the first 272 bytes of the Sh template's first record and the reduced block.
    Template sh3(zx::kSh3Size);
    // sh is still plain here. Its 272 record bytes reach exactly through the pair table, which
    // ends at 271, and the reduced block follows at template offset 280.
    std::copy_n(sh.begin(), kHeader + kSh3Record, sh3.begin());
    std::copy_n(armPlain.begin() + kArmBlock, kReducedBlock, sh3.begin() + kHeader + kSh3Record);
    sh3[kHeader] = zx::kSh3Marker;

    // sh is moved only now, after Sh3 has copied from it.
    set.sh.push_back(scrambled(std::move(sh)));
    set.arm.push_back(std::move(arm));
    set.ar.push_back(scrambled(std::move(ar)));
    set.sh3.push_back(scrambled(std::move(sh3)));
    set.krn7.push_back(std::move(krn7));
  }
  return set;
}

}  // namespace velmora::bench
