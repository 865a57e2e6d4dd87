/*
 * Defines the enumerator interface's destructor out of line, in this library.
 */
#include "automation/enum_variant.h"

namespace velmora::automation {

IEnumVariant::~IEnumVariant() = default;

}  // namespace velmora::automation
