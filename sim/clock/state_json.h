// A clock's state as JSON text: what termsim --dump-json writes.
//
//   {"where": "/dev/pts/7", "family": "clock", "id": 1, "model": 547,
//    "reader_type": 1, "version": "2.10", "checks_frames": true,
//    "clock": "2026-12-13 08:30:00", "baud": 9600, "test_mode": false,
//    "records": {"stored": 120, "read_mark": 16, "live": 0,
//                "unread": [{"card": "0000000000012345", "time": "2015-03-02 07:00:00", "state": 16}, ...]},
//    "feedback": ["EM0101err3"], "commands_run": ["CALL", "CK", ...]}
#pragma once

#include <string>
#include <string_view>

#include "sim/clock/clock_device.h"

namespace velsim::clocks {

std::string clock_state_json(const ClockDevice& clock, std::string_view where);

}  // namespace velsim::clocks
