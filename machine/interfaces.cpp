// Out-of-line destructors and the collection interfaces' instantiations:
// the type information of every interface lives in this library alone, so
// that casts and catches agree in every module that loads it.
#include "machine/collections.h"
#include "machine/imachine.h"
#include "machine/items.h"
#include "machine/kq_record.h"

namespace velmora::machine {

IStafItem::~IStafItem() = default;
IStafNoItem::~IStafNoItem() = default;
IMsgItem::~IMsgItem() = default;
IFPItem::~IFPItem() = default;
IFPDataItem::~IFPDataItem() = default;
IKQRecord::~IKQRecord() = default;
IMachine::~IMachine() = default;

template <typename ItemInterface>
ICollection<ItemInterface>::~ICollection() = default;

template class ICollection<IStafItem>;
template class ICollection<IStafNoItem>;
template class ICollection<IMsgItem>;
template class ICollection<IFPItem>;
template class ICollection<IFPDataItem>;

IStafItems::~IStafItems() = default;
IStafNoItems::~IStafNoItems() = default;
IMsgItems::~IMsgItems() = default;
IFPItems::~IFPItems() = default;
IFPDataItems::~IFPDataItems() = default;

}  // namespace velmora::machine
