// ZX30P terminal blocks and settings: names, the product block and its
// enrolment space, bells, adjustment, lock control, initialisation,
// settings ranges, and what a LAN connection asks for.
#include <gtest/gtest.h>

#include "zx30p_fixture.h"

namespace velsim::fingerprint {
namespace {

using namespace testing;

// Bytes 1..size, with byte 0 replaced by the given present flag.
Bytes name_block(std::size_t size, std::uint8_t present) {
  Bytes block(size);
  for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<std::uint8_t>(i + 1);
  block[0] = present;
  return block;
}

TEST(Zx30pName, BlockSizesPerKindAndWhatReadsBack) {
  struct Case {
    int kind;
    std::size_t write_size;
    std::size_t read_size;
  };
  // Kinds 1 and 2 write and read 220 bytes. Kinds 3 and 4 write 174 and read back 170.
  for (const auto& c : {Case{1, 220, 220}, Case{2, 220, 220}, Case{3, 174, 170}, Case{4, 174, 170}}) {
    SCOPED_TRACE(c.kind);
    Zx30pSession line({zx30p_terminal(c.kind)});
    // A name never written reads back as zeros of the read size.
    EXPECT_EQ(line.read_area(1, z::kReadName, 8, c.read_size, 1024, 0).data, Bytes(c.read_size, 0))
        << "never written";

    const auto block = name_block(c.write_size, 7);
    const auto written = line.write_area(1, z::kWriteName, 8, block);
    EXPECT_EQ(written.ack, wire::kAccepted);
    EXPECT_EQ(line.device().snapshot().names.at(8), block);
    const auto read = line.read_area(1, z::kReadName, 8, c.read_size, 1024, 0).data;
    // On kinds 1-2, byte 0 reads back as 1 although 7 was written, and the rest is unchanged. On
    // kinds 3-4 the first four bytes are dropped: 174 - 4 = 170.
    if (c.kind <= 2) {
      EXPECT_EQ(read[0], 1) << "a name present";
      EXPECT_EQ(Bytes(read.begin() + 1, read.end()), Bytes(block.begin() + 1, block.end()));
    } else {
      EXPECT_EQ(read, Bytes(block.begin() + 4, block.end()));
    }

    // "No name" is kept as sent.
    EXPECT_EQ(line.write_area(1, z::kWriteName, 9, name_block(c.write_size, 0)).ack, wire::kAccepted);
    EXPECT_EQ(line.device().snapshot().names.at(9)[0], 0);

    // The other kinds' block size does not fit.
    const std::size_t other = c.write_size == 220 ? 174 : 220;
    const auto wrong = line.write_area(1, z::kWriteName, 10, Bytes(other, 1));
    if (other > c.write_size) {
      EXPECT_EQ(wrong.value, z::kBadBlock);
    }
    EXPECT_EQ(line.device().snapshot().names.count(10), 0u);
  }
}

TEST(Zx30pBlocks, FixedBlocksRoundTripAtTheirSizes) {
  struct Case {
    std::uint8_t read;
    std::uint8_t write;
    std::size_t size;
  };
  for (const auto& c : {Case{z::kReadProduct, z::kWriteProduct, 196}, Case{z::kReadBells, z::kWriteBells, 704},
                        Case{z::kReadAdjustment, z::kWriteAdjustment, 16},
                        Case{z::kReadLockControl, z::kWriteLockControl, 76}}) {
    SCOPED_TRACE(c.size);
    Zx30pSession line({zx30p_terminal(3)});
    Bytes block(c.size);
    for (std::size_t i = 0; i < c.size; ++i) block[i] = static_cast<std::uint8_t>(i * 3 + 1);
    // A block size of 100 forces writes in several blocks. For example, 704 bytes go as seven
    // blocks of 100 and one of 4.
    EXPECT_EQ(line.write_area(1, c.write, static_cast<std::uint32_t>(c.size), block, 100).ack, wire::kAccepted);
    EXPECT_EQ(line.read_area(1, c.read, static_cast<std::uint32_t>(c.size), c.size, 100).data, block);
    // One byte more than the block is refused and changes nothing.
    EXPECT_EQ(line.write_area(1, c.write, 0, Bytes(c.size + 1, 0)).value, z::kBadBlock);
    EXPECT_EQ(line.read_area(1, c.read, 0, c.size).data, block);
  }
}

TEST(Zx30pBlocks, ProductBlockCarriesTextsAndTheEnrolmentSpace) {
  // Kind 4 at machine 9. The product block holds NUL-ended texts at offsets 0 and 32, and byte 192
  // defaults to 1 and can be written.
  Zx30pSession line({zx30p_terminal(4, 9)});
  auto product = line.read_area(9, z::kReadProduct, 196, 196).data;
  ASSERT_EQ(product.size(), 196u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(product.data())), "ZX30P-4");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(product.data() + 32)), "SN30000009");
  EXPECT_EQ(product[192], 1);
  product[192] = 3;
  ASSERT_EQ(line.write_area(9, z::kWriteProduct, 196, product).ack, wire::kAccepted);
  EXPECT_EQ(line.device().snapshot().product[192], 3);
}

