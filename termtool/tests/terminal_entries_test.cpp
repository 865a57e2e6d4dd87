// Terminal entries, the JH list and the selection of the current terminal.
#include <gtest/gtest.h>

#include "termtool/current_terminal.h"
#include "termtool/terminal_entry.h"
#include "termtool/terminal_list.h"

namespace termtool {
namespace {

using Entries = std::vector<std::string>;

// JH text is split on ';', items that are empty or only blanks are dropped, and the rest are
// sorted, so "03…" and "01…" come back with 01 first.
TEST(TerminalListText, ReadingDropsEmptyItemsAndSorts) {
  EXPECT_EQ(parseTerminalList(";03-COM1-KQ:考勤--A:In_out-;;01-COM2-KQ:考勤--A:In_out-"),
            (Entries{"01-COM2-KQ:考勤--A:In_out-", "03-COM1-KQ:考勤--A:In_out-"}));
  EXPECT_EQ(parseTerminalList(" ; ;"), Entries{});
  EXPECT_EQ(parseTerminalList(""), Entries{});
}

// An item with a blank travels in double quotes, and every item ends with ';'. Parsing strips the
// quotes, so formatting and then parsing gives the same entries back.
TEST(TerminalListText, EntriesWithBlanksTravelInQuotes) {
  const Entries entries = {"01-COM1-KQ:考勤--I:Only In-", "02-COM1-IP:IP机-192.168.0.1-A:In_out-"};
  const std::string jh = formatTerminalList(entries);
  EXPECT_EQ(jh, "\"01-COM1-KQ:考勤--I:Only In-\";02-COM1-IP:IP机-192.168.0.1-A:In_out-;");
  EXPECT_EQ(parseTerminalList(jh), entries);
  EXPECT_EQ(formatTerminalList({}), "");
}

// add and replace return the entry's new sorted index. Adding "03" to {02,05} gives 1. Replacing
// "02" with "09" gives {03,05,09}, so 2. Assign, add, replace and the valid remove each tell the
// listener once, four in all.
TEST(TerminalList, ChangesKeepTheListSortedAndTellListeners) {
  TerminalList list;
  int told = 0;
  list.onChanged([&] { ++told; });
  list.assign({"05-x-", "02-x-"});
  EXPECT_EQ(list.add("03-x-"), 1);
  EXPECT_EQ(list.replace(0, "09-x-"), 2);
  list.remove(0);
  list.remove(7);  // out of range: nothing happens
  EXPECT_EQ(list.entries(), (Entries{"05-x-", "09-x-"}));
  EXPECT_EQ(told, 4);
}

// An entry is five fields, each followed by '-'. Splitting a shorter text leaves the missing
// fields empty.
TEST(TerminalEntry, JoinsAndSplitsItsFields) {
  const EntryTexts t{"03", "COM1", "IP:IP机", "192.168.0.1", "A:In_out"};
  EXPECT_EQ(joinEntry(t), "03-COM1-IP:IP机-192.168.0.1-A:In_out-");
  const EntryTexts back = splitEntry(joinEntry(t));
  EXPECT_EQ(back.machine, "03");
  EXPECT_EQ(back.port, "COM1");
  EXPECT_EQ(back.type, "IP:IP机");
  EXPECT_EQ(back.address, "192.168.0.1");
  EXPECT_EQ(back.use, "A:In_out");
  EXPECT_EQ(splitEntry("07").machine, "07");
  EXPECT_EQ(splitEntry("07").use, "");
}

// Only one-digit numbers are padded, and an empty number stays empty.
TEST(TerminalEntry, OneDigitMachineNumbersGetALeadingZero) {
  EXPECT_EQ(padMachineNumber("5"), "05");
  EXPECT_EQ(padMachineNumber("12"), "12");
  EXPECT_EQ(padMachineNumber("123"), "123");
  EXPECT_EQ(padMachineNumber(""), "");
}

// addressProblem returns no value when the address is accepted. A LAN address must be four
// dot-separated numbers from 0 to 255 and cannot be empty. Other addresses may be empty or digits,
// but ';', '-' and '"' are refused.
TEST(TerminalEntry, AddressesThatWouldBreakTheListAreRefused) {
  struct Case {
    const char* address;
    bool lan;
    bool accepted;
  } cases[] = {
      {"192.168.0.1", true, true},     {"127.0.7.1", true, true},     {"0.0.0.0", true, true},
      {"255.255.255.255", true, true}, {"256.1.1.1", true, false},    {"1.2.3", true, false},
      {"1.2.3.4.5", true, false},      {"1..2.3", true, false},       {"a.b.c.d", true, false},
      {"1.2.3.4;", true, false},       {"", true, false},             {"1234.1.1.1", true, false},
      {"075512345678", false, true},   {"", false, true},             {"0755-12345678", false, false},
      {"12;34", false, false},         {"12\"34", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!addressProblem(c.address, c.lan).has_value(), c.accepted) << c.address << " lan=" << c.lan;
  }
}

// select trims the entry and the IP. A serial entry sets the machine and COM number, and a LAN
// entry sets the IP. label() and panelText() follow the kind. Machine and port texts that are not
// numbers become 1.
TEST(CurrentTerminal, SelectionFollowsTheEntryKind) {
  CurrentTerminal t;
  EXPECT_EQ(t.select(" 03-COM2-KQ:考勤--A:In_out- "), EntryKind::Serial);
  EXPECT_EQ(t.entry, "03-COM2-KQ:考勤--A:In_out-");
  EXPECT_FALSE(t.lan);
  EXPECT_EQ(t.machine, 3);
  EXPECT_EQ(t.port, 2);
  EXPECT_EQ(t.label(), "3");
  EXPECT_EQ(t.panelText(), "机号:3     串口:Com2");

  EXPECT_EQ(t.select("04-COM1-IP:IP机- 192.168.0.1 -A:In_out-"), EntryKind::Lan);
  EXPECT_TRUE(t.lan);
  EXPECT_EQ(t.ip, "192.168.0.1");
  EXPECT_EQ(t.label(), "192.168.0.1");
  EXPECT_EQ(t.panelText(), "IP:192.168.0.1");

  EXPECT_EQ(t.select("xx-COMy-SF:售饭--A:In_out-"), EntryKind::Serial);
  EXPECT_EQ(t.machine, 1);
  EXPECT_EQ(t.port, 1);
}

// A modem or unknown entry still records its text but leaves machine, port and lan from the
// previous serial selection.
TEST(CurrentTerminal, ModemAndUnknownEntriesKeepThePreviousTerminal) {
  CurrentTerminal t;
  t.select("07-COM3-KQ:考勤--A:In_out-");
  EXPECT_EQ(t.select("09-COM1-MD:MODEM机-075512345678-A:In_out-"), EntryKind::Modem);
  EXPECT_FALSE(t.lan);
  EXPECT_EQ(t.machine, 7);
  EXPECT_EQ(t.port, 3);
  EXPECT_EQ(t.entry, "09-COM1-MD:MODEM机-075512345678-A:In_out-");
  EXPECT_EQ(t.select("09-COM1-XX:other--A:In_out-"), EntryKind::Unknown);
  EXPECT_EQ(t.machine, 7);
}

// With true, the entry is upper-cased before it is classified, so "kq" is recognised. Without it,
// the same text is Unknown.
TEST(CurrentTerminal, CapitalsAreAppliedWhereThePageAsksForThem) {
  CurrentTerminal t;
  EXPECT_EQ(t.select("02-com4-kq:attendance--a-", true), EntryKind::Serial);
  EXPECT_EQ(t.entry, "02-COM4-KQ:ATTENDANCE--A-");
  EXPECT_EQ(t.port, 4);
  EXPECT_EQ(t.select("02-com4-kq:attendance--a-", false), EntryKind::Unknown);
}

}  // namespace
}  // namespace termtool
