/*
 * Connects to a host text by resolving it to IPv4 addresses and trying each in turn. One Deadline
 * built from waitMs covers the look-up and every connect attempt. A dotted address skips the
 * resolver. A name is resolved on a detached thread that the caller waits on only until the
 * deadline.
 */
#include "zxnet/connect.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace velmora::zxnet {

namespace {

using velmora::platform::Deadline;

// The look-up runs on a thread of its own, so that a slow resolver cannot
// hold the caller past the deadline; a look-up given up on ends by itself.
struct LookUp {
  // The caller and the detached thread share this through a shared_ptr, so it lives until
  // whichever side ends last.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::vector<in_addr> addresses;
};

std::vector<in_addr> addressesOf(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::vector<in_addr> addresses;
  // A failed look-up returns no addresses, and freeaddrinfo is then skipped because nothing was
  // allocated.
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return addresses;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    if (a->ai_family == AF_INET) addresses.push_back(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
  }
  ::freeaddrinfo(found);
  return addresses;
}

std::vector<in_addr> lookUp(const std::string& host, const Deadline& deadline) {
  in_addr numeric{};
  // A dotted IPv4 text is parsed directly, with no thread or resolver call.
  if (::inet_pton(AF_INET, host.c_str(), &numeric) == 1) return {numeric};
  auto state = std::make_shared<LookUp>();
  try {
    // host is captured by value, so the thread still has it after the caller has returned.
    std::thread([state, host] {
      auto addresses = addressesOf(host);
      std::lock_guard lock(state->mutex);
      state->addresses = std::move(addresses);
      state->finished = true;
      state->done.notify_all();
    }).detach();
  } catch (...) {
    // If the thread cannot be started, the result is no addresses.
    return {};
  }
  std::unique_lock lock(state->mutex);
  // The predicate covers both spurious wake-ups and a look-up that finished before the wait began.
  state->done.wait_for(lock, std::chrono::milliseconds(deadline.remainingMs()), [&] { return state->finished; });
  // On timeout the result is empty, and whatever the thread stores later is discarded with the
  // shared state.
  return state->finished ? state->addresses : std::vector<in_addr>{};
}

}  // namespace

std::unique_ptr<velmora::link::Link> connectHost(const std::string& host, std::uint16_t port, int waitMs) {
  const Deadline deadline(waitMs);
  for (const in_addr& address : lookUp(host, deadline)) {
    if (deadline.passed()) break;
    // Each connect gets only the time left, so later addresses get less time.
    if (auto link = velmora::link::connectTcpLink(address, port, deadline.remainingMs())) return link;
  }
  // Null when no address resolved or none connected in time.
  return nullptr;
}

}  // namespace velmora::zxnet
