// Exports through which a host registers its progress display and message box.
#include "termlink/export.h"
#include "termlink/hooks.h"

using namespace termlink;

TERMLINK_EXPORT int _SETPROGRESSHOOK(TL_PROGRESS_OPEN open, TL_PROGRESS_STEP step, TL_PROGRESS_CLOSE close,
                                     void* context) {
  hooks::setProgress(open, step, close, context);
  return 0;
}

TERMLINK_EXPORT int _SETMESSAGEHOOK(TL_MESSAGE message, void* context) {
  hooks::setMessage(message, context);
  return 0;
}
