/*
 * Tests for termsim's command-line parser, which turns an argument list into Options or throws
 * UsageError with a reason. Each serial line becomes a list of device options and each LAN
 * endpoint an address paired with one device option, and every device option carries its family
 * name and the text after it. An unqualified device such as "new:1" is read as the card family. A
 * FamilyRegistry can be passed in, and then each family's own methods check the text of its
 * devices. The last test checks the ports.ini text built from pty paths.
 */
#include "sim/termsim/options.h"

#include <gtest/gtest.h>

#include "sim/termsim/card_family.h"
#include "sim/termsim/family.h"
#include "sim/termsim/ports_ini.h"

namespace velsim::termsim {
namespace {

// Parses with the default families; literal lists of C strings become string_views.
Options parse(std::initializer_list<std::string_view> args) {
  return parse_options(std::vector<std::string_view>(args));
}

// Both "--opt value" and "--opt=value" are accepted, repeated --serial and --lan options append in
// the order given, and commas separate the devices of one serial line.
TEST(TermsimOptions, ReadsEndpointsInOrder) {
  const auto options = parse({"--serial", "new:1,old:2", "--lan", "127.0.0.2=new", "--serial=new:5",
                              "--lan=127.9.8.7=old", "--ports-ini", "ports.ini", "--seconds", "3", "--quiet"});
  EXPECT_EQ(options.serial_lines, (std::vector<std::vector<DeviceOption>>{{{"card", "new:1"}, {"card", "old:2"}},
                                                                          {{"card", "new:5"}}}));
  EXPECT_EQ(options.lan_endpoints, (std::vector<LanOption>{{"127.0.0.2", {"card", "new"}},
                                                           {"127.9.8.7", {"card", "old"}}}));
  EXPECT_EQ(options.ports_ini, "ports.ini");
  EXPECT_EQ(options.seconds, 3u);
  EXPECT_TRUE(options.quiet);
}

// Covers no endpoint at all, missing values, machine numbers 0 and 256, trailing junk, an empty
// device, an unknown generation, a machine number repeated on one line, a non-loopback LAN
// address, a LAN address with no device, a LAN address given twice, zero or negative seconds, an
// unknown option, and a value given to a flag.
TEST(TermsimOptions, RejectsBadArgumentsWithAReason) {
  const std::vector<std::vector<std::string_view>> cases = {
      {},
      {"--serial"},
      {"--serial", "new"},
      {"--serial", "new:0"},
      {"--serial", "new:256"},
      {"--serial", "new:1x"},
      {"--serial", "new:1,,old:2"},
      {"--serial", "mid:1"},
      {"--serial", "new:3,old:3"},
      {"--lan", "10.0.0.1=new"},
      {"--lan", "127.0.0.2"},
      {"--lan", "127.0.0.2=new", "--lan", "127.0.0.2=old"},
      {"--lan", "127.0.0.2=new", "--seconds", "0"},
      {"--lan", "127.0.0.2=new", "--seconds", "-1"},
      {"--lan", "127.0.0.2=new", "--verbose"},
      {"--quiet=yes", "--lan", "127.0.0.2=new"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (auto a : args) joined += std::string(a) + " ";
    // Only UsageError is caught, so any other exception escapes and fails the test.
    try {
      parse_options(args);
      // Reaching this line means the parser accepted the case.
      ADD_FAILURE() << "accepted: " << joined;
    } catch (const UsageError& error) {
      EXPECT_STRNE(error.what(), "") << joined;
    }
  }
}

// Unset values default to no records, a card length of 6 and a pace of 0, which means no pacing.
TEST(TermsimOptions, RecordsPacingAndDump) {
  const auto defaults = parse({"--lan", "127.0.0.2=new"});
  EXPECT_EQ(defaults.records, 0u);
  EXPECT_EQ(defaults.card_length, 6);
  EXPECT_EQ(defaults.pace_baud, 0u);
  const auto options = parse({"--lan", "127.0.0.2=new", "--records", "2000", "--record-file=punches.txt",
                              "--card-length", "10", "--pace", "57600", "--punch-every", "5", "--dump-json",
                              "state.json"});
  EXPECT_EQ(options.records, 2000u);
  EXPECT_EQ(options.record_file, "punches.txt");
  EXPECT_EQ(options.card_length, 10);
  EXPECT_EQ(options.pace_baud, 57600u);
  EXPECT_EQ(options.punch_every, 5u);
  EXPECT_EQ(options.dump_json, "state.json");
  // A card length of 8 is refused while 6 and 10 pass, and a pace of 0 or 100 is refused.
  for (const auto& bad : std::vector<std::vector<std::string_view>>{
           {"--records", "-1"}, {"--records", "many"}, {"--card-length", "8"}, {"--pace", "0"},
           {"--pace", "100"}, {"--punch-every", "0"}, {"--dump-json"}}) {
    auto args = bad;
    // A valid LAN endpoint goes first, so only the bad option can cause the throw.
    args.insert(args.begin(), {"--lan", "127.0.0.2=new"});
    EXPECT_THROW(parse_options(args), UsageError) << bad[0];
  }
}

// A second family, known only to this test: "bell:N" on a serial line.
class BellFamily : public Family {
 public:
  std::string_view name() const override { return "bell"; }
  std::uint16_t tcp_port() const override { return 2000; }
  // Only decimal digits are accepted, so "03" and "3" both give 3.
  unsigned serial_device_address(std::string_view device_text) const override {
    // Empty text or any non-digit throws.
    if (device_text.empty() || device_text.find_first_not_of("0123456789") != std::string_view::npos) throw UsageError("bell:N");
    return static_cast<unsigned>(std::stoul(std::string(device_text)));
  }
  void check_lan_device(std::string_view device_text) const override {
    // A LAN bell takes only empty text, so "bell:" is accepted and "bell:loud" is not.
    if (!device_text.empty()) throw UsageError("a LAN bell takes no text");
  }
  std::unique_ptr<DeviceGroup> serial_devices(const std::vector<std::string>&, const Options&) const override {
    return nullptr;
  }
  std::unique_ptr<DeviceGroup> lan_device(std::string_view, const Options&) const override { return nullptr; }
};

// The "card:" prefix may be given or left out, even for one device and not the next on the same
// line, and both forms give equal options.
TEST(TermsimOptions, NamesTheFamilyOfADeviceOrTakesCardTerminals) {
  const auto qualified = parse({"--serial", "card:new:1,card:old:2", "--serial", "card:new:5,old:6", "--lan",
                                "127.0.0.2=card:new", "--lan=127.0.0.3=card:old"});
  const auto plain = parse({"--serial", "new:1,old:2", "--serial", "new:5,old:6", "--lan", "127.0.0.2=new", "--lan",
                            "127.0.0.3=old"});
  EXPECT_EQ(qualified.serial_lines, plain.serial_lines);
  EXPECT_EQ(qualified.lan_endpoints, plain.lan_endpoints);
  // The family prefix is removed, and the text after it keeps the generation and the number.
  EXPECT_EQ(qualified.serial_lines[1][0], (DeviceOption{"card", "new:5"}));

  // The registry holds the card family and BellFamily, so "bell:N" is parsed by BellFamily's
  // methods.
  FamilyRegistry families;
  register_card_family(families);
  families.add(std::make_unique<BellFamily>());
  const auto options = parse_options(
      std::vector<std::string_view>{"--serial", "bell:3,bell:4", "--lan", "127.0.0.4=bell:", "--serial", "new:3"},
      families);
  EXPECT_EQ(options.serial_lines, (std::vector<std::vector<DeviceOption>>{{{"bell", "3"}, {"bell", "4"}},
                                                                          {{"card", "new:3"}}}));
  EXPECT_EQ(options.lan_endpoints, (std::vector<LanOption>{{"127.0.0.4", {"bell", ""}}}));

  // The cases include an unknown generation, a machine number used twice, a card device missing
  // its number, a LAN card with no text or with a number, "bell:3,new:4", "bell:3,bell:03", a
  // non-numeric bell, a LAN bell with text, and a family that is not registered.
  for (const auto& bad : std::vector<std::vector<std::string_view>>{
           {"--serial", "card:mid:1"},
           {"--serial", "card:new:1,card:old:1"},
           {"--serial", "card:new"},
           {"--lan", "127.0.0.2=card:"},
           {"--lan", "127.0.0.2=card:new:1"},
           {"--serial", "bell:3,new:4"},
           {"--serial", "bell:3,bell:03"},
           {"--serial", "bell:x"},
           {"--lan", "127.0.0.2=bell:loud"},
           {"--serial", "clock:1"}}) {
    EXPECT_THROW(parse_options(bad, families), UsageError) << bad[1];
  }
}

// "--help" alone parses, although every other argument list needs an endpoint.
TEST(TermsimOptions, HelpNeedsNoEndpoint) { EXPECT_TRUE(parse({"--help"}).help); }

TEST(PortsIni, MapsComNumbersToLinesInOrder) {
  // COM numbers start at 1 and follow the order of the lines.
  EXPECT_EQ(ports_ini_text({"/dev/pts/7", "/dev/pts/9"}), "[Ports]\nCOM1=/dev/pts/7\nCOM2=/dev/pts/9\n");
}

}  // namespace
}  // namespace velsim::termsim
