#include "machines/save_checks.h"

#include <algorithm>
#include <array>

#include "machines/macs_error.h"
#include "outside/db/parameter.h"

namespace velmora::machines {
namespace {

constexpr std::array<std::int32_t, 10> kBaudRates{1200, 1800, 2400, 4800, 7200, 9600, 19200, 38400, 57600, 115200};

struct TextField {
  std::string MachineValues::*value;
  void (IMacItem::*set)(std::string);
  std::size_t limit;  // characters
  const char* tooLong;
  const char* label;  // what the operator calls the field
};

// Follows a field's label when its text holds a NUL character, which a
// PostgreSQL text cannot hold (the row would differ from the item).
constexpr const char* kHoldsNul = "不能包含空字符";

constexpr TextField kName{&MachineValues::macName, &IMacItem::setMacName, 50, "机器名称长度不能大于50位", "机器名称"};

// Checked after the port and the speed, in this order.
constexpr std::array<TextField, 5> kLaterFields{{
    {&MachineValues::address, &IMacItem::setAddress, 100, "地点长度不能大于100位", "地点"},
    {&MachineValues::ip, &IMacItem::setIP, 15, "IP地址长度不能大于15位", "IP地址"},
    {&MachineValues::pcPath, &IMacItem::setPC_Path, 255, "代理路径长度不能大于255位", "代理路径"},
    {&MachineValues::pcName, &IMacItem::setPC_Name, 50, "代理名称长度不能大于50位", "代理名称"},
    {&MachineValues::description, &IMacItem::setDescription, 255, "描述长度不能大于255位", "描述"},
}};

// Trims the field, writes it back when that changed it, and refuses it
// when too long or when a NUL character is left inside it.
std::optional<SaveRefusal> trimAndCheck(IMacItem& item, MachineValues& values, const TextField& field) {
  std::string& value = values.*field.value;
  if (!value.empty() && (static_cast<unsigned char>(value.front()) <= ' ' ||
                         static_cast<unsigned char>(value.back()) <= ' ')) {
    value = trimmed(value);
    (item.*field.set)(value);
  }
  if (db::characterCount(value) > field.limit) return SaveRefusal{msetStringTooLong, field.tooLong};
  if (value.find('\0') != std::string::npos) {
    return SaveRefusal{msetStringTooLong, std::string(field.label) + kHoldsNul};
  }
  return std::nullopt;
}

}  // namespace

std::string trimmed(const std::string& text) {
  auto blank = [](unsigned char c) { return c <= ' '; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  const auto last = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), blank).base();
  return std::string(first, last);
}

std::optional<SaveRefusal> checkForSave(IMacItem& item, MachineValues& values) {
  if (values.macNo <= 0) return SaveRefusal{msetMACNOOUTOFRANGE, "机号必须大于零"};
  if (auto refusal = trimAndCheck(item, values, kName)) return refusal;
  if (values.comNo == 0) return SaveRefusal{msetCOMNOOUTOFRANGE, ""};
  if (std::find(kBaudRates.begin(), kBaudRates.end(), values.comSpeed) == kBaudRates.end()) {
    return SaveRefusal{msetCOMSPEEDNOTSURPORT, "不支持的波特率"};
  }
  for (const TextField& field : kLaterFields) {
    if (auto refusal = trimAndCheck(item, values, field)) return refusal;
  }
  return std::nullopt;
}

}  // namespace velmora::machines
