// Raw record files copied from a terminal by other means (_CONVERFILE:
// new-type .BIN and old-type files; _CONVERXFFILE: canteen .DAT files)
// turned into record text in the host folder.
//
// Input: one options byte (bits 0-1: 0 new-type, 1 old-type, else canteen;
// bit 2: 10-digit cards rather than 6), then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/terminal_bytes.h"
#include "platform/ini_file.h"
#include "termlink/records/conversions.h"

namespace {

// KQDLL.INI is read again by every conversion; written only on a change.
void useCardLength(int length) {
  static int current = 6;
  if (length == current) return;
  velmora::platform::IniFile(velfuzz::hostFolder() + "KQDLL.INI").write("PARAM", "CARDLEN", std::to_string(length));
  current = length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  velfuzz::prepareHostFolder();
  const std::uint8_t options = data[0];
  useCardLength(options & 4 ? 10 : 6);
  const std::string folder = velfuzz::hostFolder() + "raw";
  std::filesystem::create_directory(folder);
  const int kind = options & 3;
  const std::string name = kind == 0 ? "KQ.BIN" : kind == 1 ? "KQ.DAT" : "XF";
  std::ofstream(folder + "/" + (kind > 1 ? name + ".DAT" : name), std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  if (kind > 1) termlink::records::convertCanteenFile(folder, name);
  else termlink::records::convertRawFile(folder, name);
  velfuzz::clearHostFolder();
  return 0;
}
