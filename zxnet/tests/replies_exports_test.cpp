// Replies that go wrong on the wire, and what the next exchange then gets.
#include <functional>

#include "zxnet/tests/terminal_fixture.h"

namespace zxnet_test {
namespace {

using T = ScriptedTerminal;

constexpr std::uint32_t kFirstValue = 0x1111;
constexpr std::uint32_t kNextValue = 0x2222;

// Split sends the reply's first 5 bytes (AA 55 00, the ack and the value's low byte) and the rest
// 150 ms later. StrayBytes appends a whole extra reply carrying 0x5555. LateCopy sends the good
// reply a second time 60 ms later. WrongHeader starts the reply with 55 AA instead of AA 55.
enum class Fault { Split, StrayBytes, LateCopy, WrongHeader };

// One library call under test, with what the terminal must read for it, its correct reply, and
// whether the call resends after an unusable reply.
struct Operation {
  const char* name;
  std::size_t requestLength;
  Bytes goodReply;
  bool retries;
  // Runs the call; false when the caller's buffer does not hold what the
  // terminal sent.
  std::function<int32_t(std::uint16_t*, std::uint32_t*, bool*)> call;
};

std::vector<Operation> operations() {
  // Static so the lambdas can use it without capturing. Read gets these 24 bytes after 55 AA in
  // its reply, and write sends them.
  static const Bytes area = pattern(24, 0x30);
  return {
      {"command", kCommandSize, reply(1, kFirstValue), true,
       [](std::uint16_t* s, std::uint32_t* v, bool* intact) {
         *intact = true;
         return SocketSendCommand(1, 0x80, 0, s, v, 100);
       }},
      {"read", kCommandSize, reply(1, kFirstValue, area), false,
       [](std::uint16_t* s, std::uint32_t* v, bool* intact) {
         Bytes buf(area.size());
         const int32_t r = SocketReadData(buf.data(), buf.size(), 1, 0xC9, 0, s, v, 100, 1024);
         *intact = buf == area;
         return r;
       }},
      {"write", 18 + area.size(), reply(1, kFirstValue), true,
       [](std::uint16_t* s, std::uint32_t* v, bool* intact) {
         *intact = true;
         return SocketWriteData(area.data(), area.size(), 1, 0xCA, 0, s, v, 100, 1024);
       }},
  };
}

std::vector<T::Step> faultySteps(const Operation& op, Fault fault) {
  const Bytes& good = op.goodReply;
  switch (fault) {
    case Fault::Split:
      return {{op.requestLength, {{slice(good, 0, 5), 0}, {slice(good, 5, good.size() - 5), 150}}, false}};
    case Fault::StrayBytes: {
      Bytes withStray = good;
      for (std::uint8_t b : reply(1, 0x5555)) withStray.push_back(b);
      return {T::answer(op.requestLength, withStray)};
    }
    case Fault::LateCopy:
      // Nothing in the script reads a request for the 60 ms copy. It stays waiting in the socket
      // until the next call.
      return {{op.requestLength, {{good, 0}, {good, 60}}, false}};
    case Fault::WrongHeader: {
      Bytes wrong = good;
      wrong[0] = 0x55;
      wrong[1] = 0xAA;
      std::vector<T::Step> steps{T::answer(op.requestLength, wrong)};
      // Only a retrying call sends the same request again. Read makes one attempt per block, so it
      // gets just the bad reply.
      if (op.retries) steps.push_back(T::answer(op.requestLength, good));
      return steps;
    }
  }
  return {};
}

const char* nameOf(Fault fault) {
  switch (fault) {
    case Fault::Split: return "split";
    case Fault::StrayBytes: return "stray bytes";
    case Fault::LateCopy: return "late copy";
    case Fault::WrongHeader: return "wrong header";
  }
  return "";
}

class NetReplyFaults : public ConnectedTerminal {};

// Each operation is crossed with each fault. The script ends with the 0x81 command answered with
// kNextValue, so a reply left over from the fault would show up as the wrong value there.
TEST_F(NetReplyFaults, EachFaultIsSurvivedAndTheNextExchangeGetsItsOwnReply) {
  for (const Operation& op : operations()) {
    for (Fault fault : {Fault::Split, Fault::StrayBytes, Fault::LateCopy, Fault::WrongHeader}) {
      SCOPED_TRACE(std::string(op.name) + ", " + nameOf(fault));
      std::vector<T::Step> steps = faultySteps(op, fault);
      steps.push_back(T::answer(kCommandSize, reply(1, kNextValue)));
      terminal().script(steps);

      // 9 is neither a status nor a reply value, so the outputs start from something no reply
      // would set.
      std::uint16_t status = 9;
      std::uint32_t value = 9;
      bool intact = false;
      // Only read with a wrong header may fail, since it has no second attempt.
      const bool fails = fault == Fault::WrongHeader && !op.retries;
      EXPECT_EQ(op.call(&status, &value, &intact), fails ? ZXNET_FAILED : ZXNET_OK);
      if (!fails) {
        EXPECT_EQ(status, ZXNET_ACCEPTED);
        EXPECT_EQ(value, kFirstValue);
        EXPECT_TRUE(intact);
      }
      // Whatever the fault left behind has arrived by now.
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      // Before each packet the library discards bytes still waiting, so a stray or late reply must
      // not become this call's answer.
      EXPECT_EQ(SocketSendCommand(1, 0x81, 0, &status, &value, 100), ZXNET_OK);
      EXPECT_EQ(value, kNextValue);
      const auto& requests = terminal().requests();
      // requests() joins the script thread, and each step read one request. An extra send or a
      // missing retry changes this count.
      ASSERT_EQ(requests.size(), steps.size());
      EXPECT_EQ(requests.back(), commandPacket(1, 0x81, 0, 0xFFFF, 0));
      if (fault == Fault::WrongHeader && op.retries) {
        EXPECT_EQ(requests[0], requests[1]) << "sent again";
      }
    }
  }
}

// Every ack byte other than 1 is still ZXNET_OK, with status refused and the reply's value (8
// here) as the code.
TEST_F(NetReplyFaults, AnyAcknowledgementButOneIsARefusal) {
  for (std::uint8_t ack : {0, 2, 0xFF}) {
    terminal().script({T::answer(kCommandSize, reply(ack, 8))});
    std::uint16_t status = 9;
    std::uint32_t value = 9;
    EXPECT_EQ(SocketSendCommand(1, 0xC4, 0, &status, &value, 100), ZXNET_OK) << int(ack);
    EXPECT_EQ(status, ZXNET_REFUSED) << int(ack);
    EXPECT_EQ(value, 8u);
    EXPECT_EQ(terminal().requests().size(), 1u) << "a refusal is not retried";
  }
}

}  // namespace
}  // namespace zxnet_test
