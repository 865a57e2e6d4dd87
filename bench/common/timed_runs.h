// A benchmark's runs in turn, each timed on a fresh connection with its
// floor taken from what crossed the line meanwhile; the medians of the runs
// as one row of a table per line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bench/common/line_tally.h"
#include "bench/common/protocol_floor.h"

namespace velmora::bench {

struct Run {
  double seconds = 0;
  LineCounts counts;
};

struct Row {
  std::string line;
  LineCounts counts;  // of the last run
  double floor = 0;
  double measured = 0;
  double ratio = 0;
};

// The least time a run can take for what crossed the line; `baud` 0: no
// wire time.
using FloorOf = std::function<ProtocolFloor(const LineCounts& counts, unsigned baud)>;

double median(std::vector<double> values);

// Runs `run` `runs` times, noting each run's time and floor on stderr: the
// medians of the measured times, the floors and their ratios.
Row medianOf(std::string line, int runs, unsigned baud, const FloorOf& floorOf, const std::function<Run()>& run);

// A column a benchmark adds to the table, after the ratio.
struct Column {
  const char* head;
  int width;
  int decimals;
  std::function<double(const Row&)> value;
};

// The rows as a table: line, bytes host/clock, floor, measured time and
// ratio, then `more`.
void printTable(const std::vector<Row>& rows, const std::vector<Column>& more);

}  // namespace velmora::bench
