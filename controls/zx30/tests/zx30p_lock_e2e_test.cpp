// Two processes, each with a ZX30P control created by ProgID on its own
// terminal of one simulator (two endpoints on 127.0.24.N, one packet log
// for both): the lock file keeps every method's exchanges together while both
// work, a process killed while holding it lets the other go on, and the
// instance counter counts the controls of both processes.
//
// The control processes are forked first, before the simulator's threads
// start; each carries out one-letter orders from the test over a pipe and
// answers each with one letter.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/byte_packing.h"
#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "controls/zx30/process_lock.h"
#include "controls/zx30/zx30p.h"
#include "platform/tests/temp_folder.h"
#include "sim/fingerprint/fingerprint_line.h"
#include "sim/fingerprint/fingerprint_test_home.h"

namespace {

using namespace std::chrono_literals;
using namespace velmora::automation;
namespace zx = velmora::controls::zx30;
namespace fp = velsim::fingerprint;

constexpr std::uint8_t kStoreEnrolment = 0x92;
constexpr std::uint8_t kWriteEnrolment = 0x98;
constexpr std::uint8_t kReadAllGeneral = 0xA4;
constexpr std::uint8_t kReadCounter = 0xB4;
constexpr std::uint8_t kInitialise = 0xC0;
constexpr std::uint8_t kEnableDevice = 0x81;
constexpr std::uint32_t kAllGeneralCounter = 8;
constexpr std::int32_t kDeviceKind = 3;
constexpr std::size_t kTemplateSize = 1836;

// Orders a control process carries out, and its answers.
constexpr char kCreate = 'c';      // one more control, by ProgID
constexpr char kDrop = 'd';        // the newest control goes
constexpr char kOpen = 'o';        // the newest control opens its terminal
constexpr char kHammer = 'h';      // rounds of SetEnrollData, InitKeeper, ReadAllGLogData
constexpr char kInitKeeper = 'i';  // one InitKeeper
constexpr char kEnable = 'e';      // one EnableDevice
constexpr char kDone = 'y';
constexpr char kFailed = 'n';
constexpr char kNoAnswer = 0;

constexpr int kHammerRounds = 25;

struct Place {
  const char* address;
  std::uint8_t machine;
};
using Places = std::array<Place, 2>;
// Each test its own addresses, so that tests may run side by side.
constexpr Places kHammerPlaces {{{"127.0.24.1", 1}, {"127.0.24.2", 2}}};
constexpr Places kKillPlaces {{{"127.0.24.3", 1}, {"127.0.24.4", 2}}};
constexpr Places kCountPlaces {{{"127.0.24.5", 1}, {"127.0.24.6", 2}}};

std::vector<std::uint8_t> templateBytes(std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(kTemplateSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

// What one order does in the control process; false with a note on stderr
// when a method failed.
bool carryOut(char order, std::vector<std::shared_ptr<zx::DZX30P>>& controls, const RegistryStore& store,
              const Place& place) {
  if (order == kCreate) {
    const auto classId = resolveClassText(store.read(), zx::kZx30pProgId);
    if (!classId) return false;
    controls.push_back(createObjectAs<zx::DZX30P>(store, *classId));
    return true;
  }
  if (controls.empty()) return false;
  if (order == kDrop) {
    controls.pop_back();
    return true;
  }
  zx::DZX30P& control = *controls.back();
  const std::int32_t m = place.machine;
  const auto failed = [&](const char* method) {
    std::int32_t error = -1;
    control.GetLastError(error);
    std::fprintf(stderr, "machine %d: %s failed with error %d\n", m, method, error);
    return false;
  };
  switch (order) {
    case kOpen:
      if (!control.SetIPAddress(place.address, fp::kDefaultPort)) return failed("SetIPAddress");
      return control.OpenCommPort(kDeviceKind) || failed("OpenCommPort");
    case kHammer: {
      const Variant data = packBytes(templateBytes(place.machine));
      // A short pause between methods, as an application makes, lets the
      // other process's waiting method take the lock: a released flock goes
      // to whoever asks next, and without it one process could run all its
      // rounds before the other is scheduled.
      const auto pause = [] { ::usleep(3 * 1000); };
      for (int round = 0; round < kHammerRounds; ++round) {
        if (!control.SetEnrollData(m, 100 + round, 0, 0, data, 0)) return failed("SetEnrollData");
        pause();
        if (!control.InitKeeper(m)) return failed("InitKeeper");
        pause();
        if (!control.ReadAllGLogData(m)) return failed("ReadAllGLogData");
        pause();
      }
      return true;
    }
    case kInitKeeper:
      return control.InitKeeper(m) || failed("InitKeeper");
    case kEnable:
      return control.EnableDevice(m, true) || failed("EnableDevice");
    default:
      return false;
  }
}

// The control process: orders until the test closes its end of the pipe,
// then every control goes before the process ends.
[[noreturn]] void serve(int orders, int answers, const std::string& storeFile, const Place& place) {
  const RegistryStore store(storeFile);
  std::vector<std::shared_ptr<zx::DZX30P>> controls;
  char order = 0;
  while (::read(orders, &order, 1) == 1) {
    bool done = false;
    try {
      done = carryOut(order, controls, store, place);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "order '%c': %s\n", order, e.what());
    }
    const char answer = done ? kDone : kFailed;
    if (::write(answers, &answer, 1) != 1) break;
  }
  controls.clear();
  ::_exit(0);
}

class ControlProcess {
 public:
  ControlProcess(const std::string& storeFile, const Place& place) {
    int orders[2];
    int answers[2];
    if (::pipe2(orders, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0) return;
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(orders[1]);
      ::close(answers[0]);
      serve(orders[0], answers[1], storeFile, place);
    }
    ::close(orders[0]);
    ::close(answers[1]);
    orders_ = orders[1];
    answers_ = answers[0];
  }
  ~ControlProcess() {
    if (pid_ > 0 && finish(2s) < 0) kill();
    if (answers_ >= 0) ::close(answers_);
  }
  ControlProcess(const ControlProcess&) = delete;
  ControlProcess& operator=(const ControlProcess&) = delete;

  bool started() const { return pid_ > 0; }

  void give(char order) {
    if (orders_ < 0 || ::write(orders_, &order, 1) != 1) ADD_FAILURE() << "order '" << order << "' not given";
  }
  // The answer to the last order, kNoAnswer when none came in time.
  char answer(std::chrono::milliseconds within) {
    pollfd p {answers_, POLLIN, 0};
    char answer = kNoAnswer;
    if (::poll(&p, 1, static_cast<int>(within.count())) == 1 && ::read(answers_, &answer, 1) != 1) {
      answer = kNoAnswer;
    }
    return answer;
  }
  char ask(char order, std::chrono::milliseconds within = 20s) {
    give(order);
    return answer(within);
  }

  // No more orders: the process drops its controls and ends. Its exit
  // status, or -1 when it did not end in time.
  int finish(std::chrono::milliseconds within) {
    if (orders_ >= 0) ::close(orders_);
    orders_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (std::chrono::steady_clock::now() > deadline) return -1;
      ::usleep(10 * 1000);
    }
    return -1;
  }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int orders_ = -1;
  int answers_ = -1;
};

class Zx30pLockE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(runVelreg(store, ZX30OCX_PATH), 0);
    ::setenv("VELMORA_LOCK_DIR", lockFolder.path().c_str(), 1);
    counterName = zx::instanceCounterName();
  }
  void TearDown() override {
    processes.clear();
    ::shm_unlink(counterName.c_str());
    ::unsetenv("VELMORA_LOCK_DIR");
  }

  // A control process for each place; before anything starts a thread.
  void forkProcesses(const Places& at) {
    places = at;
    for (const Place& place : places) {
      processes.push_back(std::make_unique<ControlProcess>(store.file(), place));
      ASSERT_TRUE(processes.back()->started());
    }
  }
  // The two terminals on their endpoints, after the forks.
  void startTerminals() {
    for (const Place& place : places) {
      terminals.push_back(fp::make_zx30p(place.machine, kDeviceKind));
      endpoints.push_back(std::make_unique<fp::Zx30pEndpoint>(place.address, terminals.back(), fp::kDefaultPort, log));
    }
  }
  // Each process with one control open on its terminal.
  void openBoth() {
    for (auto& process : processes) {
      ASSERT_EQ(process->ask(kCreate), kDone);
      ASSERT_EQ(process->ask(kOpen), kDone);
    }
  }

  TempStore store;
  TempFolder lockFolder;
  std::string counterName;
  Places places {};
  std::vector<std::unique_ptr<ControlProcess>> processes;
  std::shared_ptr<fp::PacketLog> log = std::make_shared<fp::PacketLog>();
  std::vector<std::shared_ptr<fp::Zx30pDevice>> terminals;
  std::vector<std::unique_ptr<fp::Zx30pEndpoint>> endpoints;
};

