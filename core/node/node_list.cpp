#include "core/node/node_list.h"

#include <bit>
#include <unordered_map>
#include <utility>

#include "core/node/node.h"

namespace tvc {
namespace {

std::size_t lowest_bit(std::size_t value) { return value & -value; }

}  // namespace

struct NodeList::Index {
  std::unordered_map<int, std::size_t> slot_of_id;
  /// A Fenwick tree over the slots: `counts[n - 1]` is the number of nodes in the `lowest_bit(n)` slots before slot n.
  std::vector<std::size_t> counts;
};

NodeList::NodeList() = default;
NodeList::~NodeList() = default;

bool NodeList::push_back(Node* node) {
  if (!index_) index_ = std::make_unique<Index>();
  if (!index_->slot_of_id.emplace(node->getid(), slots_.size()).second) return false;
  slots_.push_back(node);
  ++size_;

  const std::size_t n = slots_.size();
  std::size_t count = 1;
  for (std::size_t step = 1; step < lowest_bit(n); step *= 2) count += index_->counts[n - step - 1];
  index_->counts.push_back(count);
  return true;
}

bool NodeList::remove(const Node* node) {
  if (!index_) return false;
  const auto entry = index_->slot_of_id.extract(node->getid());
  if (!entry) return false;
  slots_[entry.mapped()] = nullptr;
  --size_;
  for (std::size_t n = entry.mapped() + 1; n <= slots_.size(); n += lowest_bit(n)) --index_->counts[n - 1];

  if (size_ * 2 < slots_.size()) {
    for (Node* kept : take_all()) push_back(kept);
  }
  return true;
}

std::vector<Node*> NodeList::take_all() {
  std::erase(slots_, nullptr);
  size_ = 0;
  index_.reset();
  return std::exchange(slots_, {});
}

Node* NodeList::at(std::size_t index) const {
  if (index >= size_) return nullptr;
  if (size_ == slots_.size()) return slots_[index];

  std::size_t slot = 0;
  for (std::size_t step = std::bit_floor(slots_.size()); step > 0; step /= 2) {
    if (slot + step <= slots_.size() && index_->counts[slot + step - 1] <= index) {
      slot += step;
      index -= index_->counts[slot - 1];
    }
  }
  return slots_[slot];
}

Node* NodeList::find(int id) const {
  if (!index_) return nullptr;
  const auto found = index_->slot_of_id.find(id);
  return found == index_->slot_of_id.end() ? nullptr : slots_[found->second];
}

}  // namespace tvc
