// One terminal behind an in-process session: block transfers both ways,
// enrolments, logs with read marks, and the smaller areas.
#include <gtest/gtest.h>

#include "session_fixture.h"
#include "sim/fingerprint/records.h"

namespace velsim::fingerprint {
namespace {

using testing::SessionFixture;
using testing::terminal;
namespace w = wire;

constexpr std::uint8_t kMachine = 1;

// With no block length given, a 1,836-byte template goes out as block 0 of 1,024 bytes and block 1
// of the remaining 812, so exactly two packets are logged.
TEST(FingerprintBlocks, ReadsAnAreaBlockByBlockAndChecksEachBlock) {
  SessionFixture line({terminal(kMachine)});
  const EnrolmentKey key{7, kMachine, 1};
  const auto block = template_block(generated_template_host_bytes(7), key, 0);
  line.device().put_enrolment(key, Enrolment{block, 0, true});

  const auto whole = line.read_area(kMachine, w::kReadEnrolment, param_of_key(key), w::kTemplateSize);
  EXPECT_EQ(whole.ack, w::kAccepted);
  EXPECT_EQ(whole.data, block);
  const auto logged = line.log().packets();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0].block, 0);
  EXPECT_EQ(logged[0].length, 1024);
  EXPECT_EQ(logged[1].block, 1);
  EXPECT_EQ(logged[1].length, 812);

  // Each case sends its blocks in order on the same session; every block but the last must be
  // accepted, and the last must be refused with kBadBlock.
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> blocks;  // index, length; the last is refused
  };
  // Block 1 before block 0 and a jump from 0 to 2 break the sequence, while 1,024 + 813 = 1,837
  // runs one byte past the template.
  for (const auto& c : std::vector<Case>{
           {"a later block first", {{1, 812}}},
           {"a block skipped", {{0, 512}, {2, 512}}},
           {"past the area", {{0, 1024}, {1, 813}}},
           {"length 0", {{0, 0}}},
           {"plain command", {{w::kPlainBlock, 16}}},
       }) {
    for (std::size_t i = 0; i < c.blocks.size(); ++i) {
      const auto [index, length] = c.blocks[i];
      const auto r = SessionFixture::parsed(
          line.send(command_packet(kMachine, w::kReadEnrolment, param_of_key(key), index, length)).joined(), length);
      const bool last = i + 1 == c.blocks.size();
      EXPECT_EQ(r.ack, last ? w::kRefused : w::kAccepted) << c.what << " block " << i;
      if (last) {
        EXPECT_EQ(r.value, w::kBadBlock) << c.what;
      }
    }
  }
  // Enrolment 8 with backup 0 was never stored, so the read answers kNoSuchData rather than
  // kBadBlock.
  EXPECT_EQ(line.read_area(kMachine, w::kReadEnrolment, param_of_key({8, kMachine, 0}), 16).value, w::kNoSuchData);
}

TEST(FingerprintBlocks, WritesTakeEffectWithTheLastBlockOnly) {
  SessionFixture line({terminal(kMachine)});
  Bytes company(w::kCompanySize);
  for (std::size_t i = 0; i < company.size(); ++i) company[i] = static_cast<std::uint8_t>(i + 1);
  // Two blocks of 100, then a third that would overrun: refused, nothing kept.
  line.write_area(kMachine, w::kWriteCompany, 0, Bytes(company.begin(), company.begin() + 200), 100);
  // Block 2 of 100 bytes would end at byte 300, beyond the company area, so it is refused, and the
  // 200 bytes already sent never reach the snapshot.
  const auto overrun = line.send(data_packet(kMachine, w::kWriteCompany, 0, 2, Bytes(100, 9)));
  EXPECT_EQ(SessionFixture::parsed(overrun.joined(), 0).value, w::kBadBlock);
  EXPECT_EQ(line.device().snapshot().company, Bytes(w::kCompanySize, 0));

  EXPECT_EQ(line.write_area(kMachine, w::kWriteCompany, 0, company, 100).ack, w::kAccepted);
  EXPECT_EQ(line.device().snapshot().company, company);
  EXPECT_EQ(line.read_area(kMachine, w::kReadCompany, kMachine, w::kCompanySize, w::kCompanySize).data, company);
}

