// What scripts cannot see of the host functions of scene objects. The rest is tested in tests/engine/lua/graphics.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/drawables/model.h"
#include "core/mesh/mesh.h"
#include "core/render/texture.h"
#include "core/render/texture_mgr.h"
#include "core/scene/camera.h"
#include "core/scene/material.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/host_api/camera.h"
#include "engine/host_api/lookup.h"
#include "engine/host_api/material.h"
#include "engine/host_api/mesh_creation.h"
#include "engine/host_api/mesh_geometry.h"
#include "engine/host_api/model.h"
#include "engine/host_api/node.h"
#include "engine/host_api/object_drawing.h"
#include "engine/host_api/texture_gpu.h"
#include "engine/host_api/texture_loading.h"
#include "engine/host_api/texture_pixels.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"
#include "tests/support/zip_archive.h"

namespace {

using tvc::Mesh;
using tvc::vec4;

class SceneObjects : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.start_scene(test::scene(test::script("INIT", "ready = true"))));
    ASSERT_TRUE(engine.window()->apply_ctx(true));
    ASSERT_TRUE(TVE_C_Mesh_Create_Plane(0, &plane, 2, 2, 2, 2, 0, 0, 0));
  }

  template <typename T>
  T* find(int id) {
    return tve::find<T>(*engine.window(), id);
  }

  /// Loads an OBJ model in `folder` of one material, "stone", whose texture is `texture`, and its textures, of which
  /// none may load. Gives the model's id.
  int textures_loaded_by_a_wall(const test::TempDir& folder, const std::string& texture) {
    folder.write("wall.obj", "mtllib wall.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl stone\nf 1 2 3\n");
    folder.write("wall.mtl", "newmtl stone\nmap_Kd " + texture + "\n");
    int model = 0;
    size_t loaded = 7;
    EXPECT_EQ(tve_model_create_from_file(0, &model, "wall.obj", folder.path().c_str(), folder.path().c_str(),
                                         TVE_MODEL_OBJ, 1),
              1);
    tve_model_load_textures(0, model, folder.path().c_str(), tvc::PIXEL_FORMAT_RGB_U8, false, &loaded);
    EXPECT_EQ(loaded, 0u);
    return model;
  }

  test::Engine engine;
  int plane = 0;
};

TEST_F(SceneObjects, PointerFormsTakeOnlyLivingObjectsOfTheirKindAndTheWindowsRenderer) {
  tvc::Renderer* renderer = engine.window()->get_renderer();
  Mesh* mesh = find<Mesh>(plane);
  void* anything = mesh;

  EXPECT_EQ(tve_object_render_ptr(nullptr, mesh), 0);
  EXPECT_EQ(tve_object_render_ptr(static_cast<tvc::Renderer*>(anything), mesh), 0);
  EXPECT_EQ(tve_camera_bind_ptr(renderer, static_cast<tvc::Camera*>(anything)), 0);
  EXPECT_EQ(tve_material_set_opacity_ptr(static_cast<tvc::Material*>(anything), 0), 0);
  EXPECT_FALSE(mesh->data().is_vb_uploaded());

  EXPECT_EQ(tve_object_render_ptr(renderer, mesh), 1);
  EXPECT_TRUE(mesh->data().is_vb_uploaded());

  EXPECT_EQ(tve_node_kill(0, plane), 1);
  EXPECT_EQ(tve_object_render_ptr(renderer, mesh), 0);
}

TEST_F(SceneObjects, FailuresAreReportedAndWriteNoId) {
  int id = -7, empty = 0;
  ASSERT_TRUE(tve_mesh_create_v2(0, &empty));
  EXPECT_EQ(tve_mesh_build(empty), 0);
  EXPECT_EQ(tve_node_add_child(plane, plane), 0);
  EXPECT_EQ(tve_object_add_material(plane, empty), 0);
  EXPECT_EQ(tve_object_remove_material(plane, empty), 0);
  EXPECT_EQ(tve_object_get_material(plane, 0, &id), 0);
  EXPECT_EQ(tve_scene_load_from_file_v1(0, &id, &id, "missing.3ds", nullptr, nullptr, TVE_MODEL_3DS), 0);
  EXPECT_EQ(tve_scene_load_from_file_v1(0, &id, &id, "missing.obj", nullptr, nullptr, TVE_MODEL_OBJ), 0);
  EXPECT_EQ(TVE_C_Mesh_Create_Quad(-1, &id, 1, 1), 0);
  EXPECT_EQ(tve_mesh_create_from_dynlib_v2(0, MESH_LIBRARY, "broken", &id), 0);
  EXPECT_EQ(tve_mesh_create_from_dynlib_v2(0, MESH_LIBRARY, "unknown", &id), 0);
  EXPECT_EQ(tve_mesh_create_from_dynlib_v2(0, "libm.so.6", "triangle", &id), 0);
  EXPECT_EQ(id, -7);
}

