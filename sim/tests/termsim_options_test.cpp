#include "sim/termsim/options.h"

#include <gtest/gtest.h>

#include "sim/termsim/ports_ini.h"

namespace velsim::termsim {
namespace {

Options parse(std::initializer_list<std::string_view> args) {
  return parse_options(std::vector<std::string_view>(args));
}

TEST(TermsimOptions, ReadsEndpointsInOrder) {
  const auto options = parse({"--serial", "new:1,old:2", "--lan", "127.0.0.2=new", "--serial=new:5",
                              "--lan=127.9.8.7=old", "--ports-ini", "ports.ini", "--seconds", "3", "--quiet"});
  using G = Generation;
  EXPECT_EQ(options.serial_lines,
            (std::vector<std::vector<SerialTerminalOption>>{{{G::NewType, 1}, {G::OldType, 2}}, {{G::NewType, 5}}}));
  EXPECT_EQ(options.lan_endpoints,
            (std::vector<LanTerminalOption>{{"127.0.0.2", G::NewType}, {"127.9.8.7", G::OldType}}));
  EXPECT_EQ(options.ports_ini, "ports.ini");
  EXPECT_EQ(options.seconds, 3u);
  EXPECT_TRUE(options.quiet);
}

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
    try {
      parse_options(args);
      ADD_FAILURE() << "accepted: " << joined;
    } catch (const UsageError& error) {
      EXPECT_STRNE(error.what(), "") << joined;
    }
  }
}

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
  for (const auto& bad : std::vector<std::vector<std::string_view>>{
           {"--records", "-1"}, {"--records", "many"}, {"--card-length", "8"}, {"--pace", "0"},
           {"--pace", "100"}, {"--punch-every", "0"}, {"--dump-json"}}) {
    auto args = bad;
    args.insert(args.begin(), {"--lan", "127.0.0.2=new"});
    EXPECT_THROW(parse_options(args), UsageError) << bad[0];
  }
}

TEST(TermsimOptions, HelpNeedsNoEndpoint) { EXPECT_TRUE(parse({"--help"}).help); }

TEST(PortsIni, MapsComNumbersToLinesInOrder) {
  EXPECT_EQ(ports_ini_text({"/dev/pts/7", "/dev/pts/9"}), "[Ports]\nCOM1=/dev/pts/7\nCOM2=/dev/pts/9\n");
}

}  // namespace
}  // namespace velsim::termsim
