/*
 * Holds the host's progress and message callbacks in function-local statics, created on first use.
 * The library's calls are forwarded to them with the registered context pointer.
 */
#include "termlink/hooks.h"

#include "platform/progress_hook.h"

namespace termlink::hooks {

namespace {

struct MessageHook {
  TL_MESSAGE show = nullptr;
  void* context = nullptr;
};

auto& progress() {
  static velmora::platform::ProgressHook<TL_PROGRESS_OPEN, TL_PROGRESS_STEP, TL_PROGRESS_CLOSE> hook;
  return hook;
}

MessageHook& messageHook() {
  static MessageHook hook;
  return hook;
}

}  // namespace

void setProgress(TL_PROGRESS_OPEN open, TL_PROGRESS_STEP step, TL_PROGRESS_CLOSE close, void* context) {
  progress().set(open, step, close, context);
}

// Registering replaces both callback and context; a null callback silences messages again.
void setMessage(TL_MESSAGE message, void* context) { messageHook() = {message, context}; }

void progressOpen(const std::string& caption, const std::string& text, int maximum) {
  progress().open(caption, text, maximum);
}

void progressStep(int position, const std::string& text) { progress().step(position, text); }

void progressClose() { progress().close(); }

void message(const std::string& caption, const std::string& text) {
  auto& m = messageHook();
  // The text pointers stay valid only for the duration of the callback.
  if (m.show != nullptr) m.show(m.context, caption.c_str(), text.c_str());
}

}  // namespace termlink::hooks
