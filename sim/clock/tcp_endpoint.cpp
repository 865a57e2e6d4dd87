/*
 * Puts a clock behind a TCP transport: the endpoint keeps the clock and hands the transport a
 * factory that builds a new LineSession for each connection, all over that same clock.
 */
#include "sim/clock/tcp_endpoint.h"

#include <stdexcept>
#include <vector>

#include "sim/clock/line_session.h"

namespace velsim::clocks {

namespace {

// A null clock is refused at construction, not on the first connection.
std::shared_ptr<ClockDevice> checked(std::shared_ptr<ClockDevice> clock) {
  if (!clock) throw std::invalid_argument("null clock");
  return clock;
}

}  // namespace

LineProtocolFactory network_sessions(std::shared_ptr<ClockDevice> clock) {
  return [clock = checked(std::move(clock))](const LineContext& context) {
    return std::make_unique<LineSession>(std::vector{clock}, std::string(context.where));
  };
}

TcpEndpoint::TcpEndpoint(std::string address, std::shared_ptr<ClockDevice> clock, std::uint16_t port)
    : clock_(checked(std::move(clock))), transport_(std::move(address), port, network_sessions(clock_)) {}

}  // namespace velsim::clocks
