#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <latch>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/mesh/generators/quad.h"
#include "core/render/gpu_program.h"
#include "core/render/gpu_program_mgr.h"
#include "core/runtime/text.h"
#include "tests/core/opengl/gl_test.h"
#include "tests/core/opengl/green.frag.spv.h"
#include "tests/core/opengl/green.vert.spv.h"

namespace test {
namespace {

using Programs = AnyProfileTest;
INSTANTIATE_TEST_SUITE_P(In, Programs, every_profile(), ::testing::PrintToStringParamName());

TEST_P(Programs, UniformsAreSentAtOnceOrFromTheCache) {
  GpuProgramData& program = shade("m * vec4(a[1].y, float(n.x), late, 1)",
                                  "uniform mat4 m; uniform vec2 a[2]; uniform ivec2 n; uniform float late;");
  const vec2 pairs[] = {{0, 0}, {0, 1}};
  mat4 halve_red;
  halve_red.m[0] = 0.5f;
  r.gpu_program_set_uniform_2fv(&program, "a", pairs, 2);
  r.gpu_program_set_uniform_1f(&program, "absent", 1);
  program.set_uniform_4x4f("m", halve_red.m);
  program.set_uniform_2i("n", 1, 0);
  program.set_uniform_1f("absent", 1);
  EXPECT_EQ(fill(), (Rgb{128, 255, 0}));
  program.set_uniform_1f("late", 1);
  EXPECT_EQ(fill(), (Rgb{128, 255, 255}));
}

TEST_P(Programs, AnUpdatedStageKeepsUniformValuesAndNumberedAttributes) {
  GpuProgramData& program =
      shade("tint", "uniform vec4 tint;",
            vertex_shader("tve3d_Position + tve3d_Attrib7 * 0.01", "attribute vec4 tve3d_Attrib7;"));
  program.set_uniform_4f("tint", 1, 0, 0, 1);
  const auto update = [&](const std::string& text) {
    return r.gpu_program_update_shader(&program, GPU_SHADER_PIXEL, text.c_str(), text.size());
  };
  EXPECT_FALSE(update("nonsense"));
  EXPECT_EQ(fill(), kRed);
  EXPECT_TRUE(update(pixel_shader("other + tint.grba", "uniform vec4 other, tint;")));
  EXPECT_EQ(fill(), kGreen);
  EXPECT_EQ(r.gpu_program_get_vertex_attrib_location(&program, "tve3d_Attrib7"), 7);
  EXPECT_TRUE(program.get_use_generic_vertex_attribs_state());

  r.gpu_program_kill(&program);
  EXPECT_EQ(r.gpu_program_get_active_program(), nullptr);
  EXPECT_EQ(r.gl_gpu_program_get_current(), 0);
}

TEST_F(GlTest, BrokenShadersAreRefusedWithTheDriversWords) {
  GpuProgramData& program = programs_.emplace_back();
  EXPECT_FALSE(load(program, GPU_SHADER_PIXEL, "void main() { missing_name = 1; }"));
  EXPECT_NE(program.stages[GPU_SHADER_PIXEL].info_log.find("missing_name"), std::string::npos);
  for (int stage : {-1, 15, int{GPU_SHADER_MESH}})
    EXPECT_FALSE(load(program, GPU_SHADER_TYPE(stage), "void main() {}"));

  char text[8];
  EXPECT_FALSE(r.gpu_program_get_shader_compile_status(GPU_SHADER_PIXEL, "nonsense", text, sizeof text, nullptr));
  EXPECT_EQ(std::strlen(text), sizeof text - 1);

  const LogCapture log;
  const std::string broken = "void main() { missing_name = 1; }";
  EXPECT_FALSE(GpuProgram().shader_load_from_memory(&r, GPU_SHADER_PIXEL, broken.c_str(), broken.size()));
  EXPECT_TRUE(log.contains("missing_name"));

  ASSERT_TRUE(load(program, GPU_SHADER_VERTEX, "void never_defined(); void main() { never_defined(); }"));
  EXPECT_FALSE(r.gpu_program_bind(&program));
  EXPECT_FALSE(r.gpu_program_bind(&program));
  EXPECT_EQ(log.count("linking info log"), 1);
  EXPECT_TRUE(log.contains("never_defined"));
}

// The driver's linker compares the stages of a GLSL program, and its refusal is the one line that the failure logs.
TEST_F(GlTest, StagesWhoseInterfacesDifferAreRefusedAtLinkWithTheDriversLine) {
  for (const auto& [written, read] : {std::pair{"dvec3", "flat dvec4"}, {"vec4", "flat ivec4"}, {"vec3", "vec4"}}) {
    GpuProgramData& program = programs_.emplace_back();
    ASSERT_TRUE(load(program, GPU_SHADER_VERTEX,
                     std::string("#version 450\nlayout(location = 0) out ") + written +
                         " w; void main() { w = " + written + "(0); gl_Position = vec4(0, 0, 0, 1); }"));
    ASSERT_TRUE(load(program, GPU_SHADER_PIXEL,
                     std::string("#version 450\nlayout(location = 0) in ") + read +
                         " w; out vec4 color; void main() { color = vec4(w); }"));
    const LogCapture log;
    EXPECT_FALSE(r.gpu_program_bind(&program)) << written;
    EXPECT_EQ(log.count("GPU program (" + std::string(program.get_gpu_program_name()) + ") not linked - "), 1)
        << log.text();
    EXPECT_TRUE(log.contains(std::string(read).substr(std::string(read).rfind(' ') + 1))) << log.text();
  }
}

TEST_F(GlTest, BuiltInAttributesAreRecognised) {
  EXPECT_FALSE(shade("vec4(1)", "", "void main() { gl_Position = gl_Vertex; }").get_use_generic_vertex_attribs_state());
}

TEST_F(GlTest, DoublesUnsignedAndSubroutines) {
  GpuProgramData& program = shade("vec4(first(), float(d[1][1]) * second(), float(u.z), 1)", R"(
      uniform dmat3 d; uniform uvec3 u;
      subroutine float Level(); subroutine uniform Level first; subroutine uniform Level second;
      subroutine(Level) float low() { return 0.5; }
      subroutine(Level) float high() { return 1.0; })");
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  program.set_uniform_3x3d("d", identity);
  program.set_uniform_3ui("u", 0, 0, 1);
  program.set_uniform_subroutine(GPU_SHADER_PIXEL, "second", "high");
  EXPECT_EQ(fill().g, 255);
  program.set_uniform_subroutine(GPU_SHADER_PIXEL, "first", "high");
  program.set_uniform_subroutine(GPU_SHADER_PIXEL, "second", "low");
  EXPECT_EQ(fill(), (Rgb{255, 128, 255}));
  r.gpu_program_unbind(&program);
  r.gpu_program_bind(&program);
  EXPECT_EQ(fill(), (Rgb{255, 128, 255}));
}

TEST_F(GlTest, ArraysOfSubroutineUniformsAndFunctionsOfTwoTypesDraw) {
  // The text passes the front end's check, which reads each subroutine as the functions that it may call.
  GpuProgramData& program = shade("vec4(levels[0](1.0), levels[1](1.0), shade(0.5), 1)", R"(
      subroutine float Level(float x); subroutine float Shade(float);
      subroutine uniform Level levels[2]; layout(location = 5) subroutine uniform Shade shade;
      subroutine(Level) float low(float x) { return 0.5 * x; }
      subroutine(Level, Shade) float same(float x) { return x; })");
  program.set_uniform_subroutine(GPU_SHADER_PIXEL, "levels[0]", "same");
  program.set_uniform_subroutine(GPU_SHADER_PIXEL, "levels[1]", "low");
  program.set_uniform_subroutine(GPU_SHADER_PIXEL, "shade", "same");
  EXPECT_EQ(fill(), (Rgb{255, 128, 128}));
}

TEST_F(GlTest, ANewSubroutineChoiceIsSentBeforeTheLocationsAreSettled) {
  GpuProgramData& program = shade("vec4(level(), 0, 0, 1)", R"(
      subroutine float Level(); subroutine uniform Level level;
      subroutine(Level) float low() { return 0.5; }
      subroutine(Level) float high() { return 1.0; })");
  program.set_uniform_1f("absent", 1);
  program.set_uniform_subroutine(GPU_SHADER_PIXEL, "level", "high");
  EXPECT_EQ(fill().r, 255);
  // A new choice has the next upload settle the locations, the second time after a new link.
  program.set_uniform_subroutine(GPU_SHADER_PIXEL, "level", "low");
  EXPECT_EQ(fill().r, 128);
  program.set_vertex_attrib_location(3, 7);
  program.set_uniform_subroutine(GPU_SHADER_PIXEL, "level", "high");
  EXPECT_EQ(fill().r, 255);
  // The program has neither name as a plain uniform; neither stays waiting.
  for (const char* name : {"absent", "level"}) {
    EXPECT_FALSE(program.find_uniform(name)->is_upload_needed()) << name;
    EXPECT_EQ(program.find_uniform(name)->upload_count, 1) << name;
  }
}

TEST_F(GlTest, AnUploadOfAProgramThatCannotLinkHasNothingToDoWithoutValues) {
  GpuProgramData& broken = programs_.emplace_back();
  ASSERT_TRUE(load(broken, GPU_SHADER_VERTEX, vertex_shader("missing()", "vec4 missing();")));
  ASSERT_TRUE(load(broken, GPU_SHADER_PIXEL, pixel_shader("color")));
  const auto upload = [&] {
    const auto uniforms = broken.lock_uniforms_for_upload(r);
    return r.gpu_program_bind_uniforms(&broken);
  };
  EXPECT_EQ(upload(), 1);
  broken.set_uniform_1f("level", 1);
  EXPECT_EQ(upload(), 0);
  EXPECT_TRUE(broken.find_uniform("level")->is_upload_needed());
}

TEST_F(GlTest, ValuesThatAnotherThreadSetsWhileTheProgramDrawsAreNotLost) {
  // A script thread adds entries and sets values while the window's thread stores its automatic matrix and uploads,
  // as a draw does. Its last value must reach the program, and its new entries must not move the upload's.
  GpuProgramData& program = shade("vec4(level, 0, 0, 1)", "uniform float level;",
                                  vertex_shader("tve3d_ModelViewProjectionMatrix * tve3d_Position",
                                                "uniform mat4 tve3d_ModelViewProjectionMatrix;"));
  const mat4 identity;
  // The script thread starts once an upload has set the matrix, so that the two meet even where it would otherwise
  // be done before the window's thread has begun.
  std::atomic<bool> uploading = false, done = false;
  {
    const std::jthread script_thread([&] {
      while (!uploading) std::this_thread::yield();
      for (int i = 0; i < 2000; ++i) {
        program.set_uniform_1f("level", i % 2 * 0.5f);
        if (i % 10 == 0) program.set_uniform_4f(("unused" + std::to_string(i)).c_str(), 1, 2, 3, 4);
      }
      program.set_uniform_1f("level", 1);
      done = true;
    });
    do {
      const auto uniforms = program.lock_uniforms_for_upload(r);
      uniforms.set_built_in_uniform(BuiltInUniform::kModelViewProjection, identity.ptr());
      r.gpu_program_bind_uniforms(&program);
      uploading = true;
    } while (!done);
  }
  EXPECT_EQ(fill(), kRed);
  EXPECT_EQ(program.get_num_uniforms(), 2u + 200u);
}

TEST_F(GlTest, TwoThreadsThatFindAProgramUnlinkedLinkItOneAtATime) {
  // A program that does not link is linked again whenever it is used, here by both threads at once. Its log is the
  // same every time, so it is stored and written once.
  GpuProgramData& broken = programs_.emplace_back();
  ASSERT_TRUE(load(broken, GPU_SHADER_VERTEX, vertex_shader("missing()", "vec4 missing();")));
  ASSERT_TRUE(load(broken, GPU_SHADER_PIXEL, pixel_shader("color")));
  const LogCapture log;
  const auto link = [&](Renderer& renderer) {
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(renderer.gpu_program_link(&broken));
  };
  std::latch start(2);
  {
    const std::jthread other = on_shared_context(window_, start, link);
    start.arrive_and_wait();
    link(r);
  }
  EXPECT_EQ(log.count("linking info log"), 1);
  EXPECT_NE(std::string(broken.get_info_log()).find("missing"), std::string::npos);
}

TEST_F(GlTest, AProgramThatAnotherThreadRelinksKeepsItsValues) {
  // Another thread moves an attribute again and again, which has the program linked again, while this one sets a value
  // and draws. Each link forgets the locations and the values that the driver had; the last value must still arrive.
  GpuProgramData& program = shade("tint", "uniform vec4 tint;");
  std::atomic<bool> ended = false;
  std::latch start(2);
  bool green = false;
  {
    const auto relink = [&](Renderer& renderer) {
      for (int i = 0; i < 40; ++i) {
        program.set_vertex_attrib_location(3, i % 2 ? 7 : 3);
        renderer.gpu_program_link(&program);
      }
    };
    const std::jthread other = on_shared_context(window_, start, relink, &ended);
    start.arrive_and_wait();
    do {
      green = !green;
      program.set_uniform_4f("tint", 0, green, !green, 1);
      fill();
    } while (!ended);
  }
  EXPECT_TRUE(program.is_linked());
  // This context sees the other's last link once it binds the program again.
  r.gpu_program_unbind(&program);
  r.gpu_program_bind(&program);
  EXPECT_EQ(fill(), green ? kGreen : kBlue);
}

TEST_F(GlTest, AWindowThatEndsAsksEachProgramWhoseItIsWhileAnotherMakesOneAnew) {
  // A window that ends gives back the programs that its renderer made, and so asks each listed program whose it is,
  // while another window may be making the object of one of them anew, as a live edit of a shader does.
  GpuProgramMgr& programs = *GpuProgramMgr::get();
  // Held here as well, so that it stays listed.
  const Ref<GpuProgram> program(programs.create_gpu_program("remade"));
  GpuProgramData& data = *program->get_data_ptr();
  ASSERT_TRUE(load(data, GPU_SHADER_VERTEX, vertex_shader()));
  ASSERT_TRUE(load(data, GPU_SHADER_PIXEL, pixel_shader("vec4(0, 1, 0, 1)")));
  std::atomic<bool> ended = false;
  std::latch start(2);
  {
    const auto remake = [&](Renderer& renderer) {
      for (int i = 0; i < 100; ++i) EXPECT_TRUE(renderer.gpu_program_recreate_program(&data));
    };
    const std::jthread other = on_shared_context(window_, start, remake, &ended);
    start.arrive_and_wait();
    do {
      programs.release_all_resources(&r, nullptr);
    } while (!ended);
  }
  ASSERT_TRUE(r.gpu_program_recreate_program(&data));
  ASSERT_TRUE(r.gpu_program_bind(&data));
  EXPECT_EQ(fill(), kGreen);
  EXPECT_TRUE(programs.kill_resource(&r, program.get(), nullptr));
}

TEST_F(GlTest, ALinkedProgramWantsTheBuiltInUniformsThatItHas) {
  const auto placed_by = [&](const std::string& matrices) {
    return vertex_shader(matrices + " * tve3d_Position", "uniform mat4 " + matrices + ";");
  };
  const auto bit = GpuProgramData::built_in_uniform_bit;
  GpuProgramData& program = shade("color", "", placed_by("tve3d_ModelViewProjectionMatrix"));
  EXPECT_EQ(program.wanted_built_in_uniforms(), bit(BuiltInUniform::kModelViewProjection));
  const std::string other = placed_by("tve3d_ModelMatrix");
  ASSERT_TRUE(r.gpu_program_update_shader(&program, GPU_SHADER_VERTEX, other.c_str(), other.size()));
  EXPECT_EQ(program.wanted_built_in_uniforms(), bit(BuiltInUniform::kModel));
  // A new name is wanted until the program is known to lack it.
  program.set_view_matrix_uniform_name("tve3d_View");
  EXPECT_EQ(program.wanted_built_in_uniforms(), bit(BuiltInUniform::kModel) | bit(BuiltInUniform::kView));
}

// What an object drawn sends of itself: the camera's matrices and the transform through its parents, and their
// products, whether the program reads only the product of all three or each of them.
TEST_F(GlTest, AnObjectSendsTheMatricesOfTheCameraAndOfItsPlaceAmongItsParents) {
  // A scale and a translation, whose products are worked out by hand below.
  const auto affine = [](std::array<float, 3> scale, std::array<float, 3> move) {
    return std::array<float, 16>{scale[0], 0, 0, 0, 0, scale[1], 0, 0, 0, 0, scale[2], 0, move[0], move[1], move[2], 1};
  };
  r.set_projection_matrix(mat4().init_scale(2, 4, 8), false);
  r.set_view_matrix(mat4().init_translate(1, 0, 0), false);
  Ref<MeshQuad> parent = make_ref<MeshQuad>(), mesh = make_ref<MeshQuad>();
  ASSERT_TRUE(mesh->build());
  mesh->set_position(0, 0, 3);
  parent->set_position(0, 2, 0);

  const std::string names =
      "tve3d_ProjectionMatrix, tve3d_ViewMatrix, tve3d_ModelMatrix, tve3d_ModelViewMatrix, "
      "tve3d_ViewProjectionMatrix, tve3d_ModelViewProjectionMatrix";
  std::string every = names;
  for (size_t comma; (comma = every.find(',')) != std::string::npos;) every.replace(comma, 1, " *");
  const struct {
    std::string matrices;
    bool with_parent;
    std::vector<std::pair<std::string, std::array<float, 16>>> expected;
  } cases[] = {
      {"tve3d_ModelViewProjectionMatrix", false, {{"tve3d_ModelViewProjectionMatrix", affine({2, 4, 8}, {2, 0, 24})}}},
      {"tve3d_ModelViewProjectionMatrix", true, {{"tve3d_ModelViewProjectionMatrix", affine({2, 4, 8}, {2, 8, 24})}}},
      {every,
       true,
       {{"tve3d_ProjectionMatrix", affine({2, 4, 8}, {0, 0, 0})},
        {"tve3d_ViewMatrix", affine({1, 1, 1}, {1, 0, 0})},
        {"tve3d_ModelMatrix", affine({1, 1, 1}, {0, 2, 3})},
        {"tve3d_ModelViewMatrix", affine({1, 1, 1}, {1, 2, 3})},
        {"tve3d_ViewProjectionMatrix", affine({2, 4, 8}, {2, 0, 0})},
        {"tve3d_ModelViewProjectionMatrix", affine({2, 4, 8}, {2, 8, 24})}}},
  };
  for (const auto& [matrices, with_parent, expected] : cases) {
    SCOPED_TRACE(matrices + (with_parent ? ", with a parent" : ""));
    if (with_parent) parent->add_child(mesh.get());
    GpuProgramData& program =
        shade("color", "", vertex_shader(matrices + " * tve3d_Position", "uniform mat4 " + names + ";"));
    mesh->render(&r, nullptr);
    for (const auto& [name, values] : expected) {
      const GpuProgramUniform* entry = program.find_uniform(name.c_str());
      ASSERT_NE(entry, nullptr) << name;
      const auto held = program.lock_uniforms();
      EXPECT_EQ(std::vector(entry->values<float>(), entry->values<float>() + 16),
                std::vector(values.begin(), values.end()))
          << name;
    }
  }
}

TEST_F(GlTest, UniformBlocks) {
  GpuProgramData& program = shade("tint + extra[1]", "layout(std140) uniform Block { vec4 tint; float extra[2]; };");
  const char* names[] = {"extra[0]", "absent"};
  int sizes[2] = {}, offsets[2] = {}, strides[2] = {};
  r.gpu_program_get_uniform_sizes_and_offsets(&program, names, 2, sizes, offsets);
  r.gpu_program_get_uniform_array_strides(&program, names, 2, strides);
  EXPECT_EQ((std::array{sizes[0], offsets[0], strides[0]}), (std::array{2, 16, 16}));

  const float values[12] = {0, 1, 0, 1};
  GpuBufferData buffer;
  EXPECT_FALSE(r.uniform_buffer_alloc(&buffer, BUFFER_USAGE_STATIC_DRAW, &program, "Absent", values));
  ASSERT_TRUE(r.uniform_buffer_alloc(&buffer, BUFFER_USAGE_STATIC_DRAW, &program, "Block", values));
  r.gpu_program_set_uniform_block_binding(&program, buffer.uniform_block_index, 3);
  r.gpu_buffer_bind_base(&buffer, 3);
  r.gpu_program_update_core_vertex_attrib_locations(&program);
  r.gpu_program_activate(&program);
  EXPECT_EQ(fill(), kGreen);
}

TEST_F(GlTest, ComputeWritesStorageBuffersAndCounters) {
  GpuProgramData& program = programs_.emplace_back();
  ASSERT_TRUE(load(program, GPU_SHADER_COMPUTE, R"(#version 430
      layout(local_size_x = 2) in;
      buffer Numbers { uint numbers[]; };
      layout(binding = 0, offset = 4) uniform atomic_uint calls;
      uniform int factor;
      void main() { numbers[gl_GlobalInvocationID.x] *= factor; atomicCounterIncrement(calls); })"));
  ASSERT_TRUE(r.gpu_program_bind(&program));
  std::array<unsigned, 4> numbers{1, 2, 3, 4};
  GpuBufferData storage, counters;
  r.shader_storage_buffer_alloc(&storage, BUFFER_USAGE_DYNAMIC_COPY, sizeof numbers, numbers.data());
  r.gpu_buffer_alloc(nullptr, &counters, GPU_BUFFER_ATOMIC_COUNTER, BUFFER_USAGE_DYNAMIC_COPY, 8, nullptr);
  r.gpu_program_set_shader_storage_block_binding(&program,
                                                 r.gpu_program_get_shader_storage_block_index(&program, "Numbers"), 2);
  r.gpu_buffer_bind_base(&storage, 2);
  r.gpu_buffer_bind_base(&counters, 0);
  r.atomic_counter_set_value(&counters, 1, 100);
  program.set_uniform_1i("factor", 10);

  ASSERT_TRUE(r.gpu_program_run_compute(&program, 2, 1, 1));
  r.memory_barrier_v2(r.memory_barrier_mask_from_str("GL_ALL_BARRIER_BITS"));
  unsigned calls = 0;
  r.gpu_buffer_sub_data_read(&storage, 0, sizeof numbers, numbers.data());
  r.atomic_counter_get_value(&counters, 1, &calls);
  EXPECT_EQ(numbers, (std::array<unsigned, 4>{10, 20, 30, 40}));
  EXPECT_EQ(calls, 104u);
}

TEST_P(Programs, BuffersArePaddedCopiedAndMapped) {
  const auto word = std::make_unique<unsigned>(7);  // On the heap, where the sanitizer sees a read past it.
  GpuBufferData source, destination;
  for (GpuBufferData* buffer : {&source, &destination}) {
    ASSERT_TRUE(r.gpu_buffer_alloc(nullptr, buffer, GPU_BUFFER_UNIFORM, BUFFER_USAGE_DYNAMIC_DRAW, 4, word.get()));
  }
  ASSERT_GE(source.size, 16u);

  r.gpu_buffer_bind(&source);
  auto* mapped =
      static_cast<unsigned*>(r.gpu_buffer_map_range(&source, 4, 4, "GL_MAP_WRITE_BIT GL_MAP_FLUSH_EXPLICIT_BIT"));
  ASSERT_TRUE(mapped);
  *mapped = 8;
  r.gpu_buffer_flush_mapped_range(&source, 0, 4);
  r.gpu_buffer_unmap(&source);
  EXPECT_TRUE(r.gpu_buffer_copy(&source, &destination, 0, 4, 8));
  EXPECT_FALSE(r.gpu_buffer_copy(&source, &destination, 0, 4, source.size));

  r.gpu_buffer_bind(&destination);
  mapped = static_cast<unsigned*>(r.gpu_buffer_map(&destination, "GL_READ_ONLY"));
  ASSERT_TRUE(mapped);
  EXPECT_EQ(std::vector(mapped, mapped + 4), (std::vector<unsigned>{7, 7, 8, 0}));
  r.gpu_buffer_free(&destination);
  EXPECT_EQ(destination.get_mapped_ptr(), nullptr);
}

TEST_F(GlTest, GeometryAndTessellationStages) {
  // Each stage halves the quad in one direction.
  GpuProgramData& program = programs_.emplace_back();
  const std::pair<GPU_SHADER_TYPE, const char*> stages[] = {
      {GPU_SHADER_VERTEX, "in vec4 tve3d_Position; void main() { gl_Position = tve3d_Position; }"},
      {GPU_SHADER_TESS_CONTROL, R"(layout(vertices = 3) out; void main() {
           gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;
           gl_TessLevelInner[0] = gl_TessLevelOuter[0] = gl_TessLevelOuter[1] = gl_TessLevelOuter[2] = 4; })"},
      {GPU_SHADER_TESS_EVAL, R"(layout(triangles) in; void main() {
           gl_Position = mat3x4(gl_in[0].gl_Position, gl_in[1].gl_Position, gl_in[2].gl_Position) * gl_TessCoord;
           gl_Position.x = gl_Position.x / 2 + 0.5; })"},
      {GPU_SHADER_GEOMETRY, R"(layout(triangles) in; layout(triangle_strip, max_vertices = 3) out; void main() {
           for (int i = 0; i < 3; ++i) {
             gl_Position = gl_in[i].gl_Position * vec4(1, 0.5, 1, 1) + vec4(0, 0.5, 0, 0); EmitVertex(); } })"},
      {GPU_SHADER_PIXEL, "out vec4 color; void main() { color = vec4(1); }"}};
  for (const auto& [stage, text] : stages) ASSERT_TRUE(load(program, stage, std::string("#version 430\n") + text));
  ASSERT_TRUE(r.gpu_program_bind(&program));
  GeometryCore& geometry = quads({{}});
  geometry.tessellation = true;

