// tplconv as an operator or a script calls it: exit statuses, messages, and
// the files it writes (or leaves alone).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/tests/template_fixture.h"
#include "platform/tests/temp_folder.h"

namespace {

using namespace tplconv_test;

// Each test gets its own temporary folder. Every file a test names lives there.
class Tplconv : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.path() + name; }
  // `name` in the folder, holding `bytes`; the path, quoted for the shell.
  std::string file(const std::string& name, const Bytes& bytes) const {
    writeFile(path(name), bytes);
    return "'" + path(name) + "'";
  }
  // The output path, quoted. The failure tests check that this file never appears.
  std::string out() const { return "'" + path("out.tpl") + "'"; }

  TempFolder folder_;
};

TEST_F(Tplconv, UsageErrorsExitTwoSayWhyAndWriteNothing) {
  const std::string sh = file("sh.tpl", scrambled(shTemplate()));
  const std::string arm = file("arm.tpl", scrambled(armTemplate()));
  // 100 zero bytes is smaller than every format, so the size check fires before any conversion.
  const std::string shortFile = file("short.tpl", Bytes(100, 0));
  // A folder named "folder" lets one case aim OUT at something that is not a regular file.
  std::filesystem::create_directory(path("folder"));
  struct Case {
    std::string args;
    std::string says;
  };
  // The cases follow tplconv's order of checks. For example, the 1412-byte Arm file given to
  // sh-arm passes the method and option checks, then fails the 1836-byte size check, whose message
  // names the marker the file holds.
  const Case cases[] = {
      {"", "expected METHOD IN OUT"},
      {"sh-arm " + sh, "expected METHOD IN OUT"},
      {"sh-arm " + sh + " " + out() + " extra", "unexpected argument 'extra'"},
      {"sh-krn7 " + sh + " " + out(), "unknown method 'sh-krn7'"},
      {"--fast sh-arm " + sh + " " + out(), "unknown option --fast"},
      {"sh-arm '" + path("missing.tpl") + "' " + out(), "IN: no such file"},
      {"sh-arm " + shortFile + " " + out(), "IN holds 100 bytes, fewer than the Sh format's 1836"},
      {"krn7-arm " + sh + " " + out(), "IN holds 1836 bytes, fewer than the KRN7 format's 1932; its marker is Sh's"},
      {"sh-arm " + arm + " " + out(), "IN holds 1412 bytes, fewer than the Sh format's 1836; its marker is Arm's"},
      {"general --dir 2 " + shortFile + " " + out(), "IN holds 100 bytes, fewer than the smallest format's 884"},
      {"arm-krn7 " + arm + " " + out(), "arm-krn7 needs --id TEXT"},
      {"arm-krn7 --id 123456789012345678901234567890123 " + arm + " " + out(), "--id takes at most 32 bytes, not 33"},
      {"sh-arm --id 7 " + sh + " " + out(), "--id belongs to arm-krn7"},
      {"general " + sh + " " + out(), "general needs --dir N"},
      {"general --dir 5 " + sh + " " + out(), "--dir takes 0 to 4"},
      {"general --dir -1 " + sh + " " + out(), "--dir takes 0 to 4"},
      {"sh-arm --dir 2 " + sh + " " + out(), "--dir belongs to general"},
      {"sh-arm " + sh + " '" + path("nowhere/out.tpl") + "'", "no folder for OUT"},
      {"sh-arm " + sh + " '" + path("folder") + "'", "OUT is not a regular file"},
  };
  // out.tpl is never removed inside the loop, so a file written by one case would also fail every
  // later case.
  for (const auto& c : cases) {
    const Outcome r = runTplconv(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find("tplconv: " + c.says), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_FALSE(readFile(path("out.tpl"))) << c.args;
  }
}

TEST_F(Tplconv, HelpGoesToStandardOutput) {
  // main looks for --help before it parses anything, so help wins even after a method name and
  // exits 0.
  const Outcome r = runTplconv("sh-arm --help", true);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("usage: tplconv"), std::string::npos) << r.output;
  // The help text lists the method table, so each method's name appears in it.
  EXPECT_NE(r.output.find("arm-krn7"), std::string::npos) << r.output;
}

