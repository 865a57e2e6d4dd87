// A line session driven in-process: packets in, the bytes it answers out.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim/fingerprint/fingerprint_device.h"
#include "sim/fingerprint/line_session.h"
#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint::testing {

namespace w = wire;

// Drives a LineSession in the test's own thread. It keeps its own shared_ptrs to the devices, so a
// test can read or change a device's state between calls. Each send goes through answer and
// returns whatever the session writes back.
template <typename Device>
class BasicSessionFixture {
 public:
  // The devices go to the session through terminal_devices and are also kept here. Each fixture
  // makes a new PacketLog and shares it with the session, so the log only ever holds this
  // fixture's traffic.
  explicit BasicSessionFixture(std::vector<std::shared_ptr<Device>> devices)
      : devices_(devices), log_(std::make_shared<PacketLog>()) {
    session_ = std::make_unique<LineSession>(terminal_devices(devices), log_);
  }

  // at() throws on an index beyond the devices given to the constructor.
  Device& device(std::size_t i = 0) { return *devices_.at(i); }
  LineSession& session() { return *session_; }
  PacketLog& log() { return *log_; }

  LineOutput send(const Bytes& bytes) { return session_->answer(bytes); }

  // One command; the parsed reply (expect_data bytes of data when accepted).
  Reply command(std::uint8_t machine, std::uint8_t cmd, std::uint32_t param, std::uint8_t option = 0) {
    // Sends block kPlainBlock with length 0 and parses the reply as carrying no data. So this only
    // fits commands whose answer is a bare reply.
    return parsed(send(command_packet(machine, cmd, param, w::kPlainBlock, 0, option)).joined(), 0);
  }

  // A whole area read the host's way: blocks of `block_size`, stopping at a refusal.
  Reply read_area(std::uint8_t machine, std::uint8_t cmd, std::uint32_t param, std::size_t total,
                  std::size_t block_size = 1024, std::uint8_t option = 0) {
    // If total is 0, no packet is sent and this accepted, empty reply is returned.
    Reply all{machine, w::kAccepted, 0, {}};
    // Block numbers k count from 0. For example, total 2500 with block_size 1024 sends blocks 0, 1
    // and 2 with lengths 1024, 1024 and 452, and each reply is parsed for that many data bytes.
    for (std::size_t at = 0, k = 0; at < total; at += block_size, ++k) {
      const auto n = std::min(block_size, total - at);
      const auto r = parsed(send(command_packet(machine, cmd, param, static_cast<std::uint16_t>(k),
                                                static_cast<std::uint16_t>(n), option))
                                 .joined(),
                            n);
      // A refused block's reply is returned as it is, and the data gathered from earlier blocks is
      // dropped.
      if (r.ack != w::kAccepted) return r;
      append(all.data, r.data);
      // The value in the result comes from the last accepted block's reply.
      all.value = r.value;
    }
    return all;
  }

  Reply write_area(std::uint8_t machine, std::uint8_t cmd, std::uint32_t param, const Bytes& data,
                   std::size_t block_size = 1024) {
    // If data is empty, no packet is sent and this accepted reply comes back with value 0.
    Reply last{machine, w::kAccepted, 0, {}};
    for (std::size_t at = 0, k = 0; at < data.size(); at += block_size, ++k) {
      const auto n = std::min(block_size, data.size() - at);
      // Each block goes out as a data packet carrying its own slice. Its reply is parsed with no
      // data expected.
      last = parsed(
          send(data_packet(machine, cmd, param, static_cast<std::uint16_t>(k), ByteView(data.data() + at, n))).joined(),
          0);
      if (last.ack != w::kAccepted) return last;
    }
    return last;
  }

  // A reply that fails to parse is a non-fatal failure that shows the bytes in hex. The Reply is
  // still returned, so the calling test goes on.
  static Reply parsed(const Bytes& bytes, std::size_t data_length) {
    Reply r;
    EXPECT_TRUE(parse_reply(bytes, data_length, r)) << to_hex(bytes);
    return r;
  }

 private:
  std::vector<std::shared_ptr<Device>> devices_;
  std::shared_ptr<PacketLog> log_;
  std::unique_ptr<LineSession> session_;
};

using SessionFixture = BasicSessionFixture<FingerprintDevice>;

// The machine number and kind go to a FingerprintDevice built from what zx47v_by_kind returns for
// that kind, with 202 as the default kind.
inline std::shared_ptr<FingerprintDevice> terminal(std::uint8_t machine, int kind = 202) {
  return std::make_shared<FingerprintDevice>(machine, *zx47v_by_kind(kind));
}

}  // namespace velsim::fingerprint::testing
