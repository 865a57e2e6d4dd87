// Record lines: ParseRecord's reading of a collected record file's line,
// and the RB20 driver's conversion of the library's lines into it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "automation/automation_error.h"
#include "drivers/rb20/record_line_conversion.h"
#include "machine/class_factory.h"
#include "machine/record_line.h"

namespace {

void parse(const std::string& line) {
  static const auto record = velmora::machine::createInstance<velmora::machine::IKQRecord>();
  try {
    velmora::machine::fillFromRecordLine(*record, line);
  } catch (const velmora::automation::AutomationError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  parse(line);
  parse(velmora::drivers::rb20::toDriverLine(line));
  return 0;
}
