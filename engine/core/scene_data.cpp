#include "engine/core/scene_data.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/node/node.h"
#include "core/render/gpu_program_mgr.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "core/scene/material_mgr.h"

// Destroying a node may destroy core nodes, which report back here. So no node is let go of under a lock.

namespace tve {
namespace {

/// Which kind wins when nodes of several kinds have one name.
constexpr SCENE_NODE_TYPE kSearchOrder[] = {SCENE_NODE_MESH,
                                            SCENE_NODE_POLYLINE,
                                            SCENE_NODE_MODEL,
                                            SCENE_NODE_OBJECT,
                                            SCENE_NODE_CAMERA,
                                            SCENE_NODE_GPU_PROGRAM,
                                            SCENE_NODE_TEXTURE,
                                            SCENE_NODE_MATERIAL,
                                            SCENE_NODE_FONT,
                                            SCENE_NODE_SPLINE,
                                            SCENE_NODE_VERTEX_POOL,
                                            SCENE_NODE_SCRIPT,
                                            SCENE_NODE_WINDOW,
                                            SCENE_NODE_SKYBOX,
                                            SCENE_NODE_ARTIFACT_SCANNER,
                                            SCENE_NODE_PARTICLE_SYSTEM,
                                            SCENE_NODE_LIGHT,
                                            SCENE_NODE_LED_BAR,
                                            SCENE_NODE_GRID,
                                            SCENE_NODE_GPU_BUFFER};

constexpr SCENE_NODE_TYPE kObjectSearchOrder[] = {SCENE_NODE_OBJECT, SCENE_NODE_MESH, SCENE_NODE_MODEL,
                                                  SCENE_NODE_CAMERA};

/// Users before what they use, so that each resource meets its last release with the renderer at hand.
constexpr SCENE_NODE_TYPE kKillOrder[] = {SCENE_NODE_CAMERA,
                                          SCENE_NODE_OBJECT,
                                          SCENE_NODE_MESH,
                                          SCENE_NODE_MODEL,
                                          SCENE_NODE_FONT,
                                          SCENE_NODE_VERTEX_POOL,
                                          SCENE_NODE_PARTICLE_SYSTEM,
                                          SCENE_NODE_POLYLINE,
                                          SCENE_NODE_SPLINE,
                                          SCENE_NODE_SKYBOX,
                                          SCENE_NODE_LIGHT,
                                          SCENE_NODE_LED_BAR,
                                          SCENE_NODE_GRID,
                                          SCENE_NODE_MATERIAL,
                                          SCENE_NODE_GPU_PROGRAM,
                                          SCENE_NODE_TEXTURE,
                                          SCENE_NODE_GPU_BUFFER,
                                          SCENE_NODE_ARTIFACT_SCANNER,
                                          SCENE_NODE_SCRIPT,
                                          SCENE_NODE_WINDOW};

/// Orders nodes by name, then by age, and lets a name be looked up without being copied.
struct ByNameThenAge {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return std::pair<std::string_view, int>(a.first, a.second) < std::pair<std::string_view, int>(b.first, b.second);
  }
};

/// Every scene data there is. Its lock is taken before that of any of them.
struct Registry {
  std::mutex mutex;
  std::vector<SceneData*> members;
};

Registry& registry() {
  // Never destroyed: the core library's managers may release nodes while the process ends.
  static auto* const instance = new Registry;
  return *instance;
}

/// The core nodes whose destruction is being watched for, by address.
struct LivingNodes {
  std::mutex mutex;
  std::unordered_map<const void*, tvc::Node*> nodes;
};

LivingNodes& living_nodes() {
  static auto* const instance = new LivingNodes;  // never destroyed, like the registry
  return *instance;
}

/// Counts every change of a scene data, or of a scene node's core node, that can change what a look-up by id answers.
/// A change is counted after it is made, so a thread that reads the count and then looks up sees every change that
/// was counted before. It starts above 0, the count of an entry that holds nothing yet.
std::atomic<std::uint64_t> g_changes = 1;

/// The core nodes that one thread found by id lately, in any scene data: finding one again takes no lock. An entry
/// holds while no change has been counted since it was made, which makes it what a look-up under the lock would
/// answer. Entries are never removed one by one; a new count empties the table at once.
///
/// A thread's table is read without the guard that C++ puts before a thread's objects with destructors, so its
/// memory is held apart, and once that is gone at the thread's end the table stays empty.
class RecentLookUps {
 public:
  struct Entry {
    std::uint64_t change = 0;
    const SceneData* data = nullptr;
    int id = 0;
    tvc::Node* node = nullptr;
  };

