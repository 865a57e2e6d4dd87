// The two operations of the lists kept sorted by a number (drivers by
// model id, terminals by machine number): insertion at the sorted place
// and binary search.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::machines {

// Inserts `item` after the last element whose key is smaller than its
// key, scanning from the end, or at the front when there is none.
template <typename T, typename KeyOf>
void insertSorted(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> item, KeyOf keyOf) {
  const auto key = keyOf(*item);
  auto position = list.end();
  while (position != list.begin() && !(keyOf(**(position - 1)) < key)) --position;
  list.insert(position, std::move(item));
}

// The index of an element with `key`, or -1.
template <typename T, typename KeyOf>
std::int32_t binaryFind(const std::vector<std::shared_ptr<T>>& list, std::int32_t key, KeyOf keyOf) {
  std::size_t low = 0;
  std::size_t high = list.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::int32_t found = keyOf(*list[middle]);
    if (found == key) return static_cast<std::int32_t>(middle);
    if (found < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return -1;
}

}  // namespace velmora::machines
