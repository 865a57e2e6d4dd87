// The panel's plain settings and queries: one row of the command table each.
#include "acpanel/acpanel.h"
#include "acpanel/commands/panel_calls.h"
#include "acpanel/export.h"

using acpanel::commands::tableCall;

// The string is the key into the command table and must equal a row's name exactly. The braces
// hand the arguments to the row in parameter order, and `{}` gives an empty list.
ACP_EXPORT int rst_cntl(char* buffer) {
  return tableCall(buffer, "rst_cntl", {});
}

ACP_EXPORT int rst_alarm(char* buffer) {
  return tableCall(buffer, "rst_alarm", {});
}

// Whether `mode` has an acceptable form is decided by the row, not by this wrapper.
ACP_EXPORT int rst_panel(char* buffer, const char* mode) {
  return tableCall(buffer, "rst_panel", {mode});
}

ACP_EXPORT int pc_open(char* buffer) {
  return tableCall(buffer, "pc_open", {});
}

ACP_EXPORT int clr_hol(char* buffer) {
  return tableCall(buffer, "clr_hol", {});
}

ACP_EXPORT int del_allx(char* buffer) {
  return tableCall(buffer, "del_allx", {});
}

ACP_EXPORT int del_allc(char* buffer) {
  return tableCall(buffer, "del_allc", {});
}

ACP_EXPORT int req_totx(char* buffer) {
  return tableCall(buffer, "req_totx", {});
}

ACP_EXPORT int req_totc(char* buffer) {
  return tableCall(buffer, "req_totc", {});
}

// The query exports with empty braces differ only in the row name they pass.
ACP_EXPORT int req_maxt(char* buffer) {
  return tableCall(buffer, "req_maxt", {});
}

ACP_EXPORT int req_maxc(char* buffer) {
  return tableCall(buffer, "req_maxc", {});
}

ACP_EXPORT int req_n_tns(char* buffer) {
  return tableCall(buffer, "req_n_tns", {});
}

ACP_EXPORT int req_drt(char* buffer) {
  return tableCall(buffer, "req_drt", {});
}

ACP_EXPORT int req_dot(char* buffer) {
  return tableCall(buffer, "req_dot", {});
}

ACP_EXPORT int req_adjust(char* buffer) {
  return tableCall(buffer, "req_adjust", {});
}

ACP_EXPORT int req_ver(char* buffer) {
  return tableCall(buffer, "req_ver", {});
}

ACP_EXPORT int req_mode(char* buffer) {
  return tableCall(buffer, "req_mode", {});
}

ACP_EXPORT int req_time(char* buffer) {
  return tableCall(buffer, "req_time", {});
}

// The time text goes through as it stands; any conversion to data bytes belongs to the row.
ACP_EXPORT int set_time(char* buffer, const char* time) {
  return tableCall(buffer, "set_time", {time});
}

ACP_EXPORT int set_maxc(char* buffer, const char* value) {
  return tableCall(buffer, "set_maxc", {value});
}

ACP_EXPORT int set_drt(char* buffer, const char* value) {
  return tableCall(buffer, "set_drt", {value});
}

// `first` and `second` reach the row in this order, and the row reads its arguments by position.
ACP_EXPORT int set_dot(char* buffer, const char* first, const char* second) {
  return tableCall(buffer, "set_dot", {first, second});
}

ACP_EXPORT int set_debl(char* buffer, const char* first, const char* second) {
  return tableCall(buffer, "set_debl", {first, second});
}

ACP_EXPORT int set_adjust(char* buffer, const char* value) {
  return tableCall(buffer, "set_adjust", {value});
}

ACP_EXPORT int set_auto(char* buffer, const char* flag, const char* time) {
  return tableCall(buffer, "set_auto", {flag, time});
}

ACP_EXPORT int set_pw_ctl(char* buffer, const char* flag, const char* level) {
  return tableCall(buffer, "set_pw_ctl", {flag, level});
}

ACP_EXPORT int enab_pass(char* buffer, const char* flag1, const char* flag2) {
  return tableCall(buffer, "enab_pass", {flag1, flag2});
}

ACP_EXPORT int set_anti(char* buffer, const char* flag1, const char* flag2) {
  return tableCall(buffer, "set_anti", {flag1, flag2});
}

// A separate row from interf_enabic, which takes a second flag.
ACP_EXPORT int interf_enab(char* buffer, const char* flag) {
  return tableCall(buffer, "interf_enab", {flag});
}

ACP_EXPORT int interf_enabic(char* buffer, const char* flag1, const char* flag2) {
  return tableCall(buffer, "interf_enabic", {flag1, flag2});
}

// set_buzz and set_buzzic both take four flags but name different rows, so each can have its own
// command byte and reply check.
ACP_EXPORT int set_buzz(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* flag4) {
  return tableCall(buffer, "set_buzz", {flag1, flag2, flag3, flag4});
}

ACP_EXPORT int set_buzzic(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* flag4) {
  return tableCall(buffer, "set_buzzic", {flag1, flag2, flag3, flag4});
}

