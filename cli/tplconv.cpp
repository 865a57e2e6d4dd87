// tplconv: converts a fingerprint template file from one terminal
// generation's format to another's, so that an enrolment read from one
// terminal can be written to a terminal of another kind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "command.h"
#include "path_arguments.h"
#include "platform/file_replace.h"
#include "template_formats.h"
#include "zxconv/conversions.h"

namespace tplconv {

namespace {

namespace zx = velmora::zxconv;
using Bytes = std::vector<std::uint8_t>;
using In = std::span<const std::uint8_t>;
using Out = std::span<std::uint8_t>;

// Exit statuses: 0 for converted or nothing to convert, 1 for a template the converter refused,
// and 2 for usage errors, including a failure to write OUT.
constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// Counted in bytes of the string, so a multibyte character counts more than once.
constexpr std::size_t kIdentityBytes = 32;
constexpr int kHighestDirection = 4;

struct Options {
  bool plain = false;
  std::optional<std::string> identity;
  std::optional<int> direction;
  std::vector<std::string> operands;  // METHOD IN OUT
};

// The one extra option a method requires; optionMisfit rejects a missing one and any other.
enum class Takes { Nothing, Identity, Direction };

// A row of the method table. convert writes into an Out sized to the out format. The general row
// has no convert and goes through runGeneral.
struct Method {
  const char* name;
  Takes takes;
  const Format* in;   // nullptr: the general method, which goes by the input's marker
  const Format* out;  // nullptr: the general method's result decides
  bool (*convert)(const Options& options, In in, Out out);
  const char* summary;
};

// The function-local static table is built on its first use. The lambdas capture nothing, so they
// convert to plain function pointers. The arm-krn7 lambda dereferences identity, which
// optionMisfit has already required.
const std::vector<Method>& methods() {
  static const std::vector<Method> all {
      {"sh-arm", Takes::Nothing, &shFormat(), &armFormat(),
       [](const Options&, In in, Out out) { return zx::shToArm(in, out); }, "Sh to Arm"},
      {"arm-sh", Takes::Nothing, &armFormat(), &shFormat(),
       [](const Options&, In in, Out out) { return zx::armToSh(in, out); }, "Arm to Sh"},
      {"ar-arm", Takes::Nothing, &arFormat(), &armFormat(),
       [](const Options&, In in, Out out) { return zx::arToArm(in, out); }, "Ar to Arm"},
      {"arm-krn7", Takes::Identity, &armFormat(), &krn7Format(),
       [](const Options& o, In in, Out out) { return zx::armToKrn7(*o.identity, in, out); },
       "Arm to KRN7, with the identity text (--id, at most 32 bytes)"},
      {"krn7-arm", Takes::Nothing, &krn7Format(), &armFormat(),
       [](const Options&, In in, Out out) { return zx::krn7ToArm(in, out); }, "KRN7 to Arm"},
      {"sh3-sh", Takes::Nothing, &sh3Format(), &shFormat(),
       [](const Options&, In in, Out out) { return zx::sh3ToSh(in, out); }, "Sh3 to Sh"},
      {"general", Takes::Direction, nullptr, nullptr, nullptr,
       "Sh, Arm, Ar or Sh3 by the direction (--dir): 1 to Sh, 2 to Arm, 3 to Arm\n"
       "             (Ar kept as it is), 4 to Sh (Sh3 kept as it is), 0 nothing"},
  };
  return all;
}

int printHelp() {
  std::printf(
      "usage: tplconv [--plain] METHOD [--id TEXT | --dir N] IN OUT\n"
      "\n"
      "Converts the fingerprint template in file IN into the format METHOD names\n"
      "and writes it to OUT. IN and OUT hold the template scrambled, as it crosses\n"
      "the terminal link and the converter's interface; with --plain both hold it\n"
      "unscrambled. IN may be longer than its format; the rest is ignored.\n"
      "\n"
      "methods:\n");
  // Names are padded to 10 columns, and a row added to the table shows up here by itself.
  for (const auto& m : methods()) std::printf("  %-10s %s\n", m.name, m.summary);
  std::printf(
      "\n"
      "OUT is replaced atomically, and only when the conversion succeeded.\n"
      "Exit status: 0 converted (or, for general, nothing to convert), 1 template\n"
      "refused (the converter's result is printed: FALSE, or the general method's\n"
      "negative code), 2 usage (nothing was written).\n");
  return kOk;
}

// Returns kUsage so that callers can write `return usageError(...)`.
int usageError(const std::string& message) {
  std::fprintf(stderr, "tplconv: %s (see tplconv --help)\n", message.c_str());
  return kUsage;
}

// Options anywhere among the operands; nothing, after the message, on a
// usage error.
std::optional<Options> parseOptions(const std::vector<std::string>& args) {
  // main turns the nullopt into kUsage; the message has already been printed here.
  const auto refuse = [](const std::string& message) -> std::optional<Options> {
    usageError(message);
    return std::nullopt;
  };
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option's value is taken even when it begins with '-'. So "--dir -1" reaches the range
    // check, and "--id --plain" sets the identity to "--plain".
    const bool hasValue = i + 1 < args.size();
    if (a == "--plain") {
      options.plain = true;
    } else if (a == "--id") {
      if (!hasValue) return refuse("--id takes a text");
      options.identity = args[++i];
      // For example, a 33-character id gives "--id takes at most 32 bytes, not 33".
      if (options.identity->size() > kIdentityBytes)
        return refuse("--id takes at most 32 bytes, not " + std::to_string(options.identity->size()));
    } else if (a == "--dir") {
      int direction = 0;
      if (!hasValue || !termctl::parseInt(args[++i], 0, kHighestDirection, direction))
        return refuse("--dir takes 0 to 4");
      options.direction = direction;
    } else if (a.size() > 1 && a[0] == '-') {
      return refuse("unknown option " + a);
    } else {
      options.operands.push_back(a);
    }
  }
  return options;
}

const Method* findMethod(const std::string& name) {
  for (const auto& m : methods()) {
    if (name == m.name) return &m;
  }
  return nullptr;
}

// The method's own option given, and no other.
std::optional<std::string> optionMisfit(const Method& m, const Options& o) {
  const std::string name = m.name;
  // The --id checks come before the --dir checks, so general given --id reports --id. sh-arm given
  // --id gets "--id belongs to arm-krn7, not sh-arm".
  if (m.takes == Takes::Identity && !o.identity) return name + " needs --id TEXT";
  if (m.takes != Takes::Identity && o.identity) return "--id belongs to arm-krn7, not " + name;
  if (m.takes == Takes::Direction && !o.direction) return name + " needs --dir N (0 to 4)";
  if (m.takes != Takes::Direction && o.direction) return "--dir belongs to general, not " + name;
  return std::nullopt;
}

// OUT may be replaced: its folder exists and takes new files, and OUT,
// when it exists, is a regular file.
std::optional<std::string> outputMisfit(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // For example, "out.tpl" gives ".", "/out.tpl" gives "/", and "a/b/out.tpl" gives "a/b".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "no folder for OUT: '" + folder + "'";
  // A new entry has to be made in the folder, so the folder must be both writable and searchable.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "cannot write in '" + folder + "'";
  // A missing OUT passes, because stat fails.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return "OUT is not a regular file: '" + path + "'";
  return std::nullopt;
}

std::string describe(std::size_t bytes) { return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes"); }

// Two uppercase hex digits, such as "0x3B"; 8 chars hold "0xFF" and its terminator.
std::string hexByte(std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

// What a conversion gave: the output (empty when nothing was written), its
// format, and the refusal as the converter answered it.
struct Result {
  Bytes out;
  const Format* format = nullptr;
  // A format of nullptr with no refusal means the converter had nothing to convert.
  std::optional<std::string> refusal;
};

// in is taken by value, so scrambling it under --plain does not touch the caller's file.
Result runTyped(const Method& m, const Options& o, Bytes in) {
  if (o.plain) scrambleOver(in, m.in->size);
  Bytes out(m.out->size);
  if (m.convert(o, in, out)) return {std::move(out), m.out, std::nullopt};
  // At this point in is in scrambled form with or without --plain, so the marker is read the same
  // way in both cases. A matching marker means one of the records was refused instead.
  const std::uint8_t marker = plainByte(in, m.in->markerAt, true);
  if (marker != m.in->marker)
    return {{}, nullptr, "FALSE (the marker is " + hexByte(marker) + ", " + m.in->name + " templates have " +
                             hexByte(m.in->marker) + ")"};
  return {{}, nullptr,
          "FALSE (a record cannot be read: its marker, a minutia count above 58 or a pair index above 57)"};
}

Result runGeneral(const Options& o, const std::optional<Format>& inFormat, const Bytes& file) {
  // convertGeneral takes fixed-size spans, so the file is copied into a zero-filled buffer: a
  // shorter file is padded with zeros and a longer one is cut.
  std::vector<std::uint8_t> in(zx::kShSize, 0);
  std::copy_n(file.begin(), std::min(file.size(), in.size()), in.begin());
  // Only the detected format's length is scrambled. With an unknown marker, the whole buffer is.
  if (o.plain) scrambleOver(in, inFormat ? inFormat->size : in.size());
  Bytes out(zx::kShSize);
  const auto answer = zx::convertGeneral(std::span<const std::uint8_t, zx::kShSize>(in.data(), zx::kShSize),
                                         *o.direction, std::span<std::uint8_t, zx::kShSize>(out.data(), zx::kShSize));
  // A nonzero code is a refusal. A zero code without a conversion returns the empty Result,
  // meaning nothing to convert.
  if (answer.code != 0) return {{}, nullptr, "code " + std::to_string(answer.code)};
  if (!answer.converted) return {};
  const auto outFormat = formatAtByte8(out, true);
  // The output's own marker picks the format: Arm when it holds Arm's marker, Sh otherwise. The
  // buffer is trimmed to that format's size.
  const Format& f = outFormat && outFormat->marker == armFormat().marker ? armFormat() : shFormat();
  out.resize(f.size);
  return {std::move(out), &f, std::nullopt};
}

int convert(const Options& o) {
  // Every usage check runs before any conversion, so a usage error leaves OUT untouched.
  if (o.operands.size() < 3) return usageError("expected METHOD IN OUT");
  if (o.operands.size() > 3) return usageError("unexpected argument '" + o.operands[3] + "'");
  const Method* m = findMethod(o.operands[0]);
  if (m == nullptr) return usageError("unknown method '" + o.operands[0] + "'");
  if (const auto misfit = optionMisfit(*m, o)) return usageError(*misfit);
  const std::string& inPath = o.operands[1];
  const std::string& outPath = o.operands[2];

  std::string error;
  if (!termctl::checkReadableFile(inPath, error)) return usageError("IN: " + error);
  const auto file = velmora::platform::readWholeFile(inPath);
  if (!file) return usageError("cannot read '" + inPath + "'");

  // The input's format: the method's, or for the general method the one its
  // marker names (an unknown marker goes through for the converter to refuse).
  const std::optional<Format> inFormat = m->in ? std::optional<Format>(*m->in) : formatAtByte8(*file, !o.plain);
  // With an unknown marker, the Sh3 size is the minimum; the tests expect 884 for "the smallest
  // format's".
  const std::size_t needed = inFormat ? inFormat->size : sh3Format().size;
  if (file->size() < needed) {
    const std::string what = inFormat ? std::string("the ") + inFormat->name + " format's" : "the smallest format's";
    const auto held = formatAtByte8(*file, !o.plain);
    // For example, an Arm file given to sh-arm holds 1412 bytes, fewer than 1836, and the message
    // adds "its marker is Arm's".
    const std::string hint = held ? std::string("; its marker is ") + held->name + "'s" : "";
    return usageError("IN holds " + describe(file->size()) + ", fewer than " + what + " " + std::to_string(needed) +
                      hint + ": '" + inPath + "'");
  }
  // OUT is checked after IN, so problems with the input are reported first.
  if (const auto misfit = outputMisfit(outPath)) return usageError(*misfit);

  const std::string call = m->takes == Takes::Direction ? "general --dir " + std::to_string(*o.direction) : m->name;
  Result result = m->in ? runTyped(*m, o, *file) : runGeneral(o, inFormat, *file);
  if (result.refusal) {
    std::fprintf(stderr, "tplconv: %s refused the template: %s; OUT not written\n", call.c_str(),
                 result.refusal->c_str());
    return kRefused;
  }
  if (result.format == nullptr) {
    std::printf("%s: nothing to convert (result 0) for the %s template in IN; OUT not written\n", call.c_str(),
                inFormat ? inFormat->name : "given");
    return kOk;
  }
  // With --plain, the converter's output goes through scrambleOver as the input did, so OUT is in
  // the same form as IN; the tests find the plain header byte 1 and the Arm marker 0x21.
  if (o.plain) scrambleOver(result.out, result.format->size);
  // A write failure exits 2, the same as a usage error.
  if (!velmora::platform::replaceFile(outPath, result.out)) return usageError("cannot write '" + outPath + "'");
  std::printf("%s: %s (%s) -> %s (%s, %s)\n", call.c_str(), inPath.c_str(), inFormat ? inFormat->name : "?",
              outPath.c_str(), result.format->name, describe(result.out.size()).c_str());
  return kOk;
}

}  // namespace

}  // namespace tplconv

int main(int argc, char** argv) {
  using namespace tplconv;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help is looked for across every argument before parsing, so it takes precedence over any usage
  // error.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") return printHelp();
  }
  const auto options = parseOptions(args);
  return options ? convert(*options) : kUsage;
}