// Terminal kind, the store code used for both the block write and the store command, the backup
// byte put in the key, and the ack expected from the store.
struct EnrolmentCase {
  int kind;
  std::uint32_t store_code;
  std::uint8_t backup_byte;
  std::uint8_t ack;
};

TEST(FingerprintEnrolments, TemplatesStoreScrambledAndReadBackAsStored) {
  for (const auto& c : std::vector<EnrolmentCase>{
           {202, 0, 0, w::kAccepted},
           {202, 20, 1, w::kAccepted},  // backup 21 given to the host
           {101, 0, 1, w::kAccepted},   // the same on kind 101: store code 0
           {101, 20, 1, w::kRefused},
       }) {
    SessionFixture line({terminal(kMachine, c.kind)});
    const EnrolmentKey key{300, 2, c.backup_byte};
    const auto host_bytes = generated_template_host_bytes(300);
    const auto block = template_block(host_bytes, key, 1);
    // The link carries host byte ^ (i & 0xFF) ^ 0x3C, bytes 1-5 in clear.
    EXPECT_EQ(block[100], host_bytes[100] ^ 100 ^ 0x3C);
    EXPECT_EQ(block[300], host_bytes[300] ^ (300 & 0xFF) ^ 0x3C);
    EXPECT_EQ(block[4], 300 & 0xFF);

    // The block write is accepted in every case; the kind decides only whether the store is
    // accepted, and a refused store leaves no enrolment behind.
    EXPECT_EQ(line.write_area(kMachine, w::kWriteEnrolment, c.store_code, block).ack, w::kAccepted);
    EXPECT_EQ(line.command(kMachine, w::kStoreEnrolment, c.store_code).ack, c.ack) << c.kind << " " << c.store_code;
    if (c.ack != w::kAccepted) {
      EXPECT_TRUE(line.device().snapshot().enrolments.empty());
      continue;
    }
    // The link form is kept as sent, scrambled bytes included, and privilege 1 is taken from byte
    // 1, which travels in clear.
    const auto stored = line.device().snapshot().enrolments.at(key);
    EXPECT_EQ(stored.block, block);
    EXPECT_EQ(stored.privilege, 1);
    const auto read = line.read_area(kMachine, w::kReadEnrolment, param_of_key(key), w::kTemplateSize);
    ASSERT_EQ(read.data.size(), w::kTemplateSize);
    // Scrambling is its own inverse, so one more pass restores the host bytes; the comparison
    // starts at byte 6, past the bytes set in clear.
    const auto unscrambled = scrambled(read.data);
    EXPECT_EQ(Bytes(unscrambled.begin() + 6, unscrambled.end()), Bytes(host_bytes.begin() + 6, host_bytes.end()));
  }
}

