/*
 * Saves one port slot's model, reader type, command-check flag and capability masks under its own
 * section of the INI file in the host folder. Each mask is written as the hex of its bytes.
 */
#include "pellowif/settings_file.h"

#include <string>

#include "pellowif/hex.h"
#include "platform/host_folder.h"
#include "platform/ini_file.h"

namespace pellowif::settings_file {

namespace {

std::string maskText(std::uint64_t mask) { return hex::ofBytes(Capabilities::bytesOf(mask)); }

}  // namespace

bool write(const PortSlot& slot) {
  const velmora::platform::IniFile file(velmora::platform::hostFolder() + kFileName);
  const std::string section = "COM" + std::to_string(slot.portNumber) + "-" + std::to_string(slot.clockId);
  // The later writes still run after a failure because ok sits on the right of &&. The result is
  // false if any key failed.
  bool ok = file.write(section, "Model", std::to_string(slot.model));
  ok = file.write(section, "READER", std::to_string(slot.readerType)) && ok;
  ok = file.write(section, "CmdVerify", slot.cmdVerify ? "1" : "0") && ok;
  ok = file.write(section, "Supports", maskText(slot.capabilities.values)) && ok;
  ok = file.write(section, "MSupports", maskText(slot.capabilities.known)) && ok;
  return ok;
}

}  // namespace pellowif::settings_file
