// ZX30P log records and user lists as they travel, per DeviceKind.
#include <gtest/gtest.h>

#include "zx30p_fixture.h"

namespace velsim::fingerprint {
namespace {

using namespace testing;

// 08:00:00 on the first of January 2024, with the last field 1. Both packed forms below encode
// this time.
const DateTime kNewYearEight{2024, 1, 1, 8, 0, 0, 1};
constexpr std::uint32_t kOldPacked = 0x7E810A00;  // 2024<<20 | 1<<16 | 1<<11 | 8<<6 | 0
constexpr std::uint32_t kNewPacked = 0x010117E8;  // 8<<21 | 1<<16 | 1<<12 | 2024

TEST(Zx30pRecords, GeneralAndManagementLayoutsPerKind) {
  for (int kind = 1; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    Zx30pSession line({zx30p_terminal(kind)});
    line.device().add_general({1, 4, 3, 0x00012345, kNewYearEight});
    line.device().add_management({1, 5, 11, 0x00020007, 0x00030009, kNewYearEight});
    // Kind 1 records are 16 bytes and the others 20. Passing the size as both the parameter and
    // the total reads exactly one record in one block.
    const std::size_t size = kind == 1 ? 16 : 20;

    const auto general = line.read_area(1, z::kReadAllGeneral, size, size);
    ASSERT_EQ(general.ack, wire::kAccepted);
    const auto management = line.read_area(1, z::kReadAllManagement, size, size);
    ASSERT_EQ(management.ack, wire::kAccepted);
    ASSERT_EQ(general.data.size(), size);
    ASSERT_EQ(management.data.size(), size);

    EXPECT_EQ(general.data[0], 1);
    EXPECT_EQ(general.data[1], 4);
    EXPECT_EQ(general.data[2], 3);
    EXPECT_EQ(management.data[1], 5);
    EXPECT_EQ(management.data[7], 11);
    if (kind == 1) {
      // Kind 1 keeps 16-bit fields: 0x00012345 becomes 0x2345, and the management pair 0x00020007
      // and 0x00030009 becomes 7 and 9.
      EXPECT_EQ(le16(general.data, 8), 0x2345);  // the low 16 bits only
      EXPECT_EQ(le32(general.data, 12), kOldPacked);
      EXPECT_EQ(le16(management.data, 8), 7);
      EXPECT_EQ(le16(management.data, 10), 9);
      EXPECT_EQ(le32(management.data, 12), kOldPacked);
    } else {
      EXPECT_EQ(le32(general.data, 8), 0x00012345u);
      EXPECT_EQ(le32(general.data, 16), kNewPacked);
      EXPECT_EQ(le32(management.data, 8), 0x00020007u);
      EXPECT_EQ(le32(management.data, 12), 0x00030009u);
      EXPECT_EQ(le32(management.data, 16), kNewPacked);
    }
  }
}

TEST(Zx30pRecords, MarkingEmptiesTheNewRecordsOfOneLogOnly) {
  Zx30pSession line({zx30p_terminal(3)});
  line.device().fill(5, 0);
  EXPECT_EQ(line.command(1, z::kReadCounter, z::kNewGeneralCount).value, 5u);
  // kMarkRead 2 empties only the new general count. The all-general count stays at 5, and the new
  // management records still read back as 5 × 20 = 100 bytes.
  EXPECT_EQ(line.command(1, z::kMarkRead, 2).ack, wire::kAccepted);
  EXPECT_EQ(line.command(1, z::kReadCounter, z::kNewGeneralCount).value, 0u);
  EXPECT_EQ(line.command(1, z::kReadCounter, z::kNewManagementCount).value, 5u);
  EXPECT_EQ(line.command(1, z::kReadCounter, z::kAllGeneralCount).value, 5u);
  EXPECT_EQ(line.read_area(1, z::kReadNewManagement, 100, 100).data.size(), 100u);

  line.device().punch(77);
  // The punch after marking is the only new general record. Its number is at offset 8.
  const auto fresh = line.read_area(1, z::kReadNewGeneral, 20, 20);
  EXPECT_EQ(le32(fresh.data, 8), 77u);
  // kMarkRead 3 is refused with a non-zero value.
  const auto refused = line.command(1, z::kMarkRead, 3);
  EXPECT_EQ(refused.ack, wire::kRefused);
  EXPECT_NE(refused.value, 0u);
}

TEST(Zx30pRecords, FilledRecordsVaryModesAndRunAMinuteApart) {
  Zx30pSession line({zx30p_terminal(2)});
  // fill gives record i verify mode i+1, in/out i, and a time i minutes later. The minute sits in
  // bits 26 and up, above the hour at 21-25.
  line.device().fill(4, 0);
  const auto all = line.read_area(1, z::kReadAllGeneral, 80, 80).data;
  ASSERT_EQ(all.size(), 80u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i * 20 + 1], 1 + i) << i;  // verify modes 1-4
    EXPECT_EQ(all[i * 20 + 2], i) << i;      // in/out modes 0-3
    EXPECT_EQ(le32(all, i * 20 + 16), kNewPacked | std::uint32_t(i) << 26) << i;
  }
}

TEST(Zx30pUserList, SixByteRecordsOnKindOneEightOnTheOthersInKeyOrder) {
  for (const int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    auto t = zx30p_terminal(kind);
    // The enrolments are put in out of order. The list comes back sorted by number, then backup:
    // {5, 1}, {5, 10}, {70000, 0}.
    t->put_enrolment({70000, 0}, {Bytes(16, 0), 1, false});
    t->put_enrolment({5, 10}, {Bytes(16, 0), 0, true});
    t->put_enrolment({5, 1}, {Bytes(16, 0), 0, true});
    Zx30pSession line({t});
    const std::size_t size = kind == 1 ? 6 : 8;
    const auto list = line.read_area(1, z::kReadUserList, 3 * size, 3 * size);
    ASSERT_EQ(list.data.size(), 3 * size);
    if (kind == 1) {
      // Six bytes each: the enabled flag, the privilege, a zero, the backup, and a 16-bit number.
      // 70000 keeps only its low 16 bits, 70000 - 65536 = 4464 = 0x1170. The eight-byte form below
      // holds the full 32-bit number.
      EXPECT_EQ(list.data, (Bytes{1, 0, 0, 1, 5, 0,  1, 0, 0, 10, 5, 0,  0, 1, 0, 0, 0x70, 0x11}));
    } else {
      EXPECT_EQ(list.data, (Bytes{1, 0, 0, 1, 5, 0, 0, 0,  1, 0, 0, 10, 5, 0, 0, 0,  0, 1, 0, 0, 0x70, 0x11, 1, 0}));
    }
  }
}

TEST(Zx30pRecords, CountFaultAddsZeroRecords) {
  Zx30pSession line({zx30p_terminal(1)});
  line.device().fill(2, 0);
  // count_above 3 makes the counter report 5 for two records. The read returns the two real
  // 16-byte records and then 48 zero bytes.
  line.device().faults().count_above = 3;
  EXPECT_EQ(line.command(1, z::kReadCounter, z::kAllGeneralCount).value, 5u);
  const auto all = line.read_area(1, z::kReadAllGeneral, 80, 80).data;
  ASSERT_EQ(all.size(), 80u);
  EXPECT_EQ(all[16], 1);
  EXPECT_EQ(Bytes(all.begin() + 32, all.end()), Bytes(48, 0));
}

}  // namespace
}  // namespace velsim::fingerprint
