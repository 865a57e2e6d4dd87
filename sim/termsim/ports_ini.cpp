/*
 * Writes the [Ports] section mapping COMn, counted from 1 in line order, to each serial line's
 * path; no lines give only the header.
 */
#include "sim/termsim/ports_ini.h"

#include <fstream>
#include <stdexcept>

namespace velsim::termsim {

std::string ports_ini_text(const std::vector<std::string>& serial_paths) {
  std::string text = "[Ports]\n";
  for (std::size_t i = 0; i < serial_paths.size(); ++i) {
    text += "COM" + std::to_string(i + 1) + "=" + serial_paths[i] + "\n";
  }
  return text;
}

void write_ports_ini(const std::string& file, const std::vector<std::string>& serial_paths) {
  std::ofstream out(file, std::ios::trunc);
  out << ports_ini_text(serial_paths);
  out.close();
  // The stream is closed first, so a failed flush is also reported.
  if (!out) throw std::runtime_error("cannot write " + file);
}

}  // namespace velsim::termsim
