// Runs a program with its standard output and error on pipes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sim/core/unique_fd.h"

namespace velsim::testing {

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args);
  ~ChildProcess();  // kills the child if it still runs

  // One line of standard output, without the newline; empty on timeout or end.
  std::string read_output_line(std::chrono::milliseconds timeout);
  // Standard error until the child closes it or the time runs out.
  std::string read_error(std::chrono::milliseconds timeout);
  void signal(int number);
  // The exit status, or nothing when the child is still running after `timeout`.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  UniqueFd out_;
  UniqueFd err_;
  std::string out_buffer_;
};

}  // namespace velsim::testing
