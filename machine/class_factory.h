// The class factory of the library: every class has a fixed class
// identifier and the ProgID "Machine." + class name. Callers create the
// collections they pass to drivers here; drivers create KQRecord objects
// here (by its class identifier).
//
// libmachine.so is also a plug-in: it exports the factory and
// self-registration entry points of automation/plugin_abi.h, so that its
// classes can be created through the registry store as well.
#pragma once

#include <memory>

#include "automation/class_factory.h"
#include "machine/collections.h"
#include "machine/kq_record.h"
#include "machine/machine_api.h"

namespace velmora::automation {
template <> inline constexpr const char* kClassIdOf<machine::IStafItem> = "{14C8A201-9D57-4FB4-BEF2-1988AD1BDB3E}";
template <> inline constexpr const char* kClassIdOf<machine::IStafItems> = "{9BE4E8DD-3129-4AC5-A95F-74FCA09C1B0E}";
template <> inline constexpr const char* kClassIdOf<machine::IStafNoItem> = "{9D3F0D6C-C30E-493C-B235-249C4CA594F4}";
template <> inline constexpr const char* kClassIdOf<machine::IStafNoItems> = "{54750A5E-5C78-4B10-9284-0196E63EE1FC}";
template <> inline constexpr const char* kClassIdOf<machine::IMsgItem> = "{39BE370A-9D0E-447F-97EF-27468AF00D30}";
template <> inline constexpr const char* kClassIdOf<machine::IMsgItems> = "{689E258F-E703-4693-8C9C-66497253D084}";
template <> inline constexpr const char* kClassIdOf<machine::IFPItem> = "{D39D60C8-C65D-483B-B667-C839A038F85A}";
template <> inline constexpr const char* kClassIdOf<machine::IFPItems> = "{CEA88847-4F1E-480E-8C4C-2E731D57E173}";
template <> inline constexpr const char* kClassIdOf<machine::IFPDataItem> = "{AFD16126-A1EB-4755-8378-A8809D28CD37}";
template <> inline constexpr const char* kClassIdOf<machine::IFPDataItems> = "{E73799C6-AADC-48AD-ADDC-39BE62BF6904}";
template <> inline constexpr const char* kClassIdOf<machine::IKQRecord> = "{7679F469-74C5-4E6D-87F8-BE0E2DFFE4DD}";
}  // namespace velmora::automation

namespace velmora::machine {

VELMORA_CLASS_FACTORY_API(VELMORA_MACHINE_API)

}  // namespace velmora::machine
