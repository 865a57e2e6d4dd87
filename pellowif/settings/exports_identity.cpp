// Exports of a clock's identity: serial number, version text, client code,
// model texts and the 547 initialisations.
#include "pellowif/capabilities.h"
#include "pellowif/clock_model.h"
#include "pellowif/hex.h"
#include "pellowif/settings/display_text.h"
#include "pellowif/settings/identity.h"
#include "pellowif/settings/setting_exports.h"
#include "pellowif/settings/setting_replies.h"

using namespace pellowif;
using namespace pellowif::settings;

namespace {

constexpr int kSerialNumberBit = capabilities::kSerialNumber;
constexpr int kVersionTextOrder = 3;
constexpr std::size_t kModelTextBytes = 16;
// A startup model of up to 8 characters is right-aligned in the first 8 bytes of a 16-byte field.
constexpr std::size_t kStartupTextLongest = 8;

}  // namespace

PW_EXPORT BOOL ReadClockSerialNo(int handle, char* out) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    return textInto(out, capabilities::guardedQuery(slot, kSerialNumberBit, "CH1"), asReceived);
  });
}

PW_EXPORT BOOL SetClockSerialNo(int handle, const char* text) {
  return sendFixed(handle, CommandText("CH2").text(textOf(text)).done());
}

PW_EXPORT BOOL SetClockVersion(int handle, const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  return sendBuilt(handle, [&](PortSlot& slot) {
    // Only order 3 clocks take the version text; for any other order the command is nothing.
    return CommandText("CK").unless(order(slot) != kVersionTextOrder).text(text).done();
  });
}

PW_EXPORT BOOL ReadClientCode(int handle, int* code) {
  if (code == nullptr) return 0;
  *code = 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto value = clock_model::readClientCode(slot);
    if (value) *code = *value;
    return value.has_value();
  });
}

PW_EXPORT BOOL SetClientCode(int handle, int code) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // The code must fit two hex digits, so 0..255; anything else sends nothing.
    const bool ok = sendOk(slot, CommandText("CH5").hex(code, 2).done());
    // slot.clientCode changes only after the clock answers OK, so a refused change leaves it as it
    // was.
    if (ok) slot.clientCode = code;
    return ok;
  });
}

PW_EXPORT BOOL ReadOEMMachineModel(int handle, char* out) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // Waits with portTimeout(). A reply shorter than 32 characters fails, and only its first 32
    // hex digits become the 16 characters returned.
    return textInto(out, query(slot, std::string("CNCC"), portTimeout()), [](const std::string& r) {
      return r.size() < 2 * kModelTextBytes ? std::nullopt
                                             : replies::charactersOf(std::string_view(r).substr(0, 2 * kModelTextBytes));
    });
  });
}

PW_EXPORT BOOL SetOEMMachineModel(int handle, const char* text) {
  std::string field = "CNCC";
  if (text == nullptr || *text == '\0') {
    // A null or empty text sends 32 'F' digits. Otherwise the model is cut or space-padded to 16
    // bytes before it is hex-encoded, so "X1" becomes "X1" and 14 spaces.
    field += std::string(2 * kModelTextBytes, 'F');
  } else {
    std::string model = std::string(text).substr(0, kModelTextBytes);
    model.resize(kModelTextBytes, ' ');
    field += hex::ofText(model);
  }
  return sendFixed(handle, field);
}

PW_EXPORT BOOL SetStartupShowClockModel(int handle, const char* text) {
  const std::string model = textOf(text);
  if (model.size() > kStartupTextLongest) return 0;
  std::string field(kModelTextBytes, ' ');
  // Example: "AB" lands at bytes 6 and 7; byte 8 is then set to NUL and bytes 9..15 stay spaces,
  // so all 16 bytes go out as 32 hex digits.
  field.replace(kStartupTextLongest - model.size(), model.size(), model);
  field[kStartupTextLongest] = '\0';
  return sendFixed(handle, "CHO" + hex::ofText(field));
}

PW_EXPORT BOOL Init547(int handle, int type) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) { return identity::init547(slot, type); });
}
