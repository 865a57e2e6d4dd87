// The texts of the collection and of the item, byte for byte, by code.
#include <gtest/gtest.h>

#include "machines/macs_error.h"

using namespace velmora::machines;

// Codes this table lacks, such as 2 and 2010 (which the item table does know), yield an empty
// text, as do 3000 and 3006.
TEST(ErrorTexts, CollectionTextsByCode) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {2000, "无错"},     {3000, ""},           {3001, "类未注册"},         {3002, "此类不支持"},
      {3003, "机号超出允许范围"}, {3004, "机号已存在"}, {3005, "机号不存在"}, {3006, ""},
      {2, ""},            {2010, ""},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(collectionErrorText(code), text) << code;
}

// Same codes can read differently from the collection's, e.g. 3002 and 3003; 3000, 3012 and 0
// yield empty text.
TEST(ErrorTexts, ItemTextsByCode) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {2, "未连接数据库"},
      {6, "指定ID不存在"},
      {7, "ID号不能为0"},
      {8, "接口不能为空"},
      {2000, "无错"},
      {2010, "执行中出错"},
      {2018, "设置端口号失败"},
      {2019, ""},  // the driver's own text
      {3000, ""},
      {3001, "类未注册"},
      {3002, "类不支持"},
      {3003, "机号超过范围"},
      {3004, "机号已存在"},
      {3005, "机号不存在"},
      {3006, "执行中出错"},
      {3007, "字符串太长"},
      {3008, "端口号超出范围"},
      {3009, "不支持的波特率"},
      {3010, "数据库对象未设置"},
      {3011, "设备对象尚未建立!"},
      {3012, ""},
      {9001, "注册表无法打开"},
      {0, ""},
  };
  // Streaming the code names the failing case in the output.
  for (const auto& [code, text] : cases) EXPECT_EQ(itemErrorText(code), text) << code;
}