  const unsigned query = r.query_create();
  r.query_start(query, "anything else counts vertices");
  draw(geometry);
  r.query_stop(query, "anything else counts vertices");
  EXPECT_EQ(r.query_get(query), 6);
  EXPECT_EQ((std::array{pixel(kHigh, kHigh), pixel(kLow, kHigh), pixel(kHigh, kLow)}),
            (std::array{kWhite, kBlack, kBlack}));
}

// The driver defines a macro for some of the extensions of its context, those that add to the language, and for no
// other: a chain of calls hidden where it defines one is refused, and one hidden where it does not is left out, as
// the driver leaves it out.
TEST_F(GlTest, ATextsExtensionMacrosAreReadAsTheDriverDefinesThem) {
  const auto has = [&](const char* name) { return r.check_opengl_extension(nullptr, name) != 0; };
  const char* taken = nullptr;
  for (const char* name : {"GL_ARB_shader_precision", "GL_MESA_shader_integer_functions"}) {
    if (!taken && has(name)) taken = name;
  }
  // One that adds nothing to the language, and one that the context lacks.
  const char* unwritten = "GL_ARB_texture_storage";
  const char* lacked = "GL_INTEL_conservative_rasterization";
  if (!taken || !has(unwritten) || has(lacked)) GTEST_SKIP() << "the context's extensions are not those asked";
  std::string chain = "float f0(float x) { return x; }\n";
  for (int i = 1; i <= 16; ++i)
    chain += tvc::utils::format("float f%d(float x) { return f%d(x) + f%d(x); }\n", i, i - 1, i - 1);
  const std::string green = "vec4(0, level(), 0, 1)";
  const auto hidden = [&](const std::string& condition) {
    return "\n" + condition + "\n" + chain +
           "float level() { return f16(1.0); }\n#else\nfloat level() { return 1.0; }\n#endif\n";
  };
  for (const std::string& condition :
       {"#ifdef " + std::string(taken), "#ifndef " + std::string(unwritten), "#ifndef " + std::string(lacked)}) {
    GpuProgramData& refused = programs_.emplace_back();
    ASSERT_TRUE(load(refused, GPU_SHADER_VERTEX, vertex_shader()));
    EXPECT_FALSE(load(refused, GPU_SHADER_PIXEL, pixel_shader(green, hidden(condition)))) << condition;
    EXPECT_TRUE(refused.stages[GPU_SHADER_PIXEL].info_log.starts_with("the text is refused for its calls"))
        << condition << ": " << refused.stages[GPU_SHADER_PIXEL].info_log;
  }
  // A compute stage, whose text names its workgroup's size.
  GpuProgramData& compute = programs_.emplace_back();
  EXPECT_FALSE(load(compute, GPU_SHADER_COMPUTE,
                    "#version 430\nlayout(local_size_x = 1) in;\nlayout(std430, binding = 0) buffer B { float b; };" +
                        hidden("#ifdef " + std::string(taken)) + "void main() { b = level(); }\n"));
  EXPECT_TRUE(compute.stages[GPU_SHADER_COMPUTE].info_log.starts_with("the text is refused for its calls"))
      << compute.stages[GPU_SHADER_COMPUTE].info_log;
  for (const std::string& condition : {"#ifdef " + std::string(unwritten), "#ifdef " + std::string(lacked)}) {
    shade(green, hidden(condition));
    EXPECT_EQ(fill(), kGreen) << condition;
  }
  // An honest probe, which enables the extension where the driver has it.
  GpuProgramData& probe = programs_.emplace_back();
  ASSERT_TRUE(load(probe, GPU_SHADER_VERTEX, vertex_shader()));
  ASSERT_TRUE(load(probe, GPU_SHADER_PIXEL,
                   "#version 430\n#ifdef " + std::string(taken) + "\n#extension " + taken +
                       " : enable\n#define LEVEL 1.0\n#else\n#define LEVEL 0.0\n#endif\n"
                       "out vec4 result; void main() { result = vec4(0, LEVEL, 0, 1); }"))
      << probe.stages[GPU_SHADER_PIXEL].info_log;
  ASSERT_TRUE(r.gpu_program_bind(&probe));
  EXPECT_EQ(fill(), kGreen);
}

