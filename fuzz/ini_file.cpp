// The profile (ini) reader on any file: UTF-8 or, when not valid UTF-8,
// GBK; lookups of sections and keys, a write through the file, and the
// COM-port map (ports.ini) read from the same bytes.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "platform/com_ports.h"
#include "platform/ini_file.h"

namespace {

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velmora::platform::IniFile;
  const std::string raw(reinterpret_cast<const char*>(data), size);
  velmora::platform::decodeProfileText(raw);

  const std::string path = velfuzz::scratchFolder() + "KQDLL.INI";
  writeFile(path, data, size);
  const IniFile ini(path);
  ini.read("PARAM", "CARDLEN");
  ini.readInt("param", "cardlen", -1);
  ini.readString("DATABASE", "ISINSERTSQL", "");
  ini.read("", "");
  ini.write("PARAM", "DLLVERSION", "fuzz");
  ini.read("PARAM", "DLLVERSION");

  writeFile(velfuzz::scratchFolder() + "ports.ini", data, size);
  velmora::platform::comDevicePath(1);
  velmora::platform::comDevicePath(8);
  return 0;
}
