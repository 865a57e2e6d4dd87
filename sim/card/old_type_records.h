// The record dialogues of old-type terminals. Both begin with the wake-up and
// the host's 0x15; the host then steers them with single bytes.
//
// Download (wake-up command 1): the terminal sends the count frame; each 0x06
// brings the next data frame, and after the last one the end frame. A 0x15
// asks for the last frame again. The host's byte after the end frame
// decides: 0x06 clears the records sent, 0x15 keeps them.
//
// Newest record (command 23): after the 0x15 the terminal waits for 0x06 and
// sends one frame with the newest record not yet reported, or, when there is
// none, a frame of the same size whose data are all 0xFF.
//
// Clear (command 13, no data): forgets every record.
//
// Frames: [0x01, a, 255-a, b, 255-b, data (b bytes), check], check = the sum
// of the data bytes modulo 256. Records take the form of the terminal's
// card-length setting (6 or 8 bytes, see record.h).
//   count frame  a = 0; b = 2: the count, 16-bit big-endian; counts from
//                65536 to 131071: b = 3, data = count - 65536 (16-bit
//                big-endian), then 0x01
//   data frames  a = 1, 2, ... (the byte wraps), whole records, at most 240
//                bytes a frame
//   end frame    a = the next number, b = 12: the check value 16-bit
//                big-endian (the sum of the data frames' check bytes, modulo
//                65536), then 55 AA five times
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sim/card/card_terminal.h"
#include "sim/core/line_output.h"

namespace velsim {

inline constexpr std::uint8_t kOldClearRecordsCommand = 13;
inline constexpr std::uint8_t kOldNewestRecordCommand = 23;
inline constexpr std::size_t kOldFrameDataLimit = 240;
inline constexpr std::size_t kOldLargestCount = 131071;

// Command 13 of the old-type command table.
bool clear_old_records(CardTerminal& terminal, std::uint8_t code, ByteView data);

class OldTypeRecordDialogue {
 public:
  // The dialogue the host's 0x15 after a wake-up with `command` begins, with
  // its first answer in `out`; nothing for commands of other kinds.
  static std::optional<OldTypeRecordDialogue> begin(CardTerminal& terminal, std::uint8_t command, Bytes& out);

  // The host's 0x06 or 0x15. False once the dialogue is over.
  bool on_control(CardTerminal& terminal, std::uint8_t byte, LineOutput& out, std::string_view where);

 private:
  enum class Step { CountSent, DataSent, EndSent, AwaitNewestAck };
  explicit OldTypeRecordDialogue(Step step) : step_(step) {}

  Bytes send(std::uint8_t number, ByteView data);
  bool advance(CardTerminal& terminal, LineOutput& out, std::string_view where);
  std::size_t records_per_frame() const { return kOldFrameDataLimit / record_size_; }

  Step step_;
  std::size_t record_size_ = 6;
  std::size_t total_ = 0;         // records announced
  Bytes records_;                 // their bytes, oldest first
  std::size_t next_record_ = 0;   // first record of the next data frame
  std::size_t in_last_frame_ = 0; // records the last data frame carried
  std::uint8_t next_number_ = 1;
  std::uint16_t check_value_ = 0;
  Bytes last_frame_;
};

}  // namespace velsim
