// What the scene classes put on the screen through the real OpenGL renderer.

#include <gtest/gtest.h>

#include "core/drawables/model.h"
#include "core/drawables/skybox.h"
#include "core/drawables/tripod_visualizer.h"
#include "core/drawables/vertex_pool.h"
#include "core/kernel/kernel.h"
#include "core/mesh/mesh.h"
#include "core/render/gpu_program.h"
#include "core/scene/camera.h"
#include "core/scene/light.h"
#include "core/scene/material.h"
#include "tests/support/gl_window.h"
#include "tests/support/paths.h"

namespace tvc {
namespace {

using test::kBlack, test::kBlue, test::kGreen, test::kRed, test::Rgb;

constexpr int kSize = 64;

/// The camera shows X and Y from -2 to 2, so a unit is 16 pixels and the origin is in the middle of pixel (32, 32).
class Pixels : public ::testing::Test {
 protected:
  Pixels() {
    Kernel::get()->start();
    Kernel::get()->init_texture_mgr_core_image_plugins();
    constexpr float kHalfPixel = 1 / 32.0f;
    camera.set_viewport(0, 0, kSize, kSize);
    camera.build_projection_ortho(-2, 2, -2, 2, 1, 10);
    camera.set_position(-kHalfPixel, -kHalfPixel, 5);
    bind_camera();
  }
  ~Pixels() override { Kernel::get()->stop(); }

  void bind_camera() { camera.bind(renderer, true, true, true, true, false); }

  /// A program whose pixels are the GLSL expression `color`.
  Ref<GpuProgram> program(const std::string& declarations, const std::string& color) {
    const std::string text =
        "[Vertex_Shader]\n#version 150\nin vec4 tve3d_Position; uniform mat4 tve3d_ModelViewProjectionMatrix;\n"
        "void main() { gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position; gl_PointSize = 3; }\n"
        "[Pixel_Shader]\n#version 150\nout vec4 result;" +
        declarations + "void main() { result = " + color + "; }\n";
    Ref<GpuProgram> made = make_ref<GpuProgram>();
    EXPECT_TRUE(made->load_from_memory(renderer, text.c_str(), text.size()));
    return made;
  }

  /// Covers the pixel a quarter of a unit right of and above the mesh's origin.
  static Mesh* add_triangle(Model& model) {
    Mesh* mesh = model.create_mesh();
    mesh->alloc_geometry(3, 1);
    mesh->set_vertex_position(1, kAxisX);
    mesh->set_vertex_position(2, kAxisY);
    mesh->set_face_indexes(0, 0, 1, 2);
    model.add_child(mesh);
    return mesh;
  }

  std::string image(const std::string& name, const Rgb& color) {
    return folder.write(name, std::string("P6 1 1 255\n") + static_cast<char>(color.r) + static_cast<char>(color.g) +
                                  static_cast<char>(color.b));
  }

  test::GlWindow window{kSize, kSize};
  Renderer* renderer = window.renderer();
  test::TempDir folder;
  Camera camera;
};

TEST_F(Pixels, ModelIsDrawnWithItsMaterialsQueuedTextureAndColours) {
  Model model;
  model.set_position(1, 0, 0);
  auto* material = new Material;
  material->set_gpu_program(
      program("uniform sampler2D tex; uniform vec4 material_diffuse;", "texture(tex, vec2(0.5)) * material_diffuse")
          .get());
  material->set_diffuse(0, 1, 1, 1);
  material->async_loading_add_texture_filename("missing.ppm");
  material->async_loading_add_texture_filename("yellow.ppm");
  image("yellow.ppm", {255, 255, 0});
  add_triangle(model)->add_material(material);
  add_triangle(model)->add_material(material);

  const std::string directory = folder.path();
  EXPECT_EQ(model.async_texture_loading_reset_counters(), 2u);
  EXPECT_EQ(model.async_texture_loading_process_next_texture(renderer, directory.c_str(), PIXEL_FORMAT_UNKNOWN), 1u);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(model.async_texture_loading_process_all_materials(renderer, directory.c_str(), PIXEL_FORMAT_RGBA_U8,
                                                                false, &model),
              1u);
    model.async_texture_loading_reset_counters();
  }
  EXPECT_EQ(material->get_num_textures(), 1u);