TEST(FingerprintEnrolments, PasswordsCardsPrivilegesAndTheUserList) {
  SessionFixture line({terminal(kMachine, 202)});
  const EnrolmentKey password{5, kMachine, w::kPasswordBackup};
  const EnrolmentKey card{5, kMachine, w::kCardBackup};
  // The password and the card differ only in the backup byte, which also serves as the store code.
  for (const auto& [key, value] : {std::pair{password, 1234u}, std::pair{card, 0xCAFEF00Du}}) {
    line.write_area(kMachine, w::kWriteEnrolment, key.backup, credential_block(key, 0, value));
    EXPECT_EQ(line.command(kMachine, w::kStoreEnrolment, key.backup).ack, w::kAccepted);
  }
  // A store without a written block, and a store code the block was not written with.
  EXPECT_EQ(line.command(kMachine, w::kStoreEnrolment, 10).value, w::kNoSuchData);

  // Number 5 and the machine sit where param_of_key puts them, but the top byte splits: backup 10
  // goes in bits 24-27 and the new privilege 3 in bits 28-31, as byte 1 of the read-back confirms.
  const std::uint32_t privilege_param = 5u | kMachine << 16 | 10u << 24 | 3u << 28;
  EXPECT_EQ(line.command(kMachine, w::kModifyPrivilege, privilege_param).ack, w::kAccepted);
  EXPECT_EQ(line.command(kMachine, w::kDisableEnrolment, param_of_key(card)).ack, w::kAccepted);

  const auto read = line.read_area(kMachine, w::kReadEnrolment, param_of_key(password), w::kCredentialSize);
  EXPECT_EQ(read.data[1], 3);
  EXPECT_EQ(le32(read.data, 8), 1234u);

  // Kind 202 counts cards apart (counter 9).
  EXPECT_EQ(line.command(kMachine, w::kReadCounter, 4).value, 1u);
  EXPECT_EQ(line.command(kMachine, w::kReadCounter, 9).value, 1u);
  const auto list = line.read_area(kMachine, w::kReadUserList, 12, 12);
  // Two 6-byte records in key order: the enabled password with privilege 3, backup 10 and number 5
  // as 5, 0; then the disabled card with privilege 0 and backup 11.
  EXPECT_EQ(list.data, (Bytes{1, 3, kMachine, 10, 5, 0, 0, 0, kMachine, 11, 5, 0}));

  EXPECT_EQ(line.command(kMachine, w::kDeleteEnrolment, param_of_key(card)).ack, w::kAccepted);
  // A second delete finds nothing, and backup 4 is none of 0-2, 10 or 11, so that key is refused
  // as an argument.
  EXPECT_EQ(line.command(kMachine, w::kDeleteEnrolment, param_of_key(card)).value, w::kNoSuchData);
  EXPECT_EQ(line.command(kMachine, w::kDeleteEnrolment, param_of_key({5, kMachine, 4})).value, w::kBadArgument);
}

TEST(FingerprintLogs, NewRecordsUntilMarkedReadAndAllRecordsAlways) {
  SessionFixture line({terminal(kMachine)});
  // fill(3, 0) gives three general and three management records and no enrolments; counter 6
  // reports the three general records as new.
  line.device().fill(3, 0);
  EXPECT_EQ(line.command(kMachine, w::kReadCounter, 6).value, 3u);
  const auto fresh = line.read_area(kMachine, w::kReadNewGeneral, 48, 48, 32);
  Bytes expected;
  for (const auto& r : generate_general(3, kMachine)) append(expected, record_bytes(r));
  EXPECT_EQ(fresh.data, expected);
  // 2024-01-01 08:00 and 08:02: year bits 0-11, month 12-15, day 16-20, hour 21-25, minute 26-31.
  EXPECT_EQ(le32(fresh.data, 12), 0x010117E8u);
  // The year 2024 is 0x7E8; month 1 adds 0x1000, day 1 adds 0x10000 and hour 8 adds 8 << 21 =
  // 0x1000000, giving 0x010117E8; the third record's minute 2 adds 2 << 26 = 0x08000000.
  EXPECT_EQ(le32(fresh.data, 44), 0x090117E8u);

  // Marking read moves only the general read mark, so new records drop to 0 while counter 8 still
  // counts all three.
  EXPECT_EQ(line.command(kMachine, w::kMarkRead, 2).ack, w::kAccepted);
  EXPECT_EQ(line.command(kMachine, w::kReadCounter, 6).value, 0u);
  EXPECT_EQ(line.command(kMachine, w::kReadCounter, 5).value, 3u);  // management untouched
  EXPECT_EQ(line.command(kMachine, w::kReadCounter, 8).value, 3u);
  EXPECT_EQ(line.read_area(kMachine, w::kReadAllGeneral, 0, 48).data, expected);
  EXPECT_EQ(line.read_area(kMachine, w::kReadNewGeneral, 16, 16).ack, w::kRefused);

  EXPECT_EQ(line.command(kMachine, w::kClearData, 0).ack, w::kAccepted);
  EXPECT_EQ(line.command(kMachine, w::kReadCounter, 7).value, 0u);
  EXPECT_EQ(line.command(kMachine, w::kReadCounter, 10).value, w::kBadArgument);
}

