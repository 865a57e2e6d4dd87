// A pair of links that answer from a script and log every call, standing in
// for the serial and network transports.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "controls/zx47/terminal_link.h"

namespace zx47test {

using velmora::controls::zx47::LinkAnswer;
using velmora::controls::zx47::LinkKind;
using velmora::controls::zx47::LinkSettings;

// One value per TerminalLink call that ScriptedLink logs; read and write stand for readData and
// writeData.
enum class Op { open, close, command, read, write, powerOn };

// The positional braces in command, readData and writeData fill these fields in declaration order
// (link, op, machine, code, param, timeoutMs, blockSize, length, data), so reordering fields would
// silently shift logged values. Fields an operation does not use keep their defaults.
struct Call {
  LinkKind link;
  Op op;
  std::uint8_t machine = 0;
  std::uint8_t code = 0;
  std::uint32_t param = 0;
  std::int32_t timeoutMs = 0;
  std::int32_t blockSize = 0;
  std::size_t length = 0;
  std::vector<std::uint8_t> data {};  // what a write sent
  LinkSettings settings {};           // what an open was given
  // Stamped when the Call object is built, which in every logging path is just before it is
  // pushed. msBetween compares two of these stamps.
  std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
};

// Milliseconds from one logged call to another, or to now.
inline std::int64_t msBetween(std::chrono::steady_clock::time_point from,
                              std::chrono::steady_clock::time_point to = std::chrono::steady_clock::now()) {
  // duration_cast truncates toward zero, so 1.9 ms reads as 1. The result is negative when `to`
  // precedes `from`.
  return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// No usable reply when `transported` is false; else status and value, and
// for a read the bytes the terminal sends.
struct Reply {
  // A default-built Reply is transported with status 1, so it matches accepted().
  bool transported = true;
  std::uint16_t status = 1;
  std::uint32_t value = 0;
  std::vector<std::uint8_t> data;
};

// Status 1 marks acceptance and refused() uses 0. Both count as transported, so the link call
// itself still returns true.
inline Reply accepted(std::uint32_t value = 0, std::vector<std::uint8_t> data = {}) {
  return {true, 1, value, std::move(data)};
}
inline Reply refused(std::uint32_t value = 0) { return {true, 0, value, {}}; }
// Not transported, so answer_ returns false and the caller's LinkAnswer is left untouched.
inline Reply silent() { return {false, 0, 0, {}}; }

// Logs every call into a log owned outside the link, then answers from the scripted replies by
// command code. open, close and powerOn only log.
class ScriptedLink final : public velmora::controls::zx47::TerminalLink {
 public:
  // Holds a reference to `log`, so that vector must outlive the link.
  ScriptedLink(LinkKind kind, std::vector<Call>& log) : kind_(kind), log_(log) {}

  // Returned by open after the call is logged; set it false to script a failed open.
  bool opens = true;
  // The standing reply to a command code, and replies taken once before it.
  std::map<std::uint8_t, Reply> replies;
  // replyFor's operator[] creates an empty queue for every code it is asked about, so this map
  // grows even for codes never scripted.
  std::map<std::uint8_t, std::deque<Reply>> once;

  bool open(const LinkSettings& settings) override {
    // Only link and op are positional here; the settings are copied in afterwards, and the other
    // fields stay zero.
    Call call {kind_, Op::open};
    call.settings = settings;
    log_.push_back(call);
    return opens;
  }
  void close() override { log_.push_back({kind_, Op::close}); }
  bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, LinkAnswer& answer,
               std::int32_t timeoutMs) override {
    log_.push_back({kind_, Op::command, machine, code, param, timeoutMs});
    // A command has no data buffer, so any bytes in the reply are ignored.
    return answer_(replyFor(code), answer, {});
  }
  bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                LinkAnswer& answer, std::int32_t timeoutMs, std::int32_t blockSize) override {
    // `length` records the size of the caller's buffer, not how many bytes the reply fills.
    log_.push_back({kind_, Op::read, machine, code, param, timeoutMs, blockSize, data.size()});
    // Reply bytes land in the caller's span, so a read answer can carry data.
    return answer_(replyFor(code), answer, data);
  }
  bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                 LinkAnswer& answer, std::int32_t timeoutMs, std::int32_t blockSize) override {
    // The written bytes are copied so they can be compared after the caller's buffer is gone.
    log_.push_back({kind_, Op::write, machine, code, param, timeoutMs, blockSize, data.size(),
                    std::vector<std::uint8_t>(data.begin(), data.end())});
    return answer_(replyFor(code), answer, {});
  }
  void powerOn() override { log_.push_back({kind_, Op::powerOn}); }

 private:
  // Lookup order: the front of once[code], then the standing reply, then accepted(). Example:
  // once[0xB0] = {refused()} and replies[0xB0] = accepted(5) give refused first, then accepted(5)
  // on every later call.
  Reply replyFor(std::uint8_t code) {
    auto& queue = once[code];
    if (!queue.empty()) {
      Reply r = queue.front();
      queue.pop_front();
      return r;
    }
    const auto it = replies.find(code);
    return it != replies.end() ? it->second : accepted();
  }
  // The return value means only "transported"; a refusal still returns true, with status 0 in the
  // answer.
  static bool answer_(const Reply& r, LinkAnswer& answer, std::span<std::uint8_t> data) {
    if (!r.transported) return false;
    answer.status = r.status;
    answer.value = r.value;
    // Copies up to the shorter of the two lengths. When the reply is shorter, the tail of the
    // buffer keeps whatever it held before.
    for (std::size_t i = 0; i < data.size() && i < r.data.size(); ++i) data[i] = r.data[i];
    return true;
  }

  LinkKind kind_;
  std::vector<Call>& log_;
};

// Both links write to one shared log, so calls on either transport appear in the order they were
// made.
class ScriptedLinks final : public velmora::controls::zx47::TerminalLinks {
 public:
  velmora::controls::zx47::TerminalLink& link(LinkKind kind) override {
    // Any kind other than serial is routed to the network link.
    return kind == LinkKind::serial ? serial : network;
  }

  // Must stay declared before serial and network, because their constructors bind a reference to
  // it.
  std::vector<Call> log;
  ScriptedLink serial {LinkKind::serial, log};
  ScriptedLink network {LinkKind::network, log};

  // The calls of one operation kind, or those carrying one command code.
  std::vector<Call> calls(Op op) const {
    std::vector<Call> out;
    // Keeps log order, so index 0 is the earliest call of that kind.
    for (const Call& c : log) if (c.op == op) out.push_back(c);
    return out;
  }
  std::vector<Call> withCode(std::uint8_t code) const {
    std::vector<Call> out;
    for (const Call& c : log) {
      // open, close and powerOn carry the default code 0, so they are excluded; otherwise a search
      // for code 0 would match them.
      if ((c.op == Op::command || c.op == Op::read || c.op == Op::write) && c.code == code) out.push_back(c);
    }
    return out;
  }
  bool sentAnything() const {
    for (const Call& c : log) {
      // Only command, read and write count as sending; opening, closing and powering on do not.
      if (c.op == Op::command || c.op == Op::read || c.op == Op::write) return true;
    }
    return false;
  }
};

}  // namespace zx47test
