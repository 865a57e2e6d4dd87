/* Access-control panel library: every call performs one complete exchange
 * with one panel on an open serial port and answers with a one-character
 * result code in the low 16 bits of its result.
 *
 * The first argument of every panel call is the caller buffer:
 *   characters 0-2   serial port, three decimal digits ("001".."255")
 *   characters 3-5   panel address, three decimal digits ("000".."128")
 *   characters 6-39  result text, written by the library (space-padded, no
 *                    terminating zero); characters 0-5 are never changed.
 * The buffer holds at least 40 characters; req_mem needs 8 + 3 x count and
 * SendToCtrlCommand exactly 66. Further arguments are texts of which only the
 * characters a call names are read; file names and modem texts end in a zero.
 *
 * Ports COM1..COM255 map to devices through "ports.ini" in the host folder
 * (section [Ports], key COMn). */
#ifndef ACPANEL_ACPANEL_H
#define ACPANEL_ACPANEL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. */
enum {
  ACP_SUCCESS = 'S',          /* success */
  ACP_NO_REPLY = 'R',         /* no byte within the reply wait */
  ACP_WRONG_REPLY = 'W',      /* too short, bad preamble/address/check, unexpected status or length */
  ACP_INVALID = 'V',          /* invalid argument, or port not open */
  ACP_KEY_REFUSED = 'Z',      /* change_key/change_keyic: key number 3, 7, 11, ... */
  ACP_REJECTED = 0xFA,        /* the panel rejected the frame */
  ACP_REFUSED = 0xFD,         /* the panel refused the command */
  ACP_OPENED = 'T',           /* com_set: port opened */
  ACP_OPEN_FAILED = 'F',      /* com_set: port not opened */
  ACP_CLOSED = 'K',           /* closecomm: port closed, or it was not open */
  ACP_CLOSE_FAILED = 'U',     /* closecomm: invalid port, or closing failed */
  ACP_PORT_OPEN = 'O',        /* isopened: open */
  ACP_PORT_NOT_OPEN = 'C',    /* isopened: closed */
  ACP_CARRIER = 'L',          /* modem: carrier present, line in use */
  ACP_NO_DIAL_ANSWER = 'H'    /* dial_modem: no usable answer */
};

/* GetModemStatus bits. */
enum {
  ACP_MODEM_CTS = 0x10,
  ACP_MODEM_DSR = 0x20,
  ACP_MODEM_RING = 0x40,
  ACP_MODEM_CARRIER = 0x80
};

/* Ports. */
int com_set(char* buffer);
int closecomm(char* buffer);
int isopened(int port);

/* Modem on a port: characters 0-2 of the first argument name it (else the
 * current port). */
int ini_modem(char* buffer, const char* initText);
int dial_modem(char* buffer, const char* number);
int hang_modem(char* buffer);
int GetModemStatus(const char* portText);

/* Polling. */
int polling(char* buffer);

/* Panel control, counters and clock. */
int rst_cntl(char* buffer);
int rst_alarm(char* buffer);
int rst_panel(char* buffer, const char* mode);
int pc_open(char* buffer);
int clr_hol(char* buffer);
int del_allx(char* buffer);
int del_allc(char* buffer);
int req_totx(char* buffer);
int req_totc(char* buffer);
int req_maxt(char* buffer);
int req_maxc(char* buffer);
int req_n_tns(char* buffer);
int req_drt(char* buffer);
int req_dot(char* buffer);
int req_adjust(char* buffer);
int req_ver(char* buffer);
int req_mode(char* buffer);
int req_time(char* buffer);
int set_time(char* buffer, const char* time);

/* Settings. */
int set_maxc(char* buffer, const char* value);
int set_drt(char* buffer, const char* value);
int set_dot(char* buffer, const char* first, const char* second);
int set_debl(char* buffer, const char* first, const char* second);
int set_adjust(char* buffer, const char* value);
int set_auto(char* buffer, const char* flag, const char* time);
int set_pw_ctl(char* buffer, const char* flag, const char* level);
int enab_pass(char* buffer, const char* flag1, const char* flag2);
int set_anti(char* buffer, const char* flag1, const char* flag2);
int interf_enab(char* buffer, const char* flag);
int interf_enabic(char* buffer, const char* flag1, const char* flag2);
int set_buzz(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* flag4);
int set_buzzic(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* flag4);
int enab_alarm(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* flag4,
               const char* flag5, const char* flag6, const char* flag7);
int enab_alarmic(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* flag4,
                 const char* flag5, const char* flag6, const char* flag7);
int set_plid(char* buffer, const char* value1, const char* value2, const char* flag1, const char* flag2,
             const char* flag3, const char* flag4);
int set_wiegand(char* buffer, const char* flag1, const char* flag2, const char* flag3, const char* digits);
int set_facility(char* buffer, const char* flag, const char* count, const char* codes);
int req_facility(char* buffer);
int req_auto(char* buffer);

/* Cards. */
int send_card(char* buffer, const char* card, const char* pin, const char* cardClass);
int del_card(char* buffer, const char* card);
int req_card(char* buffer, const char* card);
int send_expc(char* buffer, const char* card, const char* date);
int req_expc(char* buffer, const char* card);
int del_expc(char* buffer, const char* card);

/* Time zones and holidays. */
int set_tz(char* buffer, const char* zone, const char* day, const char* period1, const char* period2,
           const char* period3, const char* period4);
int req_tz(char* buffer, const char* zone, const char* day);
int set_sz(char* buffer, const char* mode, const char* day, const char* period1, const char* period2);
int set_hol(char* buffer, const char* date);
int set_holic(char* buffer, const char* date);
int req_hol(char* buffer);
int req_holic(char* buffer);

/* Keys and alarm PINs. */
int change_key(char* buffer, const char* keyNumber, const char* key);
int change_keyic(char* buffer, const char* keyNumber, const char* keyLetter, const char* key);
int alarm_pass(char* buffer, const char* flag, const char* pin);
int x_alarm_pass(char* buffer, const char* flag, const char* pin1, const char* pin2);

/* Memory. */
int req_mem(char* buffer, const char* address, const char* count);
int req_ram(char* buffer, const char* address, const char* count);

/* Display. */
int set_l1(char* buffer, const char* text);
int set_chinese(char* buffer, const char* text, const char* indexFile, const char* fontFile);
int set_stast(char* buffer, const char* value, const char* text, const char* indexFile, const char* fontFile);
int set_stdraw(char* buffer, const char* value, const char* row, const char* bitmap);

/* Transactions and raw access. */
int req_trans_yr(char* buffer, const char* byte1, const char* byte2);
int req_error(char* buffer, const char* byte1, const char* byte2);
int req_trans(char* buffer, const char* byte1, const char* byte2);
int req_trans1(char* buffer);
int kill1(char* buffer);
int SendToCtrlCommand(char* buffer);
int ChangeEntryDate(char* text);

#ifdef __cplusplus
}
#endif

#endif
