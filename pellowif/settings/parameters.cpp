/*
 * Turns numbered parameter types and configuration types into command text using two constant
 * tables. A parameter's type indexes kParameters directly, its limit is checked when setting, and
 * its form chooses decimal or four two-digit bytes. Configuration types have gaps, so configOf
 * searches kConfigs. Each entry's form sets both how written text is encoded and how its reply is
 * decoded, so the write and read of a type stay paired.
 */
#include "pellowif/settings/parameters.h"

#include "pellowif/hex.h"
#include "pellowif/settings/display_text.h"
#include "pellowif/settings/setting_replies.h"

namespace pellowif::settings::parameters {

namespace {

enum class Form {
  Decimal,      // the value in decimal
  FourBytes,    // four bytes, most significant first, 2 decimal digits each
};

struct Parameter {
  const char* command;
  // A largest of -1 skips the upper check, which only "CUS" uses. Negative values are refused for
  // every parameter.
  long long largest;  // -1: no limit
  Form form = Form::Decimal;
};

// Types 1..12.
constexpr Parameter kParameters[] = {
    {"CUI", 268435454}, {"CUL", 268435454}, {"CUM", 268435454}, {"CUN", 255},
    {"CUW", 4},         {"CUK", 16777215},  {"CUT", 15},        {"CI5", 99},
    {"CH7", 9},         {"CZF", 99},        {"CY2A", 0xFFFFFFFFLL, Form::FourBytes}, {"CUS", -1},
};

const Parameter* parameterOf(int type) {
  // Type 1 maps to index 0. Type 0, and types past the table's 12 entries, give nothing.
  if (type < 1 || type > static_cast<int>(std::size(kParameters))) return nullptr;
  return &kParameters[type - 1];
}

enum class ConfigForm {
  Plain,      // the text unchanged
  HexPairs,   // the text's characters as hex pairs
  SplitValue, // "d,n,rest": d x 32768 + n in 4 hex digits, then 2 characters of the rest
};

struct Config {
  int type;
  const char* command;
  ConfigForm form;
};

constexpr Config kConfigs[] = {
    {1, "CNCA", ConfigForm::Plain},    {2, "CNCB", ConfigForm::HexPairs}, {3, "CNCC", ConfigForm::HexPairs},
    {4, "CNCD", ConfigForm::HexPairs}, {5, "CNCE", ConfigForm::HexPairs}, {6, "CNCF", ConfigForm::HexPairs},
    {7, "CNCG", ConfigForm::HexPairs}, {11, "CNCK", ConfigForm::SplitValue}, {13, "CNCM", ConfigForm::Plain},
};
// The first split digit d is weighted by 32768.
constexpr long long kConfigHalf = 32768;
constexpr std::size_t kSplitRest = 2;

const Config* configOf(int type) {
  for (const auto& c : kConfigs) {
    if (c.type == type) return &c;
  }
  return nullptr;
}

// For example, "1,5,ABX" gives d = 1 and n = 5. Then 1 × 32768 + 5 = 32773 is written as "8005",
// followed by "AB", and the "X" is dropped.
std::optional<std::string> splitValue(std::string_view text) {
  const auto comma1 = text.find(',');
  // The first comma must be at index 1, so d is a single character.
  if (comma1 != 1) return std::nullopt;
  const auto comma2 = text.find(',', comma1 + 1);
  if (comma2 == std::string_view::npos) return std::nullopt;
  const auto d = hex::parseDecimal(text.substr(0, 1));
  const auto n = hex::parseDecimal(text.substr(comma1 + 1, comma2 - comma1 - 1));
  const auto rest = text.substr(comma2 + 1);
  if (!d || !n || rest.size() < kSplitRest) return std::nullopt;
  const auto value = hex::upper(*d * kConfigHalf + *n, 4);
  // An empty result from hex::upper refuses the split.
  if (!value) return std::nullopt;
  return *value + std::string(rest.substr(0, kSplitRest));
}

}  // namespace

std::optional<std::string> parameterQuery(int type) {
  const auto* p = parameterOf(type);
  if (!p) return std::nullopt;
  return std::string(p->command);
}

std::optional<std::string> parameterCommand(int type, long long value) {
  const auto* p = parameterOf(type);
  // For example, type 4 ("CUN") refuses 256 but sends 255 as "CUN255".
  if (!p || value < 0 || (p->largest >= 0 && value > p->largest)) return std::nullopt;
  std::string command = p->command;
  if (p->form == Form::Decimal) return command + std::to_string(value);
  // Bytes run from most significant to least. For example, 0x01020304 gives "CY2A01020304". When
  // hex::decimal gives nothing for a byte, the command is refused.
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto b = hex::decimal((value >> shift) & 0xFF, 2);
    if (!b) return std::nullopt;
    command += *b;
  }
  return command;
}

std::optional<long long> parameterValue(int type, std::string_view reply) {
  const auto* p = parameterOf(type);
  if (!p) return std::nullopt;
  // Four-byte replies are decoded by replies::fourDecimalBytes. All others are read as decimal.
  if (p->form == Form::FourBytes) return replies::fourDecimalBytes(reply);
  return hex::parseDecimal(reply);
}

std::optional<std::string> configQuery(int type) {
  const auto* c = configOf(type);
  if (!c) return std::nullopt;
  return std::string(c->command);
}

std::optional<std::string> configCommand(int type, std::string_view text) {
  const auto* c = configOf(type);
  if (!c) return std::nullopt;
  switch (c->form) {
    case ConfigForm::Plain: return c->command + std::string(text);
    case ConfigForm::HexPairs: return c->command + hex::ofText(text);
    case ConfigForm::SplitValue: {
      const auto value = splitValue(text);
      if (!value) return std::nullopt;
      return c->command + *value;
    }
  }
  // Reached only if the form matches no case.
  return std::nullopt;
}

std::optional<std::string> configValue(int type, std::string_view reply) {
  const auto* c = configOf(type);
  if (!c) return std::nullopt;
  switch (c->form) {
    case ConfigForm::Plain: return std::string(reply);
    case ConfigForm::HexPairs: return replies::charactersOf(reply);
    case ConfigForm::SplitValue: return replies::configValue(reply);
  }
  return std::nullopt;
}

}  // namespace pellowif::settings::parameters
