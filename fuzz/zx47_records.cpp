// The control's decoders of what the terminal sends and its building of
// enrolment blocks. Input: up to 16 bytes decoded as a general and a
// management log record, the first 6 as a user record; the input cut or
// padded with zeros to 1,836 bytes as a template and to 196 bytes as a
// product block.
//
// What must hold: each decoder reads only its record (it gets a copy of
// exactly that size on the heap) and gives fields within their bits;
// scrambling twice gives back the template; a built block is the template
// scrambled with the owner in clear at bytes 1-5 and unscrambles to the
// template beyond them; a product text depends on its own field only and
// stops at its first zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "controls/zx47/enrolment_block.h"
#include "controls/zx47/log_records.h"
#include "controls/zx47/product_block.h"
#include "controls/zx47/zx47v.h"
#include "platform/text_codec.h"

namespace {

namespace zx47 = velmora::controls::zx47;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

bool inBits(std::int32_t value, int bits) { return value >= 0 && value < (1 << bits); }
bool isByte(std::int32_t value) { return inBits(value, 8); }
bool isSignedByte(std::int32_t value) { return value >= -128 && value <= 127; }

void expectTime(const zx47::RecordTime& t) {
  expect(inBits(t.year, 12) && inBits(t.month, 4) && inBits(t.day, 5) && inBits(t.hour, 5) && inBits(t.minute, 6),
         "a time field beyond its bits");
}

// The first `size` bytes of the input, zero-padded, in a heap block of
// exactly that size: a read past it is a heap overflow.
std::unique_ptr<std::uint8_t[]> exactCopy(std::span<const std::uint8_t> input, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size);
  std::memset(copy.get(), 0, size);
  std::memcpy(copy.get(), input.data(), std::min(size, input.size()));
  return copy;
}

void decodeRecords(std::span<const std::uint8_t> input) {
  const auto log = exactCopy(input, 16);
  const auto general = zx47::decodeGeneralRecord(log.get());
  expect(isByte(general.terminal) && inBits(general.enrollNumber, 16) && isByte(general.enrollMachine) &&
             isSignedByte(general.verifyMode),
         "a general record field beyond its bytes");
  expectTime(general.time);

  const auto management = zx47::decodeManagementRecord(log.get());
  expect(isByte(management.terminal) && inBits(management.managerNumber, 16) && isByte(management.managerMachine) &&
             inBits(management.userNumber, 16) && isByte(management.userMachine) &&
             isSignedByte(management.manipulation) && isByte(management.backupNumber),
         "a management record field beyond its bytes");
  expectTime(management.time);
  expect(std::memcmp(&management.time, &general.time, sizeof general.time) == 0,
         "the two log records read their time differently");

  const auto user = zx47::decodeUserRecord(exactCopy(input, 6).get());
  expect(inBits(user.enrollNumber, 16) && isByte(user.enrollMachine) && isByte(user.backupNumber) &&
             isSignedByte(user.privilege) && isSignedByte(user.enable),
         "a user record field beyond its bytes");
}

void scrambleBothWays(std::span<const std::uint8_t> input) {
  std::vector<std::uint8_t> host(zx47::kTemplateBlockSize, 0);
  std::copy_n(input.begin(), std::min(input.size(), host.size()), host.begin());

  // Any length round-trips, the input's own included.
  std::vector<std::uint8_t> any(input.begin(), input.end());
  zx47::scrambleTemplate(any);
  zx47::scrambleTemplate(any);
  expect(std::equal(any.begin(), any.end(), input.begin(), input.end()), "unscrambling does not give the bytes back");

  // Owner and privilege from the template's own first bytes.
  const std::int32_t privilege = static_cast<std::int8_t>(host[0]) % 3;
  const std::int32_t machine = host[1];
  const std::uint8_t backupByte = host[2];
  const std::int32_t number = host[3] | (host[4] << 8) | (static_cast<std::int8_t>(host[5]) << 16);

  std::vector<std::uint8_t> block = host;
  zx47::buildTemplateBlock(std::span<std::uint8_t, zx47::kTemplateBlockSize>(block), privilege, machine,
                           backupByte, number);
  expect(block[2] == static_cast<std::uint8_t>(machine) && block[3] == backupByte &&
             block[4] == static_cast<std::uint8_t>(number) && block[5] == static_cast<std::uint8_t>(number >> 8),
         "the owner is not in clear at bytes 2-5");
  const std::uint8_t scrambledPrivilege = host[1] ^ 1 ^ zx47::kTemplateMask;
  expect(block[1] == (privilege == 0 || privilege == 1 ? static_cast<std::uint8_t>(privilege) : scrambledPrivilege),
         "byte 1 is neither the privilege nor the scrambled template");
  expect(block[0] == (host[0] ^ zx47::kTemplateMask), "byte 0 is not scrambled with the mask");

  zx47::scrambleTemplate(block);
  expect(std::equal(block.begin() + 6, block.end(), host.begin() + 6), "the built block does not unscramble");
}

std::string gbkText(const std::uint8_t* from, const std::uint8_t* to) {
  const std::string bytes(from, std::find(from, to, 0));
  return velmora::platform::decode(velmora::platform::CodePage::Gbk, bytes).text;
}

void readProductBlock(std::span<const std::uint8_t> input) {
  const auto block = exactCopy(input, zx47::kProductBlockSize);
  const std::span<const std::uint8_t, zx47::kProductBlockSize> view(block.get(), zx47::kProductBlockSize);
  const std::uint8_t* b = block.get();
  expect(zx47::productCodeText(view) == gbkText(b, b + 32), "the product code is not bytes 0-31 up to a zero");
  expect(zx47::serialNumberText(view) == gbkText(b + 32, b + 193),
         "the serial number is not bytes 32-192 up to a zero");
  expect(zx47::backupNumberOf(view) == (b[193] | (b[194] << 8) | (b[195] << 16)),
         "the backup number is not bytes 193-195");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  decodeRecords(input);
  scrambleBothWays(input);
  readProductBlock(input);
  return 0;
}
