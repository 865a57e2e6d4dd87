// A line session of panels fed directly, without a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim/core/line_speaker.h"
#include "sim/panel/frames.h"
#include "sim/panel/line_session.h"
#include "sim/panel/wire.h"

namespace velsim::panels::testing {

class PanelSessionTest : public ::testing::Test {
 protected:
  std::shared_ptr<PanelDevice> newer = std::make_shared<PanelDevice>(Generation::Newer, 1);
  std::shared_ptr<PanelDevice> older = std::make_shared<PanelDevice>(Generation::Older, 0);
  LineSpeaker speaker;
  std::unique_ptr<LineSession> session =
      std::make_unique<LineSession>(std::vector{newer, older}, "test line", speaker, nullptr,
                                    std::chrono::milliseconds(0));

  Bytes feed(ByteView bytes) { return session->answer(bytes).joined(); }
  Bytes ask(std::uint8_t address, std::uint8_t command, const Bytes& data = {}) {
    return feed(request_frame(address, command, data));
  }
  // The reply a panel gives when all goes well.
  static Bytes good(std::uint8_t address, std::uint8_t status, const Bytes& data = {}) {
    return reply_frame(address, status, data);
  }
  // Everything said through the speaker so far.
  Bytes spoken() {
    Bytes all;
    for (const auto& output : speaker.take_all()) append(all, output.joined());
    return all;
  }
};

}  // namespace velsim::panels::testing
