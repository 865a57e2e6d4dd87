// A progress display that a host lends a library through three C function
// pointers (open, step, close) and a context. It opens once, steps while
// shown and closes once; with no functions set it stays silent.
#pragma once

#include <string>
#include <type_traits>

namespace velmora::platform {

template <typename Open, typename Step, typename Close>
class ProgressHook {
 public:
  void set(Open open, Step step, Close close, void* context) {
    open_ = open;
    step_ = step;
    close_ = close;
    context_ = context;
    shown_ = false;
  }

  // Shows the display (nothing when it is already shown).
  void open(const std::string& caption, const std::string& text, int maximum) {
    if (shown_) return;
    shown_ = true;
    if (open_ != nullptr) open_(context_, caption.c_str(), text.c_str(), maximum);
  }

  // Moves it to `position`; an empty text keeps the shown one. True when
  // the host's step answers that the operator asks to close the display
  // (a step that answers nothing never does).
  bool step(int position, const std::string& text) {
    if (!shown_ || step_ == nullptr) return false;
    const char* shownText = text.empty() ? nullptr : text.c_str();
    if constexpr (std::is_void_v<std::invoke_result_t<Step, void*, int, const char*>>) {
      step_(context_, position, shownText);
      return false;
    } else {
      return step_(context_, position, shownText) != 0;
    }
  }

  // Closes it (nothing when it is not shown).
  void close() {
    if (!shown_) return;
    shown_ = false;
    if (close_ != nullptr) close_(context_);
  }

 private:
  Open open_ = nullptr;
  Step step_ = nullptr;
  Close close_ = nullptr;
  void* context_ = nullptr;
  bool shown_ = false;
};

}  // namespace velmora::platform
