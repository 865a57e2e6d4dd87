// The record commands of new-type terminals and the frames they send.
//
// The terminal's data frames use the new-type envelope with the body
// [kind, 0x00, card-width code, 0x00, data...]. The card-width code is the
// terminal's card-width setting (command 134, sub 3, param 2), 4 when it was
// never set; the host takes the width of the card numbers from it.
//
//   kind 0x31  count frame, 14 bytes: the record count, 32-bit big-endian
//   kind 0x32  record frame, 22 bytes: the 11-byte record and a spare 0x00
//   kind 0x33  end frame, 12 bytes: the check value, 16-bit big-endian: the
//              sum of the record frames' checksum bytes, modulo 65536
//   kind 0x34  real-time record frame, 25 bytes: the 11-byte record and four
//              spare 0x00
//
// Download (131; sub 1: the records no download has taken yet, sub 0: all of
// them): a status reply, then the count frame. Each acknowledgement of the
// terminal's last frame brings the next record frame, then the end frame;
// the acknowledgement of the end frame marks the records as downloaded.
// Delete (133) forgets every record. Real time (132): a status reply, then
// the newest record not yet reported, if there is one; on a LAN link every
// later punch follows in a frame of its own until the next wake-up.
#pragma once

#include <cstdint>
#include <string_view>

#include "sim/card/card_terminal.h"
#include "sim/card/new_type_commands.h"
#include "sim/core/line_output.h"

namespace velsim {

inline constexpr std::uint8_t kDownloadRecordsCommand = 131;
inline constexpr std::uint8_t kRealtimeRecordCommand = 132;
inline constexpr std::uint8_t kDeleteRecordsCommand = 133;

inline constexpr std::uint8_t kSelectAllRecords = 0;
inline constexpr std::uint8_t kSelectNewRecords = 1;

inline constexpr SettingKey kCardWidthSetting{3, 2};
inline constexpr std::uint8_t kDefaultCardWidthCode = 4;

enum class RecordFrameKind : std::uint8_t { Count = 0x31, Record = 0x32, End = 0x33, Realtime = 0x34 };

std::uint8_t card_width_code(const TerminalState& state);
Bytes record_frame_body(RecordFrameKind kind, std::uint8_t width_code, ByteView data);

namespace handlers {
Reply download_records(CardTerminal& terminal, const CommandFrame& command);
Reply report_newest_record(CardTerminal& terminal, const CommandFrame& command);
Reply delete_records(CardTerminal& terminal, const CommandFrame& command);
}  // namespace handlers

// The host acknowledged the terminal frame with this sequence byte: the
// download under way, if any, goes on.
void continue_download(CardTerminal& terminal, std::uint8_t sequence, LineOutput& out, std::string_view where);

// A punch the terminal reports of its own accord (LAN, real-time mode).
void push_realtime_punch(CardTerminal& terminal, LineOutput& out);
bool pushes_realtime_punches(CardTerminal& terminal);

// A wake-up begins a new conversation: dialogues under way end.
void end_new_type_record_dialogues(CardTerminal& terminal);
// The terminal fell silent in a download and answers nothing until then.
bool fell_silent(CardTerminal& terminal);

}  // namespace velsim
