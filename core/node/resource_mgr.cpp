#include "core/node/resource_mgr.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tvc {
namespace {

/// A name as far as nodes keep it.
std::string_view kept_part(const char* name) { return {name, strnlen(name, Node::kMaxNameLength)}; }

bool belongs_to_another(const Resource& resource, const Renderer* renderer) {
  const int owner = resource.get_renderer_id();
  return owner > 0 && renderer && owner != renderer_id_of(*renderer);
}

}  // namespace

/// The lock is never held while a resource is released, since that may release others.
struct ResourceMgr::List {
  /// The resources that bear a name, in the order of their listing.
  using Namesakes = std::map<std::uint64_t, Resource*>;

  void index(Resource& resource) { named[resource.get_name()].emplace(resource.listed_at_, &resource); }

  void unindex(const Resource& resource) {
    const auto namesakes = named.find(resource.get_name());
    namesakes->second.erase(resource.listed_at_);
    if (namesakes->second.empty()) named.erase(namesakes);
  }

  std::mutex mutex;
  NodeList resources;
  std::uint64_t listings = 0;
  std::unordered_map<std::string, Namesakes> named;
};

ResourceMgr::ResourceMgr() : list_(std::make_unique<List>()) {}

ResourceMgr::~ResourceMgr() {
  while (Resource* resource = get_resource_by_index(0)) {
    unlist(resource);
    resource->release(nullptr);
  }
}

bool ResourceMgr::start(Renderer*) { return true; }

bool ResourceMgr::stop(Renderer* renderer) {
  release_all_resources(renderer, nullptr);
  return true;
}

int ResourceMgr::release_resource(Renderer* renderer, Resource* resource, Thread*) {
  if (!resource || belongs_to_another(*resource, renderer)) return 0;
  if (resource->manager_ == this) {
    if (const int references = resource->get_ref(); references > 1) return references;
    unlist(resource);
  }
  return resource->release(renderer);
}

bool ResourceMgr::release_all_resources(Renderer* renderer, Thread* thread) {
  for (int id : get_resource_ids()) release_resource(renderer, get_resource(id), thread);
  return true;
}

bool ResourceMgr::kill_resource(Renderer* renderer, Resource* resource, Thread*) {
  if (!resource || belongs_to_another(*resource, renderer)) return false;
  unlist(resource);
  if (resource->release(renderer) > 0) resource->cleanup(renderer);
  return true;
}

bool ResourceMgr::kill_all_resources(Renderer* renderer, Thread* thread) {
  for (int id : get_resource_ids()) kill_resource(renderer, get_resource(id), thread);
  return true;
}

bool ResourceMgr::add_resource(Resource* resource) {
  if (!resource) return false;
  const std::lock_guard lock(list_->mutex);
  if (resource->manager_) return resource->manager_ == this;
  resource->add_ref();
  resource->manager_ = this;
  resource->listed_at_ = list_->listings++;
  list_->index(*resource);
  return list_->resources.push_back(resource);
}

bool ResourceMgr::unlist(Resource* resource) {
  const std::lock_guard lock(list_->mutex);
  if (!list_->resources.remove(resource)) return false;
  list_->unindex(*resource);
  resource->manager_ = nullptr;
  return true;
}

void ResourceMgr::rename(Resource& resource, const char* name) {
  const std::lock_guard lock(list_->mutex);
  const bool listed = resource.manager_ == this;
  if (listed) list_->unindex(resource);
  resource.Node::set_name(name);
  if (listed) list_->index(resource);
}

std::size_t ResourceMgr::get_num_resources() const {
  const std::lock_guard lock(list_->mutex);
  return list_->resources.size();
}

Resource* ResourceMgr::get_resource_by_index(std::size_t index) const {
  const std::lock_guard lock(list_->mutex);
  return static_cast<Resource*>(list_->resources.at(index));
}

Resource* ResourceMgr::get_resource(int id) const {
  const std::lock_guard lock(list_->mutex);
  return static_cast<Resource*>(list_->resources.find(id));
}

Resource* ResourceMgr::get_resource(const char* name) const {
  if (!name) return nullptr;
  const std::lock_guard lock(list_->mutex);
  const auto namesakes = list_->named.find(std::string(kept_part(name)));
  return namesakes == list_->named.end() ? nullptr : namesakes->second.begin()->second;
}

std::vector<int> ResourceMgr::get_resource_ids() const {
  const std::lock_guard lock(list_->mutex);
  std::vector<int> ids;
  ids.reserve(list_->resources.size());
  for (const Node* resource : list_->resources) ids.push_back(resource->getid());
  return ids;
}

}  // namespace tvc
