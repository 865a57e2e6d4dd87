/*
 * Runs a model 547 initialisation by type: "CJP" and "CJD" are sent and must be acknowledged, and
 * the reset type goes to maintenance::wipeRecords. Any other type returns false with nothing sent.
 */
#include "pellowif/settings/identity.h"

#include "pellowif/maintenance.h"
#include "pellowif/pellowif_settings.h"
#include "pellowif/settings/setting_exchange.h"

namespace pellowif::settings::identity {

bool init547(PortSlot& slot, int type) {
  switch (type) {
    case PW_INIT_CJP: return sendOk(slot, std::string("CJP"));
    case PW_INIT_CJD: return sendOk(slot, std::string("CJD"));
    case PW_INIT_RESET: return maintenance::wipeRecords(slot);
    default: return false;
  }
}

}  // namespace pellowif::settings::identity
