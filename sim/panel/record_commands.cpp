// Transaction and event records (0xD9) and the host's acknowledgements
// (FB FB, FA FA) that move the read and holiday pointers.
#include "sim/panel/command_handlers.h"

namespace velsim::panels::handlers {

namespace {

HandlerResult acknowledgement(PanelState& s, bool good) {
  switch (s.awaited) {
    case AwaitedAck::Record:
      if (good) s.read_pointer = s.awaited_record + 1;
      break;
    case AwaitedAck::Holiday:
      if (good) ++s.holiday_pointer;
      break;
    case AwaitedAck::Mode:
    case AwaitedAck::None:
      break;
  }
  s.awaited = AwaitedAck::None;
  return std::nullopt;
}

}  // namespace

// Without data: the transaction at the read pointer (events passed over),
// acknowledged by the host. With a record number: that record, no
// acknowledgement; an older panel keeps transactions only.
HandlerResult read_record(PanelState& s, ByteView d) {
  if (d.empty()) {
    for (std::size_t i = s.read_pointer; i < s.records.size(); ++i) {
      if (s.records[i].kind != Record::Kind::Transaction) continue;
      s.awaited = AwaitedAck::Record;
      s.awaited_record = i;
      return Answer{wire::kRecord, single_read_bytes(s.records[i]), true};
    }
    s.awaited = AwaitedAck::None;
    return nothing_left();
  }
  const std::size_t number = static_cast<std::size_t>(d[0] << 8 | d[1]);
  if (number >= s.records.size()) return nothing_left();
  const auto& r = s.records[number];
  if (r.kind == Record::Kind::Event) return Answer{wire::kEventRecord, event_bytes(r), true};
  if (s.generation == Generation::Older) return Answer{wire::kRecord, older_transaction_bytes(r), true};
  return Answer{wire::kRecord, transaction_bytes(r), true};
}

HandlerResult acknowledged(PanelState& s, ByteView) { return acknowledgement(s, true); }
HandlerResult not_acknowledged(PanelState& s, ByteView) { return acknowledgement(s, false); }

}  // namespace velsim::panels::handlers
