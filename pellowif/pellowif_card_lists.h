/* Card lists a clock keeps: allowed, black and door-pass cards, their
 * counts, batch reads and versions, registered card lists, and the
 * broadcast that loads a list into every clock on a line.
 * Included by pellowif.h. */
#ifndef PELLOWIF_CARD_LISTS_H
#define PELLOWIF_CARD_LISTS_H

#include "pellowif/pellowif.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