// ---- the exchanges of one method come together ----

// The packets one call of a method sends, all to one machine: each step a
// command with its parameter, once or (a block transfer) once or more.
struct Step {
  std::uint8_t command;
  std::uint32_t param;
  bool blocks;
};
struct MethodShape {
  const char* name;
  std::vector<Step> steps;
};
const std::vector<MethodShape>& hammeredMethods() {
  static const std::vector<MethodShape> shapes {
      {"SetEnrollData", {{kWriteEnrolment, 0, true}, {kStoreEnrolment, 0, false}}},
      {"InitKeeper", {{kInitialise, 1, false}, {kInitialise, 2, false}, {kInitialise, 3, false}}},
      {"ReadAllGLogData", {{kReadCounter, kAllGeneralCounter, false}, {kReadAllGeneral, 0, true}}},
  };
  return shapes;
}

// Where the packets of `shape` starting at `at` end, when they are all there
// in a row.
std::optional<std::size_t> endOf(const MethodShape& shape, const std::vector<fp::Packet>& packets, std::size_t at) {
  const std::uint8_t machine = packets[at].machine;
  const auto fits = [&](std::size_t i, const Step& step) {
    return i < packets.size() && !packets[i].wake_up && packets[i].machine == machine &&
           packets[i].command == step.command && packets[i].param == step.param;
  };
  std::size_t i = at;
  for (const Step& step : shape.steps) {
    if (!fits(i, step)) return std::nullopt;
    ++i;
    while (step.blocks && fits(i, step)) ++i;
  }
  return i;
}

