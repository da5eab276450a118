#include <cstring>
#include <string>
#include <vector>

#include "core/mesh/generators/triangle.h"
#include "core/render/geometry_core.h"
#include "core/render/mega_geometry.h"
#include "tests/plugins/vulkan2/block_layouts.frag.spv.h"
#include "tests/plugins/vulkan2/cube.frag.spv.h"
#include "tests/plugins/vulkan2/half_demote.frag.spv.h"
#include "tests/plugins/vulkan2/mesh.vert.spv.h"
#include "tests/plugins/vulkan2/patch.tesc.spv.h"
#include "tests/plugins/vulkan2/patch.tese.spv.h"
#include "tests/plugins/vulkan2/printf.frag.spv.h"
#include "tests/plugins/vulkan2/quad_spirv_1_6.vert.spv.h"
#include "tests/plugins/vulkan2/scene.h"
#include "tests/plugins/vulkan2/view_index.frag.spv.h"

namespace test::vulkan {
namespace {

using tvc::vec4;

/// Makes `geometry` upright strips of the window's height, side by side from its left edge, each 25 pixels wide.
void make_strips(tvc::GeometryCore& geometry, std::vector<vec4> colors, bool separate_arrays = false) {
  geometry.set_alloc_params({.separate_arrays = separate_arrays, .num_vertices = 4 * colors.size()});
  geometry.alloc_vertex_data();
  geometry.alloc_face_data(2 * colors.size(), separate_arrays);
  for (unsigned i = 0; i < colors.size(); ++i) {
    for (unsigned corner = 0; corner < 4; ++corner) {
      geometry.set_position(4 * i + corner, -1 + 0.2f * (i + corner % 2), corner < 2 ? -1 : 1, 0.5f, 1);
      geometry.set_color(4 * i + corner, colors[i]);
    }
    geometry.set_face_indices(2 * i, 4 * i, 4 * i + 1, 4 * i + 2);
    geometry.set_face_indices(2 * i + 1, 4 * i + 2, 4 * i + 1, 4 * i + 3);
  }
}

/// Draws geometry in its vertex colours, moved by the vector in `placement`.
class MeshScene : public Scene {
 public:
  explicit MeshScene(const char* msaa = "Off")
      : Scene(msaa), pipeline(state(embedded::mesh_vert_spv)), set(empty_set()) {
    const vec4 nowhere(0, 0, 0, 0);
    EXPECT_TRUE(vk->gpu_buffer_alloc(nullptr, &placement, tvc::GPU_BUFFER_UNIFORM, {}, sizeof nowhere, &nowhere));
    vk->descriptorset_add_resource_texture(set, texture({1, 1, 1, 1}), nullptr, 0, kPixelStage);
    vk->descriptorset_add_resource_gpu_buffer(set, &placement, 1, kVertexStage);
    EXPECT_TRUE(vk->pipeline_state_init_v2(pipeline, finish(set)));
  }

  void bind() { EXPECT_TRUE(vk->descriptorset_bind(set) && vk->pipeline_state_bind(pipeline)); }
  void draw(tvc::GeometryCore& geometry) {
    bind();
    vk->vertex_buffer_gcore_upload(nullptr, &geometry);
    EXPECT_TRUE(vk->vertex_buffer_gcore_update(&geometry) && vk->vertex_buffer_gcore_bind(&geometry));
    vk->vertex_buffer_gcore_draw(&geometry);
  }
  std::vector<Pixel> strips() { return {vk.pixel(5, 30), vk.pixel(30, 30), vk.pixel(55, 30)}; }

