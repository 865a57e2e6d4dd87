// A data area read or written block by block, as both fingerprint families
// do it: block 0 starts a transfer (a read takes the whole area at once),
// each later block must follow the one before with the same command,
// parameter and option, and every block lies within the area. A write takes
// effect with its last block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "sim/core/bytes.h"
#include "sim/fingerprint/packets.h"

namespace velsim::fingerprint {

class BlockTransfers {
 public:
  // The whole area, or nothing with the refusal value in `why`.
  using ReadArea = std::function<std::optional<Bytes>(std::uint32_t& why)>;
  // The area's size, or nothing with the refusal value in `why`.
  using AreaSize = std::function<std::optional<std::size_t>(std::uint32_t& why)>;
  // What the complete area does: nothing, or a refusal value.
  using Commit = std::function<std::optional<std::uint32_t>(const Bytes& area)>;

  // `bad_block`: the refusal value of a block out of order or out of the area.
  explicit BlockTransfers(std::uint32_t bad_block) : bad_block_(bad_block) {}

  // The reply of `machine` to one block packet.
  Bytes read_block(std::uint8_t machine, const Packet& packet, const ReadArea& read_area);
  Bytes write_block(std::uint8_t machine, const Packet& packet, const AreaSize& area_size, const Commit& commit);

 private:
  struct Transfer {
    std::uint8_t command = 0;
    std::uint32_t param = 0;
    std::uint8_t option = 0;
    std::uint16_t next_block = 0;
    std::size_t offset = 0;
    Bytes area;  // read: the whole area; write: what arrived so far, sized to the area
  };
  static bool follows(const std::optional<Transfer>& t, const Packet& packet);

  std::uint32_t bad_block_;
  std::optional<Transfer> read_;
  std::optional<Transfer> write_;
};

}  // namespace velsim::fingerprint
