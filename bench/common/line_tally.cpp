/*
 * Counts the bytes of every simulated session by wrapping it in a CountedSession, which forwards
 * each call to the clock's own session and reports what went in and came out to the LineTally. The
 * tally groups the bytes into exchanges under a mutex, shared with reset and counts.
 */
#include "bench/common/line_tally.h"

#include <utility>

namespace velmora::bench {

namespace {

class CountedSession : public velsim::LineProtocol {
 public:
  CountedSession(std::unique_ptr<velsim::LineProtocol> inner, LineTally& tally)
      : inner_(std::move(inner)), tally_(tally) {}

  velsim::LineOutput answer(velsim::ByteView input) override {
    auto out = inner_->answer(input);
    tally_.took(input.size(), out.joined().size());
    return out;
  }
  std::optional<std::chrono::milliseconds> unprompted_interval() const override {
    return inner_->unprompted_interval();
  }
  velsim::LineOutput unprompted() override {
    auto out = inner_->unprompted();
    // Unprompted output has no host bytes, so it becomes the answer of the open exchange or starts
    // an exchange of its own.
    tally_.took(0, out.joined().size());
    return out;
  }

 private:
  std::unique_ptr<velsim::LineProtocol> inner_;
  LineTally& tally_;
};

}  // namespace

velsim::LineProtocolFactory LineTally::counting(velsim::LineProtocolFactory sessions) {
  return [this, sessions = std::move(sessions)](
             const velsim::LineContext& context) -> std::unique_ptr<velsim::LineProtocol> {
    auto inner = sessions(context);
    // When the wrapped factory gives no session, none is given here and nothing is counted.
    if (!inner) return nullptr;
    return std::make_unique<CountedSession>(std::move(inner), *this);
  };
}

void LineTally::reset() {
  std::lock_guard lock(mutex_);
  counts_ = {};
}

LineCounts LineTally::counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

void LineTally::took(std::size_t hostBytes, std::size_t clockBytes) {
  std::lock_guard lock(mutex_);
  auto& exchanges = counts_.exchanges;
  // Host bytes that came without an answer belong to the next answer.
  if (exchanges.empty() || exchanges.back().clockBytes > 0) exchanges.emplace_back();
  // For example, took(3, 0) and then took(2, 8) make one exchange of 5 host bytes and 8 clock
  // bytes; a following took(4, 0) opens a new exchange.
  exchanges.back().hostBytes += hostBytes;
  exchanges.back().clockBytes += clockBytes;
}

std::size_t LineCounts::hostBytes() const {
  std::size_t n = 0;
  for (const auto& e : exchanges) n += e.hostBytes;
  return n;
}

std::size_t LineCounts::clockBytes() const {
  std::size_t n = 0;
  for (const auto& e : exchanges) n += e.clockBytes;
  return n;
}

}  // namespace velmora::bench
