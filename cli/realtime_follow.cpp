// Serial terminals are asked for their newest record at an interval; LAN
// terminals send their punches over a held connection, which is opened
// again, with a growing wait, when the terminal drops it.
#include "realtime_follow.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "termlink/termlink.h"

namespace termctl {

namespace {

using velmora::platform::tickMs;

// An old-type terminal's "no record".
const char* const kTwentyZeros = "00000000000000000000";
// An empty answer that came sooner than this is followed by a pause, so
// that nothing the library does can make the loop spin.
constexpr int kShortestRoundMs = 200;
constexpr int kFirstBackOffMs = 1000;
constexpr int kLongestBackOffMs = 8000;

volatile std::sig_atomic_t stopRequested = 0;

// Waits `ms`, in short steps so that Ctrl-C is not held up.
void pause(int ms) {
  const velmora::platform::Deadline deadline(ms);
  while (!stopRequested && !deadline.passed()) velmora::platform::sleepMs(std::min(100, deadline.remainingMs()));
}

int backOffMs(int attempt) {
  int wait = kFirstBackOffMs;
  for (int i = 1; i < attempt && wait < kLongestBackOffMs; ++i) wait *= 2;
  return std::min(wait, kLongestBackOffMs);
}

bool isRecord(const char* line) { return line != nullptr && *line != '\0' && std::strcmp(line, kTwentyZeros) != 0; }

struct Options {
  int count = 0;  // 0: until stopped
  int intervalMs = 1000;
  int retries = kDefaultReconnectTries;
};

class Printer {
 public:
  explicit Printer(int count) : count_(count) {}
  bool wantsMore() const { return !stopRequested && (count_ == 0 || seen_ < count_); }
  void print(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
    ++seen_;
  }

 private:
  int count_;
  int seen_ = 0;
};

// The held real-time connection to a LAN terminal.
class RealtimeConnection {
 public:
  enum class Answer { Record, Nothing, Lost };

  explicit RealtimeConnection(std::string ip) : ip_(std::move(ip)) {}
  ~RealtimeConnection() { close(); }
  RealtimeConnection(const RealtimeConnection&) = delete;
  RealtimeConnection& operator=(const RealtimeConnection&) = delete;

  bool open() {
    socket_ = _LANREALINI(ip_.c_str());
    return socket_ != TERMLINK_NO_LINK;
  }

  void close() {
    if (socket_ != TERMLINK_NO_LINK) _LANCLOSESOCK(socket_);
    socket_ = TERMLINK_NO_LINK;
  }

  // The library answers "" both when no punch came and when the connection
  // is gone; its last error tells them apart.
  Answer next(const char*& line) {
    line = _LANREALDATA(socket_);
    if (isRecord(line)) return Answer::Record;
    return _GETLASTERROR() == TERMLINK_ERR_RECEIVE_TIMEOUT ? Answer::Lost : Answer::Nothing;
  }

 private:
  std::string ip_;
  int socket_ = TERMLINK_NO_LINK;
};

// False when the connection could not be restored; true once it is, or
// when a stop was asked for meanwhile.
bool reconnect(RealtimeConnection& connection, const Target& t, int tries) {
  const char* where = t.ip.c_str();
  std::fprintf(stderr, "termctl: %s: the real-time connection is lost\n", where);
  connection.close();
  for (int attempt = 1; attempt <= tries; ++attempt) {
    const int wait = backOffMs(attempt);
    std::fprintf(stderr, "termctl: %s: reconnecting in %d s (try %d of %d)\n", where, wait / 1000, attempt, tries);
    pause(wait);
    if (stopRequested) return true;
    if (connection.open()) {
      std::fprintf(stderr, "termctl: %s: reconnected\n", where);
      return true;
    }
  }
  std::fprintf(stderr, "termctl: %s: the real-time connection could not be restored after %d tries\n", where, tries);
  return false;
}

int followLan(const Target& t, const Options& options) {
  RealtimeConnection connection(t.ip);
  if (!connection.open()) return reportFailure("starting real-time records");
  std::fprintf(stderr, "%s: following new punches (Ctrl-C stops)\n", t.describe().c_str());
  Printer printer(options.count);
  while (printer.wantsMore()) {
    const std::uint64_t started = tickMs();
    const char* line = nullptr;
    switch (connection.next(line)) {
      case RealtimeConnection::Answer::Record:
        printer.print(line);
        break;
      case RealtimeConnection::Answer::Nothing:
        if (tickMs() - started < static_cast<std::uint64_t>(kShortestRoundMs)) pause(kShortestRoundMs);
        break;
      case RealtimeConnection::Answer::Lost:
        if (!reconnect(connection, t, options.retries)) return kFailed;
        break;
    }
  }
  return kOk;
}

int followSerial(const Target& t, const Options& options) {
  std::fprintf(stderr, "%s: following new punches (Ctrl-C stops)\n", t.describe().c_str());
  Printer printer(options.count);
  while (printer.wantsMore()) {
    const char* line = _REALDOWNLOAD(t.machine, t.port);
    if (isRecord(line)) printer.print(line);
    else pause(options.intervalMs);
  }
  return kOk;
}

}  // namespace

int followRealtime(const Target& t, const Args& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--count" && hasValue && parseInt(args[i + 1], 1, 1000000, options.count)) ++i;
    else if (args[i] == "--interval" && hasValue && parseInt(args[i + 1], 100, 3600000, options.intervalMs)) ++i;
    else if (args[i] == "--retries" && hasValue && parseInt(args[i + 1], 0, 100, options.retries)) ++i;
    else return usageError("realtime takes --count N (1..1000000), --interval MS (100..3600000) and --retries N (0..100)");
  }
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  return t.lan ? followLan(t, options) : followSerial(t, options);
}

}  // namespace termctl
