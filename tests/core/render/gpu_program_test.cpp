#include <gmock/gmock.h>

#include <array>
#include <limits>
#include <new>
#include <string>
#include <thread>

#include "core/render/gpu_program_mgr.h"
#include "core/render/shader_check/shader_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Shaders = std::vector<test::RecordingRenderer::Shader>;

class GpuProgramTest : public testing::Test {
 protected:
  ~GpuProgramTest() override { manager.stop(nullptr); }

  std::vector<std::string> upload() {
    program.bind_uniforms(&renderer);
    return std::exchange(renderer.uniform_uploads, {});
  }

  test::LogCapture log;
  test::RecordingRenderer renderer;
  GpuProgramMgr& manager = *GpuProgramMgr::get();
  GpuProgram& program = *manager.create_gpu_program("fur");
  GpuProgramData& data = *program.get_data_ptr();
};

TEST_F(GpuProgramTest, CombinedTextIsSplitAtTheFirstOfEachMarker) {
  const struct {
    std::string text;
    bool loads;
    Shaders compiled;
  } cases[] = {
      {"dropped[Pixel_Shader]p// [Vertex_Shader]v", true, {{GPU_SHADER_VERTEX, "v"}, {GPU_SHADER_PIXEL, "p// "}}},
      {"[Compute_Shader]a[Compute_Shader]b", true, {{GPU_SHADER_COMPUTE, "a[Compute_Shader]b"}}},
      {"[Mesh_Shader]m[Pixel_Shader]", true, {{GPU_SHADER_PIXEL, ""}, {GPU_SHADER_MESH, "m"}}},
      {"[Vertex_Shader]v[Pixel_Shader]#error[Geometry_Shader]g",
       false,
       {{GPU_SHADER_VERTEX, "v"}, {GPU_SHADER_PIXEL, "#error"}}},
      {"[Vertex_Shader]v[pixel_shader]p", false, {}},
  };
  for (const auto& [text, loads, compiled] : cases) {
    log.clear();
    EXPECT_EQ(program.load_from_memory(&renderer, text.c_str(), text.size() + 1), loads) << text;
    EXPECT_EQ(std::exchange(renderer.shaders, {}), compiled) << text;
    EXPECT_EQ(log.count("GPU program fur"), loads ? 0 : 1) << text;
  }
}

TEST_F(GpuProgramTest, SeparateStagesGetTheirWholeVersionLineAndAreAllTried) {
  // A log of errors only still names the program whose stage failed.
  tvc::LogMgr::get()->get_default_log()->set_trace_level_threshold(tvc::LogLevel::kError);
  manager.gpu_program_set_glsl_version("#version 330 compatibility", GPU_SHADER_PIXEL);
  EXPECT_FALSE(
      manager.init_gpu_program_from_shaders(&renderer, &program, "#error", "p", "g", "", nullptr, nullptr, nullptr));
  manager.gpu_program_set_glsl_version("", GPU_SHADER_PIXEL);

  const Shaders expected = {
      {GPU_SHADER_VERTEX, "#error"}, {GPU_SHADER_GEOMETRY, "g"}, {GPU_SHADER_PIXEL, "#version 330 compatibility\np"}};
  EXPECT_EQ(renderer.shaders, expected);
  EXPECT_FALSE(program.is_valid());
  EXPECT_STREQ(program.get_shader_source_code(GPU_SHADER_PIXEL), "p");
  EXPECT_EQ(program.get_shader_source_code(GPU_SHADER_VERTEX), nullptr);
  EXPECT_STREQ(program.get_shaders_info_log(), "\nVertex shader info log: 0:1: error: the shader asked for it");
  EXPECT_TRUE(log.contains("GPU program fur - Vertex shader info log:"));
  EXPECT_EQ(log.count(std::string(53, '*')), 2);
}

TEST_F(GpuProgramTest, StageFilesThatAreMissingOrDamagedAreLeftOutWithAWarning) {
  const test::TempDir folder;
  const std::string module = test::source_path("tests/core/render/smolv/lit");
  EXPECT_TRUE(manager.init_gpu_program_from_gl_smolv_shader_files(
      &renderer, &program, nullptr, folder.path("absent").c_str(), (module + ".smolv").c_str(),
      folder.write("damaged", "LOMS").c_str(), nullptr, "", nullptr, nullptr, nullptr));
  // with the indices that its code works out held inside their arrays
  const std::string spirv = test::read_file(module + ".spv");
  const auto bounded = with_bounded_indices(as_bytes(spirv), {.opengl = true}).words;
  ASSERT_TRUE(bounded);
  EXPECT_EQ(renderer.shaders, (Shaders{{GPU_SHADER_PIXEL, std::string(reinterpret_cast<const char*>(bounded->data()),
                                                                      bounded->size() * sizeof(std::uint32_t))}}));
  EXPECT_EQ(log.count("absent"), 1);
  EXPECT_EQ(log.count("damaged"), 1);
}

