/*
 * Maps the PC's code page to one of three fixed text sets: 936 picks the simplified set, 950 the
 * traditional set, and any other value, zero and negatives included, the English set.
 */
#include "pellowif/record_texts.h"

namespace pellowif::record_texts {

namespace {

// Each initializer follows the field order of Texts, so the %d placeholders must stay where that
// struct says.
constexpr Texts kSimplified = {"正在读取第一批数据,大约需 %d 秒.", "正在保存第 %d/%d 条记录...", "您确实要中止数据接收吗?",
                               "信息", "确认", "警告", "错误"};
constexpr Texts kTraditional = {"正在讀取第一批數據,大約需 %d 秒.", "正在保存第 %d/%d 條記錄...", "您確實要中止數據接收嗎?",
                                "信息", "確認", "警告", "錯誤"};
constexpr Texts kEnglish = {"Reading the first data, about %d seconds.", "Saving %d/%d records...",
                            "Do you want to stop receiving the data?", "Information", "Confirm", "Warning", "Error"};

}  // namespace

const Texts& forCodePage(int codePage) {
  if (codePage == 936) return kSimplified;
  if (codePage == 950) return kTraditional;
  return kEnglish;
}

}  // namespace pellowif::record_texts
