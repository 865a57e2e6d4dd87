// The error codes of the machine registry, shared by the terminal
// collection, the terminal items and the persistence object, and the texts
// the collection and the items show for them.
#pragma once

#include <cstdint>
#include <string_view>

#include "machines/machines_api.h"

namespace velmora::machines {

enum MacsErrorType : std::int32_t {
  msetNOTHING = 3000,
  msetCLASSNOTREG = 3001,
  msetCLASSNOTSUPPORT = 3002,
  msetMACNOOUTOFRANGE = 3003,
  msetMACNOEXIST = 3004,
  msetMACNONOTEXIST = 3005,
  msetExecError = 3006,
  msetStringTooLong = 3007,
  msetCOMNOOUTOFRANGE = 3008,
  msetCOMSPEEDNOTSURPORT = 3009,
  msetDBProxyNotSet = 3010,
  msetMacObjectNotCreate = 3011,
};

// Codes outside MacsErrorType that the registry reports.
inline constexpr std::int32_t kCollectionSuccess = 2000;  // metNOTHING
inline constexpr std::int32_t kLoadException = 1;          // LoadFromDB: asking the connection failed
inline constexpr std::int32_t kNotConnected = 2;           // the database is not connected
inline constexpr std::int32_t kIdNotFound = 6;             // no row with the item's ID
inline constexpr std::int32_t kIdZero = 7;                 // the item's ID is 0 or less
inline constexpr std::int32_t kNoItem = 8;                 // no item given
inline constexpr std::int32_t kNoConnectionSet = 9;        // LoadFromDB: no connection set
inline constexpr std::int32_t kLoadFailed = 2010;          // LoadFromDB: reading the table failed
inline constexpr std::int32_t kRegistryUnreadable = 9001;  // the registry cannot be opened

// The collection's text for 2000 and 3001 to 3005; empty for every other
// code.
VELMORA_MACHINES_API std::string_view collectionErrorText(std::int32_t code);

// The item's own text for a code; empty when the item has none (it then
// shows its driver's text).
VELMORA_MACHINES_API std::string_view itemErrorText(std::int32_t code);

}  // namespace velmora::machines
