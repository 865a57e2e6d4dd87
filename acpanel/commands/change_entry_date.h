// Rewrites a record text in place into plain byte values: a "D9" text from
// character 28, an "F2" text (as req_error writes it) from character 8.
// Other texts, and texts whose hex pairs are not hex, stay as they are.
#pragma once

namespace acpanel::records {

// `text` holds at least 40 characters laid out as a caller buffer.
void changeEntryDate(char* text);

}  // namespace acpanel::records
