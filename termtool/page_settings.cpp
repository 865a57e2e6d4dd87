/*
 * Keeps an in-memory map of the page settings keyed by section and key; the constructor fills it
 * with defaults, load replaces the values from KQDLL.INI and save writes them back. One table,
 * built once, lists every key with its default and whether it holds an integer. text and set
 * refuse keys outside the table, so the map holds table keys only.
 */
#include "termtool/page_settings.h"

#include <stdexcept>
#include <vector>

#include "termtool/current_terminal.h"

namespace termtool {

namespace {

struct SettingKey {
  std::string section;
  std::string key;
  std::string fallback;
  bool integer;
};

// The default terminal password the tool offers.
constexpr const char* kDefaultPassword = "8888";
constexpr int kMessageRows = 60;

const std::vector<SettingKey>& settingKeys() {
  // Built on first use: 23 Option keys and PARAM FORMAT, then the LeaveWord lines, four named
  // RWCard keys and p1 to p6, 94 keys in all.
  static const std::vector<SettingKey> keys = [] {
    std::vector<SettingKey> k = {
        {"Option", "MainMsg", "", false},
        {"Option", "UnRegMsg", "未注册卡", false},
        {"Option", "UserCode", "", false},
        {"Option", "MachineNo", "1", true},
        {"Option", "PassWord", kDefaultPassword, true},
        {"Option", "KQMode", "0", true},
        {"Option", "RealSend", "0", true},
        {"Option", "CheckMode", "0", true},
        {"Option", "OEM", "0", true},
        {"Option", "CardBit", "0", true},
        {"Option", "UpDownKey", "0", true},
        {"Option", "OfficeMode", "0", true},
        {"Option", "UnRegCard", "0", true},
        {"Option", "OutSingal", "0", true},
        {"Option", "OutSingal_Second", "0", true},
        {"Option", "BrushCardNum", "0", true},
        {"Option", "BrushCardNum_Min", "0", true},
        {"Option", "Ip", "192.168.0.255", false},
        {"Option", "Gate", "0.0.0.0", false},
        {"Option", "Mark", "255.255.255.0", false},
        {"Option", "DecIp", "0.0.0.0", false},
        {"Option", "Port", "1024", true},
        {"Option", "Bell", "", false},
        {"PARAM", "FORMAT", "0", true},
    };
    // LeaveWord keys run Line1 through Line60.
    for (int row = 1; row <= kMessageRows; ++row) k.push_back({"LeaveWord", "Line" + std::to_string(row), "", false});
    k.push_back({"RWCard", "Sector", "12", true});
    k.push_back({"RWCard", "Block", "0", true});
    k.push_back({"RWCard", "Address", "5", true});
    k.push_back({"RWCard", "ByteLen", "4", true});
    for (int i = 1; i <= 6; ++i) k.push_back({"RWCard", "p" + std::to_string(i), "0", true});
    return k;
  }();
  return keys;
}

}  // namespace

PageSettings::PageSettings(const std::string& hostFolder) : ini_(hostFolder + "KQDLL.INI") {
  for (const auto& k : settingKeys()) values_[{k.section, k.key}] = k.fallback;
}

void PageSettings::load() {
  for (const auto& k : settingKeys()) {
    std::string value = ini_.readString(k.section, k.key, k.fallback);
    // Integer keys are normalised: " +7 " becomes "7" and "x" becomes the default, so every
    // integer default must parse with stoi.
    if (k.integer) value = std::to_string(numberOr(value, std::stoi(k.fallback)));
    values_[{k.section, k.key}] = value;
  }
}

void PageSettings::save() const {
  for (const auto& k : settingKeys()) ini_.write(k.section, k.key, values_.at({k.section, k.key}));
}

std::string PageSettings::text(const std::string& section, const std::string& key) const {
  const auto it = values_.find({section, key});
  // Any key outside the table throws std::out_of_range.
  if (it == values_.end()) throw std::out_of_range("no page setting " + section + "/" + key);
  return it->second;
}

int PageSettings::number(const std::string& section, const std::string& key) const {
  // A stored text that is not a number reads as 0, not as the key's default.
  return numberOr(text(section, key), 0);
}

void PageSettings::set(const std::string& section, const std::string& key, const std::string& value) {
  // Called for its throw, so an unknown key leaves the map unchanged.
  text(section, key);  // only the keys of the table
  values_[{section, key}] = value;
}

void PageSettings::set(const std::string& section, const std::string& key, int value) {
  set(section, key, std::to_string(value));
}

void PageSettings::saveRecordFormat(int index) {
  set("PARAM", "FORMAT", index);
  // Only this key is written here; the other keys wait for save.
  ini_.write("PARAM", "FORMAT", std::to_string(index));
}

}  // namespace termtool
