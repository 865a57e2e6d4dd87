#include "machine/tx_error.h"

#include <array>

namespace velmora::machine {
namespace {

// Indexed by code - metNOTHING.
constexpr std::array<std::string_view, 21> kTexts{
    "无错",                      // metNOTHING
    "通讯错误",                  // metCOMMFAIL
    "指定方法不支持",            // metMETHODNOSUPPORT
    "类未注册",                  // metCLASSNOREG
    "类不支持",                  // metCLASSNOSUPPORT
    "机号超过允许范围",          // metMACNOOUTOFRANGE
    "端口打开出错",              // metCOMOPENERROR
    "考勤机无回应",              // metMACNORESPONE
    "读取文件失败",              // metFILEREADERROR
    "此卡号未发行",              // metCARDNOTSEND
    "执行中出错",                // metEXECERROR
    "源机号不能与目标机号相同",  // metMACNOCANTEQUAL
    "分隔字符串失败",            // metDIVSTRINGERROR
    "下传指纹数据失败",          // metDOWNLOADFPFAILED
    "上传指纹数据失败",          // metUPLOADFPFAILED
    "指纹编号不存在",            // metFPNONOTHAVE
    "指纹数据不存在",            // metFPDATANOTHAVE
    "日期字符串格式错误",        // metDTSTRERROR
    "设置端口号失败",            // metSETCOMPORTERROR
    "",                          // metREADDATAFROMMACERROR
    "",                          // metFILENOTEXIST
};

}  // namespace

std::string_view txErrorText(std::int32_t code) {
  if (code < metNOTHING || code > metFILENOTEXIST) return {};
  return kTexts[static_cast<std::size_t>(code - metNOTHING)];
}

}  // namespace velmora::machine
