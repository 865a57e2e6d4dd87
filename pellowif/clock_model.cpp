/*
 * Identifies the clock on a slot from its "CK" reply, or takes a model the caller states without
 * asking the clock, and caches model, reader type, version and version order in the slot.
 * versionOrder and get reuse that cache once modelKnown is set and only otherwise query the clock.
 * Both get and set rewrite the library-wide record frame size, so the last of these calls on any
 * slot decides it. readClientCode runs a guarded "CH5" query and keeps the parsed code in the
 * slot.
 */
#include "pellowif/clock_model.h"

#include "pellowif/capabilities.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/identification.h"
#include "pellowif/library_state.h"
#include "pellowif/line_io.h"
#include "pellowif/wire.h"

namespace pellowif::clock_model {

std::optional<std::string> queryIdentification(PortSlot& slot) {
  auto reply = exchange::dataQuery(slot, "CK", wire::kCommandTimeoutMs);
  // The purge runs only on serial slots, and the reply is returned whether or not one came.
  if (slot.isSerial()) line_io::purge(slot);
  return reply;
}

namespace {

// Identifies the clock and caches what it says; false when it cannot be.
bool identify(PortSlot& slot, bool verifyFlag) {
  const auto text = queryIdentification(slot);
  if (!text) return false;
  const auto id = identification::parse(*text);
  if (!id.ok) return false;
  slot.model = id.model;
  slot.readerType = id.readerType;
  slot.version = id.version;
  // With verification on, any order above 1 is raised to 3 (order 2 becomes 3); order 1 stays 1.
  slot.versionOrder = id.order > 1 && verifyFlag ? 3 : id.order;
  slot.modelKnown = true;
  slot.modelFromClock = true;
  return true;
}

}  // namespace

int versionOrder(PortSlot& slot, bool useCache) {
  // A call that has not yet reached a clock gives 0 rather than a stale or guessed order.
  if (useCache && slot.modelKnown) return slot.versionOrder;
  if (!slot.called) return 0;
  // This path reads the library-wide verify setting, whereas get passes the slot's own cmdVerify.
  if (!identify(slot, lib().settings.cmdVerify)) return 0;
  // Its result is not used here; the call matters because a success stores the code in
  // slot.clientCode.
  if (slot.readerType > 0 && slot.versionOrder > 1) readClientCode(slot);
  return slot.versionOrder;
}

std::optional<Model> get(PortSlot& slot) {
  // Failure returns nullopt before the frame size is touched.
  if (!slot.modelKnown && !identify(slot, slot.cmdVerify)) return std::nullopt;
  lib().settings.recordFrameSize =
      identification::recordFrameSize(slot.model, slot.version, slot.readerType, slot.modelFromClock);
  return Model{slot.model, slot.version, slot.readerType};
}

void set(PortSlot& slot, int model, double version, int readerType) {
  if (readerType > 0 && slot.called) readClientCode(slot);
  slot.model = model;
  slot.version = version;
  slot.readerType = readerType;
  // The order here comes from the model number alone, so it can differ from what the clock itself
  // would report.
  slot.versionOrder = identification::versionOrder(model);
  // A model of 0 clears the cache, so the next get asks the clock again.
  slot.modelKnown = model != 0;
  slot.modelFromClock = false;
  slot.saveSettings = model != 0;
  if (slot.versionOrder >= 2 && readerType >= 1) lib().settings.autoTranslate = true;
  // The slot's verify flag is changed only while no clock is called on it.
  if (!slot.called) slot.cmdVerify = model != 0 && slot.versionOrder == 3;
  lib().settings.recordFrameSize = identification::recordFrameSize(model, version, readerType, false);
}

std::optional<int> readClientCode(PortSlot& slot) {
  std::optional<int> code;
  // The lambda returns false on no reply or an unparseable number, leaving code empty and
  // slot.clientCode unchanged.
  capabilities::guarded(slot, capabilities::kClientCode, [&] {
    const auto reply = exchange::dataQuery(slot, "CH5", wire::kCommandTimeoutMs);
    const auto value = reply ? hex::parseNumber(*reply) : std::nullopt;
    if (!value) return false;
    code = static_cast<int>(*value);
    return true;
  });
  if (code) slot.clientCode = *code;
  return code;
}

}  // namespace pellowif::clock_model