TEST(Zx30pInitialise, StepsInTurnClearEnrolmentsNamesAndRecords) {
  Zx30pSession line({zx30p_terminal(2)});
  line.device().fill(4, 4);
  // The added name makes it visible when initialisation clears the names.
  line.device().modify([](Zx30pState& s) { s.names[1] = Bytes(220, 1); });
  // Out of turn: refused, and the steps start over.
  EXPECT_EQ(line.command(1, z::kInitialise, 3).value, z::kWrongStage);
  EXPECT_EQ(line.command(1, z::kInitialise, 1).ack, wire::kAccepted);
  EXPECT_EQ(line.command(1, z::kInitialise, 3).value, z::kWrongStage);
  EXPECT_EQ(line.command(1, z::kInitialise, 2).value, z::kWrongStage);
  EXPECT_EQ(line.command(1, z::kInitialise, 4).value, z::kBadArgument);
  EXPECT_EQ(line.device().snapshot().enrolments.size(), 4u);

  for (std::uint32_t step : {1, 2, 3}) EXPECT_EQ(line.command(1, z::kInitialise, step).ack, wire::kAccepted) << step;
  const auto s = line.device().snapshot();
  EXPECT_TRUE(s.enrolments.empty());
  EXPECT_TRUE(s.names.empty());
  EXPECT_TRUE(s.general.empty());
  EXPECT_TRUE(s.management.empty());
  // Initialisation leaves the settings alone, so setting 1 still reads 10.
  EXPECT_EQ(s.settings[1], 10) << "settings stay";
}

TEST(Zx30pSettings, WritesWithinEachRangeOnly) {
  struct Case {
    std::uint32_t index;
    std::uint32_t value;
    bool accepted;
  };
  Zx30pSession line({zx30p_terminal(3)});
  for (const auto& c : {Case{1, 20, true}, Case{1, 0, false}, Case{1, 21, false}, Case{2, 255, true},
                        Case{3, 5, false}, Case{6, 1500, true}, Case{6, 1501, false}, Case{9, 2, false},
                        Case{9, 5, true}, Case{10, 3, false}, Case{12, 1, true}, Case{12, 2, false},
                        Case{0, 0, false}, Case{13, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.index << "=" << c.value);
    const auto before = line.device().snapshot().settings;
    // The parameter is index<<16 | value, so index 6 with 1500 is 0x605DC. The cases bound index 1
    // to 1-20, index 6 to at most 1500, and index 12 to 0-1. Indexes 0 and 13 are refused.
    const auto r = line.command(1, z::kWriteSetting, c.index << 16 | c.value);
    EXPECT_EQ(r.ack, c.accepted ? wire::kAccepted : wire::kRefused);
    if (!c.accepted) {
      EXPECT_EQ(r.value, z::kBadArgument);
      // A refused write leaves every setting unchanged.
      EXPECT_EQ(line.device().snapshot().settings, before);
      continue;
    }
    EXPECT_EQ(line.command(1, z::kReadSetting, c.index).value, c.value);
  }
}

TEST(Zx30pTerminal, UnknownCommandsAndDisabling) {
  Zx30pSession line({zx30p_terminal(1)});
  // An unknown command is refused with kUnknownCommand as the value.
  EXPECT_EQ(line.command(1, 0x79, 0).value, z::kUnknownCommand);
  // kEnableDevice takes 0 to disable and 1 to enable. Any other value is refused with
  // kBadArgument.
  EXPECT_EQ(line.command(1, z::kEnableDevice, 0).ack, wire::kAccepted);
  EXPECT_FALSE(line.device().snapshot().enabled);
  EXPECT_EQ(line.command(1, z::kEnableDevice, 2).value, z::kBadArgument);
  EXPECT_EQ(line.command(1, z::kEnableDevice, 1).ack, wire::kAccepted);
  EXPECT_TRUE(line.device().snapshot().enabled);
  // The constructor throws on kind 5 and on machine 0.
  EXPECT_THROW(Zx30pDevice(1, 5), std::invalid_argument);
  EXPECT_THROW(Zx30pDevice(0, 1), std::invalid_argument);
}

TEST(Zx30pClock, SetAndReadSevenBytes) {
  Zx30pSession line({zx30p_terminal(2)});
  const Bytes clock{0x07, 0xE9, 3, 14, 15, 9, 5};  // 2025-03-14 15:09, weekday 5
  EXPECT_EQ(line.write_area(1, z::kSetClock, 0, clock).ack, wire::kAccepted);
  const auto read = line.read_area(1, z::kReadClock, 0, 7).data;
  ASSERT_EQ(read.size(), 7u);
  // Only the first four bytes are compared. Month 13 below is refused with kBadArgument.
  EXPECT_EQ(Bytes(read.begin(), read.begin() + 4), Bytes(clock.begin(), clock.begin() + 4));
  EXPECT_EQ(line.write_area(1, z::kSetClock, 0, Bytes{0x07, 0xE9, 13, 1, 0, 0, 0}).value, z::kBadArgument);
}

}  // namespace
}  // namespace velsim::fingerprint
