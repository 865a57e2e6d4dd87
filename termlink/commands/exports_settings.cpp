// Settings exports: each serial export and its LAN twin run the same
// setting over their endpoint.
#include "termlink/comm_log.h"
#include "termlink/commands/arguments.h"
#include "termlink/commands/guarded_command.h"
#include "termlink/commands/settings.h"
#include "termlink/export.h"
#include "termlink/termlink.h"

using namespace termlink;
using namespace termlink::commands;

namespace {

// Sends a single-byte payload through byteOf. If byteOf throws on the value, the write returns -1
// without talking to the terminal.
int oneByte(const Endpoint& endpoint, OneByteSetting param, int value) {
  return guardedWrite(endpoint, [&] { return oneByteSetting(param, value); });
}

// clockSetting derives different year and weekday bytes for the two generations, for example 2024
// becomes 24 for new-type and 232 for old-type.
int clock(const Endpoint& e, int year, int month, int day, int hour, int minute, int second, int weekday) {
  return guardedWrite(e, [&] { return clockSetting({year, month, day, hour, minute, second, weekday}); });
}

// A code longer than four characters is refused with 1, without a conversation.
int userCode(const Endpoint& e, const char* code) {
  // userCodeSetting would throw for the same length, which would give -1. This early check returns
  // 1 instead.
  if (textOf(code).size() > kUserCodeBytes) return 1;
  return guardedWrite(e, [&] { return userCodeSetting(textOf(code)); });
}

int cardKey(const Endpoint& e, const int (&values)[10]) {
  constexpr std::size_t kFrameSize = 10 + 10;
  // secret is declared before guardedWrite, so it exists for the whole conversation and is
  // destroyed only when cardKey returns.
  commlog::HiddenBytes secret(kFrameSize, kCardKeyOffset, kCardKeyLength);
  return guardedWrite(e, [&] { return cardKeySetting(values); });
}

Endpoint serial(int machine, int port) { return Endpoint::serial(machine, port); }
Endpoint lan(const char* ip) { return Endpoint::network(ip); }

}  // namespace

TERMLINK_EXPORT int _SETTIME(int m, int p, int year, int month, int day, int hour, int minute, int second,
                             int weekday) {
  // The weekday value 7 is sent as 0 to new-type terminals and kept as 7 in the old-type form.
  return clock(serial(m, p), year, month, day, hour, minute, second, weekday);
}
TERMLINK_EXPORT int _LANSETTIME(const char* ip, int year, int month, int day, int hour, int minute, int second,
                                int weekday) {
  return clock(lan(ip), year, month, day, hour, minute, second, weekday);
}

TERMLINK_EXPORT int _SETMACHINEID(int m, int p, int number) {
  // With lan=false an old-type terminal gets kOldMachineNumber carrying the same byte. The LAN
  // twin sets oldTypeResult to 1 instead.
  return guardedWrite(serial(m, p), [&] { return machineNumberSetting(number, false); });
}
TERMLINK_EXPORT int _LANSETMACHINEID(const char* ip, int number) {
  return guardedWrite(lan(ip), [&] { return machineNumberSetting(number, true); });
}

TERMLINK_EXPORT int _SETPASSWORD(int m, int p, int password) {
  // The password goes out as 2 bytes. The LAN twin gives -1 for an old-type terminal instead of
  // sending kOldPassword.
  return guardedWrite(serial(m, p), [&] { return passwordSetting(password, false); });
}
TERMLINK_EXPORT int _LANSETPASSWORD(const char* ip, int password) {
  return guardedWrite(lan(ip), [&] { return passwordSetting(password, true); });
}

TERMLINK_EXPORT int _SETUSERCODE(int m, int p, const char* code) { return userCode(serial(m, p), code); }
TERMLINK_EXPORT int _LANSETUSERCODE(const char* ip, const char* code) { return userCode(lan(ip), code); }

// All of these are one-byte settings. _SETBAUDRATE has no LAN twin and _LANSENDREAL has no serial
// twin.
TERMLINK_EXPORT int _SETCARDBIT(int m, int p, int code) { return oneByte(serial(m, p), kCardWidth, code); }
TERMLINK_EXPORT int _LANSETCARDBIT(const char* ip, int code) { return oneByte(lan(ip), kCardWidth, code); }
TERMLINK_EXPORT int _SETKQMODE(int m, int p, int mode) { return oneByte(serial(m, p), kAttendanceMode, mode); }
TERMLINK_EXPORT int _LANSETKQMODE(const char* ip, int mode) { return oneByte(lan(ip), kAttendanceMode, mode); }
TERMLINK_EXPORT int _SETBAUDRATE(int m, int p, int code) { return oneByte(serial(m, p), kBaudRate, code); }
TERMLINK_EXPORT int _LANSENDREAL(const char* ip, int on) { return oneByte(lan(ip), kRealtimeSending, on); }
// kListModeSetting is the same parameter setAllEnabled writes as 1 or 0 before clearing both
// lists.
TERMLINK_EXPORT int _SETCHECKMODE(int m, int p, int mode) { return oneByte(serial(m, p), kListModeSetting, mode); }
TERMLINK_EXPORT int _LANSETCHECKMODE(const char* ip, int mode) { return oneByte(lan(ip), kListModeSetting, mode); }
TERMLINK_EXPORT int _SETBRUSHCARDMode(int m, int p, int value) {
  return oneByte(serial(m, p), kDutyRestriction, value);
}
TERMLINK_EXPORT int _LANSETBRUSHCARDMode(const char* ip, int value) {
  return oneByte(lan(ip), kDutyRestriction, value);
}
TERMLINK_EXPORT int _SETDOWNUPKEY(int m, int p, int on) { return oneByte(serial(m, p), kDutyKeys, on); }
TERMLINK_EXPORT int _LANSETDOWNUPKEY(const char* ip, int on) { return oneByte(lan(ip), kDutyKeys, on); }
TERMLINK_EXPORT int _SETMACHINEMODE(int m, int p, int mode) { return oneByte(serial(m, p), kMachineMode, mode); }
TERMLINK_EXPORT int _LANSETMACHINEMODE(const char* ip, int mode) { return oneByte(lan(ip), kMachineMode, mode); }
TERMLINK_EXPORT int _SETALERTMODE(int m, int p, int mode) { return oneByte(serial(m, p), kAlertMode, mode); }
TERMLINK_EXPORT int _LANSETALERTMODE(const char* ip, int mode) { return oneByte(lan(ip), kAlertMode, mode); }

