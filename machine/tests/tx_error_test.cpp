// The error texts, byte for byte.
#include <gtest/gtest.h>

#include "machine/tx_error.h"

using namespace velmora::machine;

namespace {

// Each enumerated code is compared with its exact text. Then come the empty answers: the two codes
// that have none, and codes on both sides of 2000 to 2020 (0, 1999, 2021, 8001, -1).
TEST(TxErrorText, GivesEachCodeItsText) {
  const struct {
    std::int32_t code;
    const char* text;
  } table[] = {
      {metNOTHING, "无错"},
      {metCOMMFAIL, "通讯错误"},
      {metMETHODNOSUPPORT, "指定方法不支持"},
      {metCLASSNOREG, "类未注册"},
      {metCLASSNOSUPPORT, "类不支持"},
      {metMACNOOUTOFRANGE, "机号超过允许范围"},
      {metCOMOPENERROR, "端口打开出错"},
      {metMACNORESPONE, "考勤机无回应"},
      {metFILEREADERROR, "读取文件失败"},
      {metCARDNOTSEND, "此卡号未发行"},
      {metEXECERROR, "执行中出错"},
      {metMACNOCANTEQUAL, "源机号不能与目标机号相同"},
      {metDIVSTRINGERROR, "分隔字符串失败"},
      {metDOWNLOADFPFAILED, "下传指纹数据失败"},
      {metUPLOADFPFAILED, "上传指纹数据失败"},
      {metFPNONOTHAVE, "指纹编号不存在"},
      {metFPDATANOTHAVE, "指纹数据不存在"},
      {metDTSTRERROR, "日期字符串格式错误"},
      {metSETCOMPORTERROR, "设置端口号失败"},
      // No text of their own, and none for codes outside the enumeration.
      {metREADDATAFROMMACERROR, ""},
      {metFILENOTEXIST, ""},
      {0, ""},
      {1999, ""},
      {2021, ""},
      {8001, ""},
      {-1, ""},
  };
  // The code is streamed on failure to name the row that broke.
  for (const auto& row : table) EXPECT_EQ(txErrorText(row.code), row.text) << row.code;
}

}  // namespace
