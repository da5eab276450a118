#include "core/node/node.h"

#include <algorithm>
#include <cstring>

#include "core/runtime/id.h"

namespace tvc {

Node::Node() : id_(utils::gen_id()), name_("node_" + std::to_string(id_)) {}

Node::~Node() {
  if (const DestroyListener listener = destroy_listener_) listener(*this);
  if (parent_) parent_->children_.remove(this);
  for (Node* child : children_.take_all()) {
    child->parent_ = nullptr;
    child->release(nullptr);
  }
}

int Node::init(Renderer* renderer, Node* start) {
  _init(renderer);
  for_each_child<Node>(start ? start : this, [&](Node& child) { child.init(renderer, &child); });
  return 1;
}

int Node::cleanup(Renderer* renderer, Node* start) {
  _cleanup(renderer);
  for_each_child<Node>(start ? start : this, [&](Node& child) { child.cleanup(renderer, &child); });
  return 1;
}

int Node::update(float seconds, Node* start) {
  _update(seconds);
  for_each_child<Node>(start ? start : this, [&](Node& child) { child.update(seconds, &child); });
  return 1;
}

int Node::build(Node* start) {
  _build();
  for_each_child<Node>(start ? start : this, [](Node& child) { child.build(&child); });
  return 1;
}

void Node::render(Renderer* renderer, Node* start) {
  if (!renderer) return;
  if (render_state_) _render(renderer);
  if (children_render_state_) {
    for (Node* child : (start ? start : this)->children_) child->render(renderer, child);
  }
}

void Node::set_name(const char* name) {
  if (name) name_.assign(name, strnlen(name, kMaxNameLength));
}

bool Node::has_name(const char* name) const { return name && std::strncmp(name_.c_str(), name, kMaxNameLength) == 0; }

void Node::set_type(NodeType type) {
  type_ = type;
  types_ |= std::uint64_t{1} << static_cast<int>(type);
}

void Node::set_render_state(bool state, Node* start) {
  render_state_ = state;
  for_each_child<Node>(start, [&](Node& child) { child.set_render_state(state, &child); });
}

void Node::set_children_render_state(bool state, Node* start) {
  children_render_state_ = state;
  for_each_child<Node>(start, [&](Node& child) { child.set_children_render_state(state, &child); });
}

int Node::add_child(Node* child) {
  if (!child || child == this) return 0;
  if (child->parent_ == this) return 1;
  // A leaf is nobody's ancestor, which keeps the building of a long chain linear.
  if (child->get_num_children() > 0) {
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
      if (ancestor == child) return 0;
    }
  }

  if (child->parent_) {
    child->parent_->children_.remove(child);  // its reference passes to this node
  } else {
    child->add_ref();
  }
  child->parent_ = this;
  children_.push_back(child);
  return 1;
}

int Node::remove_child(Node* child, Renderer* renderer) {
  if (!child || child->parent_ != this) return 0;
  children_.remove(child);
  child->parent_ = nullptr;
  child->release(renderer);
  return 1;
}

int Node::count(int added, int held) {
  References before = references_.load();
  References after;
  do {
    after = {std::max(before.added + added, 0), std::max(before.held + held, 0)};
  } while (!references_.compare_exchange_weak(before, after));
  return after.total();
}

void Node::add_ref() { count(1, 0); }

void Node::remove_ref() { count(-1, 0); }

int Node::release(Renderer* renderer, Node* /*start*/) {
  const int left = count(-1, 0);
  if (left == 0) destroy(renderer);
  return left;
}

int Node::let_go(Renderer* renderer) {
  const int left = count(0, -1);
  if (left == 0) destroy(renderer);
  return left;
}

void Node::destroy(Renderer* renderer) {
  // A work list instead of recursion: scripts can build chains deeper than the stack.
  std::vector<Node*> doomed{this};
  while (!doomed.empty()) {
    Node* node = doomed.back();
    doomed.pop_back();
    node->hold();  // a hook that takes and drops a reference must not destroy the node again
    node->_cleanup(renderer);
    node->_kill(renderer);
    for (Node* child : node->children_.take_all()) {
      child->parent_ = nullptr;
      if (child->count(-1, 0) == 0) doomed.push_back(child);
    }
    delete node;
  }
}

}  // namespace tvc
