// Texts the record functions show or return, kept byte-exact.
#pragma once

namespace termlink::records::texts {

inline constexpr const char* kCaptionMachine = "DOWNLOADING JH:";
inline constexpr const char* kCaptionAddress = "DOWNLOADING IP:";
inline constexpr const char* kDownloading = "Downloading the data, please wait a moment!";
inline constexpr const char* kDownloadedOf = "Downloading the data, complete %d of %d";
inline constexpr const char* kSaving = "Saving the data, please wait a moment!";
inline constexpr const char* kSavingLan = "Saving the data, please wait a moment  ";
inline constexpr const char* kSystemError = "系统错误 : ";
// The real-time text of an old-type terminal without a record.
inline constexpr const char* kNoRecord = "00000000000000000000";

}  // namespace termlink::records::texts
