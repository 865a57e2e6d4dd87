// The automation error: what a caller of an automation interface receives
// when an object fails at the interface level (an index out of range, a
// record line that does not convert, an exception no driver caught).
// Ordinary command failures are not automation errors: they answer through
// their Result flag and the object's last error.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "automation/automation_api.h"

namespace velmora::automation {

class VELMORA_AUTOMATION_API AutomationError : public std::runtime_error {
 public:
  // `source` names the object that failed (its ProgID), `description` is
  // the text shown to the caller.
  AutomationError(std::string source, const std::string& description);
  ~AutomationError() override;

  const std::string& source() const { return source_; }
  std::string description() const { return what(); }

 private:
  std::string source_;
};

// Runs `body` at an interface boundary: an AutomationError passes as it is,
// any other exception becomes an AutomationError from `source` that carries
// the exception's message.
template <typename Body>
auto atBoundary(std::string_view source, Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const AutomationError&) {
    throw;
  } catch (const std::exception& e) {
    throw AutomationError(std::string(source), e.what());
  } catch (...) {
    throw AutomationError(std::string(source), "unknown exception");
  }
}

}  // namespace velmora::automation
