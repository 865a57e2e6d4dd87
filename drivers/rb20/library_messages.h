// What the card terminal library tells the operator during one call (a
// record file it could not write, and where the downloaded records are kept
// instead), collected so that the driver can pass it on in its error text.
//
// The library has one message hook per process; the driver is its only
// client there (two users must not run commands side by side), so it takes
// the hook while a collector lives and leaves it unset afterwards.
#pragma once

#include <string>
#include <vector>

namespace velmora::drivers::rb20 {

class LibraryMessages {
 public:
  LibraryMessages();
  ~LibraryMessages();
  LibraryMessages(const LibraryMessages&) = delete;
  LibraryMessages& operator=(const LibraryMessages&) = delete;

  // The messages so far joined by "; ", empty when there was none.
  std::string text() const;

 private:
  static void collect(void* self, const char* caption, const char* text);
  std::vector<std::string> messages_;
};

}  // namespace velmora::drivers::rb20