  /// The entry of `data` and `id` made since change `now`, or null. A thread's counts only grow, so while the
  /// table holds entries of an earlier change, none of them is of change `now`: each entry's own count says it all.
  const Entry* find(std::uint64_t now, const SceneData* data, int id) const {
    for (std::size_t at = slot(data, id);; at = (at + 1) & mask_) {
      const Entry& entry = entries_[at];
      if (entry.change != now) return nullptr;
      if (entry.id == id && entry.data == data) return &entry;
    }
  }

  /// `find` where it looks first, which is where it finds most: null when the entry is not there.
  const Entry* find_at_home(std::uint64_t now, const SceneData* data, int id) const {
    const Entry& entry = entries_[slot(data, id)];
    return entry.change == now && entry.id == id && entry.data == data ? &entry : nullptr;
  }

  /// Remembers a look-up made after change `now`, unless the table is as large as it may grow and half full.
  void add(std::uint64_t now, const SceneData* data, int id, tvc::Node* node);

  /// Forgets everything, for good.
  void close() {
    *this = {};
    closed_ = true;
  }

 private:
  static constexpr std::size_t kFirstSize = 64;
  static constexpr std::size_t kMaxSize = 8192;

  /// What an empty table probes: two entries of a change that is never counted, so that a look-up needs no test of
  /// its own for the empty case. Never written, as `put` follows `grow`.
  static Entry empty_[2];

  // A 32-bit multiplicative hash: its top bits are the slot, and its constant fits in the instruction.
  std::size_t slot(const SceneData* data, int id) const {
    const auto key =
        static_cast<std::uint32_t>(id) ^ static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data));
    return (key * 0x9E3779B9u) >> shift_;
  }

  void put(const Entry& entry) {
    std::size_t at = slot(entry.data, entry.id);
    while (entries_[at].change == change_) at = (at + 1) & mask_;
    entries_[at] = entry;
    ++used_;
  }

  bool grow();

  Entry* entries_ = empty_;  // else borrowed from the thread's `RecentLookUpsMemory`
  std::size_t size_ = 0;
  std::size_t mask_ = 1;
  int shift_ = 31;
  std::uint64_t change_ = 0;  // the change that the entries in use were made after
  std::size_t used_ = 0;
  bool closed_ = false;
};

RecentLookUps::Entry RecentLookUps::empty_[2] = {{.change = ~std::uint64_t{0}}, {.change = ~std::uint64_t{0}}};

// Reached without a call, as the registry's window of the thread is.
[[gnu::tls_model("initial-exec")]] thread_local RecentLookUps t_recent_look_ups;

struct RecentLookUpsMemory {
  ~RecentLookUpsMemory() { t_recent_look_ups.close(); }
  std::unique_ptr<RecentLookUps::Entry[]> entries;
};

thread_local RecentLookUpsMemory t_recent_look_ups_memory;

void RecentLookUps::add(std::uint64_t now, const SceneData* data, int id, tvc::Node* node) {
  if (closed_) return;
  if (now != change_) {
    change_ = now;
    used_ = 0;
  }
  if (2 * (used_ + 1) > size_ && !grow()) return;
  put({now, data, id, node});
}

bool RecentLookUps::grow() {
  const std::size_t size = size_ == 0 ? kFirstSize : 2 * size_;
  if (size > kMaxSize) return false;
  std::unique_ptr<Entry[]> memory(new (std::nothrow) Entry[size]);
  if (!memory) return false;
  const std::span<const Entry> kept(entries_, size_);
  entries_ = memory.get();
  size_ = size;
  mask_ = size - 1;
  shift_ = 32 - std::countr_zero(size);
  used_ = 0;
  for (const Entry& entry : kept) {
    if (entry.change == change_) put(entry);
  }
  t_recent_look_ups_memory.entries = std::move(memory);
  return true;
}

