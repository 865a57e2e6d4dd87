// The host's hooks: a progress display for long work and a message box.
// With no hook registered the library stays silent.
#pragma once

#include <string>

#include "termlink/termlink.h"

namespace termlink::hooks {

void setProgress(TL_PROGRESS_OPEN open, TL_PROGRESS_STEP step, TL_PROGRESS_CLOSE close, void* context);
void setMessage(TL_MESSAGE message, void* context);

// Shows the progress display (nothing when it is already shown).
void progressOpen(const std::string& caption, const std::string& text, int maximum);
// Moves it to `position`; an empty text keeps the shown one.
void progressStep(int position, const std::string& text = {});
// Closes it (nothing when it is not shown).
void progressClose();

void message(const std::string& caption, const std::string& text);

}  // namespace termlink::hooks