TERMLINK_EXPORT int _SETOUTSIGNAL(int m, int p, int on, int seconds) {
  // Payload is two bytes, on then seconds, so seconds must fit in byteOf's range.
  return guardedWrite(serial(m, p), [&] { return relaySetting(on, seconds); });
}
TERMLINK_EXPORT int _LANSETOUTSIGNAL(const char* ip, int on, int seconds) {
  return guardedWrite(lan(ip), [&] { return relaySetting(on, seconds); });
}

TERMLINK_EXPORT int _SETBRUSHNUMBER(int m, int p, int mode, int minutes) {
  // Payload is the mode byte followed by minutes as 2 bytes.
  return guardedWrite(serial(m, p), [&] { return repeatLimitSetting(mode, minutes); });
}
TERMLINK_EXPORT int _LANSETBRUSHNUMBER(const char* ip, int mode, int minutes) {
  return guardedWrite(lan(ip), [&] { return repeatLimitSetting(mode, minutes); });
}

TERMLINK_EXPORT int _SETMAINMSG(int m, int p, const char* text) {
  // The text is trimmed of leading and trailing bytes up to 0x20, then sent behind a length byte.
  // More than 250 bytes after trimming gives -1.
  return guardedWrite(serial(m, p), [&] { return messageSetting(MessageKind::StartUp, textOf(text)); });
}
TERMLINK_EXPORT int _LANSETMAINMSG(const char* ip, const char* text) {
  return guardedWrite(lan(ip), [&] { return messageSetting(MessageKind::StartUp, textOf(text)); });
}
TERMLINK_EXPORT int _SETUNREGMSG(int m, int p, const char* text) {
  return guardedWrite(serial(m, p), [&] { return messageSetting(MessageKind::Unregistered, textOf(text)); });
}
TERMLINK_EXPORT int _LANSETUNREGMSG(const char* ip, const char* text) {
  return guardedWrite(lan(ip), [&] { return messageSetting(MessageKind::Unregistered, textOf(text)); });
}

TERMLINK_EXPORT int _SETBELL(int m, int p, int bell, int hour, int minute) {
  // Only the serial twin carries the old-type kOldBell form; on an old-type terminal the LAN twin
  // gives -1.
  return guardedWrite(serial(m, p), [&] { return bellSetting(bell, hour, minute, false); });
}
TERMLINK_EXPORT int _LANSETBELL(const char* ip, int bell, int hour, int minute) {
  return guardedWrite(lan(ip), [&] { return bellSetting(bell, hour, minute, true); });
}
TERMLINK_EXPORT int _DELBELL(int m, int p, int bell) {
  // Bell 0 clears every bell, and any other number deletes that one bell. Neither case has an
  // old-type form.
  return guardedWrite(serial(m, p), [&] { return bellDeletion(bell); });
}
TERMLINK_EXPORT int _LANDELBELL(const char* ip, int bell) {
  return guardedWrite(lan(ip), [&] { return bellDeletion(bell); });
}

TERMLINK_EXPORT int _RWKEY(int m, int p, int k1, int k2, int k3, int k4, int k5, int k6, int sector, int block,
                           int address, int count) {
  // The ten ints become ten bytes in this order: k1..k6, sector, block, address, count. Both an
  // old-type terminal and a failed handshake give -1.
  return cardKey(serial(m, p), {k1, k2, k3, k4, k5, k6, sector, block, address, count});
}
TERMLINK_EXPORT int _LANRWKEY(const char* ip, int k1, int k2, int k3, int k4, int k5, int k6, int sector,
                              int block, int address, int count) {
  return cardKey(lan(ip), {k1, k2, k3, k4, k5, k6, sector, block, address, count});
}

TERMLINK_EXPORT int _LANSETNETWORK(const char* ip, const char* newIp, const char* gateway, const char* mask,
                                   const char* target, const char* port) {
  // LAN only. The payload is four address fields of four bytes each, then a 2-byte port. A part or
  // port outside its range gives -1 before any conversation.
  return guardedWrite(lan(ip), [&] {
    return networkSetting(textOf(newIp), textOf(gateway), textOf(mask), textOf(target), textOf(port));
  });
}
