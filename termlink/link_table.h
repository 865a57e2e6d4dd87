// Every link the library holds open: the one of the current conversation,
// and those handed to callers, named by a handle (the link's descriptor) they
// pass back (ports kept open, real-time sockets, bulk transfers). Handles the
// library did not give out name nothing.
#pragma once

#include <map>
#include <memory>

#include "platform/link/link.h"

namespace termlink {

using velmora::link::Link;

class LinkTable {
 public:
  // The current conversation's link; null between conversations.
  Link* current() const { return current_.get(); }
  Link* setCurrent(std::unique_ptr<Link> link);

  // Hands a link to the caller; its handle (never 0), or 0 for no link.
  int hold(std::unique_ptr<Link> link);
  // Hands the current link to the caller; 0 when there is none.
  int holdCurrent() { return hold(std::move(current_)); }
  // The link a handle names; null for a handle the library did not give out.
  Link* held(int handle) const;

  // Closes a link wherever it is kept; null: nothing.
  void close(Link* link);
  // Closes the link a handle names; false when it names none.
  bool closeHandle(int handle);

 private:
  std::unique_ptr<Link> current_;
  std::map<int, std::unique_ptr<Link>> held_;
};

}  // namespace termlink
