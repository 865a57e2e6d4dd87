/*
 * Keeps the registered terminals as a sorted vector of entry texts and converts it to and from the
 * semicolon-joined JH value. Each change sorts the vector and calls every listener in the order
 * they were added. add and replace return where the entry landed after sorting.
 */
#include "termtool/terminal_list.h"

#include <algorithm>

namespace termtool {

namespace {

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

std::vector<std::string> parseTerminalList(const std::string& jh) {
  std::vector<std::string> entries;
  std::size_t i = 0;
  // The <= lets text after the last semicolon, or an empty value, still be read as one item; blank
  // items are dropped below.
  while (i <= jh.size()) {
    std::string item;
    if (i < jh.size() && jh[i] == '"') {
      const std::size_t close = jh.find('"', i + 1);
      const std::size_t end = close == std::string::npos ? jh.size() : close;
      item = jh.substr(i + 1, end - i - 1);
      // Text between the closing quote and the next semicolon is dropped; an unclosed quote takes
      // the rest of the value.
      i = jh.find(';', end);
    } else {
      const std::size_t semicolon = jh.find(';', i);
      item = jh.substr(i, semicolon == std::string::npos ? std::string::npos : semicolon - i);
      i = semicolon;
    }
    if (!blank(item)) entries.push_back(item);
    // npos means no semicolon follows, so this item was the last.
    if (i == std::string::npos) break;
    ++i;
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string formatTerminalList(const std::vector<std::string>& entries) {
  std::string jh;
  for (const auto& e : entries) {
    // Only a space causes quotes; an entry with a tab but no space is written bare.
    jh += e.find(' ') != std::string::npos ? "\"" + e + "\"" : e;
    jh += ';';
  }
  return jh;
}

void TerminalList::assign(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  std::sort(entries_.begin(), entries_.end());
  changed();
}

int TerminalList::add(const std::string& entry) {
  entries_.push_back(entry);
  return sortAndFind(entry);
}

int TerminalList::replace(int index, const std::string& entry) {
  entries_.at(static_cast<std::size_t>(index)) = entry;
  return sortAndFind(entry);
}

void TerminalList::remove(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  entries_.erase(entries_.begin() + index);
  changed();
}

int TerminalList::sortAndFind(const std::string& entry) {
  std::sort(entries_.begin(), entries_.end());
  const auto at = std::find(entries_.begin(), entries_.end(), entry);
  changed();
  // The entry was just stored, so find always succeeds; with duplicates it returns the first equal
  // text.
  return static_cast<int>(at - entries_.begin());
}

void TerminalList::changed() {
  for (auto& listener : listeners_) listener();
}

}  // namespace termtool