// Each method reaches its own conversion: the output has the method's
// format, size and marker, with the header a converter writes.
TEST_F(Tplconv, EachMethodWritesItsFormat) {
  struct Case {
    std::string method;
    Bytes in;
    std::size_t size;
    // The marker is at byte 8 for every format except KRN7, where bytes 0-31 hold the --id text
    // and the marker is at 32.
    std::size_t markerAt;
    std::uint8_t marker;
  };
  const Case cases[] = {
      {"sh-arm", shTemplate(), 1412, 8, 0x21},
      {"arm-sh", armTemplate(), 1836, 8, 0x20},
      {"ar-arm", arTemplate(), 1412, 8, 0x21},
      {"arm-krn7 --id 4711", armTemplate(), 1932, 32, 0x56},
      {"krn7-arm", krn7Template(), 1412, 8, 0x21},
      {"sh3-sh", sh3Template(), 1836, 8, 0x20},
      {"general --dir 2", sh3Template(), 1412, 8, 0x21},  // Sh3 -> Sh -> Arm
      {"general --dir 1", arTemplate(), 1836, 8, 0x20},   // Ar -> Arm -> Sh
  };
  for (const auto& c : cases) {
    // Removed before each case so that a file left by an earlier case cannot satisfy the checks.
    std::filesystem::remove(path("out.tpl"));
    const Outcome r = runTplconv(c.method + " --plain " + file("in.tpl", c.in) + " " + out());
    ASSERT_EQ(r.status, 0) << c.method << "\n" << r.output;
    const auto written = readFile(path("out.tpl"));
    ASSERT_TRUE(written) << c.method;
    ASSERT_EQ(written->size(), c.size) << c.method;
    EXPECT_EQ((*written)[c.markerAt], c.marker) << c.method;
    if (c.markerAt == 8) {
      // Formats with the marker at byte 8 begin with a header of 1 followed by seven zeros.
      EXPECT_EQ(slice(*written, 0, 8), Bytes({1, 0, 0, 0, 0, 0, 0, 0})) << c.method;
    } else {
      // The KRN7 output begins with the --id text "4711", padded with zeros to 32 bytes (4 + 28).
      EXPECT_EQ(std::string(written->begin(), written->begin() + 4), "4711") << c.method;
      EXPECT_EQ(slice(*written, 4, 28), Bytes(28, 0)) << c.method;
    }
  }
}

TEST_F(Tplconv, RefusedTemplateExitsOneWithTheResultAndWritesNothing) {
  Bytes tooMany = shTemplate();
  // The first Sh record begins at byte 8. Setting its count to 59 is one above the 58 the
  // converter accepts.
  tooMany[8 + kShLayout.count] = 59;
  struct Case {
    std::string method;
    Bytes in;
    std::string says;
  };
  // krn7Template holds at least the 1836 bytes Sh needs, so it passes the size check. The
  // converter then refuses it, and tplconv reads byte 8 to explain the refusal: 0x3B instead of
  // 0x20.
  const Case cases[] = {
      {"sh-arm", krn7Template(), "sh-arm refused the template: FALSE (the marker is 0x3B, Sh templates have 0x20)"},
      {"arm-sh", shTemplate(), "arm-sh refused the template: FALSE (the marker is 0x20, Arm templates have 0x21)"},
      {"sh-arm", tooMany, "sh-arm refused the template: FALSE (a record cannot be read"},
      {"general --dir 1", krn7Template(), "general --dir 1 refused the template: code -5"},
      {"general --dir 3", krn7Template(), "general --dir 3 refused the template: code -4"},
  };
  for (const auto& c : cases) {
    const Outcome r = runTplconv(c.method + " --plain " + file("in.tpl", c.in) + " " + out());
    EXPECT_EQ(r.status, 1) << c.method << "\n" << r.output;
    EXPECT_NE(r.output.find("tplconv: " + c.says), std::string::npos) << c.method << "\n" << r.output;
    EXPECT_FALSE(readFile(path("out.tpl"))) << c.method;
  }
}

TEST_F(Tplconv, GeneralWithNothingToDoSucceedsWithoutWriting) {
  // An Arm template with --dir 2 is already in the target form. The converter answers result 0
  // without converting, which exits 0 and writes nothing.
  const Outcome r = runTplconv("general --dir 2 --plain " + file("arm.tpl", armTemplate()) + " " + out());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("nothing to convert (result 0) for the Arm template"), std::string::npos) << r.output;
  EXPECT_FALSE(readFile(path("out.tpl")));
}

// The same template as a plain file and as it crosses the interface gives
// the same output, each in its own form; a plain file read as scrambled
// has a wrong marker.
TEST_F(Tplconv, PlainAndScrambledFilesCarryTheSameTemplate) {
  const Bytes plain = shTemplate();
  ASSERT_EQ(runTplconv("sh-arm --plain " + file("plain.tpl", plain) + " '" + path("plain-out.tpl") + "'").status, 0);
  ASSERT_EQ(runTplconv("sh-arm " + file("scrambled.tpl", scrambled(plain)) + " " + out()).status, 0);
  const auto plainOut = readFile(path("plain-out.tpl"));
  const auto scrambledOut = readFile(path("out.tpl"));
  ASSERT_TRUE(plainOut && scrambledOut);
  EXPECT_EQ((*plainOut)[0], 1);
  EXPECT_EQ((*plainOut)[8], 0x21);
  // The --plain output, scrambled, equals the output of the scrambled run byte for byte.
  EXPECT_EQ(scrambled(*plainOut), *scrambledOut);

  std::filesystem::remove(path("out.tpl"));
  // Without --plain, the plain file is read as scrambled. The size check passes, but the converter
  // refuses the template, so the exit status is 1.
  const Outcome r = runTplconv("sh-arm '" + path("plain.tpl") + "' " + out());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_FALSE(readFile(path("out.tpl")));
}

}  // namespace
