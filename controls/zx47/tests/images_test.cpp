// User name and company name images.
#include "automation/byte_packing.h"
#include "controls/zx47/tests/control_fixture.h"

namespace zx47test {
namespace {

using velmora::automation::Int32Array;
using velmora::automation::packBytes;
using velmora::automation::unpackBytes;

// Bytes run start, start+1 and onward, wrapping at 256, so any shift of the image by an offset is
// visible.
std::vector<std::uint8_t> counting(std::size_t n, std::uint8_t start = 1) {
  std::vector<std::uint8_t> b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(start + i);
  return b;
}

using ImagesTest = ControlTest;

// The name layout follows the kind learnt through GetModel. With no kind or 0x0915, 170 bytes are
// read and handed out whole, and 174 are written. With 0x0731, 220 bytes are read, the first 4 are
// dropped to leave a 216-byte image, and 220 are written. Each write starts with a 4-byte header:
// the flag (1 only for 0x0731), the 5, then the enroll number low byte first. The read param is
// 0x00050102, and each block size equals its length.
TEST_F(ImagesTest, NameLayoutsFollowTheRememberedKind) {
  struct Case { std::uint16_t product; std::size_t read, image, offset, write; std::uint8_t flag; };
  // 0 = no GetModel yet.
  const Case cases[] {{0, 170, 170, 0, 174, 0}, {0x0731, 220, 216, 4, 220, 1}, {0x0915, 170, 170, 0, 174, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    if (c.product != 0) learnKind(c.product);
    links->log.clear();
    const auto block = counting(c.read);
    links->serial.replies[0xC7] = accepted(0, block);
    Variant name;
    ASSERT_TRUE(control->GetUserName(kDeviceKind101, kMachine, 0x0102, 5, name));  // the kind argument is not used
    const Call& r = links->log.at(0);
    EXPECT_EQ(r.param, 0x00050102u);
    EXPECT_EQ(r.length, c.read);
    EXPECT_EQ(r.blockSize, static_cast<std::int32_t>(c.read));
    ASSERT_EQ(name.as<Int32Array>().size(), c.image);
    EXPECT_EQ(unpackBytes(name.as<Int32Array>(), c.image),
              (std::vector<std::uint8_t>(block.begin() + c.offset, block.end())));

    const auto image = counting(c.image, 9);
    Variant given(packBytes(image));
    ASSERT_TRUE(control->SetUserName(0, kMachine, 0x0102, 5, given));
    const Call& w = links->log.at(1);
    EXPECT_EQ(w.code, 0xC8);
    EXPECT_EQ(w.param, 0u);
    ASSERT_EQ(w.data.size(), c.write);
    EXPECT_EQ(w.blockSize, static_cast<std::int32_t>(c.write));
    EXPECT_EQ((std::vector<std::uint8_t>(w.data.begin(), w.data.begin() + 4)),
              (std::vector<std::uint8_t> {c.flag, 5, 0x02, 0x01}));
    EXPECT_EQ((std::vector<std::uint8_t>(w.data.begin() + 4, w.data.end())), image);
  }
}

// The company block is 273 bytes. The read param is the machine number, and the first byte is
// dropped to leave a 272-byte image. The write puts the kind, here 1, in front of the image.
TEST_F(ImagesTest, CompanyBlock) {
  const auto block = counting(273);
  links->serial.replies[0xC9] = accepted(0, block);
  Variant company;
  ASSERT_TRUE(control->GetCompanyName(kMachine, company));
  EXPECT_EQ(links->log.at(0).param, static_cast<std::uint32_t>(kMachine));
  EXPECT_EQ(links->log.at(0).blockSize, 273);
  ASSERT_EQ(company.as<Int32Array>().size(), 272u);
  EXPECT_EQ(unpackBytes(company.as<Int32Array>(), 272), (std::vector<std::uint8_t>(block.begin() + 1, block.end())));

  const auto image = counting(272, 3);
  Variant given(packBytes(image));
  ASSERT_TRUE(control->SetCompanyName(kMachine, 1, given));
  const Call& w = links->log.at(1);
  EXPECT_EQ(w.code, 0xCA);
  EXPECT_EQ(w.blockSize, 273);
  ASSERT_EQ(w.data.size(), 273u);
  EXPECT_EQ(w.data[0], 1);
  EXPECT_EQ((std::vector<std::uint8_t>(w.data.begin() + 1, w.data.end())), image);

  // Any other kind removes the name: 273 zero bytes, the array unused.
  Variant nothing;
  ASSERT_TRUE(control->SetCompanyName(kMachine, 0, nothing));
  EXPECT_EQ(links->log.at(2).data, std::vector<std::uint8_t>(273, 0));
}

// Each image argument must be an Int32Array holding at least the whole image. 42 elements (168
// bytes) fall short of 170, while 43 elements cover 170 but not the 216 needed once 0x0731 is
// learnt.
TEST_F(ImagesTest, ImageArgumentsMustBeArraysOfTheFullImage) {
  struct Case { const char* name; Variant value; };
  std::vector<Case> bad {{"empty", Variant()}, {"integer", Variant(std::int32_t {1})},
                         {"text", Variant("name")}, {"short", Variant(Int32Array(42, 1))}};  // 168 bytes
  for (Case& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(control->SetUserName(0, kMachine, 1, 1, c.value));
    EXPECT_EQ(lastError(), kErrInvalidArgument);
    EXPECT_FALSE(control->SetCompanyName(kMachine, 1, c.value));
    EXPECT_EQ(lastError(), kErrInvalidArgument);
  }
  EXPECT_FALSE(links->sentAnything());
  // 170 bytes fit in 43 elements for the 170-byte image, not for the 216-byte one.
  Variant fits(Int32Array(43, 0));
  EXPECT_TRUE(control->SetUserName(0, kMachine, 1, 1, fits));
  learnKind(0x0731);
  EXPECT_FALSE(control->SetUserName(0, kMachine, 1, 1, fits));
  EXPECT_EQ(lastError(), kErrInvalidArgument);
}

}  // namespace
}  // namespace zx47test
