/* IC cards on a clock's reader: card blocks, card records, key blocks,
 * group lists, sector parameters, card-information and consumption card
 * records; the prices, limits and money of consumption terminals.
 * Included by pellowif.h. */
#ifndef PELLOWIF_IC_CARDS_H
#define PELLOWIF_IC_CARDS_H

#include "pellowif/pellowif.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