struct MethodCall {
  std::string name;
  std::uint8_t machine;
};

// The log cut into calls of the hammered methods; a note on the first
// packet where no whole call starts.
std::vector<MethodCall> callsIn(const std::vector<fp::Packet>& packets, std::string& broken) {
  std::vector<MethodCall> calls;
  std::size_t at = 0;
  while (at < packets.size()) {
    std::optional<std::size_t> end;
    for (const MethodShape& shape : hammeredMethods()) {
      if ((end = endOf(shape, packets, at))) {
        calls.push_back({shape.name, packets[at].machine});
        break;
      }
    }
    if (!end) {
      broken = "no whole method call at packet " + std::to_string(at) + ":";
      for (std::size_t i = at >= 3 ? at - 3 : 0; i < std::min(packets.size(), at + 4); ++i) {
        broken += "\n  " + fp::describe(packets[i]);
      }
      return calls;
    }
    at = *end;
  }
  return calls;
}

TEST_F(Zx30pLockE2e, EachMethodsExchangesComeTogetherWhileBothProcessesWork) {
  ASSERT_NO_FATAL_FAILURE(forkProcesses(kHammerPlaces));
  startTerminals();
  // 150 records more than each terminal holds: every read moves three
  // blocks, even after InitKeeper has emptied the log.
  for (auto& terminal : terminals) terminal->faults().count_above = 150;
  ASSERT_NO_FATAL_FAILURE(openBoth());

  for (auto& process : processes) process->give(kHammer);
  for (auto& process : processes) EXPECT_EQ(process->answer(60s), kDone);

  const auto packets = log->packets();
  std::string broken;
  const auto calls = callsIn(packets, broken);
  EXPECT_TRUE(broken.empty()) << broken;

  std::array<int, 2> perMachine {};
  std::size_t switches = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    ++perMachine.at(calls[i].machine - 1);
    if (i > 0 && calls[i].machine != calls[i - 1].machine) ++switches;
  }
  EXPECT_EQ(perMachine, (std::array<int, 2>{3 * kHammerRounds, 3 * kHammerRounds}));
  // The processes did take turns, so the calls could have been cut apart.
  EXPECT_GE(switches, 10u);
}

// ---- a killed holder releases the lock ----

TEST_F(Zx30pLockE2e, KillingTheProcessThatHoldsTheLockLetsTheOtherGoOn) {
  ASSERT_NO_FATAL_FAILURE(forkProcesses(kKillPlaces));
  startTerminals();
  ASSERT_NO_FATAL_FAILURE(openBoth());
  ControlProcess& holder = *processes[0];
  ControlProcess& waiter = *processes[1];
  terminals[0]->faults().silence.arm(fp::kAlways);

  // Its first 0xC0 on the line shows the holder inside the lock, where a
  // silent terminal keeps it for 30 s an attempt.
  holder.give(kInitKeeper);
  ASSERT_TRUE(log->wait_for_size(1, 5s));
  waiter.give(kEnable);
  EXPECT_EQ(waiter.answer(500ms), kNoAnswer);
  EXPECT_EQ(log->size(), 1u);

  holder.kill();
  const auto killed = std::chrono::steady_clock::now();
  EXPECT_EQ(waiter.answer(5s), kDone);
  EXPECT_LT(std::chrono::steady_clock::now() - killed, 5s);

  const auto packets = log->packets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].machine, 1);
  EXPECT_EQ(packets[0].command, kInitialise);
  EXPECT_EQ(packets[1].machine, 2);
  EXPECT_EQ(packets[1].command, kEnableDevice);
  EXPECT_TRUE(terminals[1]->snapshot().enabled);
}

// ---- the instance counter ----

TEST_F(Zx30pLockE2e, InstanceCounterFollowsTheControlsOfBothProcesses) {
  ASSERT_NO_FATAL_FAILURE(forkProcesses(kCountPlaces));
  ControlProcess& first = *processes[0];
  ControlProcess& second = *processes[1];
  EXPECT_EQ(zx::instanceCount(), 0);
  struct Change {
    ControlProcess& process;
    char order;
    std::int32_t count;
  };
  const Change changes[] {{first, kCreate, 1}, {second, kCreate, 2}, {second, kCreate, 3},
                          {first, kDrop, 2},   {first, kCreate, 3}, {second, kDrop, 2}};
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(changes[i].process.ask(changes[i].order), kDone);
    EXPECT_EQ(zx::instanceCount(), changes[i].count);
  }
  // A process that ends drops its controls.
  EXPECT_EQ(second.finish(5s), 0);
  EXPECT_EQ(zx::instanceCount(), 1);
  EXPECT_EQ(first.finish(5s), 0);
  EXPECT_EQ(zx::instanceCount(), 0);
}

}  // namespace
