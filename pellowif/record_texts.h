// The texts the record-file read shows, in the three sets chosen by the
// PC's code page: simplified Chinese, traditional Chinese, English. All
// UTF-8.
#pragma once

namespace pellowif::record_texts {

struct Texts {
  const char* firstBatch;  // %d: seconds
  const char* saving;      // %d/%d: record, total
  const char* stopQuestion;
  const char* informationCaption;
  const char* confirmCaption;
  const char* warningCaption;
  const char* errorCaption;
};

const Texts& forCodePage(int codePage);

}  // namespace pellowif::record_texts