TEST_F(GlTest, SpirVStages) {
  GpuProgramData& program = programs_.emplace_back();
  for (const auto& [stage, module] :
       {std::pair{GPU_SHADER_VERTEX, embedded::green_vert_spv}, {GPU_SHADER_PIXEL, embedded::green_frag_spv}}) {
    ASSERT_TRUE(r.gpu_program_load_spirv_shader_from_memory(
        &program, stage, reinterpret_cast<const unsigned char*>(module.data()), module.size()));
  }
  ASSERT_TRUE(r.gpu_program_bind(&program));
  EXPECT_EQ(fill(), kGreen);
}

TEST_F(GlTest, ABadSpirVModuleGives0AndALogLineAndKeepsTheStage) {
  GpuProgram program;
  const auto& good = embedded::green_frag_spv;
  const auto* bytes = reinterpret_cast<const unsigned char*>(good.data());
  ASSERT_TRUE(program.gl_spirv_shader_load_from_memory(&r, GPU_SHADER_PIXEL, bytes, good.size()));
  const unsigned shader = program.get_data_ptr()->stages[GPU_SHADER_PIXEL].shader_object;

  // An id bound past what any driver takes, in the header's fourth word.
  std::vector<unsigned char> unbounded(bytes, bytes + good.size());
  std::ranges::fill(std::span(unbounded).subspan(12, 4), 0xFF);
  const std::vector<unsigned char> cut(bytes, bytes + 40), junk(64, 0x5a);
  const auto* vertex = reinterpret_cast<const unsigned char*>(embedded::green_vert_spv.data());
  // What the driver refuses has its log; what breaks the rules of SPIR-V never reaches it.
  const std::tuple<std::vector<unsigned char>, const char*, const char*> cases[] = {
      {unbounded, "Pixel shader bad.spv refused - the module is not valid SPIR-V: Invalid SPIR-V. The id bound",
       "bad.spv"},
      {cut, "Pixel shader module refused - the module is not valid SPIR-V: ", nullptr},
      {junk, "Pixel shader module refused - the module is not valid SPIR-V: ", nullptr},
      {{vertex, vertex + embedded::green_vert_spv.size()},
       "Pixel shader module refused - the module has no such entry point for this stage",
       nullptr},
  };
  for (const auto& [module, line, origin] : cases) {
    const LogCapture log;
    EXPECT_FALSE(program.gl_spirv_shader_load_from_memory(&r, GPU_SHADER_PIXEL, module.data(), module.size(), origin));
    EXPECT_EQ(log.count(line), 1) << log.text();
    EXPECT_EQ(program.get_data_ptr()->stages[GPU_SHADER_PIXEL].shader_object, shader);
  }
  program.cleanup(&r);
}

