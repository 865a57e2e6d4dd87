/*
 * Carries one read area and one write area at a time across numbered blocks. A block 0 request
 * builds the whole area, either by reading it or by sizing a zeroed buffer. Each later block must
 * repeat the command, parameter and option and carry the next block number; otherwise the transfer
 * is dropped and refused with bad_block_. A read is forgotten after its last block, and a write is
 * handed to commit once its last block fills it.
 */
#include "sim/fingerprint/block_transfer.h"

#include <algorithm>

#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {

bool BlockTransfers::follows(const std::optional<Transfer>& t, const Packet& packet) {
  return t && t->command == packet.command && t->param == packet.param && t->option == packet.option &&
         t->next_block == packet.block;
}

Bytes BlockTransfers::read_block(std::uint8_t machine, const Packet& packet, const ReadArea& read_area) {
  const bool fresh = packet.block == 0;
  // Refused at once: block kPlainBlock, a zero or oversize length, or a block that does not
  // continue the open read. After blocks 0 and 1, a request for block 3 resets the read.
  if (packet.block == wire::kPlainBlock || packet.length == 0 || packet.length > wire::kMaxBlock ||
      (!fresh && !follows(read_, packet))) {
    read_.reset();
    return reply(machine, wire::kRefused, bad_block_);
  }
  if (fresh) {
    std::uint32_t why = bad_block_;
    auto area = read_area(why);
    if (!area) {
      read_.reset();
      return reply(machine, wire::kRefused, why);
    }
    read_ = Transfer{packet.command, packet.param, packet.option, 0, 0, std::move(*area)};
  }
  auto& t = *read_;
  // A 300-byte area read in 128-byte blocks: blocks 0 and 1 give 256 bytes, and block 2 asking for
  // 128 more is refused, so the host must ask only for what is left.
  if (t.offset + packet.length > t.area.size()) {
    read_.reset();
    return reply(machine, wire::kRefused, bad_block_);
  }
  const ByteView block(t.area.data() + t.offset, packet.length);
  auto bytes = data_reply(machine, static_cast<std::uint32_t>(t.area.size()), block);
  t.offset += packet.length;
  ++t.next_block;
  if (t.offset == t.area.size()) read_.reset();
  return bytes;
}

Bytes BlockTransfers::write_block(std::uint8_t machine, const Packet& packet, const AreaSize& area_size,
                                  const Commit& commit) {
  const bool fresh = packet.block == 0;
  if (packet.block == wire::kPlainBlock || packet.length == 0 || packet.data.size() != packet.length ||
      packet.length > wire::kMaxBlock || (!fresh && !follows(write_, packet))) {
    write_.reset();
    return reply(machine, wire::kRefused, bad_block_);
  }
  if (fresh) {
    std::uint32_t why = bad_block_;
    const auto size = area_size(why);
    if (!size) {
      write_.reset();
      return reply(machine, wire::kRefused, why);
    }
    write_ = Transfer{packet.command, packet.param, packet.option, 0, 0, Bytes(*size, 0)};
  }
  auto& t = *write_;
  if (t.offset + packet.length > t.area.size()) {
    write_.reset();
    return reply(machine, wire::kRefused, bad_block_);
  }
  std::copy(packet.data.begin(), packet.data.end(), t.area.begin() + static_cast<std::ptrdiff_t>(t.offset));
  t.offset += packet.length;
  ++t.next_block;
  const auto size = static_cast<std::uint32_t>(t.area.size());
  if (t.offset < t.area.size()) return reply(machine, wire::kAccepted, size);
  const auto area = std::move(t.area);
  write_.reset();
  if (const auto refusal = commit(area)) return reply(machine, wire::kRefused, *refusal);
  return reply(machine, wire::kAccepted, size);
}

}  // namespace velsim::fingerprint
