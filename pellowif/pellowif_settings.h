/* Settings of a clock: identity, clock time, modes, messages and notices,
 * manager card and codes, bells and periods, door and lock, right tables
 * and clock state.
 * Included by pellowif.h. */
#ifndef PELLOWIF_SETTINGS_H
#define PELLOWIF_SETTINGS_H

#include "pellowif/pellowif.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