  model.render(renderer);
  EXPECT_EQ(window.pixel(52, 36), kGreen);
  EXPECT_EQ(window.pixel(36, 36), kBlack);
  model.cleanup(renderer);
}

TEST_F(Pixels, PoolDrawsAMeshsVerticesUnderALight) {
  Ref<GpuProgram> lit =
      program("uniform vec4 light_diffuse_2, light_position_2;", "light_diffuse_2 * light_position_2");
  lit->bind(renderer);
  Light light;
  light.set_index(2);
  light.set_diffuse(1, 0, 1, 1);
  light.set_position(0, 1, 1);
  light.bind(renderer);

  VertexPool pool;
  pool.init_pool(10, false, 4);
  {
    Model model;
    pool.set_vertex_source_v2(add_triangle(model));
  }
  pool.render(renderer);
  EXPECT_EQ(window.pixel(48, 32), kBlue);
  EXPECT_EQ(window.pixel(32, 48), kBlue);
  EXPECT_EQ(window.pixel(36, 36), kBlack);

  pool.set_vertex_source(nullptr);
  pool.set_vertex_position(9, vec3(-1, -1, 0));
  pool.render(renderer);
  EXPECT_EQ(window.pixel(16, 16), kBlue);
  pool.cleanup(renderer);
  lit.reset(renderer);
}

TEST_F(Pixels, SkyboxShowsTheFaceThatTheCameraLooksAt) {
  const Rgb colors[] = {kRed, kGreen, kBlue, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
  std::string files[6];
  const char* paths[6];
  for (int face = 0; face < 6; ++face) {
    paths[face] = (files[face] = image(std::to_string(face) + ".ppm", colors[face])).c_str();
  }
  Skybox sky;
  ASSERT_TRUE(sky.load_all_faces_from_files(renderer, paths, PIXEL_FORMAT_RGBA_U8));

  renderer->set_depth_test_state(true);
  camera.build_projection_persp(60, 1, 0.1f, 100);
  for (int face = 0; face < 6; ++face) {
    renderer->clear_color_depth_buffers(0, 0, 0, 1, 1);
    camera.set_orientation_cubemap(static_cast<CUBEMAP_FACE>(face));
    bind_camera();
    sky.render(renderer);
    EXPECT_EQ(window.pixel(32, 32), colors[face]);
    EXPECT_EQ(window.pixel(0, 63), colors[face]);
  }

  paths[3] = "missing.ppm";
  EXPECT_FALSE(sky.load_all_faces_from_files(renderer, paths, PIXEL_FORMAT_RGBA_U8));
  EXPECT_EQ(sky.get_cubemap(), nullptr);
  sky.cleanup(renderer);
}

TEST_F(Pixels, HelpersAreDrawnAtTheObjectWhateverProgramIsBound) {
  Ref<GpuProgram> blue = program("", "vec4(0, 0, 1, 1)");
  blue->bind(renderer);
  Object object;
  object.set_position(-1, 0, 0);
  object.set_display_tripod_state(true);
  object.render(renderer);
  EXPECT_EQ(window.pixel(24, 32), kRed);
  EXPECT_EQ(window.pixel(16, 40), kGreen);

  object.set_orientation_euler_xyz(90, 0, 0);
  object.set_position(1, 1, 0);
  object.set_grid_params(1, 1, 2, 2, true, true);
  object.display_grid(renderer);
  EXPECT_EQ(window.pixel(52, 48), (Rgb{179, 179, 179}));
  EXPECT_EQ(window.pixel(52, 56), (Rgb{255, 255, 0}));
  EXPECT_EQ(renderer->gpu_program_get_active_program(), blue->get_data_ptr());
  object.cleanup(renderer);
  blue.reset(renderer);
}

TEST_F(Pixels, CameraTripodLeavesTheCameraBound) {
  aux::TripodVisualizerCamera corner;
  aux::TripodVisualizerObject axes;
  ASSERT_TRUE(corner.init(renderer) && axes.init(renderer));
  corner.render(renderer, &camera, 0, 0, 21, 21);
  EXPECT_EQ(window.pixel(15, 10), kRed);
  EXPECT_EQ(window.pixel(10, 15), kGreen);

  Object object;
  object.set_position(1, 1, 0);
  axes.set_scale(0.5f);
  axes.render(renderer, &object);
  EXPECT_EQ(window.pixel(52, 48), kRed);
  EXPECT_EQ(window.pixel(60, 48), kBlack);
  corner.cleanup(renderer);
  axes.cleanup(renderer);
}

}  // namespace
}  // namespace tvc
