// The host's hooks: per-slot event hooks in place of window notifications,
// a progress display and a message box. With no hook the library stays
// silent.
#pragma once

#include <cstdint>
#include <string>

#include "pellowif/port_slot.h"

namespace pellowif::hooks {

// Delivers event `event` of a slot to the hook registered for it.
void post(const PortSlot& slot, int event, std::intptr_t wParam);
// The same with a notification read before the slot was cleared.
void post(const Notification& target, int event, std::intptr_t wParam);

void setProgress(PW_PROGRESS_OPEN open, PW_PROGRESS_STEP step, PW_PROGRESS_CLOSE close, void* context);
void setMessage(PW_MESSAGE message, void* context);

void progressOpen(const std::string& caption, const std::string& text, int maximum);
// True when the operator asks to close the display.
bool progressStep(int position, const std::string& text = {});
void progressClose();

// Shows a message; for PW_MESSAGE_CONFIRM true means "Yes" (no hook: "No").
bool message(int kind, const std::string& caption, const std::string& text);

}  // namespace pellowif::hooks
