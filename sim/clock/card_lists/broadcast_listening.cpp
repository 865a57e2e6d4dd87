/*
 * Keeps one process-wide, mutex-guarded log per line of the list commands that called clocks
 * carried out in broadcast mode. note_heard appends to that log. broadcast_step either resets it
 * and enters broadcast mode, or replays for this clock the entries past its own `heard` index and
 * moves that index to the log's end.
 */
#include "sim/clock/card_lists/broadcast_listening.h"

#include <map>
#include <mutex>
#include <vector>

#include "sim/clock/card_lists/list_commands.h"
#include "sim/clock/wire.h"

namespace velsim::clocks::card_lists {

namespace {

struct Heard {
  const ClockDevice* carried_out_by;
  std::string name;
  std::string args;
};

// What each line carried since its last "ESP4"/"ESP0", by line.
struct LineLogs {
  std::mutex mutex;
  std::map<const LineDialogue*, std::vector<Heard>> logs;
};

LineLogs& line_logs() {
  static LineLogs logs;
  return logs;
}

}  // namespace

void note_heard(CommandCall& call, std::string_view name) {
  if (!call.state.card_lists.broadcast_mode) return;
  auto& logs = line_logs();
  std::lock_guard lock(logs.mutex);
  logs.logs[&call.dialogue].push_back({&call.clock, std::string(name), std::string(call.args)});
}

std::string broadcast_step(CommandCall& call) {
  auto& lists = call.state.card_lists;
  if (call.args == "4" || call.args == "0") {
    auto& logs = line_logs();
    std::lock_guard lock(logs.mutex);
    logs.logs[&call.dialogue].clear();
    lists.broadcast_mode = true;
    lists.heard = 0;
    return std::string(wire::kOk);
  }
  // Kinds other than 1, 2 or 3 are refused, as is a bucket end outside broadcast mode.
  if (call.args != "1" && call.args != "2" && call.args != "3") return std::string(wire::kError);
  if (!lists.broadcast_mode) return std::string(wire::kError);
  std::vector<Heard> pending;
  {
    auto& logs = line_logs();
    std::lock_guard lock(logs.mutex);
    const auto& log = logs.logs[&call.dialogue];
    if (lists.heard < log.size()) pending.assign(log.begin() + static_cast<std::ptrdiff_t>(lists.heard), log.end());
    lists.heard = log.size();
  }
  for (const auto& heard : pending) {
    // Commands this clock carried out itself when called are skipped, since run_list_command
    // already changed its lists then.
    if (heard.carried_out_by != &call.clock) run_list_command(call.state, heard.name, heard.args);
  }
  return std::string(wire::kOk);
}

}  // namespace velsim::clocks::card_lists
