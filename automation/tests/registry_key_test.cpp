// The registry tree and its text form.
#include <gtest/gtest.h>

#include "automation/registry_key.h"
#include "automation/registry_text.h"

using namespace velmora::automation;

namespace {

TEST(RegistryKey, CreatesOpensAndListsKeysWithoutRegardToCase) {
  RegistryKey root;
  // Every missing level of the path is created on the way down.
  root.createKey("SOFTWARE\\Orvane\\Velmora\\Machines\\1011");
  root.createKey("software\\ORVANE\\Velmora\\Machines\\0999");
  root.createKey("SOFTWARE\\Orvane\\Velmora\\Machines\\abc");

  RegistryKey* machines = root.openKey("Software\\orvane\\VELMORA\\machines");
  ASSERT_NE(machines, nullptr);
  // Names sort without regard to case, so "abc" follows the digits.
  EXPECT_EQ(machines->subKeyNames(), (std::vector<std::string>{"0999", "1011", "abc"}));
  // The later "software" spelling reuses the key, and the first spelling is kept.
  EXPECT_EQ(root.subKeyNames(), (std::vector<std::string>{"SOFTWARE"}));  // first spelling kept
  EXPECT_EQ(root.openKey("SOFTWARE\\Orvane\\Other"), nullptr);
  EXPECT_EQ(root.openKey(""), &root);
}

TEST(RegistryKey, DeletesAKeyWithEverythingBelowIt) {
  RegistryKey root;
  root.createKey("A\\B\\C").writeString("x", "1");
  root.createKey("A\\D");
  // The path matches without regard to case and removes C with B; the sibling D stays.
  EXPECT_TRUE(root.deleteKey("a\\b"));
  EXPECT_EQ(root.openKey("A\\B\\C"), nullptr);
  EXPECT_EQ(root.openKey("A")->subKeyNames(), (std::vector<std::string>{"D"}));
  // Deleting what is gone returns false, and the empty path (the root) is never deleted.
  EXPECT_FALSE(root.deleteKey("A\\B"));
  EXPECT_FALSE(root.deleteKey(""));
}

TEST(RegistryKey, RefusesMalformedPathsAndNames) {
  RegistryKey root;
  // A leading, trailing or doubled separator makes an empty level, and a control character is
  // refused too; open and create both throw for each.
  for (const char* path : {"\\A", "A\\", "A\\\\B", "A\nB"}) {
    EXPECT_THROW(root.createKey(path), RegistryError) << path;
    EXPECT_THROW(root.openKey(path), RegistryError) << path;
  }
  // Value names are checked for control characters just as key names are.
  EXPECT_THROW(root.writeString("a\tb", "x"), RegistryError);
}

TEST(RegistryKey, KeepsStringAndNumberValuesApart) {
  RegistryKey key;
  key.writeString("Name", "old");
  // The name differs only in case, so this replaces the value; valueNames still shows the first
  // spelling.
  key.writeString("NAME", "new");  // the same value
  key.writeDword("Use232", 1);
  EXPECT_EQ(key.readString("name"), "new");
  EXPECT_EQ(key.readDword("use232"), 1u);
  // A value of the other type reads as nothing, just as a missing one does.
  EXPECT_EQ(key.readDword("Name"), std::nullopt);
  EXPECT_EQ(key.readString("Use232"), std::nullopt);
  EXPECT_EQ(key.readString("Missing"), std::nullopt);
  EXPECT_EQ(key.valueNames(), (std::vector<std::string>{"Name", "Use232"}));
  EXPECT_TRUE(key.deleteValue("name"));
  EXPECT_FALSE(key.deleteValue("name"));
}

TEST(RegistryText, WritesTheDocumentedForm) {
  RegistryKey root;
  RegistryKey& key = root.createKey("SOFTWARE\\Orvane\\Velmora\\Machines\\1011");
  key.writeString("Name", "考勤机 \"RB20\"");
  key.writeString("Path", "/opt/velmora\\lib/");
  key.writeDword("Use232", 1);
  key.writeString("", "default");
  root.createKey("Empty");
  // "Empty" sorts before "SOFTWARE", every intermediate level gets its own header, and the default
  // value comes first because its empty name sorts first. Quotes and backslashes are escaped,
  // while the non-ASCII text passes through as is.
  EXPECT_EQ(formatRegistry(root),
            "VELMORA REGISTRY 1\n"
            "[Empty]\n"
            "[SOFTWARE]\n"
            "[SOFTWARE\\Orvane]\n"
            "[SOFTWARE\\Orvane\\Velmora]\n"
            "[SOFTWARE\\Orvane\\Velmora\\Machines]\n"
            "[SOFTWARE\\Orvane\\Velmora\\Machines\\1011]\n"
            "@=\"default\"\n"
            "\"Name\"=\"考勤机 \\\"RB20\\\"\"\n"
            "\"Path\"=\"/opt/velmora\\\\lib/\"\n"
            "\"Use232\"=dword:00000001\n");
}

TEST(RegistryText, ReadsBackWhatItWrote) {
  RegistryKey root;
  root.writeString("top", "level");
  // Brackets and spaces in a key name survive, since a header is only checked at its first and
  // last character.
  RegistryKey& key = root.createKey("K [1]\\Sub");
  // Quotes, backslashes, CR, LF and tab in a name or value must all come back unchanged.
  key.writeString("say \"hi\" \\ there", "a\r\nb\tc\\d\"e");
  key.writeString("empty", "");
  key.writeDword("max", 0xFFFFFFFFu);
  root.createKey("Z");
  const std::string text = formatRegistry(root);
  const RegistryKey copy = parseRegistry(text);
  // Formatting the parsed copy gives the same text, so nothing was lost or reordered.
  EXPECT_EQ(formatRegistry(copy), text);
  EXPECT_EQ(copy.openKey("k [1]\\sub")->readString("SAY \"HI\" \\ THERE"), "a\r\nb\tc\\d\"e");
  EXPECT_EQ(copy.openKey("K [1]\\Sub")->readDword("max"), 0xFFFFFFFFu);
  EXPECT_NE(copy.openKey("Z"), nullptr);
  EXPECT_EQ(copy.readString("top"), "level");
}

TEST(RegistryText, AcceptsCrLfCommentsAndBlankLines) {
  const RegistryKey root =
      parseRegistry("VELMORA REGISTRY 1\r\n; note\r\n\r\n[A]\r\n\"v\"=dword:0000002a\r\n");
  EXPECT_EQ(root.openKey("A")->readDword("v"), 42u);
}

TEST(RegistryText, NamesTheLineItCannotRead) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"REGISTRY\n", "line 1"},
      {"VELMORA REGISTRY 1\n[A\n", "line 2"},
      {"VELMORA REGISTRY 1\n[A\\\\B]\n", "line 2"},
      {"VELMORA REGISTRY 1\n[A]\n\"x\"=\"open\n", "line 3"},
      {"VELMORA REGISTRY 1\n[A]\n\"x\"=\"\\q\"\n", "line 3"},
      {"VELMORA REGISTRY 1\n[A]\n\"x\"=dword:123456789\n", "line 3"},
      {"VELMORA REGISTRY 1\n[A]\n\"x\"=dword:zz\n", "line 3"},
      {"VELMORA REGISTRY 1\n[A]\n\"x\"\"y\"\n", "line 3"},
      {"VELMORA REGISTRY 1\n[A]\n\"x\"=\"y\" tail\n", "line 3"},
      {"VELMORA REGISTRY 1\n[A]\n\"\\n\"=\"y\"\n", "line 3"},
      {"VELMORA REGISTRY 1\nname=value\n", "line 2"},
  };
  for (const auto& c : cases) {
    try {
      parseRegistry(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const RegistryError& e) {
      // Each error must name the first line that could not be read.
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
    }
  }
}

}  // namespace