// The driver trusts a module to stay within the context's limits, and crashes at link on one that does not.
TEST_F(GlTest, ASpirVModuleIsHeldToTheContextsLimits) {
  GpuProgram program;
  const auto& good = embedded::green_vert_spv;
  std::vector<std::uint32_t> words(good.size() / 4);
  std::memcpy(words.data(), good.data(), good.size());
  constexpr std::uint32_t kOpDecorate = 71, kLocation = 30;
  const auto location = std::ranges::find(words, 4u << 16 | kOpDecorate);
  ASSERT_NE(location, words.end());
  ASSERT_EQ(location[2], kLocation);
  for (const std::uint32_t value : {65536u, 0x80000000u}) {
    location[3] = value;
    const LogCapture log;
    EXPECT_FALSE(program.gl_spirv_shader_load_from_memory(
        &r, GPU_SHADER_VERTEX, reinterpret_cast<const unsigned char*>(words.data()), words.size() * 4, "far.spv"));
    EXPECT_EQ(log.count("Vertex shader far.spv refused - input position takes location " + std::to_string(value) +
                        ", and GL_MAX_VERTEX_ATTRIBS is "),
              1)
        << log.text();
    EXPECT_EQ(log.count("[error]"), 1) << log.text();
  }
  program.cleanup(&r);
}

}  // namespace
}  // namespace test
