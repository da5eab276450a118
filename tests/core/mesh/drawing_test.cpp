#include "core/mesh/generators/quad.h"
#include "core/render/gpu_buffer.h"
#include "core/scene/material.h"
#include "tests/core/mesh/mesh_checks.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

using test::Faces;
using test::RecordingRenderer;
using testing::ElementsAre;

Ref<MeshQuad> make_quad(bool separate = false) {
  const auto quad = make_ref<MeshQuad>();
  if (separate) test::use_separate_arrays(*quad);
  quad->set_build_params(2, 2);
  quad->build();
  return quad;
}

TEST(MeshDrawing, FollowsTheRenderStatesAndLeavesSlabsToTheirMegaGeometry) {
  RecordingRenderer renderer;
  const auto parent = make_quad(), child = make_quad();
  parent->add_child(child.get());
  parent->set_render_state(false);
  parent->render(&renderer);
  EXPECT_THAT(renderer.calls,
              ElementsAre("gpu_buffer_alloc", "vertex_buffer_gcore_upload", "vertex_buffer_gcore_update",
                          "vertex_buffer_gcore_bind", "vertex_buffer_gcore_draw", "vertex_buffer_gcore_unbind"));
  EXPECT_EQ(renderer.draws.at(0).geometry, child->get_data());
  EXPECT_TRUE(child->data().use_gl2_built_in_vertex_attribs_get_state());

  renderer.calls.clear();
  child->set_mega_geometry_slab_id(7);
  parent->render(&renderer);
  EXPECT_THAT(renderer.calls, testing::IsEmpty());
}

TEST(MeshDrawing, TheLastSharerReleasesTheGpuBuffers) {
  RecordingRenderer renderer;
  Ref<MeshQuad> owner = make_quad();
  Ref<Mesh> sharer = make_ref<Mesh>(VERTEX_FORMAT(1));
  owner->render(&renderer);
  EXPECT_EQ(sharer->share_mesh_data(&renderer, nullptr), 0);
  sharer->share_mesh_data(&renderer, owner.get());
  sharer->share_mesh_data(&renderer, sharer.get());
  owner.reset(&renderer);
  EXPECT_EQ(renderer.count("vertex_buffer_gcore_kill"), 0);
  EXPECT_EQ(sharer->get_num_vertices(), 4u);
  sharer.reset(&renderer);
  EXPECT_EQ(renderer.count("vertex_buffer_gcore_kill"), 1);
}

TEST(MeshDrawing, SubsetsGroupMixedFacesByMaterial) {
  struct SubsetRenderer : RecordingRenderer {
    void vertex_buffer_gcore_draw(GeometryCore* geometry) override {
      const MaterialSubset& subset = *geometry->active_subset;
      drawn.push_back({int(subset.material_id), int(subset.first_face), subset.last_face});
    }
    std::vector<std::array<int, 3>> drawn;
  } renderer;
  const auto red = make_ref<Material>(), unused = make_ref<Material>(), blue = make_ref<Material>();
  Mesh mesh;
  test::fill(mesh, std::vector<vec3>(5), {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 0}, {4, 0, 1}});
  for (const auto& material : {red, unused, blue}) mesh.add_material(material.get());
  mesh.set_material_to_all_faces(blue->getid());
  for (const size_t face : {1, 3}) mesh.set_face_material(red->getid(), face);
  EXPECT_EQ(mesh.set_face_material(red->getid(), 5), 0);

  mesh.init_subsets();
  mesh.render(&renderer);
  mesh.render_subset(&renderer, 3);
  EXPECT_EQ(test::faces_of(mesh), (Faces{{0, 1, 2}, {2, 3, 4}, {4, 0, 1}, {1, 2, 3}, {3, 4, 0}}));
  EXPECT_THAT(renderer.drawn, ElementsAre(std::array{red->getid(), 3, 4}, std::array{unused->getid(), 0, -1},
                                          std::array{blue->getid(), 0, 2}));
  EXPECT_EQ(mesh.data().active_subset, nullptr);
}

TEST(MeshDrawing, KeepsItsVertexSourceAlive) {
  RecordingRenderer renderer;
  Ref<MeshQuad> quad = make_quad();
  Ref<GpuBuffer> source = make_ref<GpuBuffer>();
  source->alloc(&renderer, GPU_BUFFER_VERTEX, BUFFER_USAGE_STATIC_DRAW, 256, nullptr);
  quad->set_vertex_source_buffer(&renderer, source.get());
  source.reset(&renderer);
  EXPECT_EQ(quad->data().get_vb_source()->size, 256u);
  quad->set_vertex_source_buffer(&renderer, nullptr);
  EXPECT_EQ(renderer.count("gpu_buffer_free"), 1);
  EXPECT_FALSE(quad->data().is_external_vb_source());
}

/// A drawn quad, in the separate layout or not, and a buffer of 32 vec4 whose element i starts as (i, i, i, i).
class MeshTransfers : public testing::TestWithParam<bool> {
 protected:
  MeshTransfers() {
    std::vector<vec4> values;
    for (int i = 0; i < 32; ++i) values.push_back(all(i));
    buffer_.alloc(&renderer_, GPU_BUFFER_SHADER_STORAGE, BUFFER_USAGE_STATIC_DRAW, 512, values.data());
    quad_->render(&renderer_);
  }

  static vec4 all(float value) { return {value, value, value, value}; }

  vec4 element(GpuBufferData* buffer, size_t index) {
    return static_cast<const vec4*>(renderer_.vertex_buffer_map(buffer->name))[index];
  }
  vec4 in_buffer(size_t index) { return element(buffer_.get_data(), index); }
  vec4 on_gpu(VERTEX_ATTRIB_TYPE type, size_t vertex) {
    return element(quad_->data().vb(), separate_ ? 4 * type + vertex : 4 * vertex + type);
  }

