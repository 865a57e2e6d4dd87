// The clock simulator's reading of what a host sends: the frame scanner,
// the addressing and the command handlers behind it, on a line of clocks of
// each generation (one- and two-byte IDs, narrow and wide records). Input:
// one options byte (bits 0-2: chunk size; bit 3: the host falls quiet after
// every chunk; bits 4-7: a fault armed on every clock), then the host's
// bytes, fed in chunks of that size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sim/clock/attendance_record.h"
#include "sim/clock/clock_device.h"
#include "sim/clock/line_session.h"
#include "sim/core/diagnostics.h"

namespace {

using velsim::clocks::ClockDevice;
using velsim::clocks::ClockFaults;
using velsim::clocks::ClockModel;

std::shared_ptr<ClockDevice> clock(unsigned id, const ClockModel& model, std::size_t records) {
  auto made = std::make_shared<ClockDevice>(id, model);
  made->store(velsim::clocks::generate_records(records, model));
  made->present(4242);
  return made;
}

void arm(ClockFaults& faults, unsigned which) {
  velsim::FaultCounter* counters[] = {nullptr,
                                      &faults.silent_commands,
                                      &faults.unsupported_replies,
                                      &faults.error_replies,
                                      &faults.wrong_check_bytes,
                                      &faults.missing_check_bytes,
                                      &faults.truncated_replies,
                                      &faults.oversized_replies,
                                      &faults.wrong_addresses,
                                      &faults.truncated_blocks,
                                      &faults.bad_block_sums,
                                      &faults.bad_header_checks,
                                      &faults.bad_header_markers,
                                      &faults.flipped_bits,
                                      &faults.double_flipped_bits,
                                      &faults.wrong_record_checks};
  if (counters[which & 15]) counters[which & 15]->arm(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  velsim::set_notes_enabled(false);
  const std::size_t chunk = 1u << (data[0] & 7);
  const bool quiet_after_chunks = data[0] & 8;
  const std::span host(data + 1, size - 1);

  std::vector<std::shared_ptr<ClockDevice>> clocks{
      clock(1, velsim::clocks::usual_model(547), 24), clock(2, velsim::clocks::usual_model(384), 3),
      clock(0x0100, {547, 3, "2.10"}, 5), clock(0x0203, {435, 1, "2.0"}, 2)};
  for (const auto& c : clocks) arm(c->faults(), data[0] >> 4);
  velsim::clocks::LineSession session(clocks, "fuzz");
  for (std::size_t at = 0; at < host.size(); at += chunk) {
    session.answer(host.subspan(at, std::min(chunk, host.size() - at)));
    if (quiet_after_chunks) session.end_of_input();
  }
  session.end_of_input();
  return 0;
}
