#include "core/render/geometry_core.h"

#include <gmock/gmock.h>

#include "core/runtime/text.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

using testing::ElementsAre;

void allocate(GeometryCore& geometry, std::size_t vertices, bool separate, std::size_t user_arrays = 0) {
  geometry.set_alloc_params({.separate_arrays = separate, .num_vertices = vertices, .num_user_attribs = user_arrays});
  ASSERT_EQ(geometry.alloc_vertex_data(), 1);
}

TEST(VertexAttribArray, StoresOnlyItsOwnComponentsAtTheAlignmentAskedFor) {
  const vec4 expected[] = {{1, 0, 0, 1}, {1, 2, 0, 1}, {1, 2, 3, 1}, {1, 2, 3, 4}};
  for (int dimension = 1; dimension <= 4; ++dimension) {
    VertexAttribArray array;
    ASSERT_EQ(array.alloc_data_v2(dimension, 10, 96), 1);
    EXPECT_EQ(array.get_size(), 40u * dimension);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.get_data_ptr()) % 96, 0u);
    array.set_element_vec4(8, {1, 2, 3, 4});
    array.set_element_vec4(10, {1, 2, 3, 4});
    EXPECT_EQ(array.get_element_vec4(8), expected[dimension - 1]);
    EXPECT_EQ(array.get_element_vec4(9), vec4());
    EXPECT_EQ(array.get_element_vec4(10), vec4());
  }
  EXPECT_EQ(VertexAttribArray().alloc_data_v2(5, 10, 0), 0);
  EXPECT_EQ(VertexAttribArray().alloc_data(SIZE_MAX / 8, 0), 0);
}

TEST(VertexAttribArray, UpdateRangeStaysInsideAndYieldsOnceToANewBuffer) {
  VertexAttribArray array;
  array.alloc_data(10, 0);
  const auto range = [&] { return std::array{array.get_update_first(), array.get_update_count()}; };
  array.set_update_range(20, 1);
  EXPECT_THAT(range(), ElementsAre(10, 0));
  array.set_update_range(6, SIZE_MAX);
  array.whole_update_needed();
  EXPECT_THAT(range(), ElementsAre(0, 10));
  array.update_needed(false);
  EXPECT_THAT(range(), ElementsAre(6, 4));
}

TEST(GeometryCore, BothLayoutsKeepVerticesAndRefuseIndicesBeyondThem) {
  for (bool separate : {false, true}) {
    GeometryCore geometry;
    allocate(geometry, 10, separate, 1);
    EXPECT_EQ(geometry.get_total_vertex_buffer_size(), 800u);
    EXPECT_STREQ(geometry.get_vertex_attrib_array(separate ? 4 : 0)->get_name(),
                 separate ? "tve3d_Attrib4" : "tve3d_Attrib0");
    geometry.set_normal(9, vec3(1, 2, 3));
    EXPECT_EQ(geometry.get_vertex_v2(9).normal, vec4(1, 2, 3, 0));
    EXPECT_EQ(geometry.set_position(10, vec3()), 0);
    EXPECT_EQ(geometry.get_vertex(10), nullptr);
    EXPECT_EQ(geometry.set_tangent(0, {}), 0);

    const vec4 values[2];
    EXPECT_EQ(geometry.update_position_subbuffer(values, 8, 2), separate);
    EXPECT_EQ(geometry.update_position_subbuffer(values, 9, 2), 0);
    EXPECT_EQ(geometry.update_position_subbuffer(values, SIZE_MAX, 2), 0);
  }
}

TEST(GeometryCore, BufferImageIsTheInterleavedVerticesThenEachPackedArray) {
  GeometryCore geometry;
  geometry.set_alloc_params({.attrib_dims = {2, 1}, .num_vertices = 2, .num_user_attribs = 2});
  ASSERT_EQ(geometry.alloc_vertex_data(), 1);
  const vec4 values[] = {{1, 2, 9, 9}, {3, 4, 9, 9}};
  geometry.set_color(1, 5, 6, 7, 8);
  geometry.update_vertex_attrib_buffer(0, values);
  geometry.update_vertex_attrib_buffer(1, values);

  std::vector<float> image(geometry.get_total_vertex_buffer_size() / sizeof(float));
  geometry.vertex_arrays_to_memory(image.data());
  EXPECT_THAT(std::vector(image.begin() + 28, image.end()), ElementsAre(5, 6, 7, 8, 1, 2, 3, 4, 1, 3));
  image.back() = 42;
  geometry.vertex_arrays_from_memory(image.data());
  EXPECT_EQ(geometry.get_vertex_attrib_element(1, 1).x, 42);
}