TEST_F(SceneObjects, AMeshIsCopiedOutOfAUserLibrary) {
  int id = 0;
  ASSERT_EQ(tve_mesh_create_from_dynlib(0, MESH_LIBRARY, true, "triangle", &id), 1);
  const Mesh& mesh = *find<Mesh>(id);
  EXPECT_EQ(mesh.get_vertex_position(2), vec4(0, 2, 0, 1));
  EXPECT_EQ(mesh.get_vertex_normal(2), vec4(0, 0, 1, 0));
  EXPECT_EQ(mesh.get_vertex_uv(2, 0), vec4(0.25f, 0.5f, 0, 0));
  EXPECT_EQ(mesh.get_vertex_color(2), vec4(1, 1, 1, 1));
  EXPECT_EQ(mesh.data().get_face_indices(0)->a, 2u);
}

TEST_F(SceneObjects, BordersOfVertexParticlesArePinned) {
  for (const auto& [two_points, expected] : {std::pair{0, 6}, {1, 4}}) {
    tve_mesh_update_vertex_particle_from_position(plane);
    tve_mesh_vertex_particle_attach_border(plane, tvc::MESH_PLANE_BORDER_MIN_X | tvc::MESH_PLANE_BORDER_MAX_X,
                                           two_points);
    EXPECT_EQ(std::ranges::count(find<Mesh>(plane)->data().vertex_particles, 0.f, &vec4::w), expected);
  }
}

TEST_F(SceneObjects, AModelAndItsFilesComeFromTheDemosOwnArchive) {
  test::ZipEntries entries;
  for (const std::string name : {"BoxTextured.gltf", "BoxTextured0.bin", "CesiumLogoFlat.png"}) {
    entries["box/" + name] = test::read_file("/usr/share/assimp/models/glTF2/BoxTextured-glTF/" + name);
  }
  const test::TempDir folder;
  const std::string path = test::write_zip(folder.path("demo.zip"), entries);
  tvc::Bytes archive = tvc::to_bytes(tvc::as_bytes(test::read_file(path)));

  tve::DemoFiles& demo = engine.core().demo_files();
  for (const bool in_memory : {true, false}) {
    demo.set_main_scene_zip_filename(in_memory ? nullptr : path.c_str());
    demo.set_main_scene_zip_buffer(in_memory ? archive.data() : nullptr, archive.size());
    int model = 0;
    size_t textures = 0;
    EXPECT_EQ(
        tve_model_create_from_zip_file(0, &model, "::zip::", "BoxTextured.gltf", "box/", "", TVE_MODEL_GLTF, "", 1), 1);
    tve_model_load_textures_from_zip_file(0, model, "", "box/", tvc::PIXEL_FORMAT_RGBA_U8, false, &textures);
    EXPECT_EQ(textures, 1u) << "in memory: " << in_memory;
  }
}

// A full path within the demo's folder, or a relative one, names the same image packed as loose: each creator that
// takes a path finds the file in the demo's archive when the folder does not hold it.
TEST_F(SceneObjects, ImagesNamedByTheirPathAreFoundInTheDemosArchive) {
  std::string tga("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x18\0", 18);  // 2 x 2, BGR
  tga.append(12, '\x7f');
  const test::TempDir packed;
  const std::string zip = test::write_zip(packed.path("demo.zip"), {{"pic.tga", tga}, {"sub/pic.tga", tga}});
  tvc::Bytes archive = tvc::to_bytes(tvc::as_bytes(test::read_file(zip)));
  const test::TempDir folder;  // holds none of the demo's files
  tve::DemoFiles& demo = engine.core().demo_files();
  demo.set_scenegraph_directory(folder.path("").c_str());
  demo.set_main_scene_zip_buffer(archive.data(), archive.size());
  int array = 0;
  ASSERT_EQ(tve_texture_create_2d_array(0, &array, 2, 2, 1, tvc::PIXEL_FORMAT_RGB_U8), 1);

  for (const std::string& path : {folder.path("pic.tga"), std::string("sub/pic.tga"), folder.path("sub/../pic.tga")}) {
    int id = 0;
    EXPECT_EQ(tve_texture_create_from_file_v3(0, &id, path.c_str(), true, tvc::PIXEL_FORMAT_RGB_U8, 0, false, false,
                                              nullptr, false),
              1)
        << path;
    EXPECT_EQ(tve_texture_load_texture_2d_array_layer_from_file(0, array, 0, path.c_str()), 1) << path;
    const std::array<const char*, tvc::kNumCubemapFaces> faces{path.c_str(), path.c_str(), path.c_str(),
                                                               path.c_str(), path.c_str(), path.c_str()};
    EXPECT_EQ(tve_texture_cube_create_from_file(0, &id, faces.data(), tvc::PIXEL_FORMAT_RGB_U8, true, false), 1)
        << path;
  }
  // Outside the demo's folder a full path names the disk only.
  int id = 0;
  EXPECT_EQ(tve_texture_create_from_file_v3(0, &id, "/pic.tga", true, tvc::PIXEL_FORMAT_RGB_U8, 0, false, false,
                                            nullptr, false),
            0);
  EXPECT_EQ(tve_texture_load_texture_2d_array_layer_from_file(0, array, 0, "/pic.tga"), 0);
  demo.set_main_scene_zip_buffer(nullptr, 0);
}

