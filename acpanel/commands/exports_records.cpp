// Transaction and event records: read by request bytes or one at a time,
// and the conversion of a record text in place.
#include "acpanel/acpanel.h"
#include "acpanel/commands/change_entry_date.h"
#include "acpanel/commands/panel_calls.h"
#include "acpanel/export.h"

using namespace acpanel::commands;
using acpanel::records::ByRequest;
using acpanel::records::Single;

ACP_EXPORT int req_trans_yr(char* buffer, const char* byte1, const char* byte2) {
  return byRequestCall(buffer, ByRequest::Decoded, byte1, byte2);
}

ACP_EXPORT int req_error(char* buffer, const char* byte1, const char* byte2) {
  return byRequestCall(buffer, ByRequest::Hex, byte1, byte2);
}

ACP_EXPORT int req_trans(char* buffer, const char* byte1, const char* byte2) {
  return byRequestCall(buffer, ByRequest::Older, byte1, byte2);
}

ACP_EXPORT int req_trans1(char* buffer) { return singleRecordCall(buffer, Single::Read); }

ACP_EXPORT int kill1(char* buffer) { return singleRecordCall(buffer, Single::Remove); }

ACP_EXPORT int ChangeEntryDate(char* text) {
  acpanel::records::changeEntryDate(text);
  return 1;
}
