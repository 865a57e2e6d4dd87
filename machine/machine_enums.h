// The attendance identification mode and the model codes of terminal
// families.
//
// Wherever a model code is passed any int32 is accepted: the drivers answer
// with their four-digit model ids (1711, 5305, 1303, 5906), which are not
// among the names below.
#pragma once

#include <cstdint>

namespace velmora::machine {

enum KQModeEnum : std::int32_t {
  kmCARDNO = 0,    // records carry card numbers
  kmPERSONNO = 1,  // records carry person numbers
};

// Declared in this order: 31, 37 and 70 come last.
enum MacType : std::int32_t {
  mtVA310IC = 1,
  mtVA461ID = 11,
  mtVA462ID = 12,
  mtVA463ID = 13,
  mtVA464ID = 14,
  mtMO48ID = 15,
  mtMO58ID = 16,
  mtRUZE7AID = 17,
  mtRUZE7BID = 18,
  mtKALMID = 19,
  mtWEX46ID = 20,
  mtWEX47ID = 21,
  mtQO5ID = 22,
  mtLU7400ID = 23,
  mtLM4411ID = 24,
  mtLM4422ID = 25,
  mtLM4455ID = 26,
  mtLM4400ID = 27,
  mtOrbit4 = 28,
  mtOrbit6 = 29,
  mtHY5300FP = 51,
  mtHY5400FP = 52,
  mtGLIDEPADFP = 53,
  mtLMV5300BFP = 54,
  mtPQ5400FP = 55,
  mtNIMBLEFP = 56,
  mtLMV5300CFP = 57,
  mtLMV5300DFP = 58,
  mtLMV5400VAFP = 59,
  mtVA4700AFP = 60,
  mtDW47AFP = 61,
  mtDW47BFP = 62,
  mtOrbit4FP = 63,
  mtOrbit6FP = 64,
  mtBN350PFP = 65,
  mtBN350CFP = 66,
  mtBNM35PFP = 67,
  mtBNM35CFP = 68,
  mtTALVEN = 101,
  mtPERNO1 = 102,
  mtPERNO2 = 103,
  mtKALMID_CAN = 201,
  mtHRLV = 301,
  mtXUB870D = 31,
  mtPELLOWID = 37,
  mtJoKaFP = 70,
};

}  // namespace velmora::machine