// The seven flags are read by position, so swapping two parameters changes the request.
ACP_EXPORT int enab_alarm(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* flag4, const char* flag5, const char* flag6, const char* flag7) {
  return tableCall(buffer, "enab_alarm", {flag1, flag2, flag3, flag4, flag5, flag6, flag7});
}

ACP_EXPORT int enab_alarmic(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* flag4, const char* flag5, const char* flag6, const char* flag7) {
  return tableCall(buffer, "enab_alarmic", {flag1, flag2, flag3, flag4, flag5, flag6, flag7});
}

// The two values come before the four flags in the argument list.
ACP_EXPORT int set_plid(char* buffer, const char* value1, const char* value2, const char* flag1, const char* flag2, const char* flag3, const char* flag4) {
  return tableCall(buffer, "set_plid", {value1, value2, flag1, flag2, flag3, flag4});
}

ACP_EXPORT int set_wiegand(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* digits) {
  return tableCall(buffer, "set_wiegand", {flag1, flag2, flag3, digits});
}

// The count and the codes are given as separate arguments; how they must agree is left to the row.
ACP_EXPORT int set_facility(char* buffer, const char* flag, const char* count, const char* codes) {
  return tableCall(buffer, "set_facility", {flag, count, codes});
}

ACP_EXPORT int req_facility(char* buffer) {
  return tableCall(buffer, "req_facility", {});
}

ACP_EXPORT int req_auto(char* buffer) {
  return tableCall(buffer, "req_auto", {});
}

// The card comes first, as in every export here that takes a card.
ACP_EXPORT int send_card(char* buffer, const char* card, const char* pin, const char* cardClass) {
  return tableCall(buffer, "send_card", {card, pin, cardClass});
}

ACP_EXPORT int del_card(char* buffer, const char* card) {
  return tableCall(buffer, "del_card", {card});
}

ACP_EXPORT int req_card(char* buffer, const char* card) {
  return tableCall(buffer, "req_card", {card});
}

// send_expc adds a date after the card; req_expc and del_expc pass the card alone.
ACP_EXPORT int send_expc(char* buffer, const char* card, const char* date) {
  return tableCall(buffer, "send_expc", {card, date});
}

ACP_EXPORT int req_expc(char* buffer, const char* card) {
  return tableCall(buffer, "req_expc", {card});
}

ACP_EXPORT int del_expc(char* buffer, const char* card) {
  return tableCall(buffer, "del_expc", {card});
}

// Zone and day lead here as they do in req_tz, followed by the four periods.
ACP_EXPORT int set_tz(char* buffer, const char* zone, const char* day, const char* period1, const char* period2, const char* period3, const char* period4) {
  return tableCall(buffer, "set_tz", {zone, day, period1, period2, period3, period4});
}

ACP_EXPORT int req_tz(char* buffer, const char* zone, const char* day) {
  return tableCall(buffer, "req_tz", {zone, day});
}

ACP_EXPORT int set_sz(char* buffer, const char* mode, const char* day, const char* period1, const char* period2) {
  return tableCall(buffer, "set_sz", {mode, day, period1, period2});
}

ACP_EXPORT int set_hol(char* buffer, const char* date) {
  return tableCall(buffer, "set_hol", {date});
}

// Takes the same single date as set_hol but names its own row.
ACP_EXPORT int set_holic(char* buffer, const char* date) {
  return tableCall(buffer, "set_holic", {date});
}

ACP_EXPORT int req_hol(char* buffer) {
  return tableCall(buffer, "req_hol", {});
}

ACP_EXPORT int req_holic(char* buffer) {
  return tableCall(buffer, "req_holic", {});
}

ACP_EXPORT int change_key(char* buffer, const char* keyNumber, const char* key) {
  return tableCall(buffer, "change_key", {keyNumber, key});
}

// keyLetter sits between keyNumber and key, so change_keyic's key is its third argument, where
// change_key has it second.
ACP_EXPORT int change_keyic(char* buffer, const char* keyNumber, const char* keyLetter, const char* key) {
  return tableCall(buffer, "change_keyic", {keyNumber, keyLetter, key});
}

ACP_EXPORT int alarm_pass(char* buffer, const char* flag, const char* pin) {
  return tableCall(buffer, "alarm_pass", {flag, pin});
}

// One more pin than alarm_pass, passed after the first.
ACP_EXPORT int x_alarm_pass(char* buffer, const char* flag, const char* pin1, const char* pin2) {
  return tableCall(buffer, "x_alarm_pass", {flag, pin1, pin2});
}

// req_mem and req_ram take the same two arguments in the same order and differ only in the row
// name.
ACP_EXPORT int req_mem(char* buffer, const char* address, const char* count) {
  return tableCall(buffer, "req_mem", {address, count});
}

ACP_EXPORT int req_ram(char* buffer, const char* address, const char* count) {
  return tableCall(buffer, "req_ram", {address, count});
}
