#include <imgui.h>

#include <barrier>

#include "core/render/mega_geometry.h"
#include "tests/core/opengl/gl_test.h"

namespace test {
namespace {

constexpr Quad kLeftRed{.right = 0, .color = kRed4}, kRightGreen{.left = 0, .color = kGreen4};

class Drawing : public AnyProfileTest {
 protected:
  Drawing() { shade(); }
  std::pair<Rgb, Rgb> halves() const { return {pixel(kLow, kLow), pixel(kHigh, kHigh)}; }
};
INSTANTIATE_TEST_SUITE_P(In, Drawing, every_profile(), ::testing::PrintToStringParamName());

TEST_P(Drawing, IndexedGeometryAndItsSubsetsInEveryLayout) {
  for (const GeometryCoreAllocParams& params :
       {GeometryCoreAllocParams{}, {.separate_arrays = true}, {.faces_u32 = true}}) {
    GeometryCore& geometry = quads({kLeftRed, kRightGreen}, params);
    const struct {
      MaterialSubset subset;
      std::pair<Rgb, Rgb> expected;
    } cases[] = {
        {{0, 3}, {kRed, kGreen}}, {{2, 3}, {kBlack, kGreen}}, {{0, -1}, {kBlack, kBlack}}, {{2, 99}, {kBlack, kGreen}}};
    clear();
    draw(geometry);
    EXPECT_EQ(halves(), std::pair(kRed, kGreen));
    for (const auto& [subset, expected] : cases) {
      clear();
      geometry.active_subset = &subset;
      draw(geometry);
      EXPECT_EQ(halves(), expected) << subset.first_face << " to " << subset.last_face;
    }
  }
}

TEST_P(Drawing, GeometryWithoutFacesDrawsItsVertexRange) {
  GeometryCore& geometry = quads({kLeftRed, kRightGreen});
  geometry.free_face_data();
  geometry.set_primitive_type(PRIMITIVE_TRIANGLE_STRIP);
  geometry.set_vertex_draw_range(4, 4);
  EXPECT_EQ(r.vertex_buffer_gcore_upload(nullptr, &geometry), 0);
  draw(geometry);
  EXPECT_EQ(halves(), std::pair(kBlack, kGreen));
}

TEST_P(Drawing, InstancesReadTheirOwnStream) {
  shade("color", "", vertex_shader("tve3d_Position + vec4(tve3d_Attrib4.xy, 0, 0)", "attribute vec4 tve3d_Attrib4;"));
  GeometryCore& geometry = quads({{.right = 0, .top = 0}}, {.separate_arrays = true});
  VertexAttribArray* offsets = geometry.alloc_new_vertex_attrib_array(3);
  offsets->set_divisor(1);
  offsets->set_element_vec4(1, {1, 1, 0, 0});
  offsets->set_element_vec4(2, {1, 0, 0, 0});
  geometry.num_instances = 3;
  geometry.num_instances_to_render = 2;
  draw(geometry);
  EXPECT_EQ(halves(), std::pair(kWhite, kWhite));
  EXPECT_EQ(pixel(kHigh, kLow), kBlack);
}

TEST_P(Drawing, ChangesReachTheGpuWithinTheirUpdateRange) {
  GeometryCore& geometry = quads({kLeftRed, kRightGreen}, {.separate_arrays = true});
  draw(geometry);
  for (int vertex = 0; vertex < 8; ++vertex) geometry.set_color(vertex, kBlue4);
  geometry.set_vertex_attrib_update_range(VERTEX_ATTRIB_COLOR, 4, 1000);
  clear();
  draw(geometry);
  EXPECT_EQ(halves(), std::pair(kRed, kBlue));
}

TEST_P(Drawing, EachLayoutIsUpdatedOnItsOwn) {
  GeometryCore& separate = quads({kLeftRed, kRightGreen}, {.separate_arrays = true});
  GeometryCore& interleaved = quads({kLeftRed, kRightGreen});
  draw(separate);
  draw(interleaved);
  EXPECT_EQ(r.vertex_buffer_gcore_get_max_separate_vertex_attribs(&separate), 4u);
  EXPECT_EQ(r.vertex_buffer_gcore_get_max_separate_vertex_attribs(&interleaved), 0u);
  EXPECT_FALSE(r.vertex_buffer_gcore_update_interleaved_array(&separate));
  EXPECT_FALSE(r.vertex_buffer_gcore_update_separate_arrays(nullptr));
  EXPECT_TRUE(r.vertex_buffer_gcore_update_separate_arrays(&interleaved));

  for (GeometryCore* geometry : {&separate, &interleaved}) {
    for (int vertex = 0; vertex < 8; ++vertex) geometry->set_color(vertex, kBlue4);
  }
  separate.set_vertex_attrib_update_range(VERTEX_ATTRIB_COLOR, 4, 5);
  EXPECT_TRUE(r.vertex_buffer_gcore_update_separate_arrays(&separate));
  EXPECT_TRUE(r.vertex_buffer_gcore_update_interleaved_array(&interleaved));
  for (GeometryCore* geometry : {&separate, &interleaved}) {
    clear();
    ASSERT_TRUE(r.vertex_buffer_gcore_bind(geometry));
    r.vertex_buffer_gcore_draw(geometry);
    r.vertex_buffer_gcore_unbind(geometry);
    EXPECT_EQ(halves(), geometry == &separate ? std::pair(kRed, kBlue) : std::pair(kBlue, kBlue));
  }
}

TEST_P(Drawing, TheStepsOfABindCanBeTakenOneByOne) {
  for (bool separate : {false, true}) {
    SCOPED_TRACE(separate);
    GeometryCore& geometry = quads({kLeftRed, kRightGreen}, {.separate_arrays = separate});
    draw(geometry);
    clear();
    ASSERT_TRUE(r.vertex_buffer_gcore_bind_vb(&geometry));
    EXPECT_EQ(r.vertex_buffer_gcore_setup_interleaved_vertex_attributes(&geometry), !separate);
    EXPECT_TRUE(r.vertex_buffer_gcore_setup_separate_vertex_attributes(&geometry));
    r.draw_triangles_strip(4, 4);
    EXPECT_TRUE(r.vertex_buffer_gcore_cleanup_vertex_attributes(&geometry));
    EXPECT_TRUE(r.vertex_buffer_gcore_unbind_vb(&geometry));
    EXPECT_EQ(halves(), std::pair(kBlack, kGreen));
  }

  // The standard attributes as GL2 arrays, for the fixed-function pipeline.
  GeometryCore& geometry = quads({kLeftRed}, {.separate_arrays = true});
  draw(geometry);
  r.gpu_program_unbind(nullptr);
  clear();
  r.vertex_buffer_gcore_bind_vb(&geometry);
  const size_t position_size = geometry.get_vertex_attrib_array(VERTEX_ATTRIB_POSITION)->get_size();
  const size_t uv_size = geometry.get_vertex_attrib_array(VERTEX_ATTRIB_UV0)->get_size();
  const size_t normal_size = geometry.get_vertex_attrib_array(VERTEX_ATTRIB_NORMAL)->get_size();
  const bool fixed_function = profile_ != GlProfile::kCore;
  EXPECT_EQ(r.vertex_buffer_gcore_setup_separate_vertex_attributes_gl2(
                geometry.get_vertex_attrib_array(VERTEX_ATTRIB_POSITION), 0, VERTEX_ATTRIB_POSITION),
            fixed_function);
  EXPECT_EQ(r.vertex_buffer_gcore_setup_separate_vertex_attributes_gl2(
                geometry.get_vertex_attrib_array(VERTEX_ATTRIB_COLOR), position_size + uv_size + normal_size,
                VERTEX_ATTRIB_COLOR),
            fixed_function);
  EXPECT_FALSE(r.vertex_buffer_gcore_setup_separate_vertex_attributes_gl2(
      geometry.get_vertex_attrib_array(VERTEX_ATTRIB_COLOR), 0, kNumStandardVertexAttribs));
  if (fixed_function) r.draw_triangles_strip(4, 0);
  geometry.set_use_generic_vertex_attribs_state(false);
  r.vertex_buffer_gcore_cleanup_vertex_attributes(&geometry);
  r.vertex_buffer_gcore_unbind_vb(&geometry);
  EXPECT_EQ(halves(), std::pair(fixed_function ? kRed : kBlack, kBlack));

  GeometryCore& interleaved = quads({kRightGreen});
  r.vertex_buffer_gcore_upload(nullptr, &interleaved);
  r.vertex_buffer_gcore_update(&interleaved);
  interleaved.set_use_generic_vertex_attribs_state(false);
  r.vertex_buffer_gcore_bind_vb(&interleaved);
  EXPECT_EQ(r.vertex_buffer_gcore_setup_interleaved_vertex_attributes_gl2(&interleaved), fixed_function);
  if (fixed_function) r.draw_triangles_strip(4, 0);
  r.vertex_buffer_gcore_cleanup_vertex_attributes(&interleaved);
  r.vertex_buffer_gcore_unbind_vb(&interleaved);
  EXPECT_EQ(halves(), std::pair(fixed_function ? kRed : kBlack, fixed_function ? kGreen : kBlack));
}

TEST_P(Drawing, ADisabledAttributeDoesNotShiftTheLaterOnes) {
  GeometryCore& geometry = quads({{.color = kGreen4}});
  geometry.assign_vertex_attrib_name_and_location(VERTEX_ATTRIB_UV0, "", -1);
  draw(geometry);
  EXPECT_EQ(pixel(), kGreen);
}

TEST_P(Drawing, BufferWorkBetweenDrawsLeavesTheLastMeshIntact) {
  GeometryCore& geometry = quads({kLeftRed, kRightGreen});
  draw(geometry);
  GpuBufferData indices;
  ASSERT_TRUE(r.gpu_buffer_alloc(nullptr, &indices, GPU_BUFFER_INDEX, BUFFER_USAGE_STATIC_DRAW, 64, nullptr));
  const VertexAttrib position{.location = 0};
  r.vertex_buffer_disable_attribs(&position, 1);
  clear();
  r.vertex_buffer_gcore_draw(&geometry);  // Not bound: must not be drawn, nor crash.
  EXPECT_EQ(halves(), std::pair(kBlack, kBlack));
  draw(geometry);
  EXPECT_EQ(halves(), std::pair(kRed, kGreen));
}

TEST_P(Drawing, ASlabIsDrawnFromTheSharedBuffers) {
  GeometrySlab slab{.geometry = &quads({kRightGreen}, {.faces_u32 = true}), .first_vertex = 4, .first_face = 2};
  GeometryCore& shared = quads({kLeftRed, kRightGreen}, {.faces_u32 = true});
  draw(shared);
  clear();
  r.vertex_buffer_gcore_bind(&shared);
  r.vertex_buffer_gcore_draw_slab(&slab);
  EXPECT_EQ(halves(), std::pair(kBlack, kGreen));
}

TEST_P(Drawing, RawVertexBuffers) {
  const float vertices[][5] = {{9, 9, 0, 0, 0}, {-1, -1, 0, 0, 1}, {3, -1, 0, 0, 1}, {-1, 3, 0, 0, 1}};
  const unsigned buffer = r.vertex_buffer_create(sizeof vertices, BUFFER_USAGE_STREAM_DRAW);
  std::memcpy(r.vertex_buffer_map(buffer), vertices, sizeof vertices);
  r.vertex_buffer_unmap(buffer);
  const VertexAttrib layout[] = {{.location = 0, .dimension = 2, .stride = 20},
                                 {.location = 3, .dimension = 3, .stride = 20, .offset = 8}};
  r.vertex_buffer_bind_vbo_gl(buffer);
  r.vertex_buffer_enable_attribs(layout, 2);
  r.draw_triangles(3, 1);
  EXPECT_EQ(halves(), std::pair(kBlue, kBlue));
}

TEST_P(Drawing, Blending) {
  r.set_depth_test_state(false);
  r.set_blend_state(true);
  r.set_blend_color({0.25f, 0.25f, 0.25f, 1});
  const struct {
    RENDERER_BLEND_FACTOR source, destination;
    RENDERER_BLEND_EQUATION equation;
    Rgb expected;
  } cases[] = {
      {BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, BLEND_ADD, {191, 0, 128}},
      {BLEND_CONSTANT_COLOR, BLEND_ZERO, BLEND_ADD, {32, 0, 64}},
      {BLEND_ONE, RENDERER_BLEND_FACTOR{15}, BLEND_REVERSE_SUBTRACT, {128, 0, 0}},
      {BLEND_ONE, BLEND_ONE, BLEND_MAX, {255, 0, 255}},
  };
  for (const auto& [source, destination, equation, expected] : cases) {
    r.clear_color_buffer(kRed4);
    r.set_blend_factors(source, destination);
    r.set_blend_equation(equation);
    draw(quads({{.color = {0.5f, 0, 1, 0.5f}}}));
    EXPECT_EQ(pixel(), expected);
  }
}

TEST_P(Drawing, DepthTestAndScissor) {
  draw(quads({{.z = 0, .color = kRed4}, {.z = 0.5f, .color = kGreen4}}));
  EXPECT_EQ(pixel(), kRed);
  r.set_depth_test_func(CMP_GREATER);
  r.set_scissor_state(true);
  r.set_scissor(nullptr, 0, 0, kSize / 2, kSize);
  draw(quads({{.z = 0.5f, .color = kGreen4}}));
  EXPECT_EQ(halves(), std::pair(kGreen, kRed));
}

TEST_P(Drawing, CullingWaitsForTheApplyAndOutlastsAReset) {
  r.rasterizer_set_cull_state(true);
  r.rasterizer_set_cull_face(POLYGON_FACE_FRONT);
  EXPECT_EQ(fill(), kWhite);
  r.rasterizer_apply_state();
  EXPECT_EQ(fill(), kBlack);
  r.reset_render_states();
  shade();
  EXPECT_EQ(fill(), kWhite);
  r.rasterizer_apply_state();
  EXPECT_EQ(fill(), kBlack);
  r.rasterizer_set_ccw(false);
  r.rasterizer_apply_state();
  EXPECT_EQ(fill(), kWhite);
}

TEST_P(Drawing, ImGuiListsOfAnyLength) {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = {kSize, kSize};
  ASSERT_TRUE(r.imgui_initialize(window_.render_window()));
  draw(quads({{.color = kBlue4}}));
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  // OpenGL 2.1 cannot go past 16-bit indices.
  for (int i = 0; i < (profile_ == GlProfile::kLegacy ? 1 : 20000); ++i)
    list.AddRectFilled({0, 0}, {2, 2}, IM_COL32_WHITE);
  list.PushClipRect({0, 0}, {kSize / 2, kSize});
  list.AddRectFilled({0, kSize / 2}, {kSize, kSize}, IM_COL32(255, 0, 0, 128));
  list.PopClipRect();
  ImGui::Render();
  r.imgui_render_draw_lists(ImGui::GetDrawData());

  EXPECT_EQ(pixel(kLow, kLow), (Rgb{128, 0, 127}));
  EXPECT_EQ(pixel(kHigh, kLow), kBlue);
  EXPECT_EQ(pixel(kLow, kHigh), kBlue);
  r.gpu_program_bind(&programs_.front());
  EXPECT_EQ(fill(), kWhite);
  r.imgui_terminate();
  EXPECT_EQ(io.Fonts->TexID, nullptr);
  ImGui::DestroyContext();
}

TEST_P(Drawing, TheFixedFunctionPipelineWorksOrIsIgnored) {
  r.gpu_program_unbind(nullptr);
  mat4 shift;
  shift.m[12] = 1;
  r.push_all_attribs();
  r.set_view_matrix(shift, true);
  r.enable_state("GL_LIGHTING");
  r.enable_state("GL_LIGHT0");
  r.light_set_diffuse(0, kGreen4);
  r.material_set_colors({}, {1, 1, 1, 1}, {}, 1);
  r.set_texture2d_state(false);
  r.set_line_stipple(1, 0xFFFF);
  if (profile_ != GlProfile::kCore) {
    for (bool separate : {false, true}) {
      GeometryCore& geometry = quads({kLeftRed}, {.separate_arrays = separate});
      for (int vertex = 0; vertex < 4; ++vertex) geometry.set_normal(vertex, vec3{0, 0, 1});
      geometry.set_use_generic_vertex_attribs_state(false);
      clear();
      draw(geometry);
      EXPECT_EQ(halves(), std::pair(kBlack, kGreen));
    }
  }
  r.pop_all_attribs();
  r.render_triangle_gl2({-9, -9, 0, 1}, {9, -9, 0, 1}, {0, 9, 0, 1}, kBlue4, kBlue4, kBlue4);
  EXPECT_EQ(pixel(), profile_ == GlProfile::kCore ? kBlack : kBlue);
  EXPECT_EQ(r.get_viewport_ptr(nullptr)[3], kSize);
}

TEST_F(GlTest, TwoContextsThatDrawAGeometryAtOnceSendEachEditOnce) {
  // Two windows draw one geometry in each of their frames, after the first has recoloured it. Whichever draws first
  // sends the edit; the last one shows.
  GpuProgramData& program = shade();
  GeometryCore& quad = quads({{}});
  draw(quad);  // uploaded by the window that made it, before others draw with it
  constexpr int kFrames = 100;
  std::barrier frame(2);
  std::latch start(2);
  {
    const auto draw_too = [&](Renderer& renderer) {
      renderer.gpu_program_bind(&program);
      for (int i = 0; i < kFrames; ++i) {
        frame.arrive_and_wait();
        draw(quad, renderer);
        frame.arrive_and_wait();
      }
    };
    const std::jthread other = on_shared_context(window_, start, draw_too);
    start.arrive_and_wait();
    for (int i = 0; i < kFrames; ++i) {
      for (unsigned corner = 0; corner < 4; ++corner) quad.set_color(corner, {0, float(i % 2), float((i + 1) % 2), 1});
      frame.arrive_and_wait();
      draw(quad);
      frame.arrive_and_wait();
      ASSERT_FALSE(quad.is_update_vertex_buffer_needed()) << "frame " << i;
    }
  }
  clear();
  draw(quad);
  EXPECT_EQ(pixel(), kFrames % 2 ? kBlue : kGreen);
}

}  // namespace
}  // namespace test
