/*
 * Fetches a terminal's newest punch as a record line, by one of two dialogues picked after the
 * handshake. New-type terminals get command 132 and answer with a record frame, read over serial
 * against a deadline or over LAN in up to two reads, and each frame is acknowledged with its
 * sequence before it becomes a line. Old-type terminals go through the wake-up dialogue of
 * askNewest. openRealtime keeps an answered LAN connection held, and nextRealtimeRecord reads each
 * further frame from it with the same LAN reader.
 */
#include "termlink/records/realtime.h"

#include <span>

#include "platform/clock.h"
#include "termlink/errors.h"
#include "termlink/exchange.h"
#include "termlink/frames.h"
#include "termlink/handshake.h"
#include "termlink/library_state.h"
#include "termlink/old_exchange.h"
#include "termlink/records/punch.h"
#include "termlink/records/record_line.h"
#include "termlink/records/record_texts.h"
#include "termlink/serial_link.h"
#include "termlink/lan_link.h"
#include "termlink/wire_constants.h"

namespace termlink::records {

namespace {

constexpr std::uint8_t kRealtimeCommand = 132;
constexpr std::uint8_t kOldNewestCommand = 23;
constexpr std::size_t kRecordFrameSize = 25;
constexpr std::size_t kStatusAndRecordSize = kStatusReplySize + kRecordFrameSize;
constexpr std::uint8_t kRecordKind = 0x34;
constexpr std::size_t kKindAt = 5;
constexpr std::size_t kWidthCodeAt = 7;
constexpr std::size_t kRecordAt = 9;
constexpr std::size_t kLanReadCapacity = 64;
constexpr std::size_t kOldFrameCapacity = 128;
constexpr std::size_t kOldDataAt = 5;
constexpr int kSerialPauseMs = 30;
constexpr int kSerialLimitMs = 800;
constexpr int kOldSerialPauseMs = 20;
constexpr int kOldLanPauseMs = 50;

// A valid 25-byte record frame as a line, when dated in the current year.
std::string newTypeLine(const Bytes& frame) {
  if (!validFrame(frame)) return "";
  const Punch p = decodeNewTypeRecord(std::span(frame).subspan(kRecordAt, kNewTypeRecordSize));
  // The year is compared with the local clock, so a record from December read in January gives "";
  // a zero month or day gives "" too.
  if (p.year != velmora::platform::localNow().tm_year + 1900 || p.month == 0 || p.day == 0) return "";
  // The card width comes from the frame itself here, not from CARDLEN as in the old-type paths.
  const int width = cardWidthOfCode(frame[kWidthCodeAt]);
  std::string line = recordLine(p, lib().settings.FORMAT, cardText(p.card, width), machineText(p.adjustedMachine()));
  if (lib().dcMode) line += dcStatus(p.flag);
  return line;
}

// Serial: the status reply and the record frame, 34 bytes within 800 ms.
std::string serialNewType(Link* link) {
  writeLink(link, buildFrame(kRealtimeCommand, 0, 0));
  velmora::platform::sleepMs(kSerialPauseMs);
  Bytes held;
  velmora::platform::Deadline limit(kSerialLimitMs);
  while (held.size() < kStatusAndRecordSize && !limit.passed()) {
    // Each read asks only for the bytes still missing and waits only the time left, so the loop
    // never reads past the frame or the 800 ms.
    auto chunk = serial_link::readWithin(*link, kStatusAndRecordSize - held.size(), limit.remainingMs());
    if (!chunk) break;
    held.insert(held.end(), chunk->begin(), chunk->end());
  }
  if (held.size() < kStatusAndRecordSize) return "";
  // The status-reply prefix is dropped unchecked; only the bytes after it are treated as the
  // frame.
  const Bytes frame(held.begin() + kStatusReplySize, held.end());
  // The acknowledgement goes out before newTypeLine checks the frame, so a frame it rejects is
  // still acknowledged.
  acknowledge(link, frameSequence(frame));
  return newTypeLine(frame);
}

// LAN: one read, and a second when fewer than 25 bytes came; the parts
// count together only when they make 25 bytes. A connection that is gone
// leaves the receive time-out code, so that the caller can tell it from a
// quiet terminal.
std::string lanNewType(Link& link) {
  using velmora::link::ReadStatus;
  auto first = lan_link::receive(link, kLanReadCapacity);
  bool gone = first.status == ReadStatus::Closed || first.status == ReadStatus::Failed;
  Bytes held = std::move(first.bytes);
  if (held.size() < kRecordFrameSize && !gone) {
    auto second = lan_link::receive(link, kLanReadCapacity);
    gone = second.status == ReadStatus::Closed || second.status == ReadStatus::Failed;
    const Bytes& more = second.bytes;
    // Example: 10 then 15 bytes join into 25; 10 then 25 keeps the 25; 10 then 20 keeps 20, which
    // the size test below rejects.
    if (held.size() + more.size() == kRecordFrameSize) held.insert(held.end(), more.begin(), more.end());
    else held = more;
  }
  // gone reflects the last read made; the code is set even when that read also delivered a full
  // frame.
  if (gone) lib().lastError = kErrReceiveTimeout;
  // Only a 25-byte frame of kind 0x34 is acknowledged; anything else gives "" and no
  // acknowledgement.
  if (held.size() != kRecordFrameSize || held[kKindAt] != kRecordKind) return "";
  acknowledge(&link, frameSequence(held));
  return newTypeLine(held);
}

// The old-type newest-record dialogue: the record's data, or nothing when
// the terminal has none or answers otherwise.
std::optional<Bytes> askNewest(Link* link, std::uint8_t address, int pauseMs) {
  if (!wake(link, address, kOldNewestCommand)) return std::nullopt;
  velmora::platform::sleepMs(pauseMs);
  // The terminal must answer the wake-up with one ACK byte before the host's NAK then ACK call for
  // the record frame.
  const auto answer = readLink(link, 1);
  if (!answer || answer->size() != 1 || answer->front() != wire::kAck) return std::nullopt;
  sendByte(link, wire::kNak);
  velmora::platform::sleepMs(pauseMs);
  sendByte(link, wire::kAck);
  velmora::platform::sleepMs(pauseMs);
  const auto frame = readOldFrame(link, OldRead::Frame, kOldFrameCapacity);
  // At least 8 bytes: the 5-byte header, two data bytes for the FF FF test and the trailing check
  // byte.
  if (!frame || !validOldFrame(*frame) || frame->size() < kOldDataAt + 3) return std::nullopt;
  if ((*frame)[kOldDataAt] == 0xFF && (*frame)[kOldDataAt + 1] == 0xFF) return std::nullopt;
  // The data exclude the header and the last byte.
  return Bytes(frame->begin() + kOldDataAt, frame->end() - 1);
}

// The first record of `data`, when it holds a whole one.
std::optional<Punch> oldRecord(const Bytes& data, std::size_t size) {
  // Data shorter than one record count as no record.
  if (data.size() < size) return std::nullopt;
  return decodeOldTypeRecord(std::span(data).first(size));
}

std::string oldType(const Endpoint& endpoint) {
  const auto& settings = lib().settings;
  const auto size = oldTypeRecordSize(settings.CARDLEN);
  if (!size) {
    lib().lastError = kErrCheckData;
    // An unsupported CARDLEN gives the no-record line without opening a link.
    return texts::kNoRecord;
  }
  Link* link = openLink(endpoint);
  // A link that cannot be opened gives "", not the no-record line.
  if (link == nullptr) return "";
  const auto data = askNewest(link, endpoint.wakeAddress(), endpoint.lan ? kOldLanPauseMs : kOldSerialPauseMs);
  // Any failure inside askNewest becomes the no-record line, while an implausible date gives "",
  // so callers can tell none from not counted.
  closeLink(link);
  const auto p = data ? oldRecord(*data, *size) : std::nullopt;
  if (!p) return texts::kNoRecord;
  if (!plausibleRealtimeRecord(*p)) return "";
  // On LAN with IPNOTYPE 1 the machine text comes from the IP address instead of the record.
  const std::string jh = endpoint.lan && settings.IPNOTYPE == 1 ? machineTextOfAddress(endpoint.ip)
                                                                : machineText(p->adjustedMachine());
  return realtimeOldLine(*p, cardText(p->card, settings.CARDLEN), jh);
}

}  // namespace

std::string realDownload(const Endpoint& endpoint) {
  if (handshake(endpoint) != 0) return "";
  if (!isNewType()) return oldType(endpoint);
  Link* link = currentLink();
  std::string line;
  if (endpoint.lan) {
    // Only the LAN path sends command 132 here, because lanNewType sends nothing and
    // nextRealtimeRecord reuses it on a connection already started.
    writeLink(link, buildFrame(kRealtimeCommand, 0, 0));
    line = lanNewType(*link);
  } else {
    line = serialNewType(link);
  }
  closeLink(link);
  return line;
}

int openRealtime(const char* ip) {
  reloadSettings();
  const auto endpoint = Endpoint::network(ip);
  if (handshake(endpoint) != 0) return -1;
  if (!isNewType()) return -1;
  Link* link = currentLink();
  // The status reply must come back before the connection is handed over; on failure the link is
  // closed.
  if (exchange(link, buildFrame(kRealtimeCommand, 0, 0), Reply::Await, Then::KeepOpen) != 0) {
    closeLink(link);
    return -1;
  }
  lib().realtimeAddress = endpoint.ip;
  // The current link moves into the held set; the handle returned is the socket nextRealtimeRecord
  // takes.
  return lib().links.holdCurrent();
}

std::string nextRealtimeRecord(int socket) {
  Link* link = lib().links.held(socket);
  if (link == nullptr) return "";
  // Cleared first so that a receive time-out left by lanNewType marks a lost connection, not a
  // quiet terminal.
  lib().lastError = kNoError;
  return lanNewType(*link);
}

std::string receiveNewest(int machine, int handle) {
  Link* link = lib().links.held(handle);
  if (link == nullptr) return texts::kNoRecord;
  const auto& settings = lib().settings;
  const auto size = oldTypeRecordSize(settings.CARDLEN);
  if (!size) {
    lib().lastError = kErrCheckData;
    return texts::kNoRecord;
  }
  // The cast keeps the low 8 bits, so machine 300 wakes address 44.
  const auto data = askNewest(link, static_cast<std::uint8_t>(machine), kOldSerialPauseMs);
  const auto p = data ? oldRecord(*data, *size) : std::nullopt;
  if (!p) return texts::kNoRecord;
  // Unlike oldType, there is no plausibility check, the line comes from recordLine with the
  // record's machine number, and the held port is left open.
  return recordLine(*p, settings.FORMAT, cardText(p->card, settings.CARDLEN), machineText(p->adjustedMachine()));
}

}  // namespace termlink::records
