// Whole-file reads and atomic replacement: a new content is written to a
// temporary file in the same folder, flushed to disk, checked and renamed
// over the old file, so a crash or a full disk never leaves a half-written
// file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::platform {

// The file's bytes; empty when the file does not exist; nothing when it
// exists but cannot be read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path);

// Replaces (or creates) the file with `content`. False when anything failed,
// or when the path names something other than a regular file; the old file
// is then untouched.
bool replaceFile(const std::string& path, std::span<const std::uint8_t> content);

}  // namespace velmora::platform
