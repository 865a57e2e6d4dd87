// ZX30P enrolments: the block write and store pair, the user key forms of
// each kind, templates of both sizes, privileges and managers.
#include <gtest/gtest.h>

#include "zx30p_fixture.h"

namespace velsim::fingerprint {
namespace {

using namespace testing;

// The template bytes are i*13+5, kept to 8 bits. This is what lets the test check scrambled bytes
// by formula.
Bytes host_template(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
  return bytes;
}

TEST(Zx30pEnrolment, TemplateRoundTripPerKindWithItsKeyForm) {
  struct Case {
    int kind;
    std::size_t size;
    std::uint32_t number;
    std::uint8_t backup;
  };
  // Kinds 1 to 3 use 1836-byte templates and kind 4 uses 4208. Kind 1 keeps a 16-bit number (513),
  // while kind 2 uses 100000, which needs more than 16 bits.
  for (const auto& c : {Case{1, 1836, 513, 1}, Case{2, 1836, 100000, 2}, Case{3, 1836, 7, 0}, Case{4, 4208, 99, 1}}) {
    SCOPED_TRACE(c.kind);
    Zx30pSession line({zx30p_terminal(c.kind)});
    // The block carries its owner: block[1] holds the last argument, byte 3 holds the backup, and
    // the number starts at offset 4.
    const auto block = zx30p::template_block(c.kind, host_template(c.size), {c.number, c.backup}, 1);
    ASSERT_EQ(block.size(), c.size);
    // The owner travels in clear, the rest scrambled with the mask and the index.
    EXPECT_EQ(block[3], c.backup);
    EXPECT_EQ(block[1], 1);
    // Byte 9 worked through: the host byte is 9*13+5 = 122 (0x7A). XOR with the index 9 gives
    // 0x73, and XOR with 0x3C gives 0x4F.
    EXPECT_EQ(block[9], static_cast<std::uint8_t>((9 * 13 + 5) ^ 9 ^ 0x3C));
    if (c.kind == 1) {
      EXPECT_EQ(block[2], 1);
      EXPECT_EQ(le16(block, 4), c.number);
    } else {
      EXPECT_EQ(le32(block, 4), c.number);
    }

    // store writes the block under code c.backup and then stores it under the same code.
    EXPECT_EQ(store(line, c.backup, block).ack, wire::kAccepted);
    const auto key = user_key(c.kind, c.number, c.backup);
    // The template is read back through the key form for its kind. The reply's value is the block
    // size, and at 1024 per block, 1836 takes two reads.
    const auto read = line.read_area(1, z::kReadEnrolment, key.param, c.size, 1024, key.option);
    ASSERT_EQ(read.ack, wire::kAccepted);
    EXPECT_EQ(read.data, block);
    EXPECT_EQ(read.value, c.size);
    EXPECT_EQ(line.command(1, z::kReadCounter, z::kTemplateCount).value, 1u);

    // Another backup of the same number is another enrolment.
    const auto other = user_key(c.kind, c.number, c.backup == 0 ? 1 : 0);
    const auto missing = line.read_area(1, z::kReadEnrolment, other.param, c.size, 1024, other.option);
    EXPECT_EQ(missing.ack, wire::kRefused);
    EXPECT_EQ(missing.value, z::kNoSuchData);
  }
}

TEST(Zx30pEnrolment, StoreCodesPerKindAndTheirRefusals) {
  struct Case {
    int kind;
    std::uint32_t code;
    std::size_t size;  // 0: the write is refused
  };
  // The cases show which codes each kind accepts. Kind 1 takes code 10 only, and kind 3 refuses
  // 12. Code 20 carries a template of the kind's size: 1836 on kind 2 and 4208 on kind 4.
  for (const auto& c : {Case{1, 10, 16}, Case{1, 11, 0}, Case{1, 20, 0}, Case{1, 3, 0}, Case{2, 11, 16},
                        Case{2, 20, 1836}, Case{4, 20, 4208}, Case{3, 12, 0}}) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " code " << c.code);
    Zx30pSession line({zx30p_terminal(c.kind)});
    if (c.size == 0) {
      // Refused codes are tried with a 16-byte block and answered with kBadArgument.
      const auto refused = line.write_area(1, z::kWriteEnrolment, c.code, Bytes(16, 0));
      EXPECT_EQ(refused.ack, wire::kRefused);
      EXPECT_EQ(refused.value, z::kBadArgument);
      continue;
    }
    const auto r = line.write_area(1, z::kWriteEnrolment, c.code, Bytes(c.size, 0));
    EXPECT_EQ(r.ack, wire::kAccepted);
    // The last reply's value is the whole size. At 1024 per block, 1836 goes as 1024 and 812, yet
    // the final reply reports 1836.
    EXPECT_EQ(r.value, c.size);
  }
}

