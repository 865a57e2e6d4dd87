// The variant enumerator that every collection is: it hands out its items
// as variants holding object references, from one current position.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "automation/automation_api.h"
#include "automation/automation_object.h"
#include "automation/variant.h"

namespace velmora::automation {

class VELMORA_AUTOMATION_API IEnumVariant : public AutomationObject {
 public:
  ~IEnumVariant() override;

  // Replaces `items` with up to `count` items from the current position and
  // advances the position by as many; stores that number in `fetched` when
  // given. True when all `count` were handed out.
  virtual bool Next(std::uint32_t count, std::vector<Variant>& items,
                    std::uint32_t* fetched = nullptr) = 0;
  // Moves the position `count` items on.
  virtual void Skip(std::uint32_t count) = 0;
  // Back to the first item.
  virtual void Reset() = 0;
  // A further enumerator over the same items, at the first item.
  virtual std::shared_ptr<IEnumVariant> Clone() = 0;
};

}  // namespace velmora::automation
