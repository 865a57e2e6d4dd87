/*
 * Writes one "termsim [where] what" line to stderr per note unless notes are switched off,
 * building the whole line first so the mutex keeps lines from different threads whole.
 */
#include "sim/core/diagnostics.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace velsim {

namespace {
std::atomic<bool> g_enabled{true};
std::mutex g_output;
}  // namespace

void note(std::string_view where, std::string_view what) {
  if (!g_enabled.load()) return;
  const std::string line = "termsim [" + std::string(where) + "] " + std::string(what) + "\n";
  std::lock_guard lock(g_output);
  std::fputs(line.c_str(), stderr);
}

void set_notes_enabled(bool enabled) { g_enabled.store(enabled); }

}  // namespace velsim
