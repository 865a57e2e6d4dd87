// The control's enrolment members: templates, passwords and cards read
// from and stored in the terminal.
#include <vector>

#include "controls/zx47/enrolment_block.h"
#include "controls/zx47/variant_bytes.h"
#include "controls/zx47/zx47v_control.h"

namespace velmora::controls::zx47 {
namespace {

// Read attempts for each GetEnrollData call: three on a serial link, one over the network.
constexpr int kSerialEnrolmentReads = 3;
constexpr int kNetworkEnrolmentReads = 1;
// Write-and-store passes for each SetEnrollData call; a pass whose write is refused, or whose
// store is refused with answer 0, moves on to the next pass.
constexpr int kSerialStorePasses = 3;
constexpr int kNetworkStorePasses = 6;
// Store answer that is reported as kErrStoreRefusedOverNetwork instead of kErrRefused, and only
// over the network.
constexpr std::uint32_t kStoreRefusedOverNetwork = 8;

// Little-endian 32-bit read. The top byte is widened to unsigned before the 24-bit shift so the
// shift cannot overflow int, and the result is then taken as signed: bytes 01 00 00 80 give
// -2147483647.
std::int32_t le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

bool ZX47VCtrl::GetEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup,
                              std::int32_t& dwMachinePrivilege, Variant& dwEnrollData, std::int32_t& dwPassWord) {
  if (!isEnrolmentBackup(backup)) return fail(kErrInvalidArgument);
  const bool password = isPasswordBackup(backup);
  // Password backups read the smaller password block; every other valid backup reads a full
  // template block.
  std::vector<std::uint8_t> block(password ? kPasswordBlockSize : kTemplateBlockSize, 0);
  // The serial link asks again while the terminal refuses with answer 0.
  const int attempts = isNetwork() ? kNetworkEnrolmentReads : kSerialEnrolmentReads;
  Exchange e;
  // After the loop, e holds the last exchange. Any answer other than refused-with-0 ends the
  // retries early, and finish then judges that answer.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    e = path_.read(m, cmd::kReadEnrolment, userKey(enroll, eMachine, backup), block);
    if (e.outcome != Outcome::refused || e.value != 0) break;
  }
  if (!finish(e, cmd::kReadEnrolment)) return false;
  // Byte 1 is sign-extended through int8, so 0xFF gives -1.
  dwMachinePrivilege = static_cast<std::int8_t>(block[1]);
  // The caller always gets an array of template size. It is all zeros for a password backup;
  // otherwise it is a scrambled copy, and block itself stays unscrambled.
  std::vector<std::uint8_t> templ(kTemplateBlockSize, 0);
  if (!password) {
    templ = block;
    scrambleTemplate(templ);
  }
  dwEnrollData = giveBytes(templ);
  // The password sits little-endian at offset 8 of the password block; templates report 0.
  dwPassWord = password ? le32(block.data() + 8) : 0;
  return true;
}

bool ZX47VCtrl::SetEnrollData(std::int32_t m, std::int32_t enroll, std::int32_t eMachine, std::int32_t backup,
                              std::int32_t privilege, Variant& dwEnrollData, std::int32_t dwPassWord) {
  // An unset device kind is looked up as kind 0.
  const auto target = storeTargetOf(backup, deviceKind_.value_or(0));
  if (!target) return fail(kErrInvalidArgument);
  std::vector<std::uint8_t> block;
  if (target->isPassword()) {
    // Password stores ignore dwEnrollData and build their block from the numbers alone.
    const auto pw = passwordBlock(privilege, eMachine, enroll, dwPassWord);
    block.assign(pw.begin(), pw.end());
  } else {
    auto bytes = takeBytes(dwEnrollData, kTemplateBlockSize);
    if (!bytes) return fail(kErrInvalidArgument);
    block = std::move(*bytes);
    // buildTemplateBlock works in place on the caller's template bytes, using the privilege,
    // machine, backup byte and enroll numbers.
    buildTemplateBlock(std::span<std::uint8_t, kTemplateBlockSize>(block.data(), kTemplateBlockSize), privilege,
                       eMachine, target->backupByte, enroll);
  }
  const int passes = isNetwork() ? kNetworkStorePasses : kSerialStorePasses;
  // Each pass writes the block and then asks the terminal to store it. A store refused with a
  // nonzero answer ends the call at once. Six refused network writes end in kErrRefused.
  for (int pass = 0; pass < passes; ++pass) {
    const Exchange written = path_.write(m, cmd::kWriteEnrolment, target->storeCode, block);
    if (written.outcome == Outcome::refused) continue;
    if (!written.accepted()) return finish(written, cmd::kWriteEnrolment);
    const Exchange stored = path_.command(m, cmd::kStoreEnrolment, target->storeCode);
    if (stored.outcome != Outcome::refused) return finish(stored, cmd::kStoreEnrolment);
    if (stored.value != 0) {
      return fail(isNetwork() && stored.value == kStoreRefusedOverNetwork ? kErrStoreRefusedOverNetwork : kErrRefused);
    }
  }
  return fail(kErrRefused);
}

}  // namespace velmora::controls::zx47
