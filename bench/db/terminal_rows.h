// The terminals both sides of the benchmark write: the same values for the
// library's Save and for the plain SQL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TerminalRow {
  std::int32_t macNo;
  std::string macName;
  std::int32_t macType;
  std::int32_t comNo;
  std::int32_t comSpeed;
  std::int32_t ioType;
  std::string address;
  std::string pcPath;
  std::string ip;
  std::string pcName;
  std::string description;
};

// Terminals 1 to count, of the given model.
std::vector<TerminalRow> terminalRows(int count, std::int32_t model);
