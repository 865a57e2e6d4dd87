/*
 * Maps new-type command bytes to handlers through a fixed table that holds only the write-setting
 * command. find_command_handler scans the table and returns nullptr for any other byte.
 */
#include "sim/new_type_commands.h"

#include <array>
#include <utility>

#include "sim/new_type_handlers.h"

namespace velsim {

namespace {

constexpr std::array<std::pair<std::uint8_t, CommandHandler>, 1> kHandlers{{
    {kWriteSettingCommand, &handlers::write_setting},
}};

}  // namespace

CommandHandler find_command_handler(std::uint8_t command) {
  for (const auto& [code, handler] : kHandlers) {
    if (code == command) return handler;
  }
  return nullptr;
}

}  // namespace velsim
