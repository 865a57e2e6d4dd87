/*
 * Draws a one-line progress bar on stderr and prints library messages there. One file-level Bar
 * holds the caption, text, maximum and whether a line was drawn. The same open, step and close
 * serve both the library's progress hook and the commands' barOpen, barStep and barClose.
 * installProgressBar must run first, because until it enables the bar those calls do nothing.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "termlink/termlink.h"

namespace termctl {

namespace {

struct Bar {
  std::string caption;
  std::string text;
  int maximum = 0;
  bool drawn = false;
};

Bar bar;

void draw(int position) {
  constexpr int kWidth = 30;
  // A maximum of 0 shows a full bar; otherwise 5 of 20 fills 5 * 30 / 20 = 7 cells.
  const int filled = bar.maximum > 0 ? position * kWidth / bar.maximum : kWidth;
  // "\r" returns to the start of the line and ESC[K clears what a longer earlier line left behind.
  std::fprintf(stderr, "\r%s [%-*s] %d/%d %s\033[K", bar.caption.c_str(), kWidth,
               std::string(static_cast<std::size_t>(filled < 0 ? 0 : filled), '#').c_str(), position, bar.maximum,
               bar.text.c_str());
  std::fflush(stderr);
  bar.drawn = true;
}

void open(void*, const char* caption, const char* text, int maximum) {
  bar = {caption != nullptr ? caption : "", text != nullptr ? text : "", maximum, false};
  draw(0);
}

void step(void*, int position, const char* text) {
  if (text != nullptr) bar.text = text;
  draw(position);
}

void close(void*) {
  if (bar.drawn) std::fprintf(stderr, "\n");
  bar.drawn = false;
}

void message(void*, const char* caption, const char* text) {
  std::fprintf(stderr, "termctl: %s%s%s\n", caption != nullptr ? caption : "",
               caption != nullptr && *caption != '\0' ? ": " : "", text != nullptr ? text : "");
}

bool enabled = false;

}  // namespace

void barOpen(const char* caption, int maximum) {
  if (enabled) open(nullptr, caption, "", maximum);
}
void barStep(int position) {
  if (enabled) step(nullptr, position, nullptr);
}
void barClose() {
  if (enabled) close(nullptr);
}

void installProgressBar(bool quiet) {
  // The bar appears only without quiet and when stderr is a terminal; the message hook is
  // installed either way.
  enabled = !quiet && ::isatty(STDERR_FILENO);
  _SETMESSAGEHOOK(message, nullptr);
  if (enabled) _SETPROGRESSHOOK(open, step, close, nullptr);
}

}  // namespace termctl
