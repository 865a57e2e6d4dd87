/*
 * Builds the enrolment data a write sends: the packed keys that name an enrolment or a privilege
 * change, the store code and backup byte for each backup number, and the two block layouts. Both
 * blocks carry the owner through putOwner. The template block is scrambled in place first, so the
 * caller's buffer ends up scrambled and only the header bytes written afterwards stay in clear.
 */
#include "controls/zx47/enrolment_block.h"

#include "controls/zx47/zx47v.h"

namespace velmora::controls::zx47 {
namespace {

// Only the low 8 bits of the machine and the low 16 bits of the number fit; byte 3 is left to the
// caller.
void putOwner(std::span<std::uint8_t> block, std::int32_t enrollMachine, std::int32_t enrollNumber) {
  block[2] = static_cast<std::uint8_t>(enrollMachine);
  block[4] = static_cast<std::uint8_t>(enrollNumber);
  block[5] = static_cast<std::uint8_t>(enrollNumber >> 8);
}

// Other privilege values are not written: the template block keeps whatever byte 1 held after
// scrambling, and the password block writes 0.
bool isPlainPrivilege(std::int32_t privilege) { return privilege == 0 || privilege == 1; }

}  // namespace

bool isEnrolmentBackup(std::int32_t backup) { return (backup >= 0 && backup <= 2) || isPasswordBackup(backup); }
bool isPasswordBackup(std::int32_t backup) { return backup == 10 || backup == 11; }

// Example: number 1234 (0x04D2), machine 1 and backup 10 give 0x0A0104D2.
std::uint32_t userKey(std::int32_t enrollNumber, std::int32_t enrollMachine, std::int32_t backup) {
  return (static_cast<std::uint32_t>(enrollNumber) & 0xFFFF) |
         ((static_cast<std::uint32_t>(enrollMachine) & 0xFF) << 16) |
         ((static_cast<std::uint32_t>(backup) & 0xFF) << 24);
}

std::uint32_t privilegeKey(std::int32_t enrollNumber, std::int32_t enrollMachine, std::int32_t backup,
                           std::int32_t privilege) {
  // Unlike userKey, the backup is cut to 4 bits here, so backup 11 fits but backup 20 becomes 4.
  return (static_cast<std::uint32_t>(enrollNumber) & 0xFFFF) |
         ((static_cast<std::uint32_t>(enrollMachine) & 0xFF) << 16) |
         ((static_cast<std::uint32_t>(backup) & 0xF) << 24) | ((static_cast<std::uint32_t>(privilege) & 0xF) << 28);
}

std::optional<StoreTarget> storeTargetOf(std::int32_t backup, std::int32_t deviceKind) {
  // Backups 0-2, 10 and 11 are sent as themselves in both fields.
  if (isEnrolmentBackup(backup)) return StoreTarget {static_cast<std::uint8_t>(backup), static_cast<std::uint8_t>(backup)};
  // Backups 20-22 become block backup bytes 0-2, and the store code is 0 on DeviceKind 101 and 20
  // on other kinds; for example, backup 21 on DeviceKind 101 gives {0, 1}.
  if (backup >= 20 && backup <= 22) {
    const std::uint8_t storeCode = deviceKind == kDeviceKind101 ? 0 : 20;
    return StoreTarget {storeCode, static_cast<std::uint8_t>(backup - 20)};
  }
  // Backups 30 and 31 become 10 and 11 in both fields, so StoreTarget::isPassword is true for
  // them.
  if (backup == 30 || backup == 31) {
    const auto code = static_cast<std::uint8_t>(backup - 20);
    return StoreTarget {code, code};
  }
  return std::nullopt;
}

void buildTemplateBlock(std::span<std::uint8_t, kTemplateBlockSize> block, std::int32_t privilege,
                        std::int32_t enrollMachine, std::uint8_t backupByte, std::int32_t enrollNumber) {
  // Scrambling comes first so that the header bytes set below stay unscrambled.
  scrambleTemplate(block);
  if (isPlainPrivilege(privilege)) block[1] = static_cast<std::uint8_t>(privilege);
  block[3] = backupByte;
  putOwner(block, enrollMachine, enrollNumber);
}

std::array<std::uint8_t, kPasswordBlockSize> passwordBlock(std::int32_t privilege, std::int32_t enrollMachine,
                                                           std::int32_t enrollNumber, std::int32_t value) {
  std::array<std::uint8_t, kPasswordBlockSize> block {};
  // Bytes 3, 6, 7 and 12-15 stay zero.
  block[0] = 1;
  block[1] = isPlainPrivilege(privilege) ? static_cast<std::uint8_t>(privilege) : 0;
  putOwner(block, enrollMachine, enrollNumber);
  const auto v = static_cast<std::uint32_t>(value);
  // The value is stored little-endian at bytes 8-11: 123456 (0x0001E240) gives 40 E2 01 00.
  for (int i = 0; i < 4; ++i) block[8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
  return block;
}

}  // namespace velmora::controls::zx47
