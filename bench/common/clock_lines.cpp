/*
 * Runs a ClockBench over a pseudo-terminal and over loopback TCP, each line with its own clock and
 * its own LineTally wrapped around the simulator's sessions. medianOf turns each line's runs into
 * one Row. Every run resets the clock with fresh, connects, hands the handle to timed and
 * disconnects. Before connecting, the paced line writes ports.ini in the home folder so the
 * library finds COM1. The TCP line switches the library to TCP style for its runs and back to
 * serial afterwards.
 */
#include "bench/common/clock_lines.h"

#include <fstream>
#include <string>

#include "pellowif/pellowif.h"
#include "sim/clock/pty_line.h"
#include "sim/clock/tcp_endpoint.h"
#include "sim/clock/wire.h"
#include "sim/core/pty_transport.h"
#include "sim/core/tcp_transport.h"

namespace velmora::bench {

namespace {

// The clock's serial sessions behind a pseudo-terminal, entered as COM1 in
// the home's ports.ini; ConnectClock on it at the clock's rate.
Row pacedLine(const ClockBench& bench, int runs, const std::string& home) {
  auto clock = bench.newClock();
  // The pty is paced at the clock's own rate, and medianOf gets the same rate so that the floors
  // count wire time.
  const unsigned baud = clock->snapshot().baud;
  LineTally tally;
  velsim::PtyTransport line(tally.counting(velsim::clocks::serial_line_sessions({clock})), baud);
  std::ofstream(home + "ports.ini") << "[Ports]\nCOM1=" << line.path() << "\n";
  SelectCommStyle(PW_STYLE_SERIAL);
  return medianOf("pty paced at " + std::to_string(baud) + " baud", runs, baud, bench.floorOf, [&] {
    bench.fresh(*clock);
    const int handle = ConnectClock(1, static_cast<int>(baud), bench.clockId);
    if (handle <= 0) fail("ConnectClock on the paced line gave " + std::to_string(handle));
    const Run run = bench.timed(handle, *clock, tally, "paced line");
    DisConnectClock(handle);
    return run;
  });
}

// The clock's network sessions on the bench's address; OpenClientSocket and
// CallClock, with the library on TCP meanwhile.
Row loopbackTcp(const ClockBench& bench, int runs) {
  auto clock = bench.newClock();
  LineTally tally;
  velsim::TcpTransport endpoint(bench.lanAddress, velsim::clocks::wire::kTcpPort,
                                tally.counting(velsim::clocks::network_sessions(clock)));
  SelectCommStyle(PW_STYLE_TCP);
  // Baud 0 here makes the floors of loopback TCP count only pauses.
  Row row = medianOf(std::string("loopback TCP ") + bench.lanAddress, runs, 0, bench.floorOf, [&] {
    bench.fresh(*clock);
    const int socket = OpenClientSocket(bench.lanAddress, velsim::clocks::wire::kTcpPort);
    if (socket <= 0) fail("OpenClientSocket gave " + std::to_string(GetLastErrCode()));
    if (!CallClock(socket, bench.clockId)) fail("CallClock over TCP failed");
    const Run run = bench.timed(socket, *clock, tally, "loopback TCP");
    DisConnectClock(socket);
    return run;
  });
  // Leaves the library in serial style once the TCP runs are over.
  SelectCommStyle(PW_STYLE_SERIAL);
  return row;
}

}  // namespace

std::vector<Row> runLines(const ClockBench& bench, const Arguments& arguments, const ScratchHome& home) {
  std::vector<Row> rows;
  if (arguments.pty) rows.push_back(pacedLine(bench, arguments.runs, home.path()));
  if (arguments.tcp) rows.push_back(loopbackTcp(bench, arguments.runs));
  return rows;
}

}  // namespace velmora::bench
