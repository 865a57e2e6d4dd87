// The panel's display: the first line's text and the bitmaps.
#include "acpanel/acpanel.h"
#include "acpanel/commands/panel_calls.h"
#include "acpanel/export.h"

using namespace acpanel::commands;

// The text reaches lineOneCall unchanged, with its leading flag character still in place.
ACP_EXPORT int set_l1(char* buffer, const char* text) { return lineOneCall(buffer, text); }

ACP_EXPORT int set_chinese(char* buffer, const char* text, const char* indexFile, const char* fontFile) {
  return fontTextCall(buffer, text, indexFile, fontFile);
}

// Shares fontTextCall with set_chinese but passes one more argument, the value, ahead of the text.
ACP_EXPORT int set_stast(char* buffer, const char* value, const char* text, const char* indexFile,
                         const char* fontFile) {
  return fontTextCall(buffer, value, text, indexFile, fontFile);
}

// The value, row and hex text go to drawCall as given.
ACP_EXPORT int set_stdraw(char* buffer, const char* value, const char* row, const char* bitmap) {
  return drawCall(buffer, value, row, bitmap);
}
