// What a command needs of the line to its panel: one exchange, one raw
// exchange, the acknowledgement. The calls run over a target; tests script
// the panel's side.
#pragma once

#include <cstdint>
#include <span>

#include "acpanel/exchange.h"
#include "acpanel/frames.h"

namespace acpanel::commands {

class PanelLine {
 public:
  virtual ~PanelLine() = default;
  virtual Exchanged exchange(std::uint8_t command, std::span<const std::uint8_t> data,
                             const frames::ReplyRule& rule, const ReplyWait& wait) = 0;
  virtual Exchanged exchangeRaw(std::span<const std::uint8_t> commandAndData, const frames::ReplyRule& rule,
                                const ReplyWait& wait) = 0;
  virtual void acknowledge(bool good) = 0;
};

// The line of an open port to one panel.
class TargetLine final : public PanelLine {
 public:
  explicit TargetLine(const Target& target) : target_(target) {}
  Exchanged exchange(std::uint8_t command, std::span<const std::uint8_t> data, const frames::ReplyRule& rule,
                     const ReplyWait& wait) override {
    return acpanel::exchange(target_, command, data, rule, wait);
  }
  Exchanged exchangeRaw(std::span<const std::uint8_t> commandAndData, const frames::ReplyRule& rule,
                        const ReplyWait& wait) override {
    return acpanel::exchangeRaw(target_, commandAndData, rule, wait);
  }
  void acknowledge(bool good) override { acpanel::acknowledge(target_, good); }

 private:
  const Target& target_;
};

}  // namespace acpanel::commands