TEST_F(GpuProgramTest, NumbersThatAreNoStageAreRefused) {
  for (const auto stage : {GPU_SHADER_TYPE(-1), GPU_SHADER_TYPE(15)}) {
    EXPECT_FALSE(program.shader_load_from_memory(&renderer, stage, "x", 1));
    EXPECT_FALSE(program.gl_spirv_shader_load_from_memory(&renderer, stage, nullptr, 0));
    EXPECT_FALSE(program.shader_set_glsl_version("x", stage));
    EXPECT_FALSE(data.set_shader_info_log(stage, "x", 1));
    EXPECT_FALSE(data.set_uniform_subroutine(stage, "a", "b"));
    EXPECT_EQ(program.get_shader_source_code(stage), nullptr);
  }
  EXPECT_THAT(renderer.shaders, IsEmpty());
}

// A renderer that checks a long module may run out of memory on the way; the module is refused as any other is.
TEST_F(GpuProgramTest, AModuleThatTheMemoryLeftCannotHoldIsRefusedWithOneLine) {
  struct OutOfMemory : test::RecordingRenderer {
    OutOfMemory() : RecordingRenderer(API3D_VULKAN) {}
    int gpu_program_load_shader_module_from_memory(RendererGpu*, GpuProgramData*, GPU_SHADER_TYPE, const void*, size_t,
                                                   const char*) override {
      throw std::bad_alloc();
    }
  } vulkan;
  const std::array<std::uint32_t, 5> header = {0x07230203, 0x00010000, 0, 8, 0};
  const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
  EXPECT_FALSE(program.spirv_shader_module_load_from_memory(&vulkan, GPU_SHADER_PIXEL, bytes, sizeof header, "main",
                                                            "long.frag.spv"));
  EXPECT_FALSE(data.get_stage(GPU_SHADER_PIXEL)->loaded);
  EXPECT_EQ(log.count("refused"), 1) << log.text();
  EXPECT_TRUE(
      log.contains("GPU program fur - Pixel shader long.frag.spv refused - no memory is left to read and check "
                   "it."))
      << log.text();
}

// The Vulkan renderer builds no compute pipeline, so a dispatch would do nothing in silence.
TEST_F(GpuProgramTest, TheVulkanRendererSaysOnceForEachProgramThatItRunsNoComputeWork) {
  test::RecordingRenderer vulkan(API3D_VULKAN);
  GpuProgram& other = *manager.create_gpu_program("flow");
  EXPECT_EQ(program.run_compute(&vulkan, 1, 1, 1), 0);
  EXPECT_EQ(program.run_compute_group_size(&vulkan, 1, 1, 1, 8, 8, 1), 0);
  EXPECT_EQ(other.run_compute(&vulkan, 4, 1, 1), 0);
  EXPECT_EQ(log.count("compute work not run"), 2) << log.text();
  EXPECT_TRUE(log.contains("GPU program fur - compute work not run: the Vulkan renderer runs no compute programs."))
      << log.text();
}

TEST_F(GpuProgramTest, OnlyChangedFloatsAndNewEntriesAreUploadedAgain) {
  data.set_uniform_1f("time", 0.5f);
  data.set_uniform_1i("unit", 1);
  EXPECT_THAT(upload(), ElementsAre("time", "unit"));

  data.set_uniform_1f("time", 0.5f);
  data.set_uniform_1i("unit", 1);
  data.set_uniform_2f("late", 1, 2);
  EXPECT_THAT(upload(), ElementsAre("unit", "late"));

  data.set_uniform_1f("time", 0.6f);
  EXPECT_THAT(upload(), ElementsAre("time"));
  program.need_bind_uniforms();
  EXPECT_THAT(upload(), ElementsAre("time", "unit", "late"));
}

