// Exports that identify the clock and keep what the library knows of it.
#include <cmath>

#include "pellowif/capabilities.h"
#include "pellowif/clock_model.h"
#include "pellowif/export.h"
#include "pellowif/identification.h"
#include "pellowif/out_text.h"

using namespace pellowif;

namespace {

// The identification string, or what `show` makes of it, into `out`.
template <typename Show>
BOOL identificationInto(int handle, char* out, Show show) {
  // The clock is queried on every call. out is written only when an identification string came
  // back.
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto text = clock_model::queryIdentification(slot);
    if (!text) return false;
    copyOut(out, show(*text));
    return true;
  });
}

}  // namespace

PW_EXPORT BOOL GetClockVersion(int handle, char* out) {
  return identificationInto(handle, out, [](const std::string& text) { return text; });
}

PW_EXPORT int GetClockVersionOrd(int handle, BOOL useCache) {
  // Lookup goes through onSettings, so handle 0 names the current slot. useCache is passed on to
  // versionOrder as a bool.
  return onSettings(handle, 0, [=](PortSlot& slot) { return clock_model::versionOrder(slot, useCache != 0); });
}

// Asks for the version order with useCache set and succeeds when the order is nonzero.
PW_EXPORT BOOL ClockAutoModel(int handle) { return GetClockVersionOrd(handle, 1) != 0 ? 1 : 0; }

PW_EXPORT BOOL GetClockModel(int handle, int* model, double* version, int* reader) {
  return onSettings(handle, BOOL{0}, [=](PortSlot& slot) {
    // Nothing is written when the slot holds no known model. Each output pointer may be null and
    // is then skipped.
    const auto known = clock_model::get(slot);
    if (!known) return false;
    if (model != nullptr) *model = known->model;
    if (version != nullptr) *version = known->version;
    if (reader != nullptr) *reader = known->readerType;
    return true;
  });
}

PW_EXPORT BOOL SetClockModel(int handle, int model, double version, int reader) {
  // Reader types run from 0 to 3. The version must be finite because it is stored and later
  // compared, for example against 1.3 in SetPortRWCardTimeOut.
  if (model < 0 || reader < 0 || reader > 3 || !std::isfinite(version)) return 0;
  return onSettings(handle, BOOL{0}, [=](PortSlot& slot) {
    clock_model::set(slot, model, version, reader);
    return true;
  });
}

PW_EXPORT BOOL SetClockParam(int handle, int model, double version, BOOL flag) {
  // The older flag form maps to reader type 1 when the flag is set and to 0 otherwise.
  return SetClockModel(handle, model, version, flag != 0 ? 1 : 0);
}

PW_EXPORT BOOL GetClockParam(int handle, int* model, double* version, int* flag) {
  int reader = 0;
  if (GetClockModel(handle, model, version, &reader) == 0) return 0;
  // Any reader type of 1 or more reads back as -1, so reader types 2 and 3 also give -1. Reader
  // type 0 gives 0.
  if (flag != nullptr) *flag = reader >= 1 ? -1 : 0;
  return 1;
}

PW_EXPORT int ClockVerOrd(int model) { return identification::versionOrder(model); }

PW_EXPORT BOOL GetClockTypeStr(int handle, char* out) {
  return identificationInto(handle, out, [](const std::string& text) { return identification::typeName(text); });
}

PW_EXPORT BOOL GetClockSupports(int handle, int bit) {
  return onSettings(handle, BOOL{0}, [=](PortSlot& slot) { return capabilities::supports(slot, bit); });
}
