// A transport that answers from a script and logs every call, standing in
// for the serial and network classes; and a control over two of them with
// its own lock folder.
#pragma once

#include <stdlib.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/zx30/process_lock.h"
#include "controls/zx30/zx30p_control.h"

namespace zx30test {

using namespace velmora::controls::zx30;

// One tag per overridden transport call, used to filter the shared log.
enum class Op { setKind, open, close, command, read, write, powerOn, online };

// One logged transport call; fields that do not apply to a call stay zero.
struct Call {
  LinkKind link;
  Op op;
  std::uint8_t machine = 0;
  std::uint8_t code = 0;
  std::uint32_t param = 0;
  std::uint32_t valueIn = 0;
  std::uint32_t timeoutMs = 0;
  std::int32_t blockSize = 0;
  std::size_t length = 0;
  std::vector<std::uint8_t> data {};  // what a write sent
  // Stamped when the entry is built, that is, at the moment of the call; the mark-and-wait test
  // times its pause from it.
  std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
};

// If transported is false, the call returns false as if no answer came. Otherwise status 1
// accepts, 0 refuses, value becomes the answer's value and data is copied into the read buffer.
struct Reply {
  bool transported = true;
  std::uint16_t status = 1;
  std::uint32_t value = 0;
  std::vector<std::uint8_t> data {};
};
inline Reply accepted(std::uint32_t value = 0, std::vector<std::uint8_t> data = {}) {
  return {true, 1, value, std::move(data)};
}
inline Reply refused(std::uint32_t value = 0) { return {true, 0, value, {}}; }
inline Reply silent() { return {false, 0, 0, {}}; }

// Both transports of a test push into one shared log, tagged by kind_, so the order of calls
// across links can be checked.
class ScriptedTransport final : public Zx30Transport {
 public:
  ScriptedTransport(LinkKind kind, std::vector<Call>& log) : kind_(kind), log_(log) {}

  // Whether open() succeeds; isOpen() then reports the result.
  bool opens = true;
  bool openNow = false;
  // Set by setDeviceKind and used only to choose blockSize().
  std::int32_t kind = 0;
  OpenSettings openedWith;
  std::map<std::uint8_t, Reply> replies;             // standing reply per code
  std::map<std::uint8_t, std::deque<Reply>> once;    // taken first, in order
  std::deque<std::vector<std::uint8_t>> pushed;      // on-line records

  void setDeviceKind(std::int32_t k) override {
    kind = k;
    log_.push_back({kind_, Op::setKind, 0, 0, static_cast<std::uint32_t>(k)});
  }
  bool open(const OpenSettings& s) override {
    log_.push_back({kind_, Op::open});
    openedWith = s;
    openNow = opens;
    return opens;
  }
  void close() override {
    log_.push_back({kind_, Op::close});
    openNow = false;
  }
  bool isOpen() const override { return openNow; }
  // 256 for kind 1 and 1000 for any other, including 0 before a kind is set.
  std::int32_t blockSize() const override { return kind == 1 ? 256 : 1000; }

  bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, Answer& answer,
               std::uint32_t timeoutMs) override {
    // answer.value is logged as valueIn, capturing what the caller put there before the reply
    // overwrites it.
    log_.push_back({kind_, Op::command, machine, code, param, answer.value, timeoutMs});
    return answerWith(replyFor(code), answer, {});
  }
  bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) override {
    // The buffer's size is logged as length.
    log_.push_back({kind_, Op::read, machine, code, param, answer.value, timeoutMs, blockSize, data.size()});
    return answerWith(replyFor(code), answer, data);
  }
  bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                 Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) override {
    // The written bytes are copied into the log so tests can check the block.
    log_.push_back({kind_, Op::write, machine, code, param, answer.value, timeoutMs, blockSize, data.size(),
                    std::vector<std::uint8_t>(data.begin(), data.end())});
    return answerWith(replyFor(code), answer, {});
  }
  void powerOn() override { log_.push_back({kind_, Op::powerOn}); }
  // Pops one pushed record and copies as much of it as fits. Buffer bytes past a short record are
  // left as they were, and an empty queue returns false.
  bool readOnline(std::uint8_t machine, std::span<std::uint8_t> record, std::uint32_t timeoutMs) override {
    log_.push_back({kind_, Op::online, machine, 0, 0, 0, timeoutMs});
    if (pushed.empty()) return false;
    std::copy_n(pushed.front().begin(), std::min(pushed.front().size(), record.size()), record.begin());
    pushed.pop_front();
    return true;
  }

 private:
  // A queued reply for the code comes first. Then comes the standing reply, and failing both, an
  // accepted reply with value 0. operator[] leaves an empty queue behind for the code, which
  // changes nothing.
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
  // With no transport the answer is left untouched. Reply data beyond the buffer is dropped, and
  // buffer bytes beyond the reply keep what the caller put there.
  static bool answerWith(const Reply& r, Answer& answer, std::span<std::uint8_t> data) {
    if (!r.transported) return false;
    std::copy_n(r.data.begin(), std::min(r.data.size(), data.size()), data.begin());
    answer = {r.status, r.value};
    return true;
  }

  LinkKind kind_;
  // A reference only: the log must outlive the transport. The fixture declares log before control,
  // so the control and its transports are destroyed first.
  std::vector<Call>& log_;
};