  const bool separate_ = GetParam();
  RecordingRenderer renderer_;
  GpuBuffer buffer_;
  Ref<MeshQuad> quad_ = make_quad(separate_);
};

INSTANTIATE_TEST_SUITE_P(Layouts, MeshTransfers, testing::Bool(),
                         [](const auto& info) { return info.param ? "separate" : "interleaved"; });

TEST_P(MeshTransfers, StridesSpaceOneAttribute) {
  ASSERT_EQ(quad_->vertices_position_to_gpu_buffer(&renderer_, &buffer_, 16, 32), 1);
  EXPECT_EQ(in_buffer(7), vec4(1, -1, 0, 1));
  EXPECT_EQ(in_buffer(6), all(6));
  EXPECT_EQ(buffer_.get_data()->get_mapped_ptr(), nullptr);

  buffer_.map(&renderer_, "GL_READ_WRITE");
  ASSERT_EQ(quad_->vertices_normal_from_gpu_buffer(&renderer_, &buffer_, 160, 48, 0, false, true), 1);
  EXPECT_EQ(on_gpu(VERTEX_ATTRIB_NORMAL, 3), all(19));
  EXPECT_EQ(quad_->data().get_normal(3), vec4(0, 0, 1, 0));
  EXPECT_NE(buffer_.get_data()->get_mapped_ptr(), nullptr);
}

TEST_P(MeshTransfers, StrideZeroReadsWhatItWrites) {
  ASSERT_EQ(quad_->vertices_uv0_to_gpu_buffer(&renderer_, &buffer_, 32, 0), 1);
  EXPECT_EQ(in_buffer(separate_ ? 2 + 2 : 2 + 9), vec4(1, 1, 1, 1));
  for (size_t i = 0; i < 4; ++i) quad_->set_vertex_uv(i, all(9), 0);
  quad_->render(&renderer_);

  ASSERT_EQ(quad_->vertices_uv0_from_gpu_buffer(&renderer_, &buffer_, 32, 0, 64, true, true), 1);
  EXPECT_EQ(quad_->get_vertex_uv(3, 0), vec4(1, 0, 1, 1));
  EXPECT_EQ(on_gpu(VERTEX_ATTRIB_UV0, 3), vec4(1, 0, 1, 1));
}

TEST_P(MeshTransfers, ArraysReachTheGpuAtTheNextDraw) {
  const std::vector<double> doubles(400, 0.5);
  const std::vector<vec4> colors(2, all(3));
  ASSERT_EQ(quad_->vertices_color_from_vec4_buffer(&renderer_, colors[0].ptr(), 2, true, false), 1);
  EXPECT_EQ(on_gpu(VERTEX_ATTRIB_COLOR, 1), all(1));
  quad_->render(&renderer_);
  EXPECT_EQ(on_gpu(VERTEX_ATTRIB_COLOR, 1), all(3));
  EXPECT_EQ(on_gpu(VERTEX_ATTRIB_COLOR, 2), all(1));

  ASSERT_EQ(quad_->vertices_position_from_vec4d_buffer(&renderer_, doubles.data(), 100, true, true), 1);
  EXPECT_EQ(on_gpu(VERTEX_ATTRIB_POSITION, 3), all(0.5));
}

TEST_P(MeshTransfers, WholeVerticesNeedTheInterleavedLayout) {
  EXPECT_EQ(quad_->vertices_from_gpu_buffer(&renderer_, &buffer_, 16, 128, true, true), !separate_);
  EXPECT_EQ(quad_->vertices_to_gpu_buffer(&renderer_, &buffer_, 256, 0), !separate_);
  EXPECT_EQ(on_gpu(VERTEX_ATTRIB_COLOR, 1), all(separate_ ? 1 : 8));
  EXPECT_EQ(in_buffer(16 + 7), all(separate_ ? 23 : 8));
}

TEST_P(MeshTransfers, WhatDoesNotFitWritesNothing) {
  for (const auto& [offset, stride] :
       {std::pair(-16, 16), {64, -16}, {449, 0}, {449, 16}, {0, 166}, {INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(testing::Message() << offset << " by " << stride);
    EXPECT_EQ(quad_->vertices_color_to_gpu_buffer(&renderer_, &buffer_, offset, stride), 0);
    EXPECT_EQ(quad_->vertices_color_from_gpu_buffer(&renderer_, &buffer_, offset, stride, 64, true, true), 0);
  }
  EXPECT_EQ(quad_->vertices_to_gpu_buffer(&renderer_, &buffer_, 257, 0), 0);
  EXPECT_EQ(quad_->vertices_from_gpu_buffer(&renderer_, &buffer_, 0, 257, true, false), 0);
  EXPECT_EQ(quad_->vertices_from_gpu_buffer(&renderer_, &buffer_, 1, SIZE_MAX, false, true), 0);
  EXPECT_EQ(quad_->vertices_attrib_to_gpu_buffer(&renderer_, &buffer_, 0, 16, VERTEX_ATTRIB_TANGENT), 0);
  EXPECT_EQ(quad_->vertices_color_to_gpu_buffer(&renderer_, nullptr, 0, 16), 0);
  if (separate_) {
    EXPECT_EQ(quad_->vertices_color_from_gpu_buffer(&renderer_, &buffer_, 0, 0, 65, true, true), 0);
  }
  for (int i = 0; i < 32; ++i) EXPECT_EQ(in_buffer(i), all(i));
  EXPECT_EQ(quad_->get_vertex_color(0), all(1));
  EXPECT_EQ(on_gpu(VERTEX_ATTRIB_COLOR, 0), all(1));
}

}  // namespace
}  // namespace tvc
