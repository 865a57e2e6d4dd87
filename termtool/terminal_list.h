// The registered terminals: a sorted list of entries (plain text order),
// stored in ZC.ini [Hard] JH as the entries joined with ";".
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace termtool {

// Splits a JH value at ";", drops empty or blank items and the double
// quotes around an item, and sorts.
std::vector<std::string> parseTerminalList(const std::string& jh);
// Joins entries with ";", with a ";" at the end and none at the start; an
// entry with a blank is written in double quotes.
std::string formatTerminalList(const std::vector<std::string>& entries);

class TerminalList {
 public:
  const std::vector<std::string>& entries() const { return entries_; }
  void assign(std::vector<std::string> entries);
  // Each change sorts the list again and tells the listeners.
  // The index of the new entry after sorting.
  int add(const std::string& entry);
  int replace(int index, const std::string& entry);
  void remove(int index);

  // Called after every change (the pages refill their terminal choices).
  void onChanged(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

 private:
  int sortAndFind(const std::string& entry);
  void changed();

  std::vector<std::string> entries_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace termtool
