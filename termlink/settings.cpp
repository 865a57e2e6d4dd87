/*
 * Loads the library's settings from KQDLL.INI in the host folder into a TParamInfo. When the file
 * is missing, the defaults are written to it first, so a fresh file is then read back like any
 * other. Keys absent from an existing file fall back to the values passed to each read, and these
 * can differ from the written defaults. A version text other than kDllVersion is overwritten in
 * the file, but the record keeps the text that was read.
 */
#include "termlink/settings.h"

#include "platform/host_folder.h"
#include "platform/ini_file.h"

namespace termlink {

namespace {

constexpr const char* kParam = "PARAM";
constexpr const char* kDatabase = "DATABASE";

// FORMAT is not among the written defaults, so a fresh file is read with FORMAT 0. ISINSERTSQL
// goes to the DATABASE section, not PARAM.
void createWithDefaults(const velmora::platform::IniFile& ini, const std::string& hostFolder) {
  const std::pair<const char*, std::string> defaults[] = {
      {"DLLVERSION", kDllVersion}, {"CARDLEN", "6"},      {"IPNOTYPE", "1"},
      {"ISOVERFILE", "1"},         {"ISDELERECORD", "1"}, {"KQTXTPATH", hostFolder},
      {"ISSHOWFORM", "1"},         {"ISRECLOG", "0"},     {"ISCHECKDOWN", "0"},
      {"Language", "0"},
  };
  for (const auto& [key, value] : defaults) ini.write(kParam, key, value);
  ini.write(kDatabase, "ISINSERTSQL", "0");
}

}  // namespace

TParamInfo readSettingsFile() {
  const std::string host = velmora::platform::hostFolder();
  velmora::platform::IniFile ini(host + kSettingsFileName);
  if (!ini.exists()) createWithDefaults(ini, host);

  TParamInfo p;
  p.DLLVERSION = ini.readString(kParam, "DLLVERSION", "");
  // A file lacking CARDLEN reads 0, not the 6 a fresh file gets.
  p.CARDLEN = ini.readInt(kParam, "CARDLEN", 0);
  p.IPNOTYPE = ini.readInt(kParam, "IPNOTYPE", 0);
  p.ISOVERFILE = ini.readInt(kParam, "ISOVERFILE", 0);
  p.ISDELERECORD = ini.readInt(kParam, "ISDELERECORD", 0);
  p.KQTXTPATH = ini.readString(kParam, "KQTXTPATH", host);
  // ISSHOWFORM is the only integer key whose read default is 1.
  p.ISSHOWFORM = ini.readInt(kParam, "ISSHOWFORM", 1);
  p.ISINSERTSQL = ini.readInt(kDatabase, "ISINSERTSQL", 0);
  p.FORMAT = ini.readInt(kParam, "FORMAT", 0);
  p.ISRECLOG = ini.readInt(kParam, "ISRECLOG", 0);
  p.ISCHECKDOWN = ini.readInt(kParam, "ISCHECKDOWN", 0);
  p.Language = ini.readInt(kParam, "Language", 0);

  if (p.DLLVERSION != kDllVersion) ini.write(kParam, "DLLVERSION", kDllVersion);
  // The path is normalised only after the version check, and the normalised path is not written
  // back to the file.
  p.KQTXTPATH = recordFolderFrom(p.KQTXTPATH);
  return p;
}

}  // namespace termlink