// A material's texture that is no image is named with the model, the material and the reason, once.
TEST_F(SceneObjects, AMaterialsRefusedTextureIsNamedWithItsReason) {
  const test::TempDir folder;
  folder.write("junk.png", "no picture at all");
  const int model = textures_loaded_by_a_wall(folder, "junk.png");
  EXPECT_EQ(engine.count_log("Material \"stone\" of model " + std::to_string(model) + " - cannot use the texture " +
                             folder.path("junk.png") + ": "),
            1);

  // An OBJ file whose material library is missing says so.
  folder.write("bare.obj", "mtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  int bare = 0;
  ASSERT_EQ(
      tve_model_create_from_file(0, &bare, "bare.obj", folder.path().c_str(), folder.path().c_str(), TVE_MODEL_OBJ, 1),
      1);
  EXPECT_EQ(engine.count_log("OBJ material library " + folder.path("gone.mtl") + " is missing"), 1);
}

// A texture that decodes but that the renderer then refuses is made by no path: here the decode bound is dropped, as
// where a driver refuses less than its limits say, and the picture is wider than the renderer takes.
TEST_F(SceneObjects, ATextureThatTheRendererRefusesIsNotMade) {
  tvc::TextureMgr::get()->forget_texture_limits(engine.window()->get_renderer());
  const test::TempDir folder;
  constexpr int kWidth = 20000;
  std::string tga("\0\0\2\0\0\0\0\0\0\0\0\0\x20\x4e\1\0\x18\0", 18);  // 20000 x 1, BGR
  for (int x = 0; x < kWidth; ++x) tga.append("\0\0\xff", 3);
  const std::string wide = folder.write("wide.tga", tga);
  const auto textures = [&] { return engine.core().get_scene_data()->get_num_nodes(tve::SCENE_NODE_TEXTURE); };
  const size_t before = textures();

  int id = -7;
  EXPECT_EQ(tve_texture_create_from_file_v3(0, &id, wide.c_str(), true, tvc::PIXEL_FORMAT_RGB_U8, 0, false, false,
                                            nullptr, false),
            0);
  EXPECT_EQ(engine.count_log("***Texture loading failed (" + wide + "): the renderer refused its upload"), 1);
  EXPECT_EQ(id, -7);
  EXPECT_EQ(textures(), before);

  // Made without an upload, it is refused at the upload and keeps its pixels.
  ASSERT_EQ(tve_texture_create_from_file_v3(0, &id, wide.c_str(), false, tvc::PIXEL_FORMAT_RGB_U8, 0, false, false,
                                            nullptr, false),
            1);
  EXPECT_EQ(tve_texture_upload_to_gpu_memory(0, id, 0, false, true), 0);
  float texel[4] = {};
  EXPECT_EQ(tve_texture_get_texel_2d(0, id, kWidth - 1, 0, texel), 1);
  EXPECT_EQ(texel[0], 1.0f);
  EXPECT_EQ(tve_node_kill(0, id), 1);

  // A model's material gets no texture, and the texture is not counted as loaded.
  textures_loaded_by_a_wall(folder, "wide.tga");
  EXPECT_EQ(engine.count_log("the renderer refused its upload of texture " + wide), 1);
}

// One file is loaded once, whichever materials and models name it, while the options that change its pixels stay
// the same; from disk and from an archive alike. Each material has a texture of its own (its own id and name) over
// the one record of pixels and GPU copy: a rename or a kill stays with one material.
TEST_F(SceneObjects, MaterialsThatNameOneFileShareItsTexture) {
  std::string tga("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x18\0", 18);  // 2 x 2, BGR
  tga.append(12, '\x7f');
  const test::TempDir folder;
  folder.write("pic.tga", tga);
  folder.write(
      "atlas.obj",
      "mtllib atlas.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\nusemtl b\nf 1 2 3\nusemtl c\nf 1 2 3\n");
  folder.write("atlas.mtl", "newmtl a\nmap_Kd pic.tga\nnewmtl b\nmap_Kd pic.tga\nnewmtl c\nmap_Kd pic.tga\n");
  const std::string zip = test::write_zip(folder.path("textures.zip"), {{"pic.tga", tga}});
  const std::string dir = folder.path("");

  using Load = std::function<void(int model, bool flip, size_t* loaded)>;
  const std::pair<const char*, Load> sources[] = {
      {"disk",
       [&](int model, bool flip, size_t* loaded) {
         tve_model_load_textures(0, model, dir.c_str(), tvc::PIXEL_FORMAT_RGB_U8, flip, loaded);
       }},
      {"archive",
       [&](int model, bool flip, size_t* loaded) {
         tve_model_load_textures_from_zip_file(0, model, zip.c_str(), "", tvc::PIXEL_FORMAT_RGB_U8, flip, loaded);
       }},
  };
  const auto texture_of = [&](int model, std::size_t material) {
    return find<tvc::Model>(model)->get_material_by_index(material)->get_texture_by_index(0);
  };
  const auto data_of = [&](int model, std::size_t material) { return texture_of(model, material)->get_data_ptr(); };
  for (const auto& [name, load] : sources) {
    const std::size_t before = tvc::TextureMgr::get()->get_num_resources();
    int models[3] = {};
    for (int& model : models) {
      ASSERT_EQ(tve_model_create_from_file(0, &model, "atlas.obj", dir.c_str(), dir.c_str(), TVE_MODEL_OBJ, 1), 1);
    }
    for (int i = 0; i < 3; ++i) {
      size_t loaded = 0;
      load(models[i], i == 2, &loaded);
      EXPECT_EQ(loaded, 3u) << name;
    }
    ASSERT_NE(texture_of(models[0], 0), nullptr) << name;
    const tvc::TextureData* shared = data_of(models[0], 0);
    for (std::size_t material = 0; material < 3; ++material) {
      EXPECT_EQ(data_of(models[0], material), shared) << name << " material " << material;
      EXPECT_EQ(data_of(models[1], material), shared) << name << ", a second model";
      EXPECT_NE(data_of(models[2], material), shared) << name << ", flipped";
      EXPECT_STREQ(texture_of(models[1], material)->get_name(), "pic.tga") << name;
    }
    EXPECT_EQ(tvc::TextureMgr::get()->get_num_resources(), before + 9) << name;

    const int first = texture_of(models[0], 0)->getid(), second = texture_of(models[0], 1)->getid();
    EXPECT_NE(first, second) << name;
    ASSERT_EQ(tve_node_set_name(first, "renamed"), 1) << name;
    EXPECT_STREQ(texture_of(models[0], 1)->get_name(), "pic.tga") << name << ": a rename stays with one material";
    ASSERT_EQ(tve_node_kill(0, first), 1) << name;
    EXPECT_EQ(find<tvc::Texture>(second), texture_of(models[0], 1)) << name << ": a kill stays with one material";
    EXPECT_EQ(data_of(models[0], 1), shared) << name;
  }
}

// A file that has changed on disk since its texture was shared is read anew, also once the models that used it are
// killed.
TEST_F(SceneObjects, AFileChangedOnDiskIsReadAnew) {
  const auto tga = [](char grey, char width) {
    return std::string("\0\0\2\0\0\0\0\0\0\0\0\0", 12) + width + std::string("\0\1\0\x18\0", 5) +
           std::string(3 * width, grey);
  };
  const test::TempDir folder;
  folder.write("pic.tga", tga('\x20', 1));
  folder.write("one.obj", "mtllib one.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n");
  folder.write("one.mtl", "newmtl a\nmap_Kd pic.tga\n");
  const std::string dir = folder.path("");
  const auto grey_of_a_new_model = [&](int& model) {
    EXPECT_EQ(tve_model_create_from_file(0, &model, "one.obj", dir.c_str(), dir.c_str(), TVE_MODEL_OBJ, 1), 1);
    size_t loaded = 0;
    tve_model_load_textures(0, model, dir.c_str(), tvc::PIXEL_FORMAT_RGB_U8, false, &loaded);
    EXPECT_EQ(loaded, 1u);
    tvc::Texture* texture = find<tvc::Model>(model)->get_material_by_index(0)->get_texture_by_index(0);
    return texture ? int(texture->get_image_ptr()->get_u8_ptr()[0]) : -1;
  };
  int first = 0, second = 0, third = 0;
  EXPECT_EQ(grey_of_a_new_model(first), 0x20);
  EXPECT_EQ(grey_of_a_new_model(second), 0x20);
  EXPECT_EQ(find<tvc::Model>(second)->get_material_by_index(0)->get_texture_by_index(0)->get_data_ptr(),
            find<tvc::Model>(first)->get_material_by_index(0)->get_texture_by_index(0)->get_data_ptr());
  EXPECT_EQ(tve_node_kill(0, first), 1);
  EXPECT_EQ(tve_node_kill(0, second), 1);
  folder.write("pic.tga", tga('\x60', 2));
  EXPECT_EQ(grey_of_a_new_model(third), 0x60);
}

}  // namespace
