// The bodies of the exports: each finds the caller's panel, runs one
// command over its line and writes the result text into the caller buffer.
#pragma once

#include <initializer_list>
#include <string_view>

#include "acpanel/commands/record_commands.h"

namespace acpanel::commands {

// A command of the table with its further arguments.
int tableCall(char* buffer, std::string_view name, std::initializer_list<const char*> args) noexcept;

int lineOneCall(char* buffer, const char* text) noexcept;
// set_chinese, and set_stast with its value.
int fontTextCall(char* buffer, const char* text, const char* indexFile, const char* fontFile) noexcept;
int fontTextCall(char* buffer, const char* value, const char* text, const char* indexFile,
                 const char* fontFile) noexcept;
int drawCall(char* buffer, const char* value, const char* row, const char* bitmap) noexcept;

int byRequestCall(char* buffer, records::ByRequest kind, const char* byte1, const char* byte2) noexcept;
int singleRecordCall(char* buffer, records::Single kind) noexcept;
int rawCall(char* buffer) noexcept;

}  // namespace acpanel::commands
