// Enrolment data on the link: the 1,836-byte fingerprint template block
// (scrambled, with the owner in clear at bytes 1-5) and the 16-byte
// password/card block, the user key that names an enrolment and the store
// codes a write uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "controls/shared/fingerprint_blocks.h"

namespace velmora::controls::zx47 {

inline constexpr std::size_t kTemplateBlockSize = 1836;
inline constexpr std::size_t kPasswordBlockSize = 16;

// Backup numbers 0-2 (templates), 10 (password) and 11 (card).
bool isEnrolmentBackup(std::int32_t backup);
bool isPasswordBackup(std::int32_t backup);

// Bits 0-15 enrolment number, 16-23 enrolment machine, 24-31 backup.
std::uint32_t userKey(std::int32_t enrollNumber, std::int32_t enrollMachine, std::int32_t backup);
// The privilege change: backup in bits 24-27, privilege in bits 28-31.
std::uint32_t privilegeKey(std::int32_t enrollNumber, std::int32_t enrollMachine, std::int32_t backup,
                           std::int32_t privilege);

// What a write of `backup` sends: the store code and the backup byte of the
// block. Nothing for a backup number a write does not take.
struct StoreTarget {
  std::uint8_t storeCode;
  std::uint8_t backupByte;

  bool isPassword() const { return storeCode == 10 || storeCode == 11; }
};
std::optional<StoreTarget> storeTargetOf(std::int32_t backup, std::int32_t deviceKind);

// Scrambling and unscrambling are the same XOR.
using controls::scrambleTemplate;

// The caller's template scrambled, with the owner written in clear; the
// privilege only when it is 0 or 1.
void buildTemplateBlock(std::span<std::uint8_t, kTemplateBlockSize> block, std::int32_t privilege,
                        std::int32_t enrollMachine, std::uint8_t backupByte, std::int32_t enrollNumber);

std::array<std::uint8_t, kPasswordBlockSize> passwordBlock(std::int32_t privilege, std::int32_t enrollMachine,
                                                           std::int32_t enrollNumber, std::int32_t value);

}  // namespace velmora::controls::zx47
