// Reading raw and record files, and writing them through the platform's
// atomic replace (a temporary file in the same folder, flushed, checked and
// renamed): a crash or a full disk never costs what a file held before.
// Backups are new files instead, created only where no file stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace termlink::records {

inline constexpr int kSaveTries = 10;
inline constexpr int kSaveRetryPauseMs = 300;

// The folder with exactly one '/' at its end ("/" stays "/", "" stays "").
std::string withSeparator(std::string folder);
// A name inside a folder, exactly one '/' between them.
std::string inFolder(const std::string& folder, const std::string& name);

// The whole file; nothing when it is missing or cannot be read.
std::optional<std::string> readFile(const std::string& path);
bool fileExists(const std::string& path);

// One try. On failure `failure` (when given) gets a reason such as
// `Cannot write file "…". No space left on device`.
bool writeFile(const std::string& path, std::string_view content, std::string* failure = nullptr);

// Up to ten tries, 300 ms apart, each checked afterwards: the file must
// exist with the content's size. `failure` as for writeFile, of the last try.
bool writeFileVerified(const std::string& path, std::string_view content, std::string* failure = nullptr);

enum class NewFile { Written, NameTaken, Failed };

// Creates the file only when nothing stands at `path` (O_CREAT|O_EXCL, so two
// writers, in one process or in two, never both get the name), writes the
// content and flushes it and the folder entry to disk. NameTaken leaves the
// existing file alone; Failed leaves nothing behind and a reason in
// `failure`.
NewFile writeNewFile(const std::string& path, std::string_view content, std::string* failure);

}  // namespace termlink::records
