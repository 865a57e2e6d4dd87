// Constructors of the library's classes, for the class factory and for the
// collections that make their items (not exported).
#pragma once

#include <memory>

#include "machine/collections.h"
#include "machine/kq_record.h"

namespace velmora::machine {

std::shared_ptr<IStafItem> newStafItem();
std::shared_ptr<IStafNoItem> newStafNoItem();
std::shared_ptr<IMsgItem> newMsgItem();
std::shared_ptr<IFPItem> newFPItem();
std::shared_ptr<IFPDataItem> newFPDataItem();
std::shared_ptr<IKQRecord> newKQRecord();

std::shared_ptr<IStafItems> newStafItems();
std::shared_ptr<IStafNoItems> newStafNoItems();
std::shared_ptr<IMsgItems> newMsgItems();
std::shared_ptr<IFPItems> newFPItems();
std::shared_ptr<IFPDataItems> newFPDataItems();

}  // namespace velmora::machine
