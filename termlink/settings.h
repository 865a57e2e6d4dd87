// The library's settings record and its file KQDLL.INI in the host folder.
#pragma once

#include <string>

#include "termlink/record_location.h"

namespace termlink {

inline constexpr const char* kDllVersion = "3.0-20070418";

struct TParamInfo {
  std::string DLLVERSION;
  int CARDLEN = 0;
  int IPNOTYPE = 0;
  int ISOVERFILE = 0;
  int ISDELERECORD = 0;
  std::string KQTXTPATH;  // ends with '/' when defaulted
  int ISSHOWFORM = 1;
  int ISINSERTSQL = 0;
  int FORMAT = 0;
  int ISRECLOG = 0;
  int ISCHECKDOWN = 0;
  int Language = 0;
};

// Reads KQDLL.INI from the host folder, creating it with its defaults when
// missing and rewriting a version text that differs from ours.
TParamInfo readSettingsFile();

}  // namespace termlink
