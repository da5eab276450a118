// What scripts' calls come to at the renderer, where no driver here could show it in pixels.

#include <gtest/gtest.h>

#include <lua.hpp>

#include "core/render/render_target.h"
#include "core/render/renderer.h"
#include "core/render/smolv.h"
#include "engine/core/core3d.h"
#include "engine/core/scene_data.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"
#include "engine/host_api/gpu_program_create.h"
#include "engine/host_api/gpu_program_sources.h"
#include "engine/host_api/gpu_program_uniforms.h"
#include "engine/host_api/gpu_program_use.h"
#include "engine/host_api/node.h"
#include "engine/host_api/renderer_descriptors.h"
#include "engine/host_api/renderer_info.h"
#include "engine/host_api/renderer_raytracing.h"
#include "engine/host_api/renderer_vulkan.h"
#include "engine/lua/libraries.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"

namespace {

class RendererCalls : public testing::Test {
 protected:
  void SetUp() override {
    tve::Window3DDesc desc;
    desc.renderer_file = LOGGING_RENDERER;
    ASSERT_TRUE(engine_.core().create_window3d(desc));
    luaL_openlibs(lua_.get());
    tve::register_script_libraries(lua_.get(), "tv_");
  }

  /// The calls that the renderer got from a script, each ended by a semicolon.
  std::string calls_of(const std::string& script) {
    engine_.clear_log();
    if (luaL_dostring(lua_.get(), script.c_str())) return lua_tostring(lua_.get(), -1);
    return logged_calls();
  }

  std::string logged_calls() const {
    std::string calls;
    for (const std::string& line : engine_.log()) {
      if (const size_t mark = line.find("> "); mark != line.npos) calls += line.substr(mark + 2);
    }
    return calls;
  }

  void expect_calls(std::initializer_list<std::pair<const char*, const char*>> cases) {
    for (const auto& [script, calls] : cases) EXPECT_EQ(calls_of(script), calls) << script;
  }

