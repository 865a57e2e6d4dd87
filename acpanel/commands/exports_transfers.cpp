// The panel's display texts and bitmaps, record reads and the raw command.
#include "acpanel/acpanel.h"
#include "acpanel/commands/change_entry_date.h"
#include "acpanel/commands/panel_calls.h"
#include "acpanel/export.h"

using namespace acpanel::commands;
using acpanel::records::ByRequest;
using acpanel::records::Single;

ACP_EXPORT int set_l1(char* buffer, const char* text) { return lineOneCall(buffer, text); }

ACP_EXPORT int set_chinese(char* buffer, const char* text, const char* indexFile, const char* fontFile) {
  return fontTextCall(buffer, text, indexFile, fontFile);
}

ACP_EXPORT int set_stast(char* buffer, const char* value, const char* text, const char* indexFile,
                         const char* fontFile) {
  return fontTextCall(buffer, value, text, indexFile, fontFile);
}

ACP_EXPORT int set_stdraw(char* buffer, const char* value, const char* row, const char* bitmap) {
  return drawCall(buffer, value, row, bitmap);
}

// The three record reads share byRequestCall and differ only in the ByRequest form: Decoded, Hex
// or Older.
ACP_EXPORT int req_trans_yr(char* buffer, const char* byte1, const char* byte2) {
  return byRequestCall(buffer, ByRequest::Decoded, byte1, byte2);
}

ACP_EXPORT int req_error(char* buffer, const char* byte1, const char* byte2) {
  return byRequestCall(buffer, ByRequest::Hex, byte1, byte2);
}

ACP_EXPORT int req_trans(char* buffer, const char* byte1, const char* byte2) {
  return byRequestCall(buffer, ByRequest::Older, byte1, byte2);
}

// Read and Remove are the two Single forms.
ACP_EXPORT int req_trans1(char* buffer) { return singleRecordCall(buffer, Single::Read); }

ACP_EXPORT int kill1(char* buffer) { return singleRecordCall(buffer, Single::Remove); }

// Only the buffer goes to rawCall, so the hex request must already be in it on entry.
ACP_EXPORT int SendToCtrlCommand(char* buffer) { return rawCall(buffer); }

// The text is converted in place, and 1 is returned whatever the conversion does.
ACP_EXPORT int ChangeEntryDate(char* text) {
  acpanel::records::changeEntryDate(text);
  return 1;
}