template <typename Action>
void for_every_scene_data(Action action) {
  const std::lock_guard lock(registry().mutex);
  for (SceneData* data : registry().members) action(*data);
}

template <typename Map>
typename Map::mapped_type find_or_null(const Map& map, typename Map::key_type key) {
  const auto entry = map.find(key);
  return entry != map.end() ? entry->second : nullptr;
}

/// Erases the entry of `id` if it is `value`.
template <typename Map>
bool erase_entry(Map& map, int id, const void* value) {
  return find_or_null(map, id) == value && map.erase(id) > 0;
}

SceneNode* find_by_name(const SceneData& data, std::span<const SCENE_NODE_TYPE> kinds, const char* name) {
  for (const SCENE_NODE_TYPE kind : kinds) {
    if (SceneNode* node = data.get_node(kind, name)) return node;
  }
  return nullptr;
}

}  // namespace

struct SceneData::Tables {
  struct Listed {
    std::shared_ptr<SceneNode> node;
    std::string name;  ///< What `names` files it under.
  };
  using List = std::map<int, Listed>;  // by serial
  using Lists = std::array<List, SCENE_NODE_GPU_BUFFER + 1>;
  /// The nodes of one kind by name (its first characters, as far as names are compared) and serial.
  using Names = std::map<std::pair<std::string, int>, SceneNode*, ByNameThenAge>;

  std::mutex mutex;
  Lists lists;  // by kind
  std::unordered_map<int, SceneNode*> nodes;
  std::unordered_map<int, tvc::Node*> bare_nodes;
  std::array<Names, SCENE_NODE_GPU_BUFFER + 1> names;  // by kind

  void file_name(SceneNode& node, Listed& listed) {
    listed.name = node.name_key();
    names[node.get_type()].emplace(std::pair(listed.name, node.serial_), &node);
  }

  void unfile_name(const SceneNode& node, const Listed& listed) {
    Names& of_kind = names[node.get_type()];
    const auto filed = of_kind.find(std::pair<std::string_view, int>(listed.name, node.serial_));
    if (filed != of_kind.end()) of_kind.erase(filed);
  }
};

SceneData::SceneData() : tables_(std::make_unique<Tables>()) {
  const std::lock_guard lock(registry().mutex);
  registry().members.push_back(this);
}

SceneData::~SceneData() {
  clear();
  const std::lock_guard lock(registry().mutex);
  std::erase(registry().members, this);
}

int SceneData::add_node(SceneNode* node) {
  if (!node) return 0;
  std::shared_ptr<SceneNode> shared = node->weak_from_this().lock();
  if (!shared) shared.reset(node);

  const std::lock_guard lock(tables_->mutex);
  Tables::List& list = tables_->lists[node->get_type()];
  const size_t size_before = list.size();
  const auto listed = list.try_emplace(list.end(), node->serial_, Tables::Listed{shared, {}});
  const bool added = list.size() != size_before;
  tables_->nodes[node->getid()] = node;
  if (!added) tables_->unfile_name(*node, listed->second);
  tables_->file_name(*node, listed->second);
  if (added) ++version_;
  count_change();
  return 1;
}

int SceneData::remove_node(SceneNode* node) {
  if (!node) return 0;
  const auto kept = node->weak_from_this().lock();
  const std::lock_guard lock(tables_->mutex);
  Tables::List& list = tables_->lists[node->get_type()];
  const auto listed = list.find(node->serial_);
  if (listed == list.end()) return 0;
  tables_->unfile_name(*node, listed->second);
  list.erase(listed);
  erase_entry(tables_->nodes, node->getid(), node);
  tables_->bare_nodes.erase(node->getid());
  ++version_;
  count_change();
  return 1;
}

