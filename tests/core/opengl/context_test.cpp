#include <string>
#include <thread>
#include <tuple>

#include "core/opengl/opengl.h"
#include "core/render/texture_data.h"
#include "tests/core/opengl/gl_test.h"
#include "tests/support/paths.h"
#include "tests/support/placeholders.h"

// After our own headers, whose names some of its macros would replace.
#include <X11/Xlib.h>

namespace test {
namespace {

class Context : public ::testing::Test {
 protected:
  /// A render window on an X window of its own; null when its initialisation fails.
  RenderWindow* open(RenderWindowData settings, RenderWindow* share = nullptr) {
    const XWindow& x_window = x_windows_.emplace_back(kSize, kSize);
    settings.display = x_window.display();
    settings.window_handle = &x_window.id();
    RenderWindow* window = r.render_window_create();
    return r.render_window_initialize(window, &settings, share) ? window : nullptr;
  }

  LogCapture log_;
  std::deque<XWindow> x_windows_;
  RendererOpenGL r;
};

TEST_F(Context, ARefusedVersionFallsBackAndKeepsItsFlags) {
  setenv("MESA_GL_VERSION_OVERRIDE", "4.3", 1);
  RenderWindow* window = open(
      {.gl_version_major = 4, .gl_version_minor = 7, .core_profile = true, .debug_context = true, .no_error = true});
  unsetenv("MESA_GL_VERSION_OVERRIDE");
  ASSERT_TRUE(window);
  EXPECT_EQ(std::pair(window->data.gl_version_major, window->data.gl_version_minor), std::pair(4, 3));
  ASSERT_TRUE(r.start());
  EXPECT_FALSE(r.context_info().fixed_function);

  ASSERT_TRUE(r.init_debug_callback(nullptr, nullptr));
  glEnable(GL_LIGHTING);
  EXPECT_TRUE(log_.contains("[OpenGL Debug] source: GL_DEBUG_SOURCE_API_ARB - type: GL_DEBUG_TYPE_ERROR_ARB"));
}

TEST_F(Context, EachWindowGetsItsOwnSamplesOrTheNextFewer) {
  for (const auto& [text, samples] :
       {std::pair{"Off", 0}, {"2X MSAA", 4}, {"4X MSAA", 4}, {"16X MSAA", 0}, {"8X MSAA", 4}}) {
    ASSERT_TRUE(open({.gl_version_major = 3, .gl_version_minor = 3, .msaa = text})) << text;
    EXPECT_EQ(gl::get_integer(GL_SAMPLES), samples) << text;
    EXPECT_NE(choose_opengl_visual(x_windows_.back().display(), {.msaa = text}), 0u);
  }
  // The software driver has four samples or none: the log says what 2X and 8X are drawn with. OpenGL windows go
  // up to 8 samples, and the log says so of 16X too.
  EXPECT_EQ(log_.count("MSAA is drawn with 4 samples"), 2);
  EXPECT_EQ(log_.count("16X MSAA is drawn with 1 sample"), 1);
}

TEST_F(Context, DefaultContextsShareAcrossThreads) {
  RenderWindow* first = open({});
  ASSERT_TRUE(r.start());
  const GLuint texture = r.gl_texture_2d_create(4, 4, PIXEL_FORMAT_RGB_U8, false, false, nullptr);
  std::thread([&] {
    for (RenderWindow* share : {first, static_cast<RenderWindow*>(nullptr)}) {
      RenderWindow* window = open({}, share);
      EXPECT_EQ(glIsTexture(texture), share != nullptr);
      r.render_window_bind(window, false);
    }
  }).join();
  r.render_window_kill(r.get_current_render_window());
  EXPECT_TRUE(glIsTexture(texture)) << "Closing another window must leave this thread its context.";
}

// Contexts share buffers, so one renderer may free geometry that another uploaded, even once that one is gone.
TEST_F(GlTest, FreedBuffersGoBackToTheRendererThatGrantedThem) {
  const XWindow x_window(kSize, kSize);
  auto other = std::make_unique<RendererOpenGL>();
  const RenderWindowData settings{.display = x_window.display(), .window_handle = &x_window.id()};
  ASSERT_TRUE(other->render_window_initialize(other->render_window_create(), &settings, window_.render_window()));
  ASSERT_TRUE(other->start());
  GeometryCore &first = quads({{}}), &second = quads({{}});
  ASSERT_TRUE(other->vertex_buffer_gcore_upload(nullptr, &first));
  ASSERT_TRUE(other->vertex_buffer_gcore_upload(nullptr, &second));
  const std::uint64_t both = other->buffer_bytes_granted();
  ASSERT_GT(both, 0u);
  ASSERT_TRUE(r.render_window_bind(window_.render_window(), true));

  ASSERT_TRUE(r.vertex_buffer_gcore_kill(&first));
  EXPECT_EQ(other->buffer_bytes_granted(), both / 2);
  EXPECT_EQ(r.buffer_bytes_granted(), 0u);
  other.reset();
  ASSERT_TRUE(r.vertex_buffer_gcore_kill(&second));
  EXPECT_EQ(r.buffer_bytes_granted(), 0u);

  GeometryCore& own = quads({{}});
  ASSERT_TRUE(r.vertex_buffer_gcore_upload(nullptr, &own));
  EXPECT_EQ(r.buffer_bytes_granted(), both / 2);
  ASSERT_TRUE(r.vertex_buffer_gcore_kill(&own));
  EXPECT_EQ(r.buffer_bytes_granted(), 0u);
}

TEST_F(Context, AWindowWithoutADisplayUsesItsOwn) {
  const RenderWindowData settings{.window_handle = &x_windows_.emplace_back(kSize, kSize).id()};
  RenderWindow* window = r.render_window_create();
  ASSERT_TRUE(r.render_window_initialize(window, &settings, nullptr));
  EXPECT_TRUE(r.render_window_bind(window, false));
  EXPECT_TRUE(r.render_window_bind(window, true));
  r.render_window_vsync(window, false);
  r.render_window_vsync(window, true);
  EXPECT_TRUE(r.render_window_display_framebuffer(nullptr, window));
}

TEST_F(Context, TheErrorsOfEarlierRequestsStayTheUsualHandlers) {
  static int errors = 0;
  const XErrorHandler usual = XSetErrorHandler([](Display*, XErrorEvent*) { return ++errors, 0; });
  const XWindow& x_window = x_windows_.emplace_back(kSize, kSize);
  auto* display = static_cast<Display*>(x_window.display());
  XSync(display, False);
  XMapWindow(display, 0x7654321);  // no such window, and its error not yet read
  const RenderWindowData settings{.display = display, .window_handle = &x_window.id()};
  EXPECT_TRUE(r.render_window_initialize(r.render_window_create(), &settings, nullptr));
  EXPECT_EQ(errors, 1);
  XSetErrorHandler(usual);
}

TEST_F(Context, WhatCannotBeHadIsRefusedAndLogged) {
  EXPECT_FALSE(open({.depth_bits = 100}));
  const unsigned long no_such_window = 0x123456;
  RenderWindowData settings{.window_handle = &no_such_window};
  EXPECT_FALSE(r.render_window_initialize(r.render_window_create(), &settings, nullptr));

  {
    const KeptVariable display("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_FALSE(r.render_window_initialize(r.render_window_create(), &settings, nullptr));
  }
  EXPECT_EQ(log_.count("cannot create a context"), 3);
  EXPECT_FALSE(r.render_window_bind(r.get_current_render_window(), true));
  EXPECT_FALSE(r.start());
}

TEST(EntryPoints, OnlyThoseThatTheContextOffersAreKept) {
  const LogCapture log;
  TVC_Renderer_OpenGL_Func table;
  table.init(true, {.major = 3, .minor = 0, .extensions = {"GL_EXT_depth_bounds_test"}});
  EXPECT_TRUE(table.glBindVertexArray && table.glDepthBoundsEXT);
  EXPECT_FALSE(table.glDrawArraysInstancedARB || table.glDrawMeshTasksNV);
  EXPECT_EQ(log.count("OpenGL function pointer - glDrawMeshTasksNV NOT AVAILABLE!"), 1);
  EXPECT_EQ(log.count("OpenGL function pointer - glDepthBoundsEXT FETCHED OK."), 1);
  table.clear();
  EXPECT_EQ(table.glCreateProgram(), 0u);
}

using Information = AnyProfileTest;
INSTANTIATE_TEST_SUITE_P(In, Information, every_profile(), ::testing::PrintToStringParamName());

TEST_P(Information, ReportsWithoutRaisingErrors) {
  EXPECT_STREQ(r.renderer_gpu_get_name(r.renderer_gpu_get_current()), r.get_renderer_model());
  EXPECT_TRUE(r.is_opengl_version_supported(2, 1));
  EXPECT_FALSE(r.is_opengl_version_supported(r.get_api_version_major(), r.get_api_version_minor() + 1));
  EXPECT_TRUE(r.check_gl_extension("GL_ARB_framebuffer_object"));
  EXPECT_FALSE(r.check_gl_extension("GL_ARB_framebuffer"));
  EXPECT_EQ(r.get_opengl_extension(nullptr, r.get_num_opengl_extensions(nullptr)), nullptr);
  int glx_major = 0;
  r.glx_get_renderer_info_int(5, &glx_major);
  EXPECT_EQ(glx_major, 1);

  for (size_t i = 0; i < r.capability_get_num(); ++i)
    r.capability_get_4i(r.capability_get_name(i), nullptr, nullptr, nullptr, nullptr);
  int x = 0, y = 0, z = -1;
  ASSERT_TRUE(r.capability_get_4i("GL_MAX_VIEWPORT_DIMS", &x, &y, &z, nullptr));
  EXPECT_TRUE(x >= 2048 && y >= 2048 && z == 0);
  if (profile_ != GlProfile::kLegacy) {
    ASSERT_TRUE(r.capability_get_4i("GL_MAX_COMPUTE_WORK_GROUP_SIZE", &x, &y, &z, nullptr));
    EXPECT_GE(z, 64);
  }
  r.get_max_texture_units();
  r.get_renderer_gl_extensions_raw_string();
}

TEST_F(GlTest, WhatTheSoftwareDriverLacksIsRefused) {
  TextureData texture;
  texture.image.create(4, 4, 1, PIXEL_FORMAT_RGBA_U8);
  ASSERT_TRUE(r.texture_load(nullptr, &texture, 0));
  EXPECT_FALSE(r.bindless_texture_make_resident(&texture));
  EXPECT_FALSE(r.gpu_render_target_apply_cmaa_intel());
  EXPECT_FALSE(r.gpu_program_run_compute_group_size(&shade(), 1, 1, 1, 1, 1, 1));
  EXPECT_EQ(r.get_gpu_memory_total_available_kb_nv() + r.get_gpu_memory_usage_kb_amd(), 0);
  r.draw_mesh_tasks(nullptr, 0, 1);
  r.set_depth_bounds_test_state(true);
  r.set_depth_bounds(0, 0);
  r.enable_state("GL_CONSERVATIVE_RASTERIZATION_NV");
  EXPECT_EQ(fill(), kWhite);
}

TEST_F(GlTest, VulkanAndOtherPlatformsOperationsAnswerTheirConstants) {
  expect_platform_placeholders(r, window_.render_window(), r.renderer_gpu_get_current());
  RendererGpu* gpu = r.renderer_gpu_get_current();
  EXPECT_EQ(r.renderer_gpu_get_vendor_id(gpu), 0u);
  EXPECT_EQ(r.renderer_gpu_get_device_id(gpu), 0u);
  EXPECT_EQ(r.vk_gpu_get_vendor_id(0, 0), 0u);
  EXPECT_EQ(r.vk_raytracing_new(gpu), 0u);
  EXPECT_EQ(r.vk_raytracing_build_tlas(1, false), 0);
  EXPECT_EQ(r.vk_raytracing_raytrace(nullptr, 1, 8, 8, nullptr, 0), 0);
  EXPECT_EQ(r.descriptorset_create(gpu), -1);
  EXPECT_EQ(r.command_list_create(gpu, 0), nullptr);
  EXPECT_EQ(r.pipeline_state_create(gpu), nullptr);
  EXPECT_EQ(r.sampler_create(gpu, SAMPLER_FILTERING_LINEAR, SAMPLER_ADDRESSING_REPEAT, 1, 0), nullptr);
}

TEST_F(GlTest, ErrorsSurviveQueriesAndAreReportedOnce) {
  const LogCapture log;
  glEnable(GL_RGB);
  r.capability_get_4i("GL_MAX_MESH_VIEWS_NV", nullptr, nullptr, nullptr, nullptr);
  glLineWidth(-1);
  EXPECT_EQ(r.get_opengl_error(true, "here"), GL_INVALID_ENUM);
  EXPECT_TRUE(log.contains("GL_ERROR - here -  GL_INVALID_ENUM GL_INVALID_VALUE (1280)"));
  EXPECT_EQ(r.get_opengl_error(true, "again"), 0);
  EXPECT_TRUE(log.contains("GL_OK - again"));
}

// GL takes patches of 1 to GL_MAX_PATCH_VERTICES vertices: a larger count is lowered to the most, and one of no
// vertex, which GL would refuse with an error, is refused with a warning. Either way GL reports no error.
TEST_F(GlTest, APatchCountOutsideItsRangeIsLoweredOrRefused) {
  const LogCapture log;
  GLint most = 0, count = 0;
  glGetIntegerv(GL_MAX_PATCH_VERTICES, &most);
  for (const auto& [asked, kept, said] : std::initializer_list<std::tuple<int, int, std::string>>{
           {4, 4, ""},
           {most + 1, most, "GL_PATCH_VERTICES value (" + std::to_string(most + 1) + ") set to GL_MAX_PATCH_VERTICES"},
           {0, most, "GL_PATCH_VERTICES value (0) refused: a patch has 1 to GL_MAX_PATCH_VERTICES"},
           {-1, most, "GL_PATCH_VERTICES value (-1) refused"},
       }) {
    r.tessellation_set_num_patch_vertices(asked);
    glGetIntegerv(GL_PATCH_VERTICES, &count);
    EXPECT_EQ(count, kept) << asked;
    if (!said.empty()) {
      EXPECT_TRUE(log.contains(said)) << asked << "\n" << log.text();
    }
  }
  EXPECT_EQ(r.get_opengl_error(false, ""), 0);
}

TEST_F(GlTest, ClipControlAndTimers) {
  shade();
  r.set_clip_control(CLIP_ORIGIN_UPPER_LEFT, CLIP_DEPTH_ZERO_TO_ONE);
  const unsigned timer = r.gpu_timer_begin();
  draw(quads({{.top = 0, .z = 0.5f}, {.bottom = 0, .z = -0.5f}}));
  r.gpu_timer_end(timer);
  EXPECT_GT(r.gpu_timer_read(timer), 0u);
  EXPECT_EQ(std::pair(pixel(kLow, kLow), pixel(kLow, kHigh)), std::pair(kBlack, kWhite));
}

}  // namespace
}  // namespace test
