#include "core/mesh/instancing.h"

#include "core/mesh/mesh.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr const char* kBuiltInNames[kNumBuiltInInstanceStreams] = {"tve3d_Instance_Position", "tve3d_Instance_Rotation",
                                                                   "tve3d_Instance_Scale", "tve3d_Instance_Color",
                                                                   "tve3d_Instance_Misc"};

}  // namespace

int Mesh::instancing_init(size_t num_instances, const InstancingInitParams& params) {
  if (num_instances == 0 || params.num_streams == 0) return 0;
  MeshData& record = data();
  if (!record.has_separate_vertex_arrays()) {
    tracef_error("Mesh %s(%d) - instancing requires separate vertex arrays. Instancing init failed.", get_name(),
                 getid());
    return 0;
  }
  const size_t first =
      record.first_instancing_array < 0 ? record.get_num_vertex_attrib_arrays() : record.first_instancing_array;
  if (params.num_streams > kMaxVertexAttribArrays - first) {
    tracef_error(
        "Mesh %s(%d) - %zu instance streams do not fit into the %zu free vertex arrays. Instancing init failed.",
        get_name(), getid(), params.num_streams, kMaxVertexAttribArrays - first);
    return 0;
  }

  record.free_vertex_attrib_arrays(first);
  for (size_t stream = 0; stream < params.num_streams; ++stream) {
    VertexAttribArray* array = record.alloc_new_vertex_attrib_array(num_instances);
    if (!array) {
      record.free_vertex_attrib_arrays(first);
      set_num_instances(0);
      return 0;
    }
    array->set_divisor(1);
    if (!params.use_built_in_names) {
      array->set_name(utils::format("tve3d_Instance_Attrib%d", array->get_location()).c_str());
    } else if (stream < kNumBuiltInInstanceStreams) {
      array->set_name(kBuiltInNames[stream]);
    }
  }
  record.first_instancing_array = first;
  record.num_instances = record.num_instances_to_render = num_instances;
  set_num_instances(num_instances);
  return 1;
}

void Mesh::instancing_set_num_instances_to_render(size_t count) {
  if (count <= data().num_instances) data().num_instances_to_render = count;
}

// The record takes the -1 of a missing stream as an array that it does not have.
int Mesh::instance_array(size_t stream) const {
  const int first = data().first_instancing_array;
  return first >= 0 && stream < data().get_num_vertex_attrib_arrays() - first ? first + static_cast<int>(stream) : -1;
}

mat4 Mesh::get_instance_transform(size_t i, TransformOrder order) const {
  if (i >= data().num_instances || instance_array(kInstanceScale) < 0) return {};
  return mat4().init_transform(get_instance_position(i).get_vec3(), quat(get_instance_rotation(i)),
                               get_instance_scale(i).get_vec3(), order);
}

void Mesh::set_instance_position_rotation(size_t i, const vec4& position, const vec4& rotation) {
  set_instance_position(i, position);
  set_instance_rotation(i, rotation);
}

void Mesh::set_instance_user_vertex_stream_value(size_t stream, size_t i, const vec4& value) {
  set_vertex_attrib_element(instance_array(stream), i, value);
}

vec4 Mesh::get_instance_user_vertex_stream_value(size_t stream, size_t i) const {
  return get_vertex_attrib_element(instance_array(stream), i);
}

int Mesh::set_instance_user_vertex_stream(size_t stream, const vec4* values) {
  return set_instance_user_vertex_stream_sub(stream, values, 0, data().num_instances);
}

int Mesh::set_instance_user_vertex_stream_sub(size_t stream, const vec4* values, size_t first, size_t count) {
  return data().update_vertex_attrib_subbuffer(instance_array(stream), values, first, count);
}

void Mesh::set_instance_update_range(size_t stream, size_t first, size_t count) {
  data().set_vertex_attrib_update_range(instance_array(stream), first, count);
}

vec4* Mesh::get_instance_user_vertex_stream(size_t stream) {
  return data().get_vertex_attrib_buffer(instance_array(stream));
}

float* Mesh::get_instance_float_stream(size_t stream) {
  return data().get_vertex_attrib_buffer_float_ptr(instance_array(stream));
}

}  // namespace tvc
