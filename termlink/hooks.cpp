#include "termlink/hooks.h"

namespace termlink::hooks {

namespace {

struct ProgressHook {
  TL_PROGRESS_OPEN open = nullptr;
  TL_PROGRESS_STEP step = nullptr;
  TL_PROGRESS_CLOSE close = nullptr;
  void* context = nullptr;
  bool shown = false;
};

struct MessageHook {
  TL_MESSAGE show = nullptr;
  void* context = nullptr;
};

ProgressHook& progress() {
  static ProgressHook hook;
  return hook;
}

MessageHook& messageHook() {
  static MessageHook hook;
  return hook;
}

}  // namespace

void setProgress(TL_PROGRESS_OPEN open, TL_PROGRESS_STEP step, TL_PROGRESS_CLOSE close, void* context) {
  progress() = {open, step, close, context, false};
}

void setMessage(TL_MESSAGE message, void* context) { messageHook() = {message, context}; }

void progressOpen(const std::string& caption, const std::string& text, int maximum) {
  auto& p = progress();
  if (p.shown) return;
  p.shown = true;
  if (p.open != nullptr) p.open(p.context, caption.c_str(), text.c_str(), maximum);
}

void progressStep(int position, const std::string& text) {
  auto& p = progress();
  if (p.shown && p.step != nullptr) p.step(p.context, position, text.empty() ? nullptr : text.c_str());
}

void progressClose() {
  auto& p = progress();
  if (!p.shown) return;
  p.shown = false;
  if (p.close != nullptr) p.close(p.context);
}

void message(const std::string& caption, const std::string& text) {
  auto& m = messageHook();
  if (m.show != nullptr) m.show(m.context, caption.c_str(), text.c_str());
}

}  // namespace termlink::hooks