  tvc::GpuBufferData placement;
  tvc::GpuPipelineStateData* pipeline;
  int set;
};

const vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);

TEST(Drawing, GeometryFollowsItsChanges) {
  MeshScene scene;
  for (const auto& [separate, dynamic] : {std::pair(false, false), {true, false}, {false, true}}) {
    SCOPED_TRACE(testing::Message() << "separate " << separate << ", dynamic " << dynamic);
    tvc::GeometryCore geometry;
    geometry.dynamic_buffer = dynamic;
    const auto shown = [&] {
      scene.vk.frame([&] { scene.draw(geometry); });
      return scene.strips();
    };
    make_strips(geometry, {red}, separate);
    EXPECT_EQ(shown(), (std::vector{kRed, kBlack, kBlack}));
    make_strips(geometry, {green, blue, red}, separate);
    EXPECT_EQ(shown(), (std::vector{kGreen, kBlue, kRed}));
    for (int i = 0; i < 4; ++i) geometry.set_color(i, red);
    geometry.set_face_indices(2, 0, 0, 0);
    geometry.ib_update_faces_list_set_state(true);
    EXPECT_EQ(shown(), (std::vector{kRed, kBlack, kRed}));
  }
}

TEST(Drawing, AMeshRendersItself) {
  MeshScene scene;
  tvc::MeshTriangle triangle;
  ASSERT_TRUE(triangle.build());
  for (int i = 0; i < 3; ++i) triangle.data().set_color(i, green);
  scene.vk.frame([&] {
    scene.bind();
    triangle.render(scene.vk.renderer());
  });
  // Its apex at y = 1 points down: the viewport is not flipped.
  EXPECT_EQ(std::pair(scene.vk.pixel(30, 5), scene.vk.pixel(30, 95)), std::pair(kGreen, kBlack));
}

TEST(Drawing, DynamicGeometryMayChangeWithinAFrame) {
  MeshScene scene;
  tvc::GeometryCore text;
  text.dynamic_buffer = true;
  scene.vk.frame([&] {
    for (const auto& colors : {std::vector{red, red, red}, {green, green}, {blue}}) {
      make_strips(text, colors);
      scene.draw(text);
    }
  });
  EXPECT_EQ(scene.strips(), (std::vector{kBlue, kGreen, kRed}));
}

TEST(Drawing, PartsOfAGeometry) {
  MeshScene scene;
  tvc::GeometryCore whole, source;
  make_strips(whole, {red, green, blue});
  make_strips(source, {red});
  const tvc::MaterialSubset last{4, 5};
  whole.active_subset = &last;
  scene.vk.frame([&] {
    scene.draw(whole);
    tvc::GeometrySlab slab{.geometry = &source, .first_face = 2}, outside{.geometry = &source, .first_face = 5};
    scene.vk->vertex_buffer_gcore_draw_slab(&slab);
    scene.vk->vertex_buffer_gcore_draw_slab(&outside);
  });
  EXPECT_EQ(scene.strips(), (std::vector{kBlack, kGreen, kBlue}));

  whole.free_face_data();
  whole.set_vertex_draw_range(4, 3);
  EXPECT_FALSE(scene.vk->vertex_buffer_gcore_upload(nullptr, &whole));
  scene.vk.frame([&] { scene.draw(whole); });
  EXPECT_EQ(scene.strips(), (std::vector{kBlack, kGreen, kBlack}));
}

TEST(Drawing, MultisamplingSmoothsEdgesAndTestsDepth) {
  // The software driver has no two samples, so two are drawn with four, as OpenGL does. The window keeps its text,
  // so the log tells what is drawn.
  for (const auto& [mode, samples] : {std::pair("Off", 1), {"2X MSAA", 4}, {"4X MSAA", 4}}) {
    MeshScene scene(mode);
    EXPECT_EQ(scene.vk->get_msaa_samples(), samples);
    EXPECT_EQ(scene.vk.log().contains("2X MSAA is drawn with 4 samples"), mode == std::string_view("2X MSAA"));
    scene.pipeline->depth_test = true;
    ASSERT_TRUE(scene.vk->pipeline_state_init_v2(scene.pipeline, scene.set));
    const vec4 half_a_pixel(1 / 250.0f, 0, 0, 0);
    scene.vk->gpu_buffer_sub_data_write(&scene.placement, 0, sizeof half_a_pixel, &half_a_pixel);
    tvc::GeometryCore first, hidden;
    make_strips(first, {red});
    make_strips(hidden, {green});
    scene.vk.frame([&] { scene.draw(first), scene.draw(hidden); });
    EXPECT_EQ(scene.vk.pixel(10, 30), kRed) << mode;
    const int edge = scene.vk.pixel(25, 30)[0];
    EXPECT_EQ(edge > 0 && edge<255, samples> 1) << mode;
  }
}

TEST(Drawing, PipelineStateTakesEffect) {
  Scene scene;
  VulkanWindow& vk = scene.vk;
  const int white = scene.set_showing(scene.texture({1, 1, 1, 1}));
  const auto shown = [&](auto change, std::optional<tvc::RENDERER_POLYGON_MODE> mode = {}) {
    tvc::GpuPipelineStateData* state = scene.state();
    change(*state);
    EXPECT_TRUE(vk->pipeline_state_init_v2(state, white));
    vk.frame([&] {
      if (mode) vk->vk_set_polygon_mode(nullptr, tvc::POLYGON_FACE_FRONT, *mode);
      scene.draw_quad(state, white, red);
    });
    // Three pixels off the diagonal, and far from it.
    return std::pair(vk.pixel(125, 47), vk.pixel(60, 20));
  };
  vk->clear_color_buffer(0, 0, 1, 1);
  const auto wires = [](auto& state) { state.fill_mode = tvc::POLYGON_MODE_LINE; };
  EXPECT_EQ(shown(wires), std::pair(kBlue, kBlue));
  EXPECT_EQ(shown([&](auto& state) { wires(state), state.line_width = 9; }), std::pair(kRed, kBlue));
  EXPECT_EQ(shown(wires, tvc::POLYGON_MODE_FILL), std::pair(kRed, kRed));
  EXPECT_EQ(shown([](auto& state) { state.cull_mode = tvc::POLYGON_FACE_BACK; }).second, kBlue);
  EXPECT_EQ(shown([](auto& state) { state.cull_mode = tvc::POLYGON_FACE_BACK, state.ccw = false; }).second, kRed);
  EXPECT_EQ(shown([](auto& state) { state.blending = true; }).second, (Pixel{255, 0, 255, 0}));
  EXPECT_EQ(shown([](auto& state) { state.primitive_type = tvc::PRIMITIVE_PATCHES; }).second, kRed);
}

TEST(Drawing, TessellationStagesMakePatches) {
  Scene scene;
  const int set = scene.set_showing(scene.texture({1, 1, 1, 1}));
  tvc::GpuPipelineStateData* state = scene.state();
  const auto builds_with = [&](tvc::GPU_SHADER_TYPE stage, std::string_view code) {
    return scene.vk->gpu_program_load_shader_module_from_memory(nullptr, state->gpu_program, stage, code.data(),
                                                                code.size(), nullptr) &&
           scene.vk->pipeline_state_init_v2(state, set);
  };
  EXPECT_FALSE(builds_with(tvc::GPU_SHADER_TESS_CONTROL, embedded::patch_tesc_spv)) << "one of the two";
  ASSERT_TRUE(builds_with(tvc::GPU_SHADER_TESS_EVAL, embedded::patch_tese_spv));
  EXPECT_EQ(state->primitive_type, tvc::PRIMITIVE_PATCHES);
  scene.vk.frame([&] { scene.draw_quad(state, set, red); });
  EXPECT_EQ(scene.vk.pixel(60, 20), kBlue);
}

TEST(Drawing, DynamicRendering) {
  Scene scene("4X MSAA");
  VulkanWindow& vk = scene.vk;
  const int set = scene.set_showing(scene.texture(green));
  tvc::GpuPipelineStateData* state = scene.state();
  ASSERT_TRUE(vk->pipeline_state_init_v4(state, set, 0, true));
  ASSERT_TRUE(vk->render_frame_begin(vk.gpu(), vk.window()) &&
              vk->vk_frame_command_buffer_begin(nullptr, true, false, true));
  scene.draw_quad(state, set);
  EXPECT_TRUE(vk->vk_frame_command_buffer_end(nullptr, true, false, true));
  EXPECT_TRUE(vk->render_window_display_framebuffer(vk.gpu(), vk.window()));
  EXPECT_EQ(vk.pixel(9, 9), kGreen);
}

TEST(Drawing, WhatAFrameUsesMayBeChangedOrKilledAtOnce) {
  Scene scene;
  VulkanWindow& vk = scene.vk;
  tvc::TextureData *first = scene.texture(red), *second = scene.texture(green);
  tvc::TextureSampler* sampler =
      vk->sampler_create(nullptr, tvc::SAMPLER_FILTERING_TRILINEAR, tvc::SAMPLER_ADDRESSING_MIRRORED_REPEAT, 1000, 0);
  const int set = scene.empty_set();
  vk->descriptorset_add_resource_texture(set, first, sampler, 0, kPixelStage);
  tvc::GpuPipelineStateData* state = scene.state();
  ASSERT_TRUE(vk->pipeline_state_init_v2(state, scene.finish(set)));
  vk.frame([&] {
    scene.draw_quad(state, set);
    EXPECT_TRUE(vk->descriptorset_update_resource_texture(set, 0, second, nullptr, 0, 0) &&
                vk->descriptorset_update(set));
    vk->set_viewport_scissor(nullptr, 0, 0, 100, 100);
    scene.draw_quad(state, set);
    EXPECT_TRUE(vk->gpu_program_kill(state->gpu_program) && vk->pipeline_state_kill(state) &&
                vk->descriptorset_kill(set));
    EXPECT_TRUE(vk->sampler_kill(sampler) && vk->texture_unload(first) && vk->texture_unload(second));
  });
  EXPECT_EQ(std::pair(vk.pixel(50, 50), vk.pixel(200, 50)), std::pair(kGreen, kRed));
}

TEST(Drawing, SlipsDrawNothing) {
  MeshScene scene;
  VulkanWindow& vk = scene.vk;
  EXPECT_FALSE(vk->descriptorset_bind(scene.set) || vk->pipeline_state_bind(scene.pipeline)) << "outside a frame";
  vk->vk_set_polygon_mode(nullptr, tvc::POLYGON_FACE_FRONT, tvc::POLYGON_MODE_LINE);
  vk->draw_triangles(3, 0);
  vk.frame([&] {
    vk->draw_triangles(3, 0);
    vk->pipeline_state_bind(scene.pipeline);
    vk->draw_triangles(3, 0);
    scene.bind();
    vk->draw_triangles(3, 0);
    tvc::GeometryCore geometry;
    make_strips(geometry, {red});
    vk->vertex_buffer_gcore_upload(nullptr, &geometry);
    EXPECT_TRUE(vk->vertex_buffer_gcore_update(&geometry) && vk->vertex_buffer_gcore_bind(&geometry));
    EXPECT_TRUE(vk->descriptorset_bind(scene.set_showing(scene.texture(red))));  // It lacks the uniform buffer.
    vk->vertex_buffer_gcore_draw(&geometry);
    scene.bind();
    const char bytes[64] = {};
    for (const auto& [offset, size] : {std::pair<size_t, size_t>(8, 16), {16, 4}, {0, 3}, {SIZE_MAX - 3, 8}}) {
      vk->descriptorset_push_constants(nullptr, scene.set, bytes, size, offset, kVertexStage);
    }
    vk->descriptorset_push_constants(nullptr, scene.set, bytes, 16, 0, kPixelStage);
    vk->set_viewport_scissor(nullptr, 0, 0, -5, 0);
    vk->draw_primitives_instancing(0, 0, 3, -1);
    vk->draw_mesh_tasks(nullptr, 0, 1);
  });
  EXPECT_EQ(vk.log().count("draw skipped"), 4);
  EXPECT_EQ(vk.pixel(5, 5), kBlack);
}

/// The module with its entry point naming an id that is not one of its functions.
std::string entry_point_elsewhere(std::string_view spirv) {
  constexpr uint32_t kOpEntryPoint = 15, kHeaderWords = 5;
  std::vector<uint32_t> words(spirv.size() / 4);
  std::memcpy(words.data(), spirv.data(), words.size() * 4);
  for (size_t at = kHeaderWords; at < words.size(); at += words[at] >> 16) {
    if ((words[at] & 0xFFFF) == kOpEntryPoint) words[at + 2] = words[3];  // the bound, which no id reaches
  }
  return {reinterpret_cast<const char*>(words.data()), words.size() * 4};
}

TEST(Drawing, BuildsRefuseWhatADriverWouldCrashOn) {
  Scene scene;
  VulkanWindow& vk = scene.vk;
  const std::string_view spirv = embedded::quad_vert_spv;
  tvc::GpuProgramData program;
  const auto load = [&](std::string_view code, tvc::GPU_SHADER_TYPE stage = tvc::GPU_SHADER_VERTEX,
                        const char* entry_point = nullptr) {
    return vk->gpu_program_load_shader_module_from_memory(nullptr, &program, stage, code.data(), code.size(),
                                                          entry_point);
  };
  // The reason goes to the stage's log, for the caller to report with the module's name.
  const auto refused = [&](std::string_view code, std::string_view why,
                           tvc::GPU_SHADER_TYPE stage = tvc::GPU_SHADER_VERTEX, const char* entry_point = nullptr) {
    EXPECT_FALSE(load(code, stage, entry_point)) << why;
    const char* log = program.get_shader_info_log(stage);
    EXPECT_TRUE(log && std::string_view(log).find(why) != std::string_view::npos) << (log ? log : "no log");
  };
  refused("#version 450\nvoid main() {}\n", "the module is not valid SPIR-V");
  refused(spirv.substr(0, spirv.size() - 1), "its size is not a whole number of words");
  refused(spirv.substr(0, 400), "the module is not valid SPIR-V");
  refused(spirv, "no such entry point for this stage", tvc::GPU_SHADER_PIXEL);
  refused(spirv, "no such entry point for this stage", tvc::GPU_SHADER_VERTEX, "other");
  refused(entry_point_elsewhere(spirv), "the module is not valid SPIR-V");
  EXPECT_EQ(vk.log().count("[error]"), 0) << "the caller's to log";

  const int set = scene.empty_set();
  tvc::GpuPipelineStateData* state = vk->pipeline_state_create(nullptr);
  state->gpu_program = &program;
  EXPECT_FALSE(vk->pipeline_state_init(state));
  EXPECT_FALSE(vk->pipeline_state_init_v2(state, set));
  EXPECT_FALSE(vk->descriptorset_add_push_constant_range(set, 1 << 20, 0, kPixelStage));
  tvc::TextureData unloaded, *pictures[] = {scene.texture(red), &unloaded};
  EXPECT_EQ(vk->descriptorset_add_resource_texture_array(set, pictures, 2, nullptr, 0, kPixelStage), -1);
  EXPECT_EQ(vk->descriptorset_add_empty_texture_array(set, 3, 0, kPixelStage), 0);
  EXPECT_TRUE(vk->descriptorset_update_texture_array(set, 0, 1, pictures[0], nullptr));
  EXPECT_FALSE(vk->descriptorset_update_texture_array(set, 0, 3, pictures[0], nullptr));
  scene.finish(set);
  EXPECT_EQ(vk->descriptorset_add_resource_texture(set, pictures[0], nullptr, 1, kPixelStage), -1) << "after the build";
  EXPECT_FALSE(vk->descriptorset_update_resource_texture(set, 0, pictures[0], nullptr, 7, kPixelStage));
  EXPECT_TRUE(load(embedded::quad_frag_spv, tvc::GPU_SHADER_PIXEL));
  EXPECT_FALSE(vk->pipeline_state_init_v2(state, set)) << "no vertex stage";
  EXPECT_EQ(vk.log().count("Pipeline build failed."), 3);

  while (program.vulkan_modules.size() < tvc::kMaxVulkanModules) ASSERT_TRUE(load(spirv));
  EXPECT_FALSE(load(spirv));
}

// Blocks laid out as the device's scalarBlockLayout and uniformBufferStandardLayout allow are taken where it has them;
// a stage that samples a cube map, which the renderer's 2D images cannot serve, is refused when its pipeline is built,
// with a line, rather than failing each draw.
TEST(Drawing, ModulesAreTakenAsTheDeviceLaysOutBlocksAndServesImages) {
  tvc::GpuBufferData tight_buffer, packed_buffer;  // which outlive the plug-in
  tvc::GpuProgramData cube;
  Scene scene;
  VulkanWindow& vk = scene.vk;
  const auto load = [&](tvc::GpuProgramData& program, tvc::GPU_SHADER_TYPE stage, std::string_view code) {
    return vk->gpu_program_load_shader_module_from_memory(nullptr, &program, stage, code.data(), code.size(), "main");
  };
  {
    // Read as they are laid out: weights[1] at byte 4 of the std430 block, `after` at byte 4 of the scalar one.
    const float tight[4] = {0.0f, 0.25f, 0.0f, 0.0f}, packed[4] = {0.0f, 0.0f, 0.25f, 0.0f};
    ASSERT_TRUE(vk->gpu_buffer_alloc(nullptr, &tight_buffer, tvc::GPU_BUFFER_UNIFORM, {}, sizeof tight, tight));
    ASSERT_TRUE(vk->gpu_buffer_alloc(nullptr, &packed_buffer, tvc::GPU_BUFFER_UNIFORM, {}, sizeof packed, packed));
    tvc::GpuPipelineStateData* blocks = scene.state(embedded::quad_vert_spv, embedded::block_layouts_frag_spv);
    const int set = scene.empty_set();
    vk->descriptorset_add_resource_gpu_buffer(set, &tight_buffer, 1, kPixelStage);
    vk->descriptorset_add_resource_gpu_buffer(set, &packed_buffer, 2, kPixelStage);
    ASSERT_TRUE(vk->pipeline_state_init_v2(blocks, scene.finish(set)));
    vk.frame([&] { scene.draw_quad(blocks, set); });
    const Pixel half = vk.pixel(125, 50);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(half[channel], 128, 1) << channel;
  }

  ASSERT_TRUE(load(cube, tvc::GPU_SHADER_VERTEX, embedded::quad_vert_spv));
  ASSERT_TRUE(load(cube, tvc::GPU_SHADER_PIXEL, embedded::cube_frag_spv));
  tvc::GpuPipelineStateData* pipeline = vk->pipeline_state_create(nullptr);
  pipeline->gpu_program = &cube;
  pipeline->has_vertex_binding = false;
  EXPECT_FALSE(vk->pipeline_state_init_v2(pipeline, scene.set_showing(scene.texture({1, 1, 1, 1}))));
  EXPECT_EQ(vk.log().count("the Pixel shader reads binding 0 as cube images, and the renderer gives shaders 2D images "
                           "only. Pipeline build failed."),
            1)
      << vk.log().text();
}

// The device offers Vulkan 1.3, the instance asks for 1.1 unless told otherwise, and the driver uses modules under the
// instance's version: a module made for 1.3, or one that declares what only 1.3 gives this device, is refused then
// with the option that asks for 1.3. What the device offers under 1.1 is enabled: multiview's view index, half floats
// and demotion to a helper.
TEST(Drawing, ModulesAreHeldToTheVulkanVersionThatTheDeviceIsUsedWith) {
  struct Case {
    std::string_view vertex, pixel;
    const char* refused;  // under Vulkan 1.1; every module is taken under 1.3
  };
  for (const auto& [vertex, pixel, refused] : std::initializer_list<Case>{
           {embedded::quad_spirv_1_6_vert_spv, embedded::quad_frag_spv,
            "the module is SPIR-V 1.6, which needs Vulkan 1.3: the device is used with "
            "Vulkan 1.1, and the renderer option vulkan1.3 uses it with Vulkan 1.3"},
           {embedded::quad_vert_spv, embedded::printf_frag_spv,
            "the SPIR-V extension SPV_KHR_non_semantic_info needs Vulkan 1.3 or the "
            "extension VK_KHR_shader_non_semantic_info: the device is used with Vulkan 1.1, and the renderer option "
            "vulkan1.3 uses it with Vulkan 1.3"},
           {embedded::quad_vert_spv, embedded::view_index_frag_spv, nullptr},
           {embedded::quad_vert_spv, embedded::half_demote_frag_spv, nullptr},
       }) {
    for (const char* options : {"", "vulkan1.3"}) {
      SCOPED_TRACE(testing::Message() << (refused ? refused : "taken") << ", module of " << pixel.size()
                                      << " bytes, options " << options);
      const bool taken = !refused || *options;
      Scene scene("Off", options);
      tvc::GpuProgramData program;
      const auto load = [&](tvc::GPU_SHADER_TYPE stage, std::string_view code) {
        return scene.vk->gpu_program_load_shader_module_from_memory(nullptr, &program, stage, code.data(), code.size(),
                                                                    "main");
      };
      EXPECT_EQ(load(tvc::GPU_SHADER_VERTEX, vertex) && load(tvc::GPU_SHADER_PIXEL, pixel), taken);
      if (!taken) {
        const tvc::GPU_SHADER_TYPE stage =
            vertex == embedded::quad_vert_spv ? tvc::GPU_SHADER_PIXEL : tvc::GPU_SHADER_VERTEX;
        EXPECT_STREQ(program.get_shader_info_log(stage), refused);
        continue;
      }
      tvc::GpuPipelineStateData* pipeline = scene.vk->pipeline_state_create(nullptr);
      pipeline->gpu_program = &program;
      pipeline->cull_mode = {};
      pipeline->has_vertex_binding = false;
      const int set = scene.set_showing(scene.texture({1, 1, 1, 1}));
      ASSERT_TRUE(scene.vk->pipeline_state_init_v2(pipeline, set));
      scene.vk.frame([&] { scene.draw_quad(pipeline, set); });
      EXPECT_EQ(scene.vk.pixel(125, 50), kWhite);
    }
  }
}

TEST(Drawing, BuffersStayMappedAndCopy) {
  VulkanWindow vk;
  tvc::GpuBufferData source, destination;
  EXPECT_FALSE(vk->gpu_buffer_alloc(nullptr, &source, tvc::GPU_BUFFER_VERTEX, {}, 8, nullptr));
  EXPECT_EQ(vk->gpu_buffer_map(&source, ""), nullptr);
  ASSERT_TRUE(vk->gpu_buffer_alloc(nullptr, &source, tvc::GPU_BUFFER_SHADER_STORAGE, {}, 8, "abcdefg"));
  ASSERT_TRUE(vk->gpu_buffer_alloc(nullptr, &destination, tvc::GPU_BUFFER_UNIFORM, {}, 8, "1234567"));
  const auto* mapped = static_cast<char*>(vk->gpu_buffer_map_range(&destination, 1, 1 << 30, ""));
  vk->gpu_buffer_unbind(&destination);
  vk->gpu_buffer_bind(&destination);
  EXPECT_TRUE(vk->gpu_buffer_sub_data_write(&destination, 6, 1, "!"));
  EXPECT_TRUE(vk->gpu_buffer_copy(&source, &destination, 1, 2, 3));
  EXPECT_STREQ(mapped, "2bcd6!");
  EXPECT_FALSE(vk->gpu_buffer_copy(&source, &destination, 0, SIZE_MAX, 2));
  EXPECT_FALSE(vk->gpu_buffer_sub_data_write(&destination, 2, destination.get_mapped_size(), mapped));
  EXPECT_EQ(vk->gpu_buffer_map_range(&source, 1 << 30, 4, ""), nullptr);
}

}  // namespace
}  // namespace test::vulkan