TEST(Zx30pEnrolment, StoreNeedsItsOwnPendingBlockAndTakesTheBackupFromByteThree) {
  Zx30pSession line({zx30p_terminal(3)});
  // Nothing written yet; then a block written under another code.
  EXPECT_EQ(line.command(1, z::kStoreEnrolment, 10).value, z::kNoSuchData);
  const auto password = zx30p::credential_block(3, {42, 10}, 0, 1234);
  ASSERT_EQ(line.write_area(1, z::kWriteEnrolment, 10, password).ack, wire::kAccepted);
  // The pending block was written under code 10. Storing under 11 is refused, but the store under
  // 10 after it still succeeds, so a mismatch leaves the pending block in place.
  const auto mismatch = line.command(1, z::kStoreEnrolment, 11);
  EXPECT_EQ(mismatch.ack, wire::kRefused);
  EXPECT_EQ(mismatch.value, z::kNoSuchData);
  EXPECT_EQ(line.command(1, z::kStoreEnrolment, 10).ack, wire::kAccepted);
  EXPECT_EQ(line.command(1, z::kStoreEnrolment, 10).value, z::kNoSuchData) << "the pending block is used up";
  // A password or card block names no backup (byte 3 is 0): the store code does.
  ASSERT_EQ(password[3], 0);
  // The key comes from the block's number and the store code, {43, 11}. The privilege argument of
  // 1 given to credential_block comes back as the stored privilege.
  EXPECT_EQ(store(line, 11, zx30p::credential_block(3, {43, 11}, 1, 99)).ack, wire::kAccepted);
  EXPECT_EQ(line.device().snapshot().enrolments.at({43, 11}).privilege, 1);

  // Code 20: a template whose backup byte 3 names.
  const auto batch = zx30p::template_block(3, host_template(1836), {42, 2}, 0);
  EXPECT_EQ(store(line, 20, batch).ack, wire::kAccepted);
  const auto s = line.device().snapshot();
  // The three enrolments are {42, 10}, {43, 11} and {42, 2}. The password block is kept byte for
  // byte.
  ASSERT_EQ(s.enrolments.size(), 3u);
  EXPECT_EQ(s.enrolments.count({42, 2}), 1u);
  EXPECT_EQ(s.enrolments.at({42, 10}).block, password);

  // A template block claiming a password backup does not fit its code.
  auto wrong = batch;
  // Code 20 only takes a block whose byte 3 names a template backup. A byte of 10 is answered with
  // kBadArgument.
  wrong[3] = 10;
  EXPECT_EQ(store(line, 20, wrong).value, z::kBadArgument);
}

TEST(Zx30pEnrolment, DeleteEnableDisableAndPrivilegeByEachKeyForm) {
  // Kind 1 puts the backup in the parameter and kind 2 puts it in the option, so these two kinds
  // cover both key forms.
  for (const int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    auto t = zx30p_terminal(kind);
    // Two enrolments share number 300 and differ only in backup. Each command below must touch
    // backup 1 alone.
    t->put_enrolment({300, 1}, {zx30p::credential_block(kind, {300, 1}, 0, 0), 0, true});
    t->put_enrolment({300, 10}, {zx30p::credential_block(kind, {300, 10}, 0, 9), 0, true});
    Zx30pSession line({t});
    const auto key = user_key(kind, 300, 1);

    EXPECT_EQ(line.command(1, z::kDisableEnrolment, key.param, key.option).ack, wire::kAccepted);
    EXPECT_FALSE(line.device().snapshot().enrolments.at({300, 1}).enabled);
    EXPECT_TRUE(line.device().snapshot().enrolments.at({300, 10}).enabled);
    EXPECT_EQ(line.command(1, z::kEnableEnrolment, key.param, key.option).ack, wire::kAccepted);
    EXPECT_TRUE(line.device().snapshot().enrolments.at({300, 1}).enabled);

    // Privilege 3 on backup 10: kind 1 in the parameter's top bits, the others in the option.
    const auto r = kind == 1 ? line.command(1, z::kModifyPrivilege, 300u | 1u << 16 | 10u << 24 | 3u << 28)
                             : line.command(1, z::kModifyPrivilege, 300, 3 * 16 + 10);
    EXPECT_EQ(r.ack, wire::kAccepted);
    EXPECT_EQ(line.device().snapshot().enrolments.at({300, 10}).privilege, 3);
    EXPECT_EQ(line.device().snapshot().enrolments.at({300, 1}).privilege, 0);

    // After kResetManagers, backup 10's privilege of 3 is back to 0.
    EXPECT_EQ(line.command(1, z::kResetManagers, 0).ack, wire::kAccepted);
    EXPECT_EQ(line.device().snapshot().enrolments.at({300, 10}).privilege, 0);

    EXPECT_EQ(line.command(1, z::kDeleteEnrolment, key.param, key.option).ack, wire::kAccepted);
    // The second delete finds nothing to delete.
    EXPECT_EQ(line.command(1, z::kDeleteEnrolment, key.param, key.option).value, z::kNoSuchData);
    // Only {300, 10} remains.
    EXPECT_EQ(line.device().snapshot().enrolments.size(), 1u);
  }
  // Kind 1's key needs the value 1 in bits 16-23.
  Zx30pSession line({zx30p_terminal(1)});
  // A parameter with 2 in bits 16-23 is refused with kBadArgument instead of naming an enrolment.
  EXPECT_EQ(line.command(1, z::kDeleteEnrolment, 300u | 2u << 16).value, z::kBadArgument);
}

TEST(Zx30pEnrolment, CountersSplitCardsFromPasswordsOnKindsThreeAndFour) {
  for (const int kind : {2, 3}) {
    SCOPED_TRACE(kind);
    Zx30pSession line({zx30p_terminal(kind)});
    // Kind 2 counts the card among the passwords (3 passwords, 0 cards), while kind 3 counts it on
    // its own.
    line.device().fill(0, 6);  // templates 1, 3, 5; password 2, 4; card 6
    EXPECT_EQ(line.command(1, z::kReadCounter, z::kTemplateCount).value, 3u);
    EXPECT_EQ(line.command(1, z::kReadCounter, z::kPasswordCount).value, kind == 2 ? 3u : 2u);
    EXPECT_EQ(line.command(1, z::kReadCounter, z::kCardCount).value, kind == 2 ? 0u : 1u);
    // Counter index 10 is refused, and kBadArgument comes back as the value.
    EXPECT_EQ(line.command(1, z::kReadCounter, 10).value, z::kBadArgument);
  }
}

}  // namespace
}  // namespace velsim::fingerprint
