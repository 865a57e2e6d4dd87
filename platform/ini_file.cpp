/*
 * Reads and writes INI-style settings files: each call loads the whole file, decodes its bytes and
 * splits it into lines; lookups match section and key names without regard to case, and a write
 * edits the line list and renames a fully rewritten file into place.
 */
#include "platform/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/text_codec.h"

namespace velmora::platform {

namespace {

std::string trim(const std::string& s) {
  auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  auto end = s.find_last_not_of(" \t\r\n");
  return s.substr(begin, end - begin + 1);
}

bool sameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           // tolower gets unsigned char values, so bytes above 127 never reach it as negative
           // numbers.
           return std::tolower(x) == std::tolower(y);
         });
}

struct Lines {
  std::vector<std::string> lines;
  std::string eol = "\n";
};

std::optional<Lines> loadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buf;
  buf << in.rdbuf();
  std::string text = decodeProfileText(buf.str());
  Lines result;
  // A single CRLF anywhere makes every line end with CRLF when the file is written back.
  if (text.find("\r\n") != std::string::npos) result.eol = "\r\n";
  std::size_t start = 0;
  // A trailing newline adds no empty last line, since the loop stops when start reaches the end:
  // "a\nb\n" gives "a" and "b".
  while (start < text.size()) {
    auto nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return result;
}

// Section name of a "[name]" line, or nothing.
std::optional<std::string> sectionName(const std::string& line) {
  std::string t = trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  auto close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  // Anything after the first ']' is ignored, so "[Ports] x" names the section Ports.
  return trim(t.substr(1, close - 1));
}

// Key and value of a "key=value" line, or nothing.
std::optional<std::pair<std::string, std::string>> keyValue(const std::string& line) {
  auto eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  std::string t = trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#') return std::nullopt;
  // The key ends at the first '=', so "a=b=c" gives key "a" and value "b=c"; lines starting with
  // ';' or '#' are comments.
  return std::make_pair(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
}

bool writeAtomically(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    if (!out) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string decodeProfileText(const std::string& raw) {
  std::string text = raw;
  // A UTF-8 byte-order mark is dropped; text that is not valid UTF-8 is decoded as GBK.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return isValidUtf8(text) ? text : decode(CodePage::Gbk, text).text;
}

bool IniFile::exists() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> IniFile::read(const std::string& section, const std::string& key) const {
  auto file = loadLines(path_);
  if (!file) return std::nullopt;
  bool inSection = false;
  // A section name that appears twice is searched in every occurrence, and the first matching key
  // wins.
  for (const auto& line : file->lines) {
    if (auto name = sectionName(line)) {
      inSection = sameText(*name, section);
      continue;
    }
    if (!inSection) continue;
    if (auto kv = keyValue(line); kv && sameText(kv->first, key)) return kv->second;
  }
  return std::nullopt;
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  return read(section, key).value_or(fallback);
}

int IniFile::readInt(const std::string& section, const std::string& key, int fallback) const {
  auto value = read(section, key);
  if (!value) return fallback;
  const std::string& v = *value;
  std::size_t i = 0;
  bool negative = false;
  // Reads an optional sign and the leading digits only: "12abc" gives 12, "abc" or "-" gives 0
  // rather than the fallback, and magnitudes clamp at 2147483647.
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  long long n = 0;
  for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i) {
    n = n * 10 + (v[i] - '0');
    if (n > 0x7fffffffLL) n = 0x7fffffffLL;
  }
  return static_cast<int>(negative ? -n : n);
}

bool IniFile::write(const std::string& section, const std::string& key, const std::string& value) const {
  Lines file = loadLines(path_).value_or(Lines{});
  auto& lines = file.lines;
  std::string entry = key + "=" + value;

  // Locate the section and, inside it, the key or the last entry line.
  std::optional<std::size_t> sectionAt, keyAt, lastEntryAt;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = sectionName(lines[i])) {
      // Scanning stops at the section after the first match, so write edits only the first
      // occurrence of a section, unlike read.
      if (sectionAt) break;
      if (sameText(*name, section)) sectionAt = i;
      continue;
    }
    if (!sectionAt) continue;
    // Comment lines count as entries too, so a new key goes after the section's last non-blank
    // line (or right after its header) and before the blank lines that separate sections.
    if (!trim(lines[i]).empty()) lastEntryAt = i;
    if (auto kv = keyValue(lines[i]); kv && sameText(kv->first, key)) {
      keyAt = i;
      break;
    }
  }

  if (keyAt) {
    lines[*keyAt] = entry;
  } else if (sectionAt) {
    std::size_t at = lastEntryAt.value_or(*sectionAt) + 1;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
  } else {
    // A blank line separates the new section from the text before it.
    if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section + "]");
    lines.push_back(entry);
  }

  std::string text;
  // Every line, the last included, gets the end of line; the decoded text, not the raw bytes, is
  // written back, so a byte-order mark is not kept.
  for (const auto& line : lines) text += line + file.eol;
  return writeAtomically(path_, text);
}

}  // namespace velmora::platform