int SceneData::kill_node(SceneNode* node, tvc::Renderer* renderer, int owner_window_id) {
  if (!node) return 0;
  const auto kept = node->weak_from_this().lock();
  const bool owned = node->get_owner_win3d_id() == owner_window_id;
  // This data first: from then on no view can copy the node from it again.
  remove_node(node);
  if (!view_mode_) for_every_scene_data([&](SceneData& data) { data.remove_node(node); });
  if (owned || !view_mode_) node->set_TVC_node(owned ? renderer : nullptr, nullptr);
  return 1;
}

int SceneData::kill_all_nodes(tvc::Renderer* renderer, int owner_window_id) {
  for (const SCENE_NODE_TYPE kind : kKillOrder) {
    while (const auto node = next_node(kind, nullptr)) kill_node(node.get(), renderer, owner_window_id);
  }
  return 1;
}

int SceneData::cleanup(tvc::Renderer* renderer, int owner_window_id) {
  kill_all_nodes(renderer, owner_window_id);
  if (renderer) {
    renderer->gpu_render_target_killall(nullptr);
    tvc::MaterialMgr::get()->release_all_resources(renderer, nullptr);
    tvc::TextureMgr::get()->release_all_textures(renderer, nullptr);
    tvc::GpuProgramMgr::get()->release_all_resources(renderer, nullptr);
  }
  clear();
  return 1;
}

void SceneData::clear() {
  Tables::Lists lists;
  {
    const std::lock_guard lock(tables_->mutex);
    lists.swap(tables_->lists);
    tables_->nodes.clear();
    tables_->bare_nodes.clear();
    for (Tables::Names& names : tables_->names) names.clear();
    version_ = 0;
    count_change();
  }
  for (const SCENE_NODE_TYPE kind : kKillOrder) lists[kind].clear();
}

int SceneData::add_TVC_node(tvc::Node* node) {
  if (!node) return 0;
  watch(*node);
  const std::lock_guard lock(tables_->mutex);
  if (tables_->bare_nodes.emplace(node->getid(), node).second) ++version_;
  count_change();
  return 1;
}

int SceneData::remove_TVC_node(tvc::Node* node) {
  if (!node) return 0;
  const auto remove = [id = node->getid()](SceneData& data) {
    const std::lock_guard lock(data.tables_->mutex);
    if (data.tables_->bare_nodes.erase(id) > 0) ++data.version_;
    count_change();
  };
  remove(*this);
  if (!view_mode_) for_every_scene_data(remove);
  return 1;
}

bool SceneData::is_behind(const SceneData& scene) const {
  if (&scene == this) return false;
  const std::scoped_lock lock(tables_->mutex, scene.tables_->mutex);
  // Equal versions alone could be a coincidence of one change here and another there.
  return version_ != scene.version_ || tables_->nodes.size() != scene.tables_->nodes.size();
}

int SceneData::copy_all_lists(SceneData* destination) const {
  if (!destination) return 0;
  if (destination == this) return 1;
  Tables& target = *destination->tables_;
  Tables::Lists replaced;
  const std::scoped_lock lock(tables_->mutex, target.mutex);
  replaced.swap(target.lists);
  target.lists = tables_->lists;
  target.nodes = tables_->nodes;
  target.names = tables_->names;
  target.bare_nodes.insert(tables_->bare_nodes.begin(), tables_->bare_nodes.end());
  destination->version_ = version_.load();
  count_change();
  return 1;
}

SceneNode* SceneData::get_node(int id) const {
  const std::lock_guard lock(tables_->mutex);
  return find_or_null(tables_->nodes, id);
}

// Every host function comes here. Its common path fits in one cache line when it starts on one.
[[gnu::aligned(64)]] tvc::Node* SceneData::get_TVC_node(int id) const {
  // The count is read first: a change counted after it makes the entry made here useless, never wrong.
  const std::uint64_t now = g_changes.load(std::memory_order_acquire);
  if (const RecentLookUps::Entry* entry = t_recent_look_ups.find_at_home(now, this, id)) [[likely]] {
    return entry->node;
  }
  return look_up_TVC_node(id, now);
}

