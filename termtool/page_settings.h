// The pages' settings that the tool keeps in the library's KQDLL.INI, in
// sections of its own ([Option], [LeaveWord], [RWCard]) and [PARAM] FORMAT.
// Read at start, written at close; FORMAT is also written when the record
// line layout changes, since the library reads it at the next download.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/ini_file.h"

namespace termtool {

class PageSettings {
 public:
  // KQDLL.INI in the host folder.
  explicit PageSettings(const std::string& hostFolder);

  // Reads every key; a missing key (or an integer key that is not a
  // number) takes its default.
  void load();
  // Writes every key; write failures are ignored.
  void save() const;

  std::string text(const std::string& section, const std::string& key) const;
  int number(const std::string& section, const std::string& key) const;
  void set(const std::string& section, const std::string& key, const std::string& value);
  void set(const std::string& section, const std::string& key, int value);

  // [PARAM] FORMAT, the record line layout 0..3.
  int recordFormat() const { return number("PARAM", "FORMAT"); }
  // Sets it and writes it through at once.
  void saveRecordFormat(int index);

  const std::string& path() const { return ini_.path(); }

 private:
  using Key = std::pair<std::string, std::string>;
  velmora::platform::IniFile ini_;
  std::map<Key, std::string> values_;
};

}  // namespace termtool
