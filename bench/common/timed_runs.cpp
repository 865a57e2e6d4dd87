/*
 * Times a benchmark's runs one after another, prints each run's time and floor on stderr, and
 * reduces them to a Row of medians. printTable then lays out the rows together with each
 * benchmark's extra columns.
 */
#include "bench/common/timed_runs.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace velmora::bench {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // With an even count this takes the mean of the two middle values, so {1, 3, 4, 9} gives 3.5;
  // `values` must not be empty.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Row medianOf(std::string line, int runs, unsigned baud, const FloorOf& floorOf, const std::function<Run()>& run) {
  std::vector<double> measured;
  std::vector<double> floors;
  std::vector<double> ratios;
  Run last;
  for (int i = 0; i < runs; ++i) {
    last = run();
    const double floor = floorOf(last.counts, baud).seconds();
    measured.push_back(last.seconds);
    floors.push_back(floor);
    // The ratio is taken for each run and its median is kept, which need not equal the median time
    // divided by the median floor.
    ratios.push_back(last.seconds / floor);
    std::fprintf(stderr, "  %s, run %d: %.3f s, floor %.3f s\n", line.c_str(), i + 1, last.seconds, floor);
  }
  return {std::move(line), last.counts, median(floors), median(measured), median(ratios)};
}

void printTable(const std::vector<Row>& rows, const std::vector<Column>& more) {
  std::printf("%-26s %17s %9s %11s %7s", "line", "bytes host/clock", "floor s", "measured s", "ratio");
  for (const Column& column : more) std::printf(" %*s", column.width, column.head);
  std::printf("\n");
  for (const Row& row : rows) {
    const std::string bytes = std::to_string(row.counts.hostBytes()) + "/" + std::to_string(row.counts.clockBytes());
    std::printf("%-26s %17s %9.3f %11.3f %7.3f", row.line.c_str(), bytes.c_str(), row.floor, row.measured, row.ratio);
    for (const Column& column : more) std::printf(" %*.*f", column.width, column.decimals, column.value(row));
    std::printf("\n");
  }
}

}  // namespace velmora::bench
