#include <atomic>

#include "core/render/renderer.h"
#include "engine/host_api/physx.h"

namespace tve {
namespace {

/// Each generation has its own, which starts at the default of its record.
template <typename SceneConf>
std::atomic<int> solver_type = SceneConf().solver_type;

}  // namespace

template <int Generation>
tvc::Plugin* PhysX<Generation>::get_plugin() {
  return Loading::get();
}

template <int Generation>
int PhysX<Generation>::load_plugin() {
  return Loading::plugin() != nullptr;
}

template <int Generation>
int PhysX<Generation>::start() {
  if constexpr (Generation == 3) {
    return Loading::with_window(0, [](Plugin& physx, Window3D& w) {
      physx.set_opengl_context(w.get_renderer()->render_window_opengl_get_ctx(w.get_render_window()));
      // Loading has started it; it starts again only after a stop.
      return physx.is_started() || physx.start();
    });
  } else {
    return Loading::call(&Plugin::physx_start);
  }
}

template <int Generation>
int PhysX<Generation>::stop() {
  if constexpr (Generation == 3) {
    return Loaded::call(&Plugin::stop);
  } else {
    return Loaded::call(&Plugin::physx_stop);
  }
}

template <int Generation>
int PhysX<Generation>::get_version(int* three_numbers) {
  return Loading::call(&Plugin::get_version, three_numbers);
}

template <int Generation>
int PhysX<Generation>::get_physx_version(unsigned* version) {
  return version && Loading::ask(version, &Plugin::get_physx_version);
}

template <int Generation>
int PhysX<Generation>::read_physx_info() {
  return Loading::call(&Plugin::read_physx_info);
}

template <int Generation>
int PhysX<Generation>::physx_info_get_cuda_gpu_name(char* name) {
  const char* found = Loading::call(&Plugin::physx_info_get_cuda_gpu_name);
  put_name(name, found);
  return name && found;
}

template <int Generation>
int PhysX<Generation>::physx_info_get_cuda_gpu_num_multiprocessors(int* count) {
  return count && Loading::ask(count, &Plugin::physx_info_get_cuda_gpu_num_multiprocessors);
}

template <int Generation>
int PhysX<Generation>::physx_info_get_cuda_gpu_clock_frequency_khz(int* kilohertz) {
  return kilohertz && Loading::ask(kilohertz, &Plugin::physx_info_get_cuda_gpu_clock_frequency_khz);
}

template <int Generation>
int PhysX<Generation>::physx_info_get_cuda_gpu_total_memory_size_kb(int* kilobytes) {
  return kilobytes && Loading::ask(kilobytes, &Plugin::physx_info_get_cuda_gpu_total_memory_size_kb);
}

template <int Generation>
int PhysX<Generation>::physx_info_get_cuda_gpu_is_dedicated(int* dedicated) {
  return dedicated && Loading::ask(dedicated, &Plugin::physx_info_get_cuda_gpu_is_dedicated);
}

template <int Generation>
int PhysX<Generation>::physx_info_get_cuda_gpu_support_arch(const char* architecture, int* supported) {
  return supported && Loading::ask(supported, &Plugin::physx_info_get_cuda_gpu_support_arch, architecture);
}

template <int Generation>
int PhysX<Generation>::is_gpu_supported() {
  return Loading::call(&Plugin::is_gpu_supported);
}

template <int Generation>
int PhysX<Generation>::gpu_is_dedicated() {
  return Loading::call(&Plugin::gpu_is_dedicated);
}

template <int Generation>
int PhysX<Generation>::gpu_is_arch_sm_supported(const char* architecture) {
  return Loading::call(&Plugin::gpu_is_arch_sm_supported, architecture);
}

template <int Generation>
int PhysX<Generation>::gpu_get_name(char* name) {
  return name && Loading::with([&](Plugin& physx) {
           const char* found = physx.gpu_get_name();
           put_name(name, found ? found : "CPU");
         });
}

template <int Generation>
int PhysX<Generation>::gpu_get_num_multiprocessors(size_t* count) {
  return count && Loading::ask(count, &Plugin::gpu_get_num_multiprocessors);
}

template <int Generation>
int PhysX<Generation>::gpu_get_clock_frequency_khz(size_t* kilohertz) {
  return kilohertz && Loading::ask(kilohertz, &Plugin::gpu_get_clock_frequency_khz);
}

template <int Generation>
int PhysX<Generation>::gpu_get_total_memory_size_mb(size_t* megabytes) {
  return megabytes && Loading::with([&](Plugin& physx) { *megabytes = physx.gpu_get_total_memory_size() >> 10; });
}

template <int Generation>
int PhysX<Generation>::set_gpu_mem_size_factor(int factor) {
  return Loading::call(&Plugin::set_gpu_mem_size_factor, factor);
}

template <int Generation>
int PhysX<Generation>::set_solver_iteration_counts(int first, int second) {
  return Loading::call(&Plugin::set_solver_iteration_counts, first, second);
}

template <int Generation>
int PhysX<Generation>::set_max_depenetration_velocity(float velocity) {
  return Loading::call(&Plugin::set_max_depenetration_velocity, velocity);
}

template <int Generation>
int PhysX<Generation>::set_contact_rest_offset(float v1, float v2) {
  return Loading::call(&Plugin::set_contact_rest_offset, v1, v2);
}

template <int Generation>
int PhysX<Generation>::set_simulation_scales(float v1, float v2, float v3) {
  if constexpr (Generation == 3) {
    return Loading::call(&Plugin::set_simulation_scales, v1, v2, v3);
  } else {
    return Loading::call(&Plugin::set_simulation_scales, v1, v2);
  }
}

template <int Generation>
int PhysX<Generation>::create_scene_set_solver_type(int type) requires(Generation >= 4) {
  if (type != 0 && type != 1) return 0;
  solver_type<SceneConf> = type;
  return 1;
}

template <int Generation>
int PhysX<Generation>::create_scene(int* scene, const physx_scene_config* config) {
  if (!config) return 0;
  SceneConf conf;
  conf.float_param = config->float_param;
  conf.flag_1 = config->flag_1;
  conf.flag_3 = config->flag_3;
  conf.flag_4 = config->flag_4;
  conf.gpu_flag = config->gpu_flag;
  conf.broadphase_type = config->broadphase_type;
  conf.bounds_min = config->bounds_min;
  conf.bounds_max = config->bounds_max;
  if constexpr (Generation >= 4) conf.solver_type = solver_type<SceneConf>;
  return Loaded::create(scene, &Plugin::create_scene, &conf);
}

template <int Generation>
int PhysX<Generation>::set_scene_gravity(int scene, float x, float y, float z) {
  return Loaded::call(&Plugin::set_scene_gravity, scene, x, y, z);
}

template <int Generation>
int PhysX<Generation>::run_simulation(int scene, float time_1, float time_2) {
  return Loaded::call(&Plugin::run_simulation, scene, time_1, time_2);
}

template <int Generation>
int PhysX<Generation>::run_simulation_step(int scene, float time_step) {
  return Loaded::call(&Plugin::run_simulation_step, scene, time_step);
}

template <int Generation>
int PhysX<Generation>::fetch_results(int scene) {
  return Loaded::call(&Plugin::fetch_results, scene);
}

template <int Generation>
int PhysX<Generation>::check_results(int scene) {
  return Loaded::call(&Plugin::check_results, scene);
}

template <int Generation>
int PhysX<Generation>::fetch_results_particle_system(int scene) requires(Generation == 5) {
  return Loaded::call(&Plugin::fetch_results_particle_system, scene);
}

template <int Generation>
int PhysX<Generation>::scene_sync_3d_objects(int) {
  return Loaded::call(&Plugin::scene_sync_3d_objects);
}

template <int Generation>
int PhysX<Generation>::scene_sync_3d_objects_v2(int scene) requires(Generation >= 4) {
  return Loaded::call(&Plugin::scene_sync_3d_objects_v2, scene);
}

template <int Generation>
int PhysX<Generation>::scene_reset_all_contacts(int) {
  return Loaded::call(&Plugin::scene_reset_all_contacts);
}

template <int Generation>
int PhysX<Generation>::scene_get_num_active_actors(int scene, unsigned* count) requires(Generation >= 4) {
  return count && Loaded::ask(count, &Plugin::scene_get_num_active_actors, scene);
}

template <int Generation>
int PhysX<Generation>::scene_add_actor(int scene, int actor) {
  return Loaded::call(&Plugin::scene_add_actor, scene, actor);
}

template <int Generation>
int PhysX<Generation>::scene_remove_actor(int scene, int actor) {
  return Loaded::call(&Plugin::scene_remove_actor, scene, actor);
}

template <int Generation>
int PhysX<Generation>::pvd_connect(const char* host, int port) requires(Generation == 3) {
  return Loaded::call(&Plugin::pvd_connect, host, port);
}

template <int Generation>
int PhysX<Generation>::pvd_disconnect() requires(Generation == 3) {
  return Loaded::call(&Plugin::pvd_disconnect);
}

template <int Generation>
int PhysX<Generation>::create_material(int* material, float v1, float v2, float v3) {
  return Loaded::ask(material, &Plugin::create_material, v1, v2, v3);
}

template <int Generation>
int PhysX<Generation>::update_material(int material, float v1, float v2, float v3) {
  return Loaded::call(&Plugin::update_material, material, v1, v2, v3);
}

template <int Generation>
int PhysX<Generation>::kill_material(int material) {
  return Loaded::call(&Plugin::kill_material, material);
}

template class PhysX<3>;
template class PhysX<4>;
template class PhysX<5>;

}  // namespace tve
