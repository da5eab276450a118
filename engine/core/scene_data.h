#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/scene_node.h"

namespace tve {

/// A set of scene nodes, and of core nodes that have no scene node, found by id.
///
/// The scene has one, and each window has a view of it: a scene data that holds the same nodes and is brought up
/// to date once a frame. A node that is killed in the scene's data leaves every view at once, and a core node that
/// is destroyed, by whomever, leaves every scene data, so a look-up never answers with something destroyed.
///
/// Every operation may be called from any thread. Looking up, adding and killing take constant time on average.
/// Looking a core node up by id again takes no lock while nothing has changed that it could depend on: each thread
/// remembers what it found lately, and allocates only when it first looks something up and when that memory grows.
/// Nodes of one kind are ordered by age.
class SceneData {
 public:
  SceneData();
  ~SceneData();
  SceneData(const SceneData&) = delete;
  SceneData& operator=(const SceneData&) = delete;

  /// In view mode, killing a node takes it out of this data only.
  void set_view_mode(bool view) { view_mode_ = view; }
  bool get_view_mode() const { return view_mode_; }

  /// Counts the changes of the node set.
  int get_data_version() const { return version_; }
  void set_data_version(int version) { version_ = version; }
  void inc_data_version() { ++version_; }

  /// Makes a node of a kind, wraps `core_node` in it when one is given, and adds it.
  template <typename Kind>
  Kind* create_node(tvc::Node* core_node = nullptr) {
    const auto node = std::make_shared<Kind>();
    node->set_TVC_node(nullptr, core_node);
    add_node(node.get());
    return node.get();
  }

  /// Adds a node of another scene data, or adopts one made with `new`. Adding a node again changes nothing.
  int add_node(SceneNode* node);
  /// Takes a node out of this data alone; 0 when it was not there. It is destroyed if no other data holds it.
  int remove_node(SceneNode* node);
  /// Takes a node out of every scene data, which destroys it. Its GPU objects are freed through `renderer` when
  /// `owner_window_id` is the node's owner; those of another window go with that window's context.
  int kill_node(SceneNode* node, tvc::Renderer* renderer, int owner_window_id);
  /// `kill_node` for every node, objects before the programs, textures and materials that they use.
  int kill_all_nodes(tvc::Renderer* renderer, int owner_window_id);
  /// `kill_all_nodes`, and with a renderer also its render targets and what the managers hold of it.
  int cleanup(tvc::Renderer* renderer, int owner_window_id);
  /// Lets go of every node. Those that a view holds live on there.
  void clear();

  /// Makes a core node that has no scene node findable by its id. No reference is taken.
  int add_TVC_node(tvc::Node* node);
  /// Undoes `add_TVC_node`: in a view for that view, otherwise for every scene data.
  int remove_TVC_node(tvc::Node* node);

  /// Whether this view has missed a change of `scene`.
  bool is_behind(const SceneData& scene) const;
  /// Replaces the scene nodes and the version of `destination` with this data's, and adds the bare core nodes.
  int copy_all_lists(SceneData* destination) const;

  /// The node of that id, whatever its kind; null when there is none.
  SceneNode* get_node(int id) const;
  /// The oldest node whose name matches in its first 127 characters: of any kind (the first kind of a fixed order that
  /// has one), or of one.
  SceneNode* get_node(const char* name) const;
  SceneNode* get_node(SCENE_NODE_TYPE type, const char* name) const;
  /// The scene node that wraps a core node.
  SceneNode* get_node_tve3d(const tvc::Node* core_node) const;
  /// The core node of that id, wrapped or bare.
  tvc::Node* get_TVC_node(int id) const;
  /// The core node at `address` if it has been in a scene data and still lives, else null. Any address may be asked.
  static tvc::Node* find_living_TVC_node(const void* address);
  /// The first object, mesh, model or camera of that name.
  SceneNode* get_object(const char* name) const;

  /// The node of that id or name if it is a `Kind`.
  template <typename Kind>
  Kind* find(int id) const {
    return node_cast<Kind>(get_node(id));
  }
  template <typename Kind>
  Kind* find(const char* name) const {
    return node_cast<Kind>(get_node(Kind::kType, name));
  }

  size_t get_num_nodes(SCENE_NODE_TYPE type) const;
  size_t get_num_script_nodes() const { return get_num_nodes(SCENE_NODE_SCRIPT); }
  /// Null past the end. Takes time in proportion to `index`: walk with `for_each`.
  SceneNode* get_node_by_index(SCENE_NODE_TYPE type, size_t index) const;
  template <typename Kind>
  Kind* at(size_t index) const {
    return node_cast<Kind>(get_node_by_index(Kind::kType, index));
  }

  /// Calls `visit(Kind&)` for the nodes of a kind until it answers false, and tells whether it never did.
  /// No lock is held during a call, so `visit` may add and kill nodes, its own too: that one lives until it returns.
  template <typename Kind, typename Visit>
  bool for_each(Visit visit) const {
    for (auto node = next_node(Kind::kType, nullptr); node; node = next_node(Kind::kType, node.get())) {
      if (!visit(static_cast<Kind&>(*node))) return false;
    }
    return true;
  }

  /// `for_each` over the scripts of one run mode.
  template <typename Visit>
  bool for_each_script(SCRIPT_RUN_MODE mode, Visit visit) const {
    return for_each<SceneNodeScript>([&](SceneNodeScript& node) { return node.get_run_mode() != mode || visit(node); });
  }

  /// The nodes of a kind as they are now, each kept alive by the result.
  template <typename Kind>
  std::vector<std::shared_ptr<Kind>> nodes() const {
    std::vector<std::shared_ptr<Kind>> result;
    for (auto node = next_node(Kind::kType, nullptr); node; node = next_node(Kind::kType, node.get())) {
      result.push_back(std::static_pointer_cast<Kind>(node));
    }
    return result;
  }

 private:
  friend class SceneNode;
  struct Tables;

  /// `get_TVC_node` past its first guess: the rest of what the calling thread remembers, then under the lock.
  [[gnu::noinline]] tvc::Node* look_up_TVC_node(int id, std::uint64_t now) const;
  /// The oldest node of a kind that is younger than `previous`.
  std::shared_ptr<SceneNode> next_node(SCENE_NODE_TYPE type, const SceneNode* previous) const;
  /// Tells the look-ups by id that what they found may have changed. Called after each change.
  static void count_change();
  /// Files `node` under its present id wherever it was filed under `old_id`.
  static void refile(SceneNode& node, int old_id);
  /// Files `node` under its present name wherever it is.
  static void rename(SceneNode& node);
  /// Has `core_node` leave every scene data and scene node when it is destroyed.
  static void watch(tvc::Node& core_node);
  static void forget(const tvc::Node& core_node);

  const std::unique_ptr<Tables> tables_;
  std::atomic<int> version_ = 0;
  bool view_mode_ = false;
};

}  // namespace tve
