// Roster writes: card, name and message lists, staff numbers, whole-terminal
// enable/disable, in the forms of both generations.
#pragma once

#include <string>

#include "termlink/commands/arguments.h"
#include "termlink/commands/write_command.h"

namespace termlink::commands {

// CARDLEN other than 6 or 10 leaves no defined old-type card field.
struct UnsupportedCardLength : BadArgument {
  UnsupportedCardLength() : BadArgument("CARDLEN is neither 6 nor 10") {}
};

// Old-type wake-up commands of the rosters.
enum OldRosterCode : std::uint8_t {
  kOldDeleteNames = 5,
  kOldChangeCard = 6,
  kOldEnableAll = 8,
  kOldDisableAll = 9,
  kOldEnablePerson = 10,
  kOldDisablePerson = 11,
  kOldSendName = 14,
  kOldSetStaffNumber = 16,
  kOldDeleteStaffNumber = 17,
  kOldSendMessage = 20,
  kOldDeleteMessage = 21,
};

// A new-type list write without an old-type form.
WriteCommand listWrite(WriteSub sub, ListParam list, Bytes payload = {});
// The card (4 bytes) as a list entry's payload.
Bytes cardEntry(int card);
// Card and 8 name bytes, the name converted when the Language setting asks.
Bytes nameEntry(int card, const std::string& name);

// Old-type card field: 2 bytes with CARDLEN 6, 4 bytes with 10.
void appendOldCard(Bytes& out, int card);
Bytes oldNameEntry(int card, const std::string& name);
Bytes oldCardChange(int card, int newCard);
Bytes oldStaffPair(int card, int staffNumber);

struct MessageArgs {
  int kind, number, card, a, b;
  int startMonth, startDay, startHour, startMinute;
  int endMonth, endDay, endHour, endMinute;
  std::string text;
};
WriteCommand messageWrite(const MessageArgs& m);
WriteCommand messageDeletion(int number);
WriteCommand allMessagesDeletion();

}  // namespace termlink::commands
