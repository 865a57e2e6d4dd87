// The ZX30P control's decoders of what the terminal sends, for every
// DeviceKind: log, on-line and user list records, enrolment blocks, name
// blocks and product fields; and its reading of template text.
//
// What must hold: each decoder reads only its record (it gets a copy of
// exactly that size on the heap) and gives fields within their bits; a
// template text parser never takes more than its limit nor reads past the
// text (the input itself, in a heap block of its size), and text it wrote
// reads back to the same bytes; a built template block unscrambles to the
// template beyond the owner bytes; a name text is at most its field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "controls/zx30/zx30_records.h"

namespace {

namespace zx30 = velmora::controls::zx30;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

bool inBits(std::int64_t value, int bits) { return value >= 0 && value < (std::int64_t {1} << bits); }
bool isSignedByte(std::int32_t value) { return value >= -128 && value <= 127; }

// The first `size` bytes of the input, zero-padded, in a heap block of
// exactly that size: a read past it is a heap overflow.
std::unique_ptr<std::uint8_t[]> exactCopy(std::span<const std::uint8_t> input, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  std::memset(copy.get(), 0, size);
  if (!input.empty()) std::memcpy(copy.get(), input.data(), std::min(size, input.size()));
  return copy;
}

void decodeRecords(std::int32_t kind, std::span<const std::uint8_t> input) {
  const std::size_t size = zx30::logRecordSize(kind);
  const auto log = exactCopy(input, size);
  const auto r = zx30::decodeLogRecord(kind, {log.get(), size});
  expect(inBits(r.time.year, 12) && inBits(r.time.month, 4) && inBits(r.time.day, 5) && inBits(r.time.hour, 5) &&
             inBits(r.time.minute, 6),
         "a time field beyond its bits");
  expect(inBits(r.backupNumber, 8), "the backup number beyond its byte");
  if (kind == 1) {
    expect(isSignedByte(r.verifyMode) && isSignedByte(r.inOutMode), "a mode beyond its signed byte");
    expect(inBits(r.enrollNumber, 16) && inBits(r.managedNumber, 16), "an enrolment number beyond 16 bits");
  } else {
    expect(inBits(r.verifyMode, 8) && inBits(r.inOutMode, 8), "a mode beyond its byte");
  }

  const auto online = exactCopy(input, zx30::kOnlineRecordSize);
  zx30::decodeOnlineRecord({online.get(), zx30::kOnlineRecordSize});

  const std::size_t userSize = zx30::userRecordSize(kind);
  const auto user = zx30::decodeUserRecord(kind, {exactCopy(input, userSize).get(), userSize});
  expect(isSignedByte(user.enable) && isSignedByte(user.privilege) && inBits(user.backupNumber, 8),
         "a user record field beyond its byte");
  if (kind == 1) expect(inBits(user.enrollNumber, 16), "a kind-1 user number beyond 16 bits");
}

void templateBlocks(std::int32_t kind, std::span<const std::uint8_t> input) {
  const std::size_t size = zx30::templateSize(kind);
  const auto block = zx30::templateBlock(kind, input, input.empty() ? 0 : input[0] % 3, 1, 0x01020304);
  expect(block.size() == size, "a template block of the wrong size");
  const auto back = zx30::unscrambledTemplate(block);
  for (std::size_t i = 8; i < size; ++i) {
    expect(back[i] == (i < input.size() ? input[i] : 0), "the built block does not unscramble to the template");
  }
  const auto password = zx30::passwordBlock(kind, 1, 7, 9);
  expect(password.size() == zx30::kPasswordBlockSize && zx30::passwordOf(password) == 9, "a password block");
}

void templateTexts(std::int32_t kind, std::span<const std::uint8_t> input) {
  const std::size_t limit = zx30::templateSize(kind);
  const auto text = exactCopy(input, input.size());
  const std::string_view view(reinterpret_cast<const char*>(text.get()), input.size());
  expect(zx30::parseTemplateText(view, limit).size() <= limit, "more template bytes than the limit");
  zx30::parseDecimal(view);

  const std::vector<std::uint8_t> bytes(input.begin(), input.begin() + std::min(input.size(), limit));
  expect(zx30::parseTemplateText(zx30::templateText(bytes), limit) == bytes, "template text does not read back");
}

void namesAndProduct(std::int32_t kind, std::span<const std::uint8_t> input) {
  const std::size_t size = zx30::nameReadSize(kind);
  const auto name = zx30::nameTextOf(kind, {exactCopy(input, size).get(), size});
  expect(name.size() <= (kind <= 2 ? 12u : 10u) && name.find('\0') == std::string::npos, "a name beyond its field");
  const auto block = zx30::nameBlock(kind, input);
  expect(block.size() == 4 + zx30::nameImageSize(kind), "a name block of the wrong size");

  const auto product = exactCopy(input, zx30::kProductBlockSize);
  for (std::size_t field = 0; field < 5; ++field) {
    const auto text = zx30::productFieldBytes({product.get(), zx30::kProductBlockSize}, field);
    expect(text.size() <= zx30::kProductFields[field].size, "a product field beyond its bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  for (std::int32_t kind = 1; kind <= 4; ++kind) {
    decodeRecords(kind, input);
    templateBlocks(kind, input);
    templateTexts(kind, input);
    namesAndProduct(kind, input);
  }
  return 0;
}
