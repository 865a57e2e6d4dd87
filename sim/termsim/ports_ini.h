// The ini file through which the host library maps COMn to device paths.
#pragma once

#include <string>
#include <vector>

namespace velsim::termsim {

// "[Ports]\nCOM1=/dev/pts/7\n..." for the lines in order.
std::string ports_ini_text(const std::vector<std::string>& serial_paths);

// Throws std::runtime_error when the file cannot be written.
void write_ports_ini(const std::string& file, const std::vector<std::string>& serial_paths);

}  // namespace velsim::termsim