TEST(FingerprintAreas, SettingsClockDoorProductAndNames) {
  SessionFixture wide({terminal(kMachine, 101)});
  auto& d = wide.device();
  EXPECT_EQ(wide.command(kMachine, w::kProductCode, 0).value, 0x07310100u);
  // The setting number rides in the high 16 bits and its value in the low 16, so 9 << 16 | 7 sets
  // setting 9 to 7.
  EXPECT_EQ(wide.command(kMachine, w::kWriteSetting, 9u << 16 | 7).ack, w::kAccepted);
  EXPECT_EQ(wide.command(kMachine, w::kReadSetting, 9).value, 7u);
  EXPECT_EQ(wide.command(kMachine, w::kReadSetting, 16).value, w::kBadArgument);
  // Only the low half of 0x10002, which is 2, comes back as the door.
  EXPECT_EQ(wide.command(kMachine, w::kSetDoor, 0x10002).ack, w::kAccepted);
  EXPECT_EQ(wide.command(kMachine, w::kReadDoor, 0).value, 2u);

  // A clock write with month 2 and day 28 reads back with the same first four bytes, while day 30
  // of month 2 is refused with kBadArgument.
  EXPECT_EQ(wide.write_area(kMachine, w::kSetClock, 0, Bytes{0x07, 0xE9, 2, 28, 23, 59, 5}).ack, w::kAccepted);
  const auto clock = wide.read_area(kMachine, w::kReadClock, 0, 7, 7).data;
  EXPECT_EQ(Bytes(clock.begin(), clock.begin() + 4), (Bytes{0x07, 0xE9, 2, 28}));
  EXPECT_EQ(wide.write_area(kMachine, w::kSetClock, 0, Bytes{0x07, 0xE9, 2, 30, 0, 0, 0}).value, w::kBadArgument);

  const auto product = wide.read_area(kMachine, w::kReadProduct, 196, 196).data;
  EXPECT_STREQ(reinterpret_cast<const char*>(product.data()), "ZX47V-0731");
  EXPECT_STREQ(reinterpret_cast<const char*>(product.data() + 32), "SN47000001");
  EXPECT_EQ(product[193] | product[194] << 8 | product[195] << 16, 0x010001);
  // With product_unterminated set, none of the first 193 bytes is zero, so the strings run on
  // without a terminator.
  d.modify([](DeviceState& s) { s.product_unterminated = true; });
  const auto open_ended = wide.read_area(kMachine, w::kReadProduct, 196, 196).data;
  EXPECT_EQ(std::count(open_ended.begin(), open_ended.begin() + 193, 0), 0);

  // Kind 101: 220 bytes both ways; the others read 170 and write 174.
  Bytes name(w::kWideNameSize, 0x41);
  name[0] = 1;
  name[1] = 2;
  name[2] = 0x34;
  name[3] = 0x12;
  // The read key puts byte 1 of the name in bits 16 and up, and bytes 2-3 (little-endian 0x1234)
  // in bits 0-15.
  EXPECT_EQ(wide.write_area(kMachine, w::kWriteName, 0, name).ack, w::kAccepted);
  EXPECT_EQ(wide.read_area(kMachine, w::kReadName, 2u << 16 | 0x1234, w::kWideNameSize).data, name);

  SessionFixture narrow({terminal(kMachine, 201)});
  Bytes short_name(w::kNameWriteSize, 0x42);
  short_name[0] = 0;
  short_name[1] = 1;
  short_name[2] = 9;
  short_name[3] = 0;
  EXPECT_EQ(narrow.write_area(kMachine, w::kWriteName, 0, short_name).ack, w::kAccepted);
  // The 174-byte write comes back as 170 bytes of 0x42, so the four leading key bytes are not part
  // of what is read.
  EXPECT_EQ(narrow.read_area(kMachine, w::kReadName, 1u << 16 | 9, w::kNameReadSize).data,
            Bytes(w::kNameReadSize, 0x42));
  // A 220-byte name on a narrow kind is refused as a bad block.
  EXPECT_EQ(narrow.write_area(kMachine, w::kWriteName, 0, name).value, w::kBadBlock);
}

}  // namespace
}  // namespace velsim::fingerprint
