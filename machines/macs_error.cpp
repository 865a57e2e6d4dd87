/*
 * Maps error codes to the texts shown by the collection and by items. collectionErrorText knows
 * only the success code 2000 and codes 3001 to 3005. itemErrorText first tries its named low
 * codes, then hands the driver's range to txErrorText, then looks up codes 3001 to 3011 in its own
 * table. Any code it cannot place gives an empty view.
 */
#include "machines/macs_error.h"

#include <array>

#include "machine/tx_error.h"

namespace velmora::machines {
namespace {

// Indexed by code - msetCLASSNOTREG.
constexpr std::array<std::string_view, 5> kCollectionTexts{
    "类未注册",          // msetCLASSNOTREG
    "此类不支持",        // msetCLASSNOTSUPPORT
    "机号超出允许范围",  // msetMACNOOUTOFRANGE
    "机号已存在",        // msetMACNOEXIST
    "机号不存在",        // msetMACNONOTEXIST
};

// Indexed by code - msetCLASSNOTREG.
constexpr std::array<std::string_view, 11> kItemTexts{
    "类未注册",            // msetCLASSNOTREG
    "类不支持",            // msetCLASSNOTSUPPORT
    "机号超过范围",        // msetMACNOOUTOFRANGE
    "机号已存在",          // msetMACNOEXIST
    "机号不存在",          // msetMACNONOTEXIST
    "执行中出错",          // msetExecError
    "字符串太长",          // msetStringTooLong
    "端口号超出范围",      // msetCOMNOOUTOFRANGE
    "不支持的波特率",      // msetCOMSPEEDNOTSURPORT
    "数据库对象未设置",    // msetDBProxyNotSet
    "设备对象尚未建立!",  // msetMacObjectNotCreate
};

}  // namespace

// For example, code 3004 gives index 3 of kCollectionTexts, while 3006 is outside the range and
// gives an empty view.
std::string_view collectionErrorText(std::int32_t code) {
  if (code == kCollectionSuccess) return "无错";
  // The range check runs before the array index, so no code can read past the five entries.
  if (code < msetCLASSNOTREG || code > msetMACNONOTEXIST) return {};
  return kCollectionTexts[static_cast<std::size_t>(code - msetCLASSNOTREG)];
}

std::string_view itemErrorText(std::int32_t code) {
  switch (code) {
    case kNotConnected:
      return "未连接数据库";
    case kIdNotFound:
      return "指定ID不存在";
    case kIdZero:
      return "ID号不能为0";
    case kNoItem:
      return "接口不能为空";
    case kRegistryUnreadable:
      return "注册表无法打开";
    default:
      break;
  }
  // Codes inside the driver's range take the driver library's text.
  if (code >= machine::metNOTHING && code <= machine::metSETCOMPORTERROR) return machine::txErrorText(code);
  // For example, 3011 gives index 10, the last entry of kItemTexts.
  if (code >= msetCLASSNOTREG && code <= msetMacObjectNotCreate) {
    return kItemTexts[static_cast<std::size_t>(code - msetCLASSNOTREG)];
  }
  return {};
}

}  // namespace velmora::machines
