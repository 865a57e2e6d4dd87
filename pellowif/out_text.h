// Copying results into caller buffers: never more than the stated room,
// always terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "pellowif/pellowif.h"

namespace pellowif {

// Copies at most room - 1 characters and a terminating zero; nothing for a
// null buffer.
inline void copyOut(char* out, std::string_view text, std::size_t room = PW_REPLY_BUFFER) {
  if (out == nullptr || room == 0) return;
  const std::size_t n = text.size() < room - 1 ? text.size() : room - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

template <std::size_t N>
void copyField(char (&field)[N], std::string_view text) {
  copyOut(field, text, N);
}

}  // namespace pellowif
