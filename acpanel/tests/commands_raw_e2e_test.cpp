// The raw command through the export against a simulated panel: the hex
// request on the wire, the reply as hex in the 66-character buffer, and
// what the buffer holds after silence, a rejection or a refusal.
#include <cstring>
#include <functional>
#include <string>

#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

constexpr int kPort = 8;
constexpr std::uint8_t kAddress = 33;
constexpr std::size_t kRawLength = 66;

// The characters from 6 on: `text`, then `fill` up to character 65.
std::string rawText(const std::string& text, char fill = '\0') {
  std::string out = text;
  out.resize(kRawLength - kResultStart, fill);
  return out;
}

// Spaces over characters 6-39 as every call starts, the rest as the caller left it.
const std::string kCleared = std::string(34, ' ') + std::string(26, kUnwritten);

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

struct RawCase {
  const char* name;
  const char* request;  // hex text from character 6; nullptr: 60 characters without an end
  int address;
  std::function<void(velsim::panels::PanelFaults&)> arm;
  int code;
  std::string text;  // characters 6-65 afterwards
  Bytes wire;
};

TEST(CommandsRaw, RequestsGoAsHexAndRepliesComeBackAsHex) {
  PanelTestLine com8(kPort, {panelAt(kAddress)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  PanelLine& line = com8.line();
  const auto none = [](velsim::panels::PanelFaults&) {};
  const RawCase cases[] = {
      {"query", "D1", kAddress, none, ACP_SUCCESS, rawText("D107D0"), panelFrame(kAddress, 0xD1)},
      {"odd last digit is a byte of its own", "B3105", kAddress, none, ACP_SUCCESS, rawText("B31011121314"),
       panelFrame(kAddress, 0xB3, {0x10, 0x05})},
      {"small letters, a setting", "cA05", kAddress, none, ACP_SUCCESS, rawText("FB"),
       panelFrame(kAddress, 0xCA, {0x05})},
      {"rejected", "D1", kAddress, [](auto& f) { f.refusal.arm(0xFA); }, ACP_REJECTED,
       "COMMAND ERROR" + zeros(47), panelFrame(kAddress, 0xD1)},
      {"refused", "D1", kAddress, [](auto& f) { f.refusal.arm(0xFD); }, ACP_REFUSED, kCleared,
       panelFrame(kAddress, 0xD1)},
      {"a command no panel knows", "77", kAddress, none, ACP_REFUSED, kCleared, panelFrame(kAddress, 0x77)},
      {"check byte wrong", "D1", kAddress, [](auto& f) { f.bad_check.arm(); }, ACP_WRONG_REPLY, kCleared,
       panelFrame(kAddress, 0xD1)},
      // 30 data bytes would need characters up to 67: the call stops at "W" and writes nothing.
      {"reply too long for the buffer", "B3001E", kAddress, none, ACP_WRONG_REPLY, kCleared,
       panelFrame(kAddress, 0xB3, {0x00, 0x1E})},
      {"twenty-nine data bytes fill the buffer", "B3001D", kAddress, none, ACP_SUCCESS,
       [] {
         std::string t = "B3";
         char pair[3];
         for (int n = 0; n < 29; ++n) {
           std::snprintf(pair, sizeof pair, "%02X", n);
           t += pair;
         }
         return t;
       }(),
       panelFrame(kAddress, 0xB3, {0x00, 0x1D})},
      // Without its end within 60 characters the request is empty: address, then a zero check.
      {"no end", nullptr, kAddress, none, ACP_REFUSED, std::string(34, ' ') + std::string(26, 'A'), Bytes{0x81, 0x81, 0x81, kAddress, 0x00}},
      {"not hex", "D1ZZ", kAddress, none, ACP_INVALID, kCleared, {}},
      {"silence", "D1", kAddress + 1, none, ACP_NO_REPLY, "NO RESPOSE" + zeros(49) + kUnwritten,
       repeated(panelFrame(kAddress + 1, 0xD1), 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arm(com8.panel(kAddress).faults());
    line.received().clear();
    CallerBuffer buffer(kPort, c.address, kRawLength);
    if (c.request != nullptr) {
      std::memcpy(buffer.data() + kResultStart, c.request, std::strlen(c.request) + 1);
    } else {
      std::memset(buffer.data() + kResultStart, 'A', 60);
    }
    EXPECT_EQ(SendToCtrlCommand(buffer.data()), c.code);
    EXPECT_EQ(buffer.result(), c.text);
    EXPECT_EQ(buffer.head(), CallerBuffer::headOf(kPort, c.address));
    EXPECT_TRUE(buffer.guardIntact());
    EXPECT_EQ(receivedOnce(line, c.wire.size(), c.wire.empty() ? 30ms : 1000ms), c.wire);
    EXPECT_TRUE(lineStaysAt(line, c.wire.size(), 30ms));
  }
  EXPECT_EQ(com8.panel(kAddress).snapshot().door_relay_time, 5);
}

}  // namespace
}  // namespace acpanel_e2e
