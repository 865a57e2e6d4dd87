// Reading raw and record files, and writing them through the platform's
// atomic replace (a temporary file in the same folder, flushed, checked and
// renamed): a crash or a full disk never costs what a file held before.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace termlink::records {

inline constexpr int kSaveTries = 10;
inline constexpr int kSaveRetryPauseMs = 300;

// The whole file; nothing when it is missing or cannot be read.
std::optional<std::string> readFile(const std::string& path);
bool fileExists(const std::string& path);

// One try. On failure `failure` (when given) gets a reason such as
// `Cannot write file "…". No space left on device`.
bool writeFile(const std::string& path, std::string_view content, std::string* failure = nullptr);

// Up to ten tries, 300 ms apart, each checked afterwards: the file must
// exist with the content's size.
bool writeFileVerified(const std::string& path, std::string_view content);

}  // namespace termlink::records
