/*
 * Maps a COM number to a device path from ports.ini, falling back by number.
 */
#include "platform/com_ports.h"

#include "platform/host_folder.h"
#include "platform/ini_file.h"

namespace velmora::platform {

std::string comDevicePath(int port) {
  IniFile ports(hostFolder() + "ports.ini");
  std::string key = "COM" + std::to_string(port);
  auto path = ports.read("Ports", key);
  if (path && !path->empty()) return *path;
  // An empty value counts as missing; COM1 falls back to /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace velmora::platform
