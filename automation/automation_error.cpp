#include "automation/automation_error.h"

#include "automation/automation_object.h"

namespace velmora::automation {

// Out of line, so that the type information of both classes lives in this
// library alone and is the same in every module that catches or casts.
AutomationObject::~AutomationObject() = default;

AutomationError::AutomationError(std::string source, const std::string& description)
    : std::runtime_error(description), source_(std::move(source)) {}

AutomationError::~AutomationError() = default;

}  // namespace velmora::automation
