/*
 * Holds ownership of every open link, either in the current slot or in a map keyed by descriptor.
 * close and closeHandle look in the current slot first, then in the map.
 */
#include "termlink/link_table.h"

namespace termlink {

Link* LinkTable::setCurrent(std::unique_ptr<Link> link) {
  current_ = std::move(link);
  return current_.get();
}

int LinkTable::hold(std::unique_ptr<Link> link) {
  // A null or closed link gives 0 and is destroyed when the unique_ptr leaves scope.
  if (!link || !link->isOpen()) return 0;
  const int handle = link->fd();
  // A link already held under the same descriptor is replaced and destroyed.
  held_[handle] = std::move(link);
  return handle;
}

Link* LinkTable::held(int handle) const {
  const auto it = held_.find(handle);
  return it == held_.end() ? nullptr : it->second.get();
}

void LinkTable::close(Link* link) {
  if (link == nullptr) return;
  if (link == current_.get()) {
    current_.reset();
    return;
  }
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    if (it->second.get() == link) {
      held_.erase(it);
      return;
    }
  }
}

bool LinkTable::closeHandle(int handle) {
  if (current_ && current_->fd() == handle) {
    current_.reset();
    return true;
  }
  return held_.erase(handle) > 0;
}

}  // namespace termlink
