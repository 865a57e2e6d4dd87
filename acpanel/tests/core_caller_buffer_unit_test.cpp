/*
 * Checks the caller-buffer helpers: a port from characters 0 to 2, an address from characters 3 to
 * 5, and a 34-character result field from character 6 that leaves the character after it alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "acpanel/caller_buffer.h"

namespace {

namespace cb = acpanel::caller_buffer;

// The port is the run of leading digits, stopping at a non-digit or the terminator, and must be 1
// to 255: "12a" gives 12, "000" and "256" give nothing, and "x01" has no digits.
TEST(CallerBuffer, PortIsTheLeadingDigitsOfThreeCharacters) {
  const struct {
    const char* text;
    std::optional<int> port;
  } cases[] = {
      {"001005", 1}, {"255005", 255}, {"7xy005", 7}, {"12a005", 12}, {"1\0\0", 1},
      {"000005", std::nullopt}, {"256005", std::nullopt}, {"999005", std::nullopt},
      {"x01005", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cb::port(c.text), c.port) << c.text;
  // A fourth character is never read.
  EXPECT_EQ(cb::port("0019"), 1);
}

// All three address characters must be digits and the value at most 128; "00112" fails because its
// sixth character is the terminator.
TEST(CallerBuffer, AddressIsThreeDigitsUpTo128) {
  const struct {
    const char* text;
    std::optional<int> address;
  } cases[] = {
      {"001000", 0}, {"001128", 128}, {"001099", 99}, {"001129", std::nullopt},
      {"001200", std::nullopt}, {"0011a0", std::nullopt}, {"001 12", std::nullopt}, {"00112", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = cb::address(c.text);
    EXPECT_EQ(got ? std::optional<int>(*got) : std::nullopt, c.address) << c.text;
  }
}

// Clearing fills the field with spaces, and writing puts the text at its start and pads the rest
// with spaces; the '#' at index 40 stays.
TEST(CallerBuffer, ResultTextFillsCharacters6To39AndNothingElse) {
  std::string buffer = "001005" + std::string(34, 'x') + "#";
  cb::clearResult(buffer.data());
  EXPECT_EQ(buffer, "001005" + std::string(34, ' ') + "#");

  cb::writeResult(buffer.data(), "FB");
  EXPECT_EQ(buffer, "001005FB" + std::string(32, ' ') + "#");

  const std::string full(34, 'Z');
  cb::writeResult(buffer.data(), full);
  EXPECT_EQ(buffer, "001005" + full + "#");
}

}  // namespace
