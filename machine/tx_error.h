// The driver error codes and the texts that go with them.
//
// LastError is a plain int32: drivers also report codes outside this
// enumeration (their own ranges), which have no text here.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/machine_api.h"

namespace velmora::machine {

// The Machine execute error type.
enum TxErrorType : std::int32_t {
  metNOTHING = 2000,
  metCOMMFAIL = 2001,
  metMETHODNOSUPPORT = 2002,
  metCLASSNOREG = 2003,
  metCLASSNOSUPPORT = 2004,
  metMACNOOUTOFRANGE = 2005,
  metCOMOPENERROR = 2006,
  metMACNORESPONE = 2007,
  metFILEREADERROR = 2008,
  metCARDNOTSEND = 2009,
  metEXECERROR = 2010,
  metMACNOCANTEQUAL = 2011,
  metDIVSTRINGERROR = 2012,
  metDOWNLOADFPFAILED = 2013,
  metUPLOADFPFAILED = 2014,
  metFPNONOTHAVE = 2015,
  metFPDATANOTHAVE = 2016,
  metDTSTRERROR = 2017,
  metSETCOMPORTERROR = 2018,
  metREADDATAFROMMACERROR = 2019,
  metFILENOTEXIST = 2020,
};

// The text of a TxErrorType code; empty for the codes that have none
// (2019, 2020) and for codes outside the enumeration.
VELMORA_MACHINE_API std::string_view txErrorText(std::int32_t code);

}  // namespace velmora::machine
