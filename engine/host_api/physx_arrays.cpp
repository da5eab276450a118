#include <map>

#include "core/mesh/mesh.h"
#include "core/render/renderer.h"
#include "core/runtime/id.h"
#include "engine/core/demo_state.h"
#include "engine/host_api/physx.h"

namespace tve {
namespace {

constexpr size_t kMaxActors = size_t{1} << 24;

using ActorArrays = std::map<int, sPhysX_GRB_Actor_Array>;

/// The lock guards the set of arrays. Each array is used by one thread at a time.
auto with_arrays(auto action) {
  return with_core([&](Core3D& core) { return core.demo_state().with_locked<ActorArrays>(action); });
}

sPhysX_GRB_Actor_Array* find_array(int id) {
  return with_arrays([&](ActorArrays& arrays) { return arrays.contains(id) ? &arrays.at(id) : nullptr; });
}

int set_entry(int array, size_t index, int PhysXGrbActor::*field, int value) {
  sPhysX_GRB_Actor_Array* found = find_array(array);
  if (!found || index >= found->actors.size()) return 0;
  found->actors[index].*field = value;
  return 1;
}

/// Packs the actors that are switched on into a mesh's first instances, and then calls `finish(mesh, count)`.
template <typename Loaded>
int fill_instances(int array, int mesh, auto finish) {
  const sPhysX_GRB_Actor_Array* found = find_array(array);
  return found && Loaded::template with<tvc::Mesh>(0, mesh, [&](auto& physx, tvc::Mesh& m) {
           size_t count = 0;
           for (const PhysXGrbActor& entry : found->actors) {
             if (entry.render_state) physx.grb_set_instance_transform(entry.actor_id, &m, count++);
           }
           finish(m, count);
         });
}

}  // namespace

template <int Generation>
int PhysX<Generation>::grb_alloc_actors(size_t count) {
  return count > kMaxActors ? 0 : with_arrays([&](ActorArrays& arrays) {
    const int id = tvc::utils::gen_id();
    arrays.emplace(id, sPhysX_GRB_Actor_Array{id, std::vector<PhysXGrbActor>(count)});
    return id;
  });
}

template <int Generation>
sPhysX_GRB_Actor_Array* PhysX<Generation>::grb_get_actors_array(int array) {
  return find_array(array);
}

template <int Generation>
int PhysX<Generation>::grb_free_actors(int array) {
  return with_arrays([&](ActorArrays& arrays) { return arrays.erase(array) > 0; });
}

template <int Generation>
int PhysX<Generation>::grb_set_actor_id(int array, size_t index, int actor, int object) {
  if (!set_entry(array, index, &PhysXGrbActor::actor_id, actor)) return 0;
  auto* found = find_own<tvc::Object>(object);
  if (Generation >= 4 && found) Loaded::call(&Plugin::actor_set_3d_object, actor, found, static_cast<int>(index));
  return 1;
}

template <int Generation>
int PhysX<Generation>::grb_set_actor_render_state(int array, size_t index, int state) {
  return set_entry(array, index, &PhysXGrbActor::render_state, state);
}

template <int Generation>
int PhysX<Generation>::grb_render_all_actors(int array, int object) {
  const sPhysX_GRB_Actor_Array* found = find_array(array);
  return found && Loaded::template with<tvc::Object>(0, object, [&](Plugin& physx, tvc::Object& o) {
           tvc::Renderer* renderer = find_window(0)->get_renderer();
           tvc::GpuProgramData* program = renderer->gpu_program_get_active_program();
           o.render_geometry_prepare(renderer);
           for (const PhysXGrbActor& entry : found->actors) {
             if (!entry.render_state) continue;
             physx.apply_actor_transform_to_object(entry.actor_id, &o);
             o.bind_gpu_program_uniforms(renderer, program, false);
             o.render_geometry_draw(renderer);
           }
           o.render_geometry_finish(renderer);
         });
}

template <int Generation>
int PhysX<Generation>::grb_instancing_apply_transform(int array, int mesh) requires(Generation >= 4) {
  return fill_instances<Loaded>(array, mesh,
                                [](tvc::Mesh& m, size_t count) { m.instancing_set_num_instances_to_render(count); });
}

template <int Generation>
int PhysX<Generation>::grb_render_all_actors_instancing(int array, int mesh) {
  return fill_instances<Loaded>(array, mesh, [](tvc::Mesh& m, size_t count) {
    if (count == 0) return;
    m.instancing_set_num_instances_to_render(count);
    m.render(find_window(0)->get_renderer());
  });
}

template class PhysX<3>;
template class PhysX<4>;
template class PhysX<5>;

}  // namespace tve