tvc::Node* SceneData::look_up_TVC_node(int id, std::uint64_t now) const {
  if (const RecentLookUps::Entry* entry = t_recent_look_ups.find(now, this, id)) return entry->node;
  tvc::Node* found = nullptr;
  {
    const std::lock_guard lock(tables_->mutex);
    const SceneNode* node = find_or_null(tables_->nodes, id);
    found = node ? node->get_TVC_node() : find_or_null(tables_->bare_nodes, id);
  }
  t_recent_look_ups.add(now, this, id, found);
  return found;
}

SceneNode* SceneData::get_node_tve3d(const tvc::Node* core_node) const {
  return core_node ? get_node(core_node->getid()) : nullptr;
}

SceneNode* SceneData::get_node(const char* name) const { return find_by_name(*this, kSearchOrder, name); }

SceneNode* SceneData::get_object(const char* name) const { return find_by_name(*this, kObjectSearchOrder, name); }

SceneNode* SceneData::get_node(SCENE_NODE_TYPE type, const char* name) const {
  if (!name) return nullptr;
  const std::string_view key = std::string_view(name).substr(0, tvc::Node::kMaxNameLength);
  const std::lock_guard lock(tables_->mutex);
  const Tables::Names& names = tables_->names[type];
  const auto found = names.lower_bound(std::pair(key, std::numeric_limits<int>::min()));
  return found != names.end() && found->first.first == key ? found->second : nullptr;
}

size_t SceneData::get_num_nodes(SCENE_NODE_TYPE type) const {
  const std::lock_guard lock(tables_->mutex);
  return tables_->lists[type].size();
}

SceneNode* SceneData::get_node_by_index(SCENE_NODE_TYPE type, size_t index) const {
  const std::lock_guard lock(tables_->mutex);
  const Tables::List& list = tables_->lists[type];
  return index < list.size() ? std::next(list.begin(), index)->second.node.get() : nullptr;
}

std::shared_ptr<SceneNode> SceneData::next_node(SCENE_NODE_TYPE type, const SceneNode* previous) const {
  const std::lock_guard lock(tables_->mutex);
  const Tables::List& list = tables_->lists[type];
  const auto next = previous ? list.upper_bound(previous->serial_) : list.begin();
  return next != list.end() ? next->second.node : nullptr;
}

void SceneData::count_change() { g_changes.fetch_add(1, std::memory_order_release); }

void SceneData::refile(SceneNode& node, int old_id) {
  for_every_scene_data([&](SceneData& data) {
    const std::lock_guard lock(data.tables_->mutex);
    if (erase_entry(data.tables_->nodes, old_id, &node)) data.tables_->nodes[node.getid()] = &node;
    count_change();
  });
}

void SceneData::rename(SceneNode& node) {
  for_every_scene_data([&](SceneData& data) {
    const std::lock_guard lock(data.tables_->mutex);
    Tables::List& list = data.tables_->lists[node.get_type()];
    const auto listed = list.find(node.serial_);
    if (listed == list.end()) return;
    data.tables_->unfile_name(node, listed->second);
    data.tables_->file_name(node, listed->second);
  });
}

tvc::Node* SceneData::find_living_TVC_node(const void* address) {
  LivingNodes& living = living_nodes();
  const std::lock_guard lock(living.mutex);
  return find_or_null(living.nodes, address);
}

void SceneData::watch(tvc::Node& core_node) {
  core_node.set_destroy_listener(forget);
  const std::lock_guard lock(living_nodes().mutex);
  living_nodes().nodes.emplace(&core_node, &core_node);
}

void SceneData::forget(const tvc::Node& core_node) {
  {
    const std::lock_guard lock(living_nodes().mutex);
    living_nodes().nodes.erase(&core_node);
  }
  for_every_scene_data([&](SceneData& data) {
    const std::lock_guard lock(data.tables_->mutex);
    if (data.tables_->bare_nodes.erase(core_node.getid()) > 0) ++data.version_;
    SceneNode* wrapper = find_or_null(data.tables_->nodes, core_node.getid());
    if (wrapper && wrapper->core_node_ == &core_node) wrapper->core_node_ = nullptr;
    count_change();
  });
}

}  // namespace tve