  test::TempDir files_;
  test::Engine engine_;
  std::unique_ptr<lua_State, decltype(&lua_close)> lua_{luaL_newstate(), lua_close};
};

TEST_F(RendererCalls, AWindowStopsAndTerminatesItsRendererOnce) {
  tve::Window3DDesc desc;
  desc.renderer_file = LOGGING_RENDERER;
  tve::Window3D* window = engine_.core().create_window3d(desc);
  ASSERT_TRUE(window);
  engine_.clear_log();
  engine_.core().kill_window3d(window);
  EXPECT_EQ(logged_calls(), "stop;terminate;");
}

TEST_F(RendererCalls, InstancesGetTheirTransformFromOneSource) {
  calls_of("vk, H, mesh = tv_vk, 0.5 ^ 0.5, tv_mesh.create_quad(1, 1) tv_object.set_position(mesh, 1, 2, 3)");
  expect_calls({
      {"assert(vk.raytracing_tlas_add_instance_data(5, mesh, 6, 7, 8) == 42)", "add 5 (2.0 3.0 4.0) 6 7 8;"},
      {"vk.raytracing_tlas_add_instance_data(5, 0, 6, 7, 8)", "add 5 (1.0 1.0 1.0) 6 7 8;"},
      {"vk.raytracing_tlas_add_instance_data_v2(5, 10,0,0, 0,0,90, 2,1,1, 0, 6,7,8)", "add 5 (9.0 2.0 1.0) 6 7 8;"},
      {"vk.raytracing_tlas_add_instance_data_v3(5, 10,0,0, 0,0,H,H, 2,1,1, 1, 6,7,8)", "add 5 (-1.0 12.0 1.0) 6 7 8;"},
      {"vk.raytracing_tlas_add_instance_data_v4(5, 2,0,0,0, 0,3,0,0, 0,0,4,0, 1,0,0,1, 6,7,8)",
       "add 5 (3.0 3.0 4.0) 6 7 8;"},
      {"assert(vk.raytracing_tlas_update_instance_transform(5, 6, mesh) == 1)", "move 5 6 (2.0 3.0 4.0);"},
      {"vk.raytracing_tlas_update_instance_transform_v2(5, 6, 10,0,0, 0,0,90, 2,1,1, 7)", "move 5 6 (1.0 1.0 1.0);"},
      {"vk.raytracing_tlas_update_instance_transform_v3(5, 6, 10,0,0, 0,0,H,H, 2,1,1, 2)", "move 5 6 (8.0 1.0 1.0);"},
      {"vk.raytracing_tlas_update_instance_transform_v4(5, 6, 2,0,0,0, 0,3,0,0, 0,0,4,0, 1,0,0,1)",
       "move 5 6 (3.0 3.0 4.0);"},
  });
}

TEST_F(RendererCalls, ArgumentsArriveInTheRenderersOrderAndUnknownIdsDoNot) {
  calls_of("vk, target, texture = tv_vk, tv_render_target.alloc(), tv_texture.create_2d(2, 2, 3)");
  expect_calls({
      {"vk.raytracing_build_tlas(5) vk.raytracing_update_tlas(5)", "tlas 5 0;tlas 5 1;"},
      {"vk.raytracing_raytrace(0, 5, 640, 480, target, 2)", "trace 0 5 640 480 1 2;"},
      {"vk.raytracing_raytrace(0, 5, 640, 480, 0, 0)", "trace 0 5 640 480 0 0;"},
      {"vk.raytracing_raytrace(12345, 5, 640, 480, 0, 0)", ""},
      {"vk.raytracing_copy_storage_image_to_render_target(5, target, 2)", "copy 2 5;"},
      {"vk.raytracing_copy_storage_image_to_render_target(5, 12345, 2)", ""},
      {"vk.descriptorset_add_resource_storage_image(1, 9, 3, 4)", "storage 1 9 0 0 0 3 4;"},
      {"vk.descriptorset_add_resource_storage_image_from_texture(1, texture, 3, 4)", "storage 1 0 1 0 0 3 4;"},
      {"vk.descriptorset_add_resource_storage_image_from_render_target(1, target, 2, 3, 4)", "storage 1 0 0 1 2 3 4;"},
      {"vk.draw_mesh_tasks(3, 4)", "tasks 3 4;"},
      {"vk.sampler_create(nil, 'WRAP', 8) vk.sampler_create('TRILINEAR', 'MIRROR')", "sampler 2 1 8;sampler 3 3 0;"},
  });
}

TEST_F(RendererCalls, OlderEntriesReadTheirArgumentsStrictly) {
  expect_calls({
      {"tv_renderer.command_list_create(1)", "list 1;"},
      {"tv_renderer.command_list_create('1')", "list 0;"},
      {"tv_renderer.command_list_create_bundle()", "list 1;"},
      {"tv_renderer.enable_gpu_bugfixes('g', 1)", "fixes g 1;"},
      {"tv_renderer.enable_gpu_bugfixes('g', 2)", "fixes g 0;"},
      {"tv_renderer.enable_gpu_bugfixes('g', true)", "fixes g 0;"},
  });
}

TEST_F(RendererCalls, RendererTextsAreCutToTheirBuffer) {
  EXPECT_EQ(calls_of("assert(tv_renderer.glx_get_renderer_info_str(1) == ('x'):rep(127))"), "");
  char text[128];
  std::fill(std::begin(text), std::end(text), '-');
  ASSERT_TRUE(tve_renderer_glx_get_renderer_info_str(0, 1, text));
  EXPECT_EQ(std::string(text), std::string(127, 'x'));
}

// This renderer allocates no buffer memory.
TEST_F(RendererCalls, ABufferWhoseMemoryIsRefusedIsNotMade) {
  const auto buffers = [&] { return engine_.core().get_scene_data()->get_num_nodes(tve::SCENE_NODE_GPU_BUFFER); };
  const size_t before = buffers();
  EXPECT_EQ(calls_of("program = tv_gpu_program.create_empty('') assert(program > 0)"), "");
  EXPECT_EQ(calls_of("assert(tv_gpu_buffer.create('STORAGE', '', 64, '') == 0)"), "");
  EXPECT_EQ(calls_of("assert(tv_gpu_buffer.create_from_uniform_block('', program, 0, '') == 0)"), "");
  EXPECT_EQ(buffers(), before);
}

TEST_F(RendererCalls, UniformSettersRefuseWhatNamesNothing) {
  int program = 0, mesh = 0;
  ASSERT_TRUE(tve_gpu_program_create_empty(0, &program, "uniforms"));
  calls_of("mesh = tv_mesh.create_quad(1, 1)");
  lua_getglobal(lua_.get(), "mesh");
  mesh = static_cast<int>(lua_tointeger(lua_.get(), -1));
  lua_pop(lua_.get(), 1);
  void* pointer = nullptr;
  void* other_kind = nullptr;
  ASSERT_TRUE(tve_node_getptr(program, &pointer) && tve_node_getptr(mesh, &other_kind));
  auto* const p = static_cast<tvc::GpuProgram*>(pointer);
  auto* const not_a_program = static_cast<tvc::GpuProgram*>(other_kind);
  auto* const not_a_camera = static_cast<tvc::Camera*>(other_kind);
  const float m[16] = {1};

  EXPECT_TRUE(tve_gpu_program_set_uniform_4x4_matrix(0, program, "m", m, false));
  EXPECT_TRUE(TVE_C_GpuProgram_Set_Uniform_1f_ptr(nullptr, p, "x", 1));
  for (const int refused : {
           tve_gpu_program_set_uniform_3x3_matrix(0, 12345, "m", m, true),
           tve_gpu_program_set_uniform_4x4_matrix(0, mesh, "m", m, true),
           tve_gpu_program_set_uniform_4x4_matrix(0, program, nullptr, m, true),
           tve_gpu_program_set_uniform_3x3_matrix(0, program, "m", nullptr, true),
           TVE_C_GpuProgram_Set_Uniform_4i(0, program, nullptr, 1, 2, 3, 4, false),
           TVE_C_GpuProgram_Set_Uniform_1f_ptr(nullptr, nullptr, "x", 1),
           TVE_C_GpuProgram_Set_Uniform_1f_ptr(nullptr, not_a_program, "x", 1),
           TVE_C_GpuProgram_Set_Uniform_4f_ptr(nullptr, p, nullptr, 1, 2, 3, 4),
           TVE_C_GpuProgram_Activate_ptr(nullptr, p),
           TVE_C_GpuProgram_Update_MVP_Matrix_ptr(nullptr, p, "m", nullptr, nullptr),
           TVE_C_GpuProgram_Update_MVP_Matrix_ptr(nullptr, p, "m", not_a_camera, nullptr),
           TVE_C_GpuProgram_Update_Model_View_Proj_Matrices_ptr(nullptr, nullptr, nullptr, "v", "p", nullptr, "m"),
       }) {
    EXPECT_EQ(refused, 0);
  }
}

TEST_F(RendererCalls, AKilledTargetIsNoLongerShared) {
  tve::Window3D* window = engine_.core().windows().get_win3d_from_cur_thread();
  ASSERT_NE(window, nullptr);
  calls_of("target = tv_render_target.alloc() tv_render_target.use_with_syphon(target)");
  lua_getglobal(lua_.get(), "target");
  const int target = static_cast<int>(lua_tointeger(lua_.get(), -1));
  lua_pop(lua_.get(), 1);
  // This renderer makes no storage, so the size is given by hand.
  window->get_renderer()->gpu_render_target_get(target)->width = 7;
  EXPECT_EQ(window->syphon_get_texture_width(), 7);
  calls_of("tv_render_target.kill(target) tv_render_target.alloc()");
  EXPECT_EQ(window->syphon_get_texture_width(), 0);
}

// The creators whose id is optional still create; these need theirs.
TEST_F(RendererCalls, CallsWithoutTheirRequiredOutParameterOrValuesNeverReachTheRenderer) {
  const float values[16] = {};
  const float at[3] = {1, 2, 3};
  engine_.clear_log();
  for (const int result : {
           tve_renderer_descriptorset_create(0, nullptr),
           tve_renderer_vk_create_storage_image(0, nullptr, 4, 4, 3),
           tve_renderer_descriptorset_push_constant_4f(0, 1, nullptr, 0, 1),
           tve_renderer_raytracing_tlas_add_instance_data(0, 5, 0, values, at, at, nullptr, at, 0, 6, 7, 8, nullptr),
       }) {
    EXPECT_EQ(result, 0);
  }
  for (const std::string& line : engine_.log()) EXPECT_EQ(line.find("> "), line.npos) << line;

  int set = 0, image = 0;
  EXPECT_EQ(calls_of(""), "");
  ASSERT_TRUE(tve_renderer_descriptorset_create(0, &set) && tve_renderer_vk_create_storage_image(0, &image, 4, 4, 3));
  EXPECT_TRUE(tve_renderer_descriptorset_push_constant_4f(0, set, values, 0, 1));
  std::string calls;
  for (const std::string& line : engine_.log()) {
    if (const size_t mark = line.find("> "); mark != line.npos) calls += line.substr(mark + 2);
  }
  EXPECT_EQ(calls, "set;image 4 4;push 1 16 0 1;");
}

TEST_F(RendererCalls, EachFileBecomesItsStage) {
  const uint32_t header[] = {0x07230203, 0x00010000, 0, 1, 0};
  const auto smolv = tvc::smolv::encode({reinterpret_cast<const uint8_t*>(header), sizeof header}, 0);
  calls_of("p, a, b, c, smolv = tv_gpu_program, '" + files_.write("a", "A") + "', '" + files_.write("b", "BB") +
           "', '" + files_.write("c", "CCC") + "', '" +
           files_.write("smolv", std::string(tvc::as_text(smolv.value()))) + "'");
  expect_calls({
      {"p.vk_create_raytracing_from_spirv_module_file('', a, 'rays', b, 'miss', c, 'hit', '', '', '', '')",
       "module 8 1 rays;module 10 3 hit;module 11 2 miss;"},
      {"p.vk_create_mesh_task_from_spirv_module_file('', a, 'm', b, 't', c, 'p')",
       "module 6 1 m;module 7 2 t;module 1 3 p;"},
      {"assert(p.vk_create_from_smolv_module_file('', a, 'damaged', smolv, 'p') > 0)", "module 1 20 p;"},
      {"p.create_mesh_task_from_shader_files('', a, b, c)", "glsl 1 CCC;glsl 6 A;glsl 7 BB;"},
      {"p.create_mesh_task_from_shader_files_gl_spirv('', a, b)", "spirv 6 1;spirv 7 2;"},
      {"p.create_from_shader_files_gl_smolv('', '', '', smolv)", "spirv 2 20;"},
      {"p.d3d_create_from_file('', a, 'v', b, 'p')", "hlsl 0 A v;hlsl 1 BB p;"},
      {"assert(p.d3d_create_from_file('', a) == 0)", ""},
      {"p.d3d_create_from_memory('', nil, nil, nil, nil, nil, nil, 'hull', 'h')", "hlsl 3 hull h;"},
  });
}

TEST_F(RendererCalls, HostsCanListProgramsAndReadTheirSources) {
  int program = 0, listed = 0;
  ASSERT_TRUE(tve_gpu_program_mesh_task_create_from_shader_files(0, &program, "listed",
                                                                 files_.write("m", "mesh").c_str(), nullptr, nullptr));
  size_t count = 0, length = 0;
  char name[128] = {}, source[] = "------";
  ASSERT_TRUE(TVE_C_GpuProgram_GetNumOf(&count) && TVE_C_GpuProgram_GetId_ByIndex(count - 1, &listed) &&
              TVE_C_GpuProgram_GetName_ByIndex(count - 1, name) &&
              TVE_C_GpuProgram_GetSourceCodeByShaderType(program, 6, source, &length));
  EXPECT_EQ(listed, program);
  EXPECT_STREQ(name, "listed");
  EXPECT_STREQ(source, "mesh--");
  EXPECT_EQ(length, 4u);
  EXPECT_FALSE(TVE_C_GpuProgram_GetId_ByIndex(count, &listed));
  EXPECT_FALSE(TVE_C_GpuProgram_GetSourceCodeByShaderType(program, 0, source, &length));
}

}  // namespace