// The comparison starts from a matrix's translation and a vector's last component, but every component counts; a value
// of another kind marks the entry whatever its components, and the entry sends its own.
TEST_F(GpuProgramTest, AValueGoesAgainWhenAnyComponentChangesOrAnotherKindComes) {
  std::array<float, 16> matrix{};
  data.set_uniform_4x4f("placed", matrix.data());
  EXPECT_THAT(upload(), ElementsAre("placed"));
  for (const std::size_t changed : {std::size_t{0}, std::size_t{7}, std::size_t{10}, std::size_t{15}}) {
    matrix[changed] = 1;
    data.set_uniform_4x4f("placed", matrix.data());
    EXPECT_THAT(upload(), ElementsAre("placed")) << changed;
    data.set_uniform_4x4f("placed", matrix.data());
    EXPECT_THAT(upload(), IsEmpty()) << changed;
  }

  data.set_uniform_4f("tint", 1, 2, 3, 4);
  upload();
  for (const std::size_t changed : {std::size_t{0}, std::size_t{3}}) {
    std::array tint{1.0f, 2.0f, 3.0f, 4.0f};
    tint[changed] = 5;
    data.set_uniform_4f("tint", tint[0], tint[1], tint[2], tint[3]);
    EXPECT_THAT(upload(), ElementsAre("tint")) << changed;
    data.set_uniform_4f("tint", 1, 2, 3, 4);
    upload();
  }
  const float same[] = {1, 2, 3, 4};
  data.set_uniform_4fv("tint", same, 1);
  EXPECT_THAT(upload(), ElementsAre("tint"));
  EXPECT_EQ(data.find_uniform("tint")->type, GPU_SHADER_UNIFORM_4F);
  data.set_uniform_4f("tint", 1, 2, 3, 4);
  EXPECT_THAT(upload(), IsEmpty());

  // Components compare as floats, not as bits: a NaN never equals itself, and -0 equals 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float first, then;
    bool sent_again;
  };
  for (const Case& c : {Case{nan, nan, true}, Case{0.0f, -0.0f, false}}) {
    data.set_uniform_4f("tint", 1, 2, 3, c.first);
    upload();
    data.set_uniform_4f("tint", 1, 2, 3, c.then);
    EXPECT_EQ(upload().size(), c.sent_again ? 1u : 0u) << c.first << " then " << c.then;
  }
}

// The first value fixes what the renderer sends. Another kind only marks the entry, unless it is held the same way.
TEST_F(GpuProgramTest, AnEntryKeepsTheKindOfItsFirstValue) {
  const std::string name(63, 'n');
  data.set_uniform_2f(name.c_str(), 1, 2);
  upload();
  const GpuProgramUniform& entry = *data.find_uniform(name.c_str());
  const auto first_two = [](const GpuProgramUniform& uniform) {
    return std::array{uniform.values<float>()[0], uniform.values<float>()[1]};
  };

  EXPECT_TRUE(data.set_uniform_1i((name + "beyond the limit").c_str(), 3));
  EXPECT_EQ(entry.type, GPU_SHADER_UNIFORM_2F);
  EXPECT_THAT(upload(), ElementsAre(name));
  EXPECT_THAT(first_two(entry), ElementsAre(1, 2));

  // Floats of another width write their leading components; the width sent stays.
  data.set_uniform_4f(name.c_str(), 5, 6, 7, 8);
  data.set_uniform_1f(name.c_str(), 9);
  EXPECT_EQ(entry.type, GPU_SHADER_UNIFORM_2F);
  EXPECT_THAT(first_two(entry), ElementsAre(9, 6));
  const vec3 points[] = {{1, 2, 3}, {4, 5, 6}};
  program.set_uniform_3fv(nullptr, name.c_str(), points, 2);
  EXPECT_EQ(entry.type, GPU_SHADER_UNIFORM_2F);
  EXPECT_THAT(first_two(entry), ElementsAre(9, 6));

  // An array takes the new elements, but never more of its own width than they fill.
  program.set_uniform_3fv(nullptr, "path", points, 2);
  const GpuProgramUniform& path = *data.find_uniform("path");
  EXPECT_FALSE(data.set_uniform_1fv("path", points->ptr(), -1));
  std::array<float, 20> many{};
  many.back() = 9;
  data.set_uniform_1fv("path", many.data(), static_cast<int>(many.size()));
  EXPECT_EQ(path.type, GPU_SHADER_UNIFORM_3FV);
  EXPECT_EQ(path.count, 6);
  EXPECT_EQ(path.values<float>()[19], 9);
  data.set_uniform_4fv("path", many.data(), 2);
  EXPECT_EQ(path.count, 2);
  data.set_uniform_1fv("path", many.data(), 2);
  EXPECT_EQ(path.count, 0);

  data.gpu_buffer_set_uniform_1i(0, 7);
  EXPECT_NE(data.find_uniform_v2(0), &entry);
}