TEST(GeometryCore, ImpossibleAllocationsAreLoggedAndLeaveNothingHalfMade) {
  test::LogCapture log;
  GeometryCore geometry;
  EXPECT_EQ(geometry.alloc_vertex_data(), 0);
  EXPECT_TRUE(log.contains("num_vertices is 0"));
  geometry.set_alloc_params_num_vertices(SIZE_MAX / 4);
  EXPECT_EQ(geometry.alloc_vertex_data(), 0);
  EXPECT_EQ(geometry.get_num_vertices(), 0u);
  EXPECT_TRUE(log.contains(
      utils::format("Geometry core allocation failed - %zu vertices required - error: more", SIZE_MAX / 4)));
  EXPECT_EQ(geometry.alloc_face_data(SIZE_MAX / 4, false), 0);
  EXPECT_EQ(geometry.get_num_faces(), 0u);
  EXPECT_TRUE(log.contains("Geometry core - faces memory allocation failed: too many faces"));
  allocate(geometry, 1, true, 13);
  EXPECT_TRUE(log.contains("array 17 - max number of vertex attribs reached (16)"));
}

TEST(GeometryCore, FacesWidenAbove65535Vertices) {
  for (const auto& [vertices, bytes] : {std::pair{65535, 6u}, {65536, 12u}}) {
    GeometryCore geometry;
    allocate(geometry, vertices, false);
    geometry.alloc_face_data(1, false);
    EXPECT_EQ(geometry.get_total_index_buffer_size(), bytes);
  }
}

TEST(GeometryCore, CopiedVerticesFillTheArraysOfTheSameNumber) {
  GeometryCore source, copy, small;
  allocate(source, 3, true, 1);
  source.set_position(2, 1, 2, 3, 4);
  source.set_vertex_attrib_element(4, 1, 5, 6, 7, 8);
  for (GeometryCore* target : {&copy, &source}) {
    ASSERT_EQ(target->copy_vertex_data(&source, true), 1);
    EXPECT_EQ(target->get_num_vertex_attrib_arrays(), 5u);
    EXPECT_EQ(target->get_position_4f(2), vec4(1, 2, 3, 4));
    EXPECT_EQ(target->get_vertex_attrib_element(4, 1), vec4(5, 6, 7, 8));
  }
  allocate(small, 2, false);
  EXPECT_EQ(small.copy_vertex_data(&source, false), 0);
}

TEST(GeometryCore, CopiedFacesTakeTheWidthTheyNeedAndListsStayLists) {
  GeometryCore source, copy;
  for (const auto& [index, bits] : {std::pair{7u, 16u}, {70000u, 32u}}) {
    source.alloc_face_data(1, true);
    source.set_face_indices(0, 1, 2, index);
    source.get_face_materials()[0] = 9;
    ASSERT_EQ(source.copy_face_data(&source, true), 1);
    ASSERT_EQ(copy.copy_face_data(&source, true), 1);
    EXPECT_EQ(copy.get_face_index_bits(), bits);
    EXPECT_EQ(copy.get_face_indices(0)->c, index);
    EXPECT_EQ(copy.get_face_materials()[0], 9);
  }
  source.alloc_face_data_v2(4, MESH_FACE_TRIANGLE_STRIP);
  source.get_index_list()[3] = 5;
  EXPECT_EQ(copy.copy_face_data(&source, false), 0);
  ASSERT_EQ(copy.copy_face_data(&source, true), 1);
  EXPECT_THAT(std::vector(copy.get_index_list().begin(), copy.get_index_list().end()), ElementsAre(0, 0, 0, 5));
  EXPECT_EQ(copy.get_primitive_type(), PRIMITIVE_TRIANGLE_STRIP);
}

TEST(GeometryCore, NewStorageAsksForNewGpuBuffers) {
  test::RecordingRenderer renderer;
  GeometryCore geometry;
  const auto upload = [&] {
    renderer.vertex_buffer_gcore_upload(nullptr, &geometry);
    renderer.vertex_buffer_gcore_update(&geometry);
    geometry.layout_changed = false;
  };
  allocate(geometry, 3, false);
  geometry.alloc_face_data(1, false);
  upload();

  geometry.alloc_new_vertex_attrib_array(3);
  EXPECT_TRUE(geometry.layout_changed);
  EXPECT_TRUE(geometry.is_update_interleaved_vertex_array_needed());
  upload();
  EXPECT_EQ(geometry.vb()->size, 3u * 80);

  allocate(geometry, 6, false);
  upload();
  EXPECT_EQ(geometry.vb()->size, 6u * 64);

  geometry.alloc_face_data(2, false);
  EXPECT_FALSE(geometry.is_ib_uploaded());
  EXPECT_TRUE(geometry.is_vb_uploaded());
}

}  // namespace
}  // namespace tvc
