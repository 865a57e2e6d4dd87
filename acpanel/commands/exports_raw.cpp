// Any request given as hex text, its reply given back as hex.
#include "acpanel/acpanel.h"
#include "acpanel/commands/panel_calls.h"
#include "acpanel/export.h"

ACP_EXPORT int SendToCtrlCommand(char* buffer) { return acpanel::commands::rawCall(buffer); }
