#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/node/node_list.h"
#include "core/node/node_type.h"

namespace tvc {

class Renderer;

/// The root of every scene object and GPU resource.
///
/// Ownership
/// - A node is made with `new` (or `make_ref`) and has no references. Whoever keeps it takes one, best by keeping
///   it in a `Ref` (ref.h), else with `add_ref`, given back by `release`.
/// - The node is destroyed when its last reference goes, or by a `release` while it has none: `_cleanup` and
///   `_kill` run with the renderer of that call, the children are released with it, and the node is deleted. So
///   give the last reference back with the renderer that drew the node, or its GPU objects stay until that
///   renderer stops.
/// - A parent has one reference on each child, and a child has one parent. A manager has one on each resource that
///   it lists. An object holds its materials, and a material its program and textures, in a `Ref`.
/// - Nothing is left dangling. A node that others refer to outlives its creator's `release`; a `release` too many
///   cannot take away a reference held by a `Ref`; and a node that dies leaves its parent and its manager.
/// - A node may also be a local variable or a member. Then it must not become a child or be put in a `Ref`, and its
///   owner calls `cleanup`.
///
/// References may be taken and dropped on any thread. Everything else about one tree belongs to one thread at a time.
///
/// An operation with a `start` argument acts on this node and then on the children of `start`, each of them being
/// the `start` of its own call. Passing the node itself therefore reaches everything below it. Each operation says
/// whether a null `start` means the node itself or no children.
class Node {
 public:
  static constexpr NodeType kType = NodeType::kNode;
  static constexpr std::size_t kMaxNameLength = 127;

  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  /// Each runs its hook below and goes on to the children; a null `start` is the node itself. They give 1: the
  /// result of a hook is for those who call it directly.
  virtual int init(Renderer* renderer, Node* start = nullptr);
  virtual int cleanup(Renderer* renderer, Node* start = nullptr);
  virtual int update(float seconds, Node* start = nullptr);
  virtual int build(Node* start = nullptr);
  /// Draws the node if its render state is on, then the children if its children's render state is on.
  virtual void render(Renderer* renderer, Node* start = nullptr);

  /// The node's own share of the above, which is nothing here. The renderer may be null except for `_render`.
  /// `_cleanup` gives back GPU objects and references, and may run more than once.
  virtual int _init(Renderer*) { return 1; }
  virtual int _cleanup(Renderer*) { return 1; }
  virtual int _update(float /*seconds*/) { return 1; }
  virtual int _build() { return 1; }
  virtual void _render(Renderer*) {}
  /// Runs once, after the last `_cleanup` and just before the node is deleted.
  virtual int _kill(Renderer*) { return 1; }

  /// Unique in the process and never reused.
  int getid() const { return id_; }
  int get_id() const { return id_; }

  /// "node_" and the id until it is set. A null name changes nothing; a long one is cut to `kMaxNameLength`.
  virtual void set_name(const char* name);
  const char* get_name() const { return name_.c_str(); }
  /// Whether this is the node's name, as far as names are kept. False for null.
  bool has_name(const char* name) const;

  /// The most derived kind.
  NodeType get_type() const { return type_; }
  /// Whether the node is of this kind or of one derived from it.
  bool is_type_of(NodeType type) const { return (types_ >> static_cast<int>(type) & 1) != 0; }

  void set_layer(int layer) { layer_ = layer; }
  int get_layer() const { return layer_; }

  /// The plug-in id of the renderer that holds the node's GPU objects, or 0.
  virtual int get_renderer_id() const { return renderer_id_; }
  virtual void set_renderer_id(int id) { renderer_id_ = id; }

  /// Both states start on. A null `start` means this node only.
  virtual void set_render_state(bool state, Node* start = nullptr);
  virtual void set_children_render_state(bool state, Node* start = nullptr);
  bool get_render_state() const { return render_state_; }
  bool get_children_render_state() const { return children_render_state_; }

  /// Appends a child, taking it from the parent that it had. 0 for null, this node or one of its ancestors.
  int add_child(Node* child);
  /// Releases a child, which destroys it unless others refer to it. 0 when it is no child of this node.
  int remove_child(Node* child, Renderer* renderer = nullptr);
  Node* get_parent() const { return parent_; }
  std::size_t get_num_children() const { return children_.size(); }
  /// Null past the end.
  Node* get_child(std::size_t index) const { return children_.at(index); }
  const NodeList& children() const { return children_; }

  void add_ref();
  /// Undoes an `add_ref` without destroying the node.
  void remove_ref();
  /// All references, those of `Ref`s included.
  int get_ref() const { return references_.load().total(); }
  /// Undoes an `add_ref` and returns the references left; at 0 the node has been destroyed. The node's own children
  /// go with it, whatever `start` is.
  int release(Renderer* renderer, Node* start = nullptr);

  /// Has `listener` told, on the destroying thread, when the node is deleted: for tables that find nodes by id without
  /// holding them. Only the node's id and address are left by then. A node has one listener.
  using DestroyListener = void (*)(const Node& node);
  void set_destroy_listener(DestroyListener listener) { destroy_listener_ = listener; }

 protected:
  /// Each constructor in a class chain adds its own `kType`.
  void set_type(NodeType type);

 private:
  template <class T>
  friend class Ref;

  struct alignas(8) References {
    int added;  ///< by `add_ref`
    int held;   ///< by `Ref`s
    int total() const { return added + held; }
  };

  /// Changes the counts, neither of which goes below 0, and returns their new total.
  int count(int added, int held);
  void hold() { count(0, 1); }
  int let_go(Renderer* renderer);
  void destroy(Renderer* renderer);

  int id_;
  NodeType type_ = kType;
  std::uint64_t types_ = 1;
  std::atomic<References> references_{};
  std::atomic<DestroyListener> destroy_listener_ = nullptr;
  Node* parent_ = nullptr;
  NodeList children_;
  std::string name_;
  int layer_ = 0;
  int renderer_id_ = 0;
  bool render_state_ = true;
  bool children_render_state_ = true;
};

/// The node as a `T`, or null when it is null or of another kind. `T` must declare a `kType` of its own.
template <class T>
T* node_cast(Node* node) {
  return node && node->is_type_of(T::kType) ? static_cast<T*>(node) : nullptr;
}

template <class T>
const T* node_cast(const Node* node) {
  return node && node->is_type_of(T::kType) ? static_cast<const T*>(node) : nullptr;
}

/// Calls `action(T&)` for each child of `parent` that is a `T`; for none when `parent` is null. The action must not
/// add or remove children of `parent`.
template <class T, class Action>
void for_each_child(const Node* parent, Action&& action) {
  if (!parent) return;
  for (Node* child : parent->children()) {
    if (T* typed = node_cast<T>(child)) action(*typed);
  }
}

}  // namespace tvc
