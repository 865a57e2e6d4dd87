/*
 * Collects the card terminal library's operator messages while a collector object lives. The
 * constructor points the library's single message hook at collect, passing this object, and the
 * destructor unsets the hook. text() joins what was collected.
 */
#include "drivers/rb20/library_messages.h"

#include "termlink/termlink.h"

namespace velmora::drivers::rb20 {

LibraryMessages::LibraryMessages() { _SETMESSAGEHOOK(&LibraryMessages::collect, this); }

LibraryMessages::~LibraryMessages() { _SETMESSAGEHOOK(nullptr, nullptr); }

void LibraryMessages::collect(void* self, const char* caption, const char* text) {
  // A null or empty caption drops the "caption: " prefix, and a null text adds nothing, so a
  // stored message can be empty.
  std::string message = caption != nullptr && *caption != '\0' ? std::string(caption) + ": " : "";
  if (text != nullptr) message += text;
  static_cast<LibraryMessages*>(self)->messages_.push_back(message);
}

std::string LibraryMessages::text() const {
  std::string joined;
  for (const auto& m : messages_) joined += (joined.empty() ? "" : "; ") + m;
  return joined;
}

}  // namespace velmora::drivers::rb20
