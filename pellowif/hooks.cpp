/*
 * Keeps the host's progress display and message box in one function-local static and forwards
 * calls to them. Per-slot events instead go to the hook stored in that slot's notification table.
 * When no hook is set, post does nothing and message returns false.
 */
#include "pellowif/hooks.h"

#include "platform/progress_hook.h"

namespace pellowif::hooks {

namespace {

// What the host lent: a progress display and a message box.
struct HostHooks {
  velmora::platform::ProgressHook<PW_PROGRESS_OPEN, PW_PROGRESS_STEP, PW_PROGRESS_CLOSE> progress;
  PW_MESSAGE message = nullptr;
  void* messageContext = nullptr;
};

HostHooks& host() {
  // Built on first use, so the setters and every forwarding call share one instance for the whole
  // process.
  static HostHooks hooks;
  return hooks;
}

}  // namespace

void post(const Notification& target, int event, std::intptr_t wParam) {
  if (target.hook != nullptr) target.hook(target.context, event, wParam);
}

void post(const PortSlot& slot, int event, std::intptr_t wParam) {
  // An event outside 0..PW_EVENT_COUNT-1 is dropped before it can index the notification array.
  if (event < 0 || event >= PW_EVENT_COUNT) return;
  post(slot.notifications[static_cast<std::size_t>(event)], event, wParam);
}

void setProgress(PW_PROGRESS_OPEN open, PW_PROGRESS_STEP step, PW_PROGRESS_CLOSE close, void* context) {
  host().progress.set(open, step, close, context);
}

void setMessage(PW_MESSAGE message, void* context) {
  host().message = message;
  host().messageContext = context;
}

void progressOpen(const std::string& caption, const std::string& text, int maximum) {
  host().progress.open(caption, text, maximum);
}

bool progressStep(int position, const std::string& text) { return host().progress.step(position, text); }

void progressClose() { host().progress.close(); }

bool message(int kind, const std::string& caption, const std::string& text) {
  const HostHooks& h = host();
  if (h.message == nullptr) return false;
  // Any nonzero answer from the host counts as true.
  return h.message(h.messageContext, kind, caption.c_str(), text.c_str()) != 0;
}

}  // namespace pellowif::hooks
