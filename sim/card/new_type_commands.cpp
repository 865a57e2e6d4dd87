#include "sim/card/new_type_commands.h"

#include <utility>

#include "sim/card/new_type_handlers.h"
#include "sim/card/new_type_records.h"

namespace velsim {

namespace {

// Sized by its entries, so that new commands are one line each.
constexpr std::pair<std::uint8_t, CommandHandler> kHandlers[] = {
    {kWriteSettingCommand, &handlers::write_setting},
    {kDownloadRecordsCommand, &handlers::download_records},
    {kRealtimeRecordCommand, &handlers::report_newest_record},
    {kDeleteRecordsCommand, &handlers::delete_records},
};

}  // namespace

CommandHandler find_command_handler(std::uint8_t command) {
  for (const auto& [code, handler] : kHandlers) {
    if (code == command) return handler;
  }
  return nullptr;
}

}  // namespace velsim
