// termsim running ZX30P terminals: the serial and LAN forms, live punches
// pushed while on-line reporting is on, and the state dump.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "child_process.h"
#include "posix_host.h"
#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/wire.h"
#include "sim/fingerprint/zx30p_wire.h"

namespace velsim::fingerprint {
namespace {

using namespace velsim::testing;
namespace z = zx30p_wire;

// Writes one command packet and reads exactly one plain reply of kReplySize bytes. It therefore
// suits only commands whose answer carries no data block.
Bytes exchange(int fd, const Bytes& packet) {
  write_bytes(fd, packet);
  return read_bytes(fd, wire::kReplySize);
}

TEST(Zx30pTermsim, ServesKindsPushesPunchesAndDumpsTheState) {
  // The process id keeps the dump path apart from other runs of this test that share the temporary
  // directory.
  const std::string dump = ::testing::TempDir() + "zx30p_termsim_" + std::to_string(::getpid()) + ".json";
  // Two terminals share one serial line and a third listens on the LAN address. The two header
  // lines checked next show the machine number and kind that termsim makes of each text.
  ChildProcess termsim(TERMSIM_PATH, {"--serial", "zx30p:1:1,zx30p:2", "--lan", "127.0.21.3=zx30p:4", "--records",
                                      "3", "--punch-every", "1", "--dump-json", dump, "--quiet"});
  // The first output line names the pseudo-terminal created for the serial line. The regex
  // captures its path for opening below.
  const auto com1 = termsim.read_output_line(5s);
  std::smatch found;
  ASSERT_TRUE(std::regex_match(com1, found,
                               std::regex(R"(serial COM1 (/dev/pts/[0-9]+): zx30p 1 \(kind 1\), zx30p 2 \(kind 3\))")))
      << com1;
  EXPECT_EQ(termsim.read_output_line(5s), "lan 127.0.21.3:5005: zx30p 1 (kind 4)");
  {
    // The counter request goes to machine 1 on the serial line. The reply should be accepted with
    // the value 2.
    const auto line = open_serial_like_host(found[1].str());
    // Three enrolments: templates 1 and 3, password 2.
    EXPECT_EQ(exchange(line.get(), command_packet(1, z::kReadCounter, z::kTemplateCount)), reply(1, 1, 2));
  }
  {
    const auto lan = connect_tcp("127.0.21.3", 5005);
    // Turning on-line reporting on over TCP must be accepted with value 0. From then on, each
    // punch queues a record that is pushed without being asked for.
    EXPECT_EQ(exchange(lan.get(), command_packet(1, z::kOnlineStart, 0)), reply(1, wire::kAccepted, 0));
    // A punch comes every 1 with --punch-every 1, so a pushed frame should arrive within 3
    // seconds.
    const auto pushed = read_bytes(lan.get(), z::kPushedFrameSize, 3s);
    ASSERT_EQ(pushed.size(), z::kPushedFrameSize);
    // The frame marks byte 3 as a pushed record, where a reply would have its acknowledgement.
    EXPECT_EQ(pushed[3], z::kPushedRecord);
    // The value field carries the push sequence. The first frame is 1 because the counter starts
    // at 0 and is incremented before use.
    EXPECT_EQ(le32(pushed, 4), 1u);
  }
  // On SIGTERM, termsim must exit with 0, and the dump file is read only after it has exited.
  termsim.signal(SIGTERM);
  EXPECT_EQ(termsim.wait_exit(5s), 0);
  std::ifstream in(dump);
  std::stringstream text;
  text << in.rdbuf();
  const auto json = text.str();
  // These are plain text searches, so the dump's spacing after each colon must match exactly. The
  // test expects on-line reporting to still be true after the TCP connection has closed.
  EXPECT_NE(json.find("\"family\": \"zx30p\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"kind\": 4"), std::string::npos) << json;
  EXPECT_NE(json.find("\"online\": true"), std::string::npos) << json;
  std::remove(dump.c_str());
}

TEST(Zx30pTermsim, RefusesBadTerminalTexts) {
  // Each text is malformed in one way: machine 0, kind 5, an empty kind, a repeated machine
  // number, or machine 0 on the LAN form.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--serial", "zx30p:0"},
                                                                {"--serial", "zx30p:1:5"},
                                                                {"--serial", "zx30p:1:"},
                                                                {"--serial", "zx30p:1,zx30p:1:2"},
                                                                {"--lan", "127.0.21.4=zx30p:0"}}) {
    ChildProcess termsim(TERMSIM_PATH, args);
    // Exit code 2 means a refused argument. args[1] names the failing case.
    EXPECT_EQ(termsim.wait_exit(5s), 2) << args[1];
  }
}

}  // namespace
}  // namespace velsim::fingerprint