TEST_F(GpuProgramTest, BuiltInsThatTheProgramLacksAreNotWantedUntilItIsRelinked) {
  data.set_view_matrix_uniform_name("unused_view");
  data.set_viewport_uniform_name(nullptr);
  const float values[16] = {};
  for (auto uniform : {BuiltInUniform::kModel, BuiltInUniform::kView, BuiltInUniform::kViewport})
    data.lock_uniforms().set_built_in_uniform(uniform, values);
  EXPECT_THAT(upload(), ElementsAre("tve3d_ModelMatrix"));
  EXPECT_TRUE(data.wants_built_in_uniform(BuiltInUniform::kModel));
  EXPECT_FALSE(data.wants_built_in_uniform(BuiltInUniform::kView));

  data._update_uniform_location_cache("unused_view", -1);
  EXPECT_EQ(data.find_uniform_location("unused_view"), -1);
  data._clear_all_uniform_caches();
  EXPECT_EQ(data.find_uniform_location("unused_view"), std::nullopt);
  EXPECT_TRUE(data.wants_built_in_uniform(BuiltInUniform::kView));

  // Names given or taken away count at once, also while the program stays optimised.
  upload();
  EXPECT_FALSE(data.wants_built_in_uniform(BuiltInUniform::kView));
  data.set_view_matrix_uniform_name("tve3d_ViewMatrix");
  data.set_model_matrix_uniform_name(nullptr);
  EXPECT_TRUE(data.wants_built_in_uniform(BuiltInUniform::kView));
  EXPECT_FALSE(data.wants_built_in_uniform(BuiltInUniform::kModel));
  EXPECT_TRUE(data.wants_built_in_uniform(BuiltInUniform::kModelViewProjection));
  data.free_data();
  EXPECT_FALSE(data.wants_built_in_uniform(BuiltInUniform::kModelViewProjection));
}

// A name set many times in a row is found again without hashing it; that shortcut must still see the whole name, later
// values and a cleared table.
TEST_F(GpuProgramTest, TheNameFoundLastIsComparedWholeAndForgottenWithItsTable) {
  data.set_uniform_1f("tint", 1);
  data.set_uniform_1f("tin", 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(data.find_uniform("tint")->values<float>()[0], 1);
    EXPECT_EQ(data.find_uniform("tin")->values<float>()[0], 2);
    EXPECT_EQ(data.find_uniform("tints"), nullptr);
  }

  data._update_uniform_location_cache("tint", 3);
  EXPECT_EQ(data.find_uniform_location("tint"), 3);
  data._update_uniform_location_cache("tint", 4);
  EXPECT_EQ(data.find_uniform_location("tint"), 4);
  data._clear_all_uniform_caches();
  EXPECT_EQ(data.find_uniform_location("tint"), std::nullopt);

  data.kill_uniforms();
  EXPECT_EQ(data.find_uniform("tin"), nullptr);
  data.set_uniform_1f("tin", 5);
  EXPECT_EQ(data.find_uniform("tin")->values<float>()[0], 5);
}

// The frame's scripts and a script thread, which finds the programs of the window that it works for, may each set a
// uniform of one program. The name found last is what they share.
TEST_F(GpuProgramTest, TwoThreadsSetTheirOwnUniformsOfOneProgram) {
  constexpr int kTimes = 20000;
  const auto set = [&](const char* name) {
    for (int i = 1; i <= kTimes; ++i) {
      data.set_uniform_1f(name, static_cast<float>(i));
      ASSERT_EQ(data.find_uniform(name)->values<float>()[0], static_cast<float>(i)) << name;
    }
  };
  data.set_uniform_1f("tint", 0);
  data.set_uniform_1f("time", 0);
  {
    const std::jthread script_thread(set, "time");
    set("tint");
  }
  EXPECT_EQ(data.find_uniform("tint")->values<float>()[0], kTimes);
  EXPECT_EQ(data.find_uniform("time")->values<float>()[0], kTimes);
}

TEST_F(GpuProgramTest, ASubroutineUniformIsCountedOnce) {
  for (const char* choice : {"red", "red", "blue"}) data.set_uniform_subroutine(GPU_SHADER_PIXEL, "shade", choice);
  EXPECT_EQ(data.stages[GPU_SHADER_PIXEL].num_subroutine_uniforms, 1u);
  EXPECT_EQ(data.find_uniform("shade")->subroutine_name, "blue");
}

}  // namespace
}  // namespace tvc
