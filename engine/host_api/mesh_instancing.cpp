#include "engine/host_api/mesh_instancing.h"

#include "core/mesh/mesh.h"
#include "engine/core/utils.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::InstanceStream;
using tvc::Mesh;
using tvc::vec4;

namespace {

int set_value(int window, int mesh, InstanceStream stream, size_t instance, const vec4& value) {
  return with<Mesh>(window, mesh, [&](Mesh& m) { m.set_instance_user_vertex_stream_value(stream, instance, value); });
}

int get_value(int window, int mesh, InstanceStream stream, size_t instance, float* value) {
  return with<Mesh>(window, mesh,
                    [&](Mesh& m) { put(value, m.get_instance_user_vertex_stream_value(stream, instance)); });
}

int set_update_range(int window, int mesh, InstanceStream stream, size_t first, size_t count) {
  return with<Mesh>(window, mesh, [&](Mesh& m) { m.set_instance_update_range(stream, first, count); });
}

tvc::VertexAttribArray* find_array(int window, int mesh, size_t attrib) {
  return with<Mesh>(window, mesh, [&](Mesh& m) { return m.data().get_vertex_attrib_array(attrib); });
}

}  // namespace

int TVE_C_Mesh_InitInstancing(int window, int mesh, size_t count) {
  return count > 0 && with<Mesh>(window, mesh, [&](Mesh& m) {
           const int result = m.instancing_init(count, {});
           if (!m.data().has_separate_vertex_arrays()) {
             Utils::trace("Call tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(1) before mesh creation.");
           }
           return result;
         });
}

int TVE_C_Mesh_InitInstancing_ptr(tvc::Mesh* mesh, size_t count) {
  return with_pointer(mesh, [&](Mesh& m) { return m.instancing_init(count, {}); });
}

int tve_mesh_set_num_instances_to_render(int window, int mesh, size_t count) {
  return with<Mesh>(window, mesh, [&](Mesh& m) { m.instancing_set_num_instances_to_render(count); });
}

int TVE_C_Mesh_SetInstancePosition(int window, int mesh, size_t instance, float x, float y, float z) {
  return tve_mesh_set_instance_position_v2(window, mesh, instance, x, y, z, 1);
}

int TVE_C_Mesh_SetInstancePosition_ptr(tvc::Mesh* mesh, size_t instance, float x, float y, float z) {
  return with_pointer(mesh, [&](Mesh& m) { m.set_instance_position(instance, {x, y, z, 1}); });
}

int tve_mesh_set_instance_position_v2(int window, int mesh, size_t instance, float x, float y, float z, float w) {
  return set_value(window, mesh, tvc::kInstancePosition, instance, {x, y, z, w});
}

int TVE_C_Mesh_SetInstanceOrientation(int window, int mesh, size_t instance, float x, float y, float z) {
  return tve_mesh_set_instance_orientation_v2(window, mesh, instance, x, y, z, 0);
}

int TVE_C_Mesh_SetInstanceOrientation_ptr(tvc::Mesh* mesh, size_t instance, float x, float y, float z) {
  return with_pointer(mesh, [&](Mesh& m) { m.set_instance_rotation(instance, {x, y, z, 1}); });
}

int tve_mesh_set_instance_orientation_v2(int window, int mesh, size_t instance, float x, float y, float z, float w) {
  return set_value(window, mesh, tvc::kInstanceRotation, instance, {x, y, z, w});
}

int TVE_C_Mesh_SetInstanceAxisAngle(int window, int mesh, size_t instance, float x, float y, float z, float angle) {
  return tve_mesh_set_instance_orientation_v2(window, mesh, instance, x, y, z, angle);
}

int tve_mesh_set_instance_position_rotation(int window, int mesh, size_t instance, const float* position,
                                            const float* rotation) {
  return position && rotation && with<Mesh>(window, mesh, [&](Mesh& m) {
           m.set_instance_position_rotation(instance, vec4(position), vec4(rotation));
         });
}

int TVE_C_Mesh_SetInstanceScale(int window, int mesh, size_t instance, float x, float y, float z) {
  return set_value(window, mesh, tvc::kInstanceScale, instance, {x, y, z, 1});
}

int TVE_C_Mesh_SetInstanceColor(int window, int mesh, size_t instance, float r, float g, float b, float a) {
  return set_value(window, mesh, tvc::kInstanceColor, instance, {r, g, b, a});
}

int tve_mesh_get_instance_position(int window, int mesh, size_t instance, float* position) {
  return get_value(window, mesh, tvc::kInstancePosition, instance, position);
}

int tve_mesh_get_instance_orientation(int window, int mesh, size_t instance, float* rotation) {
  return get_value(window, mesh, tvc::kInstanceRotation, instance, rotation);
}

int tve_mesh_get_instance_scale(int window, int mesh, size_t instance, float* scale) {
  return get_value(window, mesh, tvc::kInstanceScale, instance, scale);
}

int tve_mesh_get_instance_color(int window, int mesh, size_t instance, float* color) {
  return get_value(window, mesh, tvc::kInstanceColor, instance, color);
}

int tve_mesh_set_instance_position_update_range(int window, int mesh, size_t first, size_t count) {
  return set_update_range(window, mesh, tvc::kInstancePosition, first, count);
}

int tve_mesh_set_instance_rotation_update_range(int window, int mesh, size_t first, size_t count) {
  return set_update_range(window, mesh, tvc::kInstanceRotation, first, count);
}

int tve_mesh_set_instance_scale_update_range(int window, int mesh, size_t first, size_t count) {
  return set_update_range(window, mesh, tvc::kInstanceScale, first, count);
}

int tve_mesh_set_instance_color_update_range(int window, int mesh, size_t first, size_t count) {
  return set_update_range(window, mesh, tvc::kInstanceColor, first, count);
}

void* tve_mesh_instancing_attrib_buffer_get(int window, int mesh, size_t attrib, size_t* size) {
  const tvc::VertexAttribArray* array = find_array(window, mesh, attrib);
  if (array) put(size, array->get_size());
  return array ? array->get_data_ptr() : nullptr;
}

int tve_mesh_instancing_attrib_buffer_update_needed(int window, int mesh, size_t attrib) {
  tvc::VertexAttribArray* array = find_array(window, mesh, attrib);
  if (array) array->update_needed(true);
  return array != nullptr;
}
