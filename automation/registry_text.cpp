/*
 * Converts a RegistryKey tree to and from the store's line-based text. formatRegistry writes the
 * header line, the root's values, then every key depth-first in name order as a header line
 * carrying its full path, followed by its values. parseRegistry reads one line at a time: the
 * first line must be the header, a bracketed line creates its key from the root and makes it
 * current, and any other line is a value of the current key. LineReader walks one line and turns
 * every error, including those the tree throws through onLine, into a RegistryError naming the
 * line number.
 */
#include "automation/registry_text.h"

#include <cstdio>
#include <cstdlib>

namespace velmora::automation {
namespace {

constexpr std::string_view kMagic = "VELMORA REGISTRY 1";

// Only the five characters that the reader's escapes undo are escaped; all other bytes, including
// non-ASCII ones, pass through unchanged.
std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + '"';
}

void formatValues(const RegistryKey& key, std::string& out) {
  for (const std::string& name : key.valueNames()) {
    // The default value has the empty name and is written as a bare @, the form parseValue reads
    // back.
    out += name.empty() ? std::string("@") : quote(name);
    out += '=';
    const RegistryValue& value = *key.readValue(name);
    if (const auto* text = std::get_if<std::string>(&value)) {
      out += quote(*text);
    } else {
      char number[16];
      // Always 8 lowercase hex digits: 42 is written as "dword:0000002a". The 15 characters and
      // the terminator fit in the 16-byte buffer.
      std::snprintf(number, sizeof number, "dword:%08x", std::get<std::uint32_t>(value));
      out += number;
    }
    out += '\n';
  }
}

void formatKeys(const RegistryKey& key, const std::string& path, std::string& out) {
  for (const std::string& name : key.subKeyNames()) {
    // Each header carries the full path from the root, because parseRegistry creates every
    // header's key from the root, not from the previous key.
    const std::string childPath = path.empty() ? name : path + '\\' + name;
    const RegistryKey& child = *key.openKey(name);
    // A header is written for every key, so keys without values or subkeys survive a round trip.
    out += '[' + childPath + "]\n";
    formatValues(child, out);
    formatKeys(child, childPath, out);
  }
}

class LineReader {
 public:
  LineReader(std::string_view line, std::size_t number) : line_(line), number_(number) {}

  [[noreturn]] void fail(const std::string& why) const {
    throw RegistryError("registry store line " + std::to_string(number_) + ": " + why);
  }

  bool atEnd() const { return pos_ == line_.size(); }
  bool take(char c) {
    if (pos_ < line_.size() && line_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  std::string_view rest() const { return line_.substr(pos_); }

  std::string quoted() {
    if (!take('"')) fail("expected '\"'");
    std::string out;
    while (pos_ < line_.size()) {
      char c = line_[pos_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves the loop and is reported as unterminated text.
      if (pos_ == line_.size()) break;
      switch (char e = line_[pos_++]) {
        case '\\': case '"': out += e; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: fail(std::string("unknown escape \\") + e);
      }
    }
    fail("unterminated text");
  }

 private:
  std::string_view line_;
  std::size_t number_;
  std::size_t pos_ = 0;
};

std::uint32_t parseDword(LineReader& reader) {
  // Skips the 6 characters of "dword:", which parseValue has already matched.
  const std::string digits(reader.rest().substr(6));
  // At most 8 hex digits and nothing else, so the number always fits 32 bits: "123456789" has 9
  // digits and is refused. Trailing text also fails this check.
  if (digits.empty() || digits.size() > 8 ||
      digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    reader.fail("bad dword value");
  }
  return static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
}

// Runs one change of the tree, reporting its failure against the line.
template <typename Change>
void onLine(const LineReader& reader, Change change) {
  try {
    change();
  } catch (const RegistryError& e) {
    // Errors from the tree, such as a refused name or path, are raised again with the line number.
    reader.fail(e.what());
  }
}

void parseValue(LineReader& reader, RegistryKey& key) {
  // @ stands for the empty default-value name; any other name must be quoted.
  const std::string name = reader.take('@') ? std::string() : reader.quoted();
  if (!reader.take('=')) reader.fail("expected '='");
  if (reader.rest().starts_with("dword:")) {
    const std::uint32_t number = parseDword(reader);
    onLine(reader, [&] { key.writeDword(name, number); });
    return;
  }
  std::string text = reader.quoted();
  // A dword needs no such check, since parseDword refuses anything after its digits.
  if (!reader.atEnd()) reader.fail("text after the value");
  onLine(reader, [&] { key.writeString(name, std::move(text)); });
}

}  // namespace

std::string formatRegistry(const RegistryKey& root) {
  std::string out(kMagic);
  out += '\n';
  formatValues(root, out);
  formatKeys(root, "", out);
  return out;
}

RegistryKey parseRegistry(std::string_view text) {
  RegistryKey root;
  RegistryKey* current = &root;
  std::size_t number = 0;
  bool sawMagic = false;
  // Empty text has no lines, so it gives an empty tree without the header line being needed.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A final newline leaves empty text and ends the loop, so it adds no line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    // Stripping one trailing CR accepts files with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    LineReader reader(line, number);
    if (!sawMagic) {
      // The header must be the very first line: blank or comment lines may not come before it.
      if (line != kMagic) reader.fail("not a registry store file");
      sawMagic = true;
      continue;
    }
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // Only the first and last characters are brackets, so a key name like "K [1]" may contain
      // brackets. createKey refuses empty levels and control characters in the path.
      if (line.size() < 2 || line.back() != ']') reader.fail("expected ']'");
      onLine(reader, [&] { current = &root.createKey(line.substr(1, line.size() - 2)); });
      continue;
    }
    parseValue(reader, *current);
  }
  return root;
}

}  // namespace velmora::automation
