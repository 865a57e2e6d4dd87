// Enrolments written to and read from simulated terminals over both links
// and every DeviceKind: templates of the kind's size, scrambled, with the
// owner in clear; passwords and cards; the text forms; the backup number
// reaching the terminal in the packet's option byte on kinds 2-4.
#include <algorithm>
#include <cstdio>

#include "controls/zx30/tests/zx30p_e2e_fixture.h"

namespace zx30e2e {
namespace {

using velmora::automation::packBytes;
using velmora::automation::unpackBytes;

// Builds the user key that read and delete packets carry. Kinds 2-4 send the number alone. Kind 1
// packs the number's low 16 bits, sets bit 16 and puts the backup in the top byte. For example,
// number 60001 (0xEA61) with backup 2 gives 0x0201EA61.
std::uint32_t userKeyOf(int kind, std::int32_t number, std::int32_t backup) {
  if (kind != 1) return static_cast<std::uint32_t>(number);
  return (static_cast<std::uint32_t>(number) & 0xFFFF) | 1u << 16 | static_cast<std::uint32_t>(backup) << 24;
}

// Reads a little-endian 32-bit value at `at`, which needs at least four bytes from there. The top
// byte is cast before its shift so it lands in the unsigned result rather than in a signed int.
std::uint32_t le32At(const velsim::Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Writes each byte as a lowercase two-digit pair followed by a space, then drops the final space.
// Empty input gives an empty string. `pair` holds two digits, the space and the terminator.
std::string hexText(const velsim::Bytes& bytes) {
  std::string text;
  char pair[4];
  for (const auto b : bytes) {
    std::snprintf(pair, sizeof pair, "%02x ", b);
    text += pair;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// Adds up the block lengths in a size_t, so the total of many 16-bit lengths cannot wrap.
std::size_t sum(const std::vector<std::uint16_t>& lengths) {
  std::size_t total = 0;
  for (const auto l : lengths) total += l;
  return total;
}

using EnrolmentE2e = Zx30pLinkE2e;

// Backups 20-22 are templates 0-2 stored with code 20 (kinds 2-4 only).
TEST_P(EnrolmentE2e, TemplatesOfTheKindsSizeGoScrambledAndComeBack) {
  auto& t = connect(9);
  const std::size_t templateSize = kind() == 4 ? 4208 : 1836;
  // Only the first block's length is checked against this; the total is checked against
  // templateSize.
  const std::uint16_t blockSize = kind() == 1 ? 256 : 1000;
  // On kind 1 the number goes into the 16-bit low half of the user key, so it stays below 65536.
  // The other kinds take a 32-bit number.
  const std::int32_t first = kind() == 1 ? 60001 : 2000000001;
  struct Case {
    std::int32_t backup;  // as given to SetEnrollData
    std::uint8_t kept;    // the backup the terminal keeps it under
    std::uint32_t storeCode;
    std::int32_t privilege;
    bool wideKindsOnly;
  };
  // The third case writes backup 21, which the terminal keeps under backup 1 with store code 20.
  // It is skipped on kind 1.
  const Case cases[] {{1, 1, 1, 1, false}, {2, 2, 2, 0, false}, {21, 1, 20, 1, true}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    if (c.wideKindsOnly && kind() == 1) continue;
    SCOPED_TRACE(testing::Message() << "backup " << c.backup);
    // Each case gets its own number, so no case overwrites an earlier case's enrolment.
    const std::int32_t number = first + static_cast<std::int32_t>(i);
    // Each case's seed gives it a different byte pattern, so a mix-up between cases cannot pass.
    const auto host = patternBytes(templateSize, static_cast<unsigned>(i * 31 + 5));
    // Cleared so that the packet counts below belong to this write alone.
    packets().clear();
    ASSERT_TRUE(control->SetEnrollData(1, number, c.backup, c.privilege, Variant(packBytes(host)), 0));

    const auto writes = packetsOf(packets(), wire::kWriteEnrolment);
    const auto stores = packetsOf(packets(), wire::kStoreEnrolment);
    ASSERT_FALSE(writes.empty());
    ASSERT_EQ(stores.size(), 1u);
    // Both the block writes and the single store carry the store code, not the backup that was
    // given.
    EXPECT_EQ(writes[0].param, c.storeCode);
    EXPECT_EQ(stores[0].param, c.storeCode);
    const auto written = blockLengths(packets(), wire::kWriteEnrolment);
    EXPECT_EQ(sum(written), templateSize);
    EXPECT_EQ(written[0], blockSize);

    // The terminal files the enrolment under the number and the backup it keeps, not the one
    // passed in.
    const fp::zx30p::EnrolmentKey key {static_cast<std::uint32_t>(number), c.kept};
    const auto state = t.snapshot();
    ASSERT_EQ(state.enrolments.count(key), 1u);
    const auto& kept = state.enrolments.at(key).block;
    EXPECT_EQ(kept, fp::zx30p::template_block(kind(), host, key, static_cast<std::uint8_t>(c.privilege)));

    packets().clear();
    std::int32_t privilege = -1, value = -1;
    Variant back;
    ASSERT_TRUE(control->GetEnrollData(1, number, c.kept, privilege, back, value));
    EXPECT_EQ(privilege, c.privilege);
    // A template read leaves the value output at its -1 starting value.
    EXPECT_EQ(value, -1);
    const auto reads = packetsOf(packets(), wire::kReadEnrolment);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads[0].param, userKeyOf(kind(), number, c.kept));
    // Kinds 2-4 send the backup in the option byte. On kind 1 it is already inside the user key,
    // so the option is 0.
    EXPECT_EQ(reads[0].option, kind() == 1 ? 0 : c.kept);
    EXPECT_EQ(sum(blockLengths(packets(), wire::kReadEnrolment)), templateSize);
    ASSERT_TRUE(back.holds<Int32Array>());
    // The template comes back as 32-bit integers: 1836 / 4 = 459, or 4208 / 4 = 1052 on kind 4.
    EXPECT_EQ(back.as<Int32Array>().size(), templateSize / 4);
    // All but the owner's bytes come back as written.
    EXPECT_EQ(unpackBytes(back.as<Int32Array>(), templateSize), fp::zx30p::scrambled(kept));
  }
}

// A password or card block: byte 0 = 1, the privilege, the owner and the
// value, byte 3 and the rest zero; the terminal keeps it under the store
// code. Backups 30 and 31 are 10 and 11 (kinds 2-4 only).
TEST_P(EnrolmentE2e, PasswordsAndCardsAreKeptUnderTheirStoreCode) {
  auto& t = connect(21);
  const std::int32_t first = kind() == 1 ? 60001 : 2000000001;
  struct Case {
    std::int32_t backup;
    std::uint8_t kept;
    std::int32_t privilege, value;
    bool wideKindsOnly;
  };
  // The last case passes backup 31, which is written and kept as 11. The two wide-only cases run
  // on kinds 2-4 only.
  const Case cases[] {{10, 10, 1, 4567, false}, {11, 11, 0, 0x00C0FFEE, true}, {31, 11, 1, 77, true}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    if (c.wideKindsOnly && kind() == 1) continue;
    SCOPED_TRACE(testing::Message() << "backup " << c.backup);
    const std::int32_t number = first + static_cast<std::int32_t>(i);
    packets().clear();
    // The result is kept and asserted only after the written block is compared, so a refused write
    // still shows what was sent.
    const bool written = control->SetEnrollData(1, number, c.backup, c.privilege, Variant(), c.value);
    const auto writes = packetsOf(packets(), wire::kWriteEnrolment);
    ASSERT_EQ(writes.size(), 1u);
    // A password or card write carries the kept backup as its parameter.
    EXPECT_EQ(writes[0].param, c.kept);
    velsim::Bytes block(16, 0);
    block[0] = 1;
    block[1] = static_cast<std::uint8_t>(c.privilege);
    // On kind 1 byte 2 is 1 and the owner is 16 bits at offset 4. Other kinds put a 32-bit owner
    // there.
    if (kind() == 1) {
      block[2] = 1;
      fp::put_le16(block, 4, static_cast<std::uint16_t>(number));
    } else {
      fp::put_le32(block, 4, static_cast<std::uint32_t>(number));
    }
    fp::put_le32(block, 8, static_cast<std::uint32_t>(c.value));
    EXPECT_EQ(writes[0].data, block);
    ASSERT_TRUE(written) << "error " << lastError();

    const fp::zx30p::EnrolmentKey key {static_cast<std::uint32_t>(number), c.kept};
    const auto state = t.snapshot();
    ASSERT_EQ(state.enrolments.count(key), 1u);
    EXPECT_EQ(state.enrolments.at(key).privilege, c.privilege);
    EXPECT_EQ(le32At(state.enrolments.at(key).block, 8), static_cast<std::uint32_t>(c.value));

    std::int32_t privilege = -1, value = -1;
    Variant back;
    ASSERT_TRUE(control->GetEnrollData(1, number, c.kept, privilege, back, value));
    EXPECT_EQ(privilege, c.privilege);
    EXPECT_EQ(value, c.value);
    // A password or card has no template, so the template output comes back empty.
    EXPECT_TRUE(back.isEmpty());
    std::string text;
    ASSERT_TRUE(control->GetEnrollDataWithString(1, number, c.kept, privilege, &text));
    // The text form of a password or card is its value in decimal.
    EXPECT_EQ(text, std::to_string(c.value));
  }
  // With backup 10 the text is taken as a decimal value and stored in bytes 8-11.
  ASSERT_TRUE(control->SetEnrollDataWithString(1, 42, 10, 0, "987654"));
  EXPECT_EQ(le32At(t.snapshot().enrolments.at({42, 10}).block, 8), 987654u);
}

TEST_P(EnrolmentE2e, BackupNumbersOutsideTheKindsSetSendNothing) {
  auto& t = connect(13);
  t.fill(0, 2);
  packets().clear();
  // 459 integers is 1836 bytes.
  const Variant data(Int32Array(459, 0));
  std::int32_t privilege = 0, value = 0;
  Variant back;
  struct Case { std::int32_t backup; bool readable, writable; };
  // Backup 11 is valid both ways on kinds 2-4. Backup 30 is writable on kinds 2-4 but never
  // readable by that number. Backups 3 and -1 are refused both ways.
  const Case cases[] {{11, kind() != 1, kind() != 1}, {3, false, false}, {30, false, kind() != 1}, {-1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    // Only refused calls are made, so the loop sends no packets.
    if (!c.readable) {
      EXPECT_FALSE(control->GetEnrollData(1, 5, c.backup, privilege, back, value));
      EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
    }
    if (!c.writable) {
      EXPECT_FALSE(control->SetEnrollData(1, 5, c.backup, 0, data, 1));
      EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
    }
  }
  // A template argument that is not an integer array is refused unsent.
  EXPECT_FALSE(control->SetEnrollData(1, 5, 0, 0, Variant(std::string("00 11")), 0));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
  // No call above put a packet on the link: every refusal happened before any exchange.
  EXPECT_EQ(packets().size(), 0u);

  // Deleting takes backup 11 on every kind; it goes by the user key.
  EXPECT_TRUE(control->DeleteEnrollData(1, 2, 10));
  EXPECT_EQ(t.snapshot().enrolments.count({2, 10}), 0u);
  // The control accepts backup 11 here on kind 1 as well. The refusal comes from the terminal,
  // after a packet has gone out.
  EXPECT_FALSE(control->DeleteEnrollData(1, 4, 11));
  EXPECT_EQ(lastError(), zx::kErrRefused);
  const auto deletes = packetsOf(packets(), wire::kDeleteEnrolment);
  ASSERT_EQ(deletes.size(), 2u);
  // The second delete carries the user key, and on kinds 2-4 also the backup in the option byte.
  EXPECT_EQ(deletes[1].param, userKeyOf(kind(), 4, 11));
  EXPECT_EQ(deletes[1].option, kind() == 1 ? 0 : 11);
}

TEST_P(EnrolmentE2e, TextFormsWriteAndReadLowercasePairs) {
  auto& t = connect(17);
  const std::size_t templateSize = kind() == 4 ? 4208 : 1836;
  // Mixed-case pairs separated by a space or a comma are accepted. The bytes not given are zero up
  // to the kind's template size.
  ASSERT_TRUE(control->SetEnrollDataWithString(1, 41, 2, 1, "0A fF,7b"));
  std::vector<std::uint8_t> host(templateSize, 0);
  host[0] = 0x0A;
  host[1] = 0xFF;
  host[2] = 0x7B;
  const fp::zx30p::EnrolmentKey key {41, 2};
  const auto state = t.snapshot();
  ASSERT_EQ(state.enrolments.count(key), 1u);
  const auto& kept = state.enrolments.at(key).block;
  EXPECT_EQ(kept, fp::zx30p::template_block(kind(), host, key, 1));

  std::int32_t privilege = -1;
  std::string text;
  ASSERT_TRUE(control->GetEnrollDataWithString(1, 41, 2, privilege, &text));
  EXPECT_EQ(privilege, 1);
  // Reading back gives the scrambled block as lowercase pairs separated by single spaces.
  EXPECT_EQ(text, hexText(fp::zx30p::scrambled(kept)));
  EXPECT_EQ(text.substr(0, 2), "0a");

  // A text longer than the kind's template gives the template's size only.
  std::string longText;
  // 40 pairs more than the template holds.
  for (std::size_t i = 0; i < templateSize + 40; ++i) longText += "5A ";
  packets().clear();
  ASSERT_TRUE(control->SetEnrollDataWithString(1, 43, 0, 0, longText));
  // The extra pairs are dropped: exactly templateSize bytes go out.
  EXPECT_EQ(sum(blockLengths(packets(), wire::kWriteEnrolment)), templateSize);
  const fp::zx30p::EnrolmentKey longKey {43, 0};
  EXPECT_EQ(t.snapshot().enrolments.at(longKey).block,
            fp::zx30p::template_block(kind(), std::vector<std::uint8_t>(templateSize, 0x5A), longKey, 0));

  // A null text output is refused.
  EXPECT_FALSE(control->GetEnrollDataWithString(1, 41, 2, privilege, nullptr));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
}

// Runs every test above on both links with kinds 1-4, which makes eight cases.
INSTANTIATE_TEST_SUITE_P(EveryLinkAndKind, EnrolmentE2e, testing::ValuesIn(kEveryLinkAndKind), linkCaseName);

}  // namespace
}  // namespace zx30e2e