// A folder of its own for the lock file (and so an instance counter of its
// own), both removed afterwards.
class LockFolder {
 public:
  // mkdtemp makes a unique folder. VELMORA_LOCK_DIR is pointed at it before the counter name is
  // taken, so the name is this folder's counter.
  LockFolder() {
    char pattern[] = "/tmp/zx30-lock-XXXXXX";
    path_ = mkdtemp(pattern);
    setenv("VELMORA_LOCK_DIR", path_.c_str(), 1);
    counter_ = instanceCounterName();
  }
  // Owner permissions are restored before removal so a folder a test made unwritable can still be
  // emptied. The error_code overloads keep the destructor from throwing.
  ~LockFolder() {
    shm_unlink(counter_.c_str());
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string counter_;
};

// The control with two scripted transports; the renderer records what it
// drew and answers an image of 0xAB bytes of the type's size.
class Zx30ControlTest : public ::testing::Test {
 protected:
  // The raw pointers are taken before ownership moves into the control. The renderer returns 216
  // bytes for type 1 and 170 for any other type.
  Zx30ControlTest() {
    auto s = std::make_unique<ScriptedTransport>(LinkKind::serial, log);
    auto n = std::make_unique<ScriptedTransport>(LinkKind::network, log);
    serial = s.get();
    network = n.get();
    control = std::make_unique<ZX30PCtrl>(std::move(s), std::move(n), [this](int type, std::string_view text) {
      rendered.emplace_back(type, std::string(text));
      return std::vector<std::uint8_t>(type == 1 ? 216 : 170, 0xAB);
    });
  }

  // Opens the serial link (or the network one) for `kind` and forgets the
  // calls that took.
  void open(std::int32_t kind, LinkKind link = LinkKind::serial) {
    if (link == LinkKind::network) {
      // Choosing an address first makes OpenCommPort open the network link.
      ASSERT_TRUE(control->SetIPAddress("127.0.0.1", 5005));
    }
    ASSERT_TRUE(control->OpenCommPort(kind));
    // Clearing here leaves only the calls the test itself causes.
    log.clear();
  }
  std::int32_t error() {
    // Preset to -1 so a GetLastError that writes nothing shows up.
    std::int32_t e = -1;
    control->GetLastError(e);
    return e;
  }
  // Keeps log order, so back() is the latest call of that op.
  std::vector<Call> calls(Op op) const {
    std::vector<Call> out;
    for (const Call& c : log) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }
  // A CommPort of 0 means the network link; any other value means serial.
  ScriptedTransport& selected() { return control->CommPort() != 0 ? *serial : *network; }

  // Declared first so VELMORA_LOCK_DIR points at its folder before the control is built, and
  // destroyed last.
  LockFolder lockFolder;
  std::vector<Call> log;
  std::vector<std::pair<int, std::string>> rendered;
  // Non-owning; valid only while control holds the transports.
  ScriptedTransport* serial = nullptr;
  ScriptedTransport* network = nullptr;
  std::unique_ptr<ZX30PCtrl> control;
};

}  // namespace zx30test
