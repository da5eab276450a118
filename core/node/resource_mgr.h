#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/node/resource.h"

namespace tvc {

class Thread;

/// The plug-in id of a renderer. Supplied by core/render, since this folder cannot see the class.
int renderer_id_of(const Renderer& renderer);

/// A list of resources in the order of their insertion, with one reference on each. The list may be used from any
/// thread. A resource that belongs to another renderer than the one passed is left alone; a null renderer stands
/// for all. The thread arguments make no difference.
class ResourceMgr {
 public:
  ResourceMgr();
  /// Releases what is still listed, without a renderer.
  virtual ~ResourceMgr();

  virtual bool start(Renderer* renderer);
  /// Releases all resources.
  virtual bool stop(Renderer* renderer);

  /// Destroys a listed resource that nobody else refers to, and gives 0. One that others still use stays listed,
  /// and its reference count is returned. An unlisted one is released like any node. 0 for null.
  virtual int release_resource(Renderer* renderer, Resource* resource, Thread* thread = nullptr);
  /// Destroys every resource that nobody else refers to.
  virtual bool release_all_resources(Renderer* renderer, Thread* thread = nullptr);
  /// Cleans a resource up and takes it off the list whoever still uses it. They are left with an empty resource,
  /// which is deleted when the last of them lets go. False for null and for another renderer's resource.
  virtual bool kill_resource(Renderer* renderer, Resource* resource, Thread* thread = nullptr);
  virtual bool kill_all_resources(Renderer* renderer, Thread* thread = nullptr);

  /// Lists a resource and takes a reference, unless it is listed already. False for null and for a resource that
  /// another manager lists.
  bool add_resource(Resource* resource);

  std::size_t get_num_resources() const;
  /// These give null when there is none. A name finds the first resource that bears it.
  Resource* get_resource_by_index(std::size_t index) const;
  Resource* get_resource(int id) const;
  Resource* get_resource(const char* name) const;
  /// The ids of the listed resources, for a walk during which resources may go.
  std::vector<int> get_resource_ids() const;

 private:
  friend class Resource;
  struct List;

  /// Takes the resource off the list without touching its count. False when it was not listed.
  bool unlist(Resource* resource);
  void rename(Resource& resource, const char* name);

  std::unique_ptr<List> list_;
};

}  // namespace tvc
