// The library's progress hook drawn as a bar on standard error.
#pragma once

namespace termctl {

// Registers the bar with the library (quiet: nothing is drawn).
void installProgressBar(bool quiet);

// The same bar for termctl's own long work.
void barOpen(const char* caption, int maximum);
void barStep(int position);
void barClose();

}  // namespace termctl
