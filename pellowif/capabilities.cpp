/*
 * Decides whether a clock has a feature. guarded runs a command only when its bit is not learned
 * absent, and it learns an unlearned bit from the first outcome. supports answers first from
 * learned bits and then from the slot index, version order, reader type and model. For some bits
 * it probes the clock with a data query, and that answer is not learned.
 */
#include "pellowif/capabilities.h"

#include <map>
#include <string>

#include "pellowif/clock_model.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/slot_table.h"
#include "pellowif/wire.h"

namespace pellowif::capabilities {

bool guarded(PortSlot& slot, int bit, const std::function<bool()>& command) {
  // A bit learned absent refuses without running the command. A bit learned present still runs the
  // command and is never relearned.
  if (slot.capabilities.isKnown(bit) && !slot.capabilities.value(bit)) return false;
  const bool ok = command();
  if (!slot.capabilities.isKnown(bit)) slot.capabilities.learn(bit, ok);
  return ok;
}

std::optional<std::string> guardedQuery(PortSlot& slot, int bit, const char* command) {
  std::optional<std::string> reply;
  guarded(slot, bit, [&] {
    // A missing reply fails the command and, if the bit is unlearned, teaches it absent.
    reply = exchange::dataQuery(slot, command, wire::kCommandTimeoutMs);
    return reply.has_value();
  });
  return reply;
}

namespace {

// The read that tells whether the clock has the feature of a bit: a data
// query (decimal replies must parse where the read needs a number).
struct Probe {
  const char* command;
  bool positiveNumber = false;  // the read succeeds only with a value above 0
};

std::optional<Probe> probeOf(int bit, int order) {
  static const std::map<int, Probe> probes = {
      {0, {"CI01"}}, {1, {"CI02", true}}, {16, {"CI05"}}, {17, {"CI03"}}, {18, {"CI04"}},
      {19, {"CZ"}},  {27, {"CIA"}},       {30, {"CM"}},   {31, {"CH5"}},  {32, {"CL"}},
      {33, {"CH7"}}, {34, {"CI5"}},       {35, {"CH1"}},  {36, {"CD"}},   {37, {"CU0"}},
      {38, {"CUH"}}, {39, {"CUI"}},       {40, {"CUJ"}},  {41, {"CUK"}},
  };
  // Bit 24 probes with CV on order-1 clocks and with CO on the others.
  if (bit == 24) return Probe{order == 1 ? "CV" : "CO"};
  const auto it = probes.find(bit);
  if (it == probes.end()) return std::nullopt;
  return it->second;
}

bool ask(PortSlot& slot, int bit, int order) {
  const auto probe = probeOf(bit, order);
  // A bit with no probe counts as present.
  if (!probe) return true;
  const auto reply = exchange::dataQuery(slot, probe->command, wire::kCommandTimeoutMs);
  if (!reply) return false;
  if (!probe->positiveNumber) return true;
  const auto value = hex::parseDecimal(*reply);
  // A reply that does not parse as decimal, or that parses as 0, fails a positiveNumber probe.
  return value && *value > 0;
}

}  // namespace

bool supports(PortSlot& slot, int bit) {
  if (slot.capabilities.isKnown(bit)) return slot.capabilities.value(bit);
  // The slot at index 0 reports every unlearned bit as present without asking.
  if (indexOf(slot) == 0) return true;
  const int order = clock_model::versionOrder(slot, true);
  const int reader = slot.readerType;
  const bool order23 = order == 2 || order == 3;
  switch (bit) {
    case 0: case 1: case 18:
      // Order-1 clocks are taken to have these features; other clocks are asked.
      return order == 1 || ask(slot, bit, order);
    case 3:
      return slot.model == 427 || slot.model == 435 || slot.model == 437;
    case 4: case 21:
      return reader > 0;
    case 16: case 17: case 19: case 30: case 32: case 37: case 38: case 39: case 40: case 41:
      return order != 1 && ask(slot, bit, order);
    case 20:
      return reader == 0;
    case 22: case 23:
      return order == 2;
    case 24: case 33: case 34: case 35: case 36:
      return ask(slot, bit, order);
    case 25: case 26:
      return order23;
    case 27: case 31:
      return order23 && reader > 0 && ask(slot, bit, order);
    case 28: case 29:
      return order == 3;
    case 43:
      return order23 && (reader == 0 || reader == 2);
    case 44:
      // Bit 44 also needs bit 3, through a recursive supports that uses bit 3's learned value if
      // it has one.
      return order23 && reader > 0 && supports(slot, 3);
    // Bits not listed, including 2, 42 and 45, default to present.
    default:
      return true;
  }
}

}  // namespace pellowif::capabilities
