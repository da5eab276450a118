#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tvc {

class Node;

/// Borrowed nodes in the order of their insertion, each at most once. Insertion, removal and access by id or by
/// index all take at most logarithmic time, in whatever order they come.
class NodeList {
 public:
  /// Any change of the list ends the life of its iterators.
  class Iterator {
   public:
    Iterator(Node* const* slot, Node* const* end) : slot_(slot), end_(end) { skip_holes(); }
    Node* operator*() const { return *slot_; }
    Iterator& operator++() {
      ++slot_;
      skip_holes();
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    void skip_holes() {
      while (slot_ != end_ && !*slot_) ++slot_;
    }

    Node* const* slot_;
    Node* const* end_;
  };

  NodeList();
  ~NodeList();

  /// False for a node that is listed already, and for one that is not listed.
  bool push_back(Node* node);
  bool remove(const Node* node);
  /// Empties the list and returns what it held.
  std::vector<Node*> take_all();

  std::size_t size() const { return size_; }
  /// Null past the end, and for an unknown id.
  Node* at(std::size_t index) const;
  Node* find(int id) const;

  Iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
  Iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }

 private:
  struct Index;

  /// Removal leaves a null hole; the holes are closed when they outnumber the nodes.
  std::vector<Node*> slots_;
  std::size_t size_ = 0;
  /// Made with the first insertion, since most nodes never have a child.
  std::unique_ptr<Index> index_;
};

}  // namespace tvc
