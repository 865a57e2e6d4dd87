// The common base of every object that crosses an automation interface.
//
// Objects are owned through std::shared_ptr; an interface is an abstract
// class derived from AutomationObject, and asking an object for another
// interface is a dynamic_pointer_cast.
#pragma once

#include "automation/automation_api.h"

namespace velmora::automation {

class VELMORA_AUTOMATION_API AutomationObject {
 public:
  virtual ~AutomationObject();

 protected:
  AutomationObject() = default;
  AutomationObject(const AutomationObject&) = default;
  AutomationObject& operator=(const AutomationObject&) = default;
};

}  // namespace velmora::automation
