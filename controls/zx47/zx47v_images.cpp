// The control's name and company image members.
#include <vector>

#include "controls/zx47/terminal_blocks.h"
#include "controls/zx47/variant_bytes.h"
#include "controls/zx47/zx47v_control.h"

namespace velmora::controls::zx47 {

// Reads the whole name block for this device kind and hands back only the slice of imageSize bytes
// at imageOffset. The first argument is unused.
bool ZX47VCtrl::GetUserName(std::int32_t, std::int32_t m, std::int32_t enroll, std::int32_t eMachine,
                            Variant& dwUserName) {
  const NameLayout layout = nameLayoutOf(deviceKind_.value_or(0));
  std::vector<std::uint8_t> block(layout.readSize, 0);
  const auto blockSize = static_cast<std::int32_t>(layout.readSize);
  if (!finish(path_.read(m, cmd::kReadName, nameReadParam(enroll, eMachine), block, blockSize), cmd::kReadName)) {
    return false;
  }
  dwUserName = giveBytes(std::span(block).subspan(layout.imageOffset, layout.imageSize));
  return true;
}

// If takeBytes yields nothing for the layout's image size, the call fails as an invalid argument.
// Otherwise nameBlock wraps the image with the enroll and machine numbers.
bool ZX47VCtrl::SetUserName(std::int32_t, std::int32_t m, std::int32_t enroll, std::int32_t eMachine,
                            Variant& dwUserName) {
  const NameLayout layout = nameLayoutOf(deviceKind_.value_or(0));
  const auto image = takeBytes(dwUserName, layout.imageSize);
  if (!image) return fail(kErrInvalidArgument);
  const auto block = nameBlock(layout, enroll, eMachine, *image);
  return finish(path_.write(m, cmd::kWriteName, 0, block, static_cast<std::int32_t>(block.size())), cmd::kWriteName);
}

// The machine number doubles as the read parameter, and byte 0 of the block is dropped from the
// returned image.
bool ZX47VCtrl::GetCompanyName(std::int32_t m, Variant& dwCompanyName) {
  std::array<std::uint8_t, kCompanyBlockSize> block {};
  if (!finish(path_.read(m, cmd::kReadCompany, static_cast<std::uint32_t>(m), block, kCompanyBlockSize),
              cmd::kReadCompany)) {
    return false;
  }
  dwCompanyName = giveBytes(std::span(block).subspan(1));
  return true;
}

bool ZX47VCtrl::SetCompanyName(std::int32_t m, std::int32_t vKind, Variant& dwCompanyName) {
  std::array<std::uint8_t, kCompanyBlockSize> block {};
  // Only kind 1 carries an image; any other kind writes the zero-filled block as it is.
  if (vKind == 1) {
    const auto image = takeBytes(dwCompanyName, kCompanyImageSize);
    if (!image) return fail(kErrInvalidArgument);
    block = companyBlock(*image);
  }
  return finish(path_.write(m, cmd::kWriteCompany, 0, block, kCompanyBlockSize), cmd::kWriteCompany);
}

}  // namespace velmora::controls::zx47
