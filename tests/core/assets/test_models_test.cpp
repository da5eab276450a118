#include <filesystem>

#include "core/render/texture.h"
#include "core/render/texture_mgr.h"
#include "tests/core/assets/loader_fixture.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

using TestModels = LoaderTest;

// The counts were read from the files' own records.
TEST_F(TestModels, LoadWithTheCountsThatTheyHold) {
  const struct {
    const char* loader;
    const char* file;
    std::size_t vertices, faces;
  } kCases[] = {
      {"ObjLoaderV1", "OBJ/box.obj", 36, 12},
      {"ObjLoaderV1", "OBJ/concave_polygon.obj", 3 * 64, 64},
      {"ObjLoaderV1", "OBJ/regr01.obj", 3 * 2710, 2710},
      {"ObjLoaderV1", "OBJ/spider.obj", 3 * 1368, 1368},
      {"ObjLoaderV2", "OBJ/spider.obj", 3 * 1368, 1368},
      {"ObjLoaderV2", "OBJ/WusonOBJ.obj", 3 * 3732, 3732},
      {kLoader3ds, "3DS/fels.3ds", 386, 768},
      {kLoader3ds, "3DS/test1.3ds", 288, 108},
      {kLoader3ds, "3DS/cubes_with_alpha.3DS", 130, 60},
      {kLoaderStl, "STL/Wuson.stl", 3 * 3732, 0},
      {kLoaderStl, "STL/3DSMaxExport.STL", 3 * 2000, 0},
      {kLoaderGltf, "glTF2/BoxTextured-glTF/BoxTextured.gltf", 24, 12},
      {kLoaderGltf, "glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf", 24, 12},
      {kLoaderGltf, "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb", 55843, 75730},
  };
  for (const auto& [loader, file, vertices, faces] : kCases) {
    const ModelSettings settings{.model_dir = kTestModels,
                                 .options = utils::view(file).ends_with("glb") ? kBinaryGltf : nullptr};
    for (const Ref<Model>& model :
         {load_model_from_file_v2(loader, file, settings), load_model_from_file(file, settings)}) {
      ASSERT_TRUE(model) << file;
      std::pair<std::size_t, std::size_t> counts;
      for_each_child<Mesh>(model.get(), [&](Mesh& mesh) {
        counts.first += mesh.get_num_vertices();
        counts.second += mesh.get_num_faces();
      });
      EXPECT_EQ(counts, std::pair(vertices, faces)) << file;
    }
  }
}

// The images that a glTF file holds, in its binary chunk or as data URIs, are its materials' textures as an image
// file beside it is, decoded alike: the three forms of one box have one texture, of the image's own size.
TEST_F(TestModels, GltfImagesWithinTheFileAreTexturesAsTheirFilesAre) {
  Kernel::get()->init_texture_mgr_core_image_plugins();
  test::RecordingRenderer renderer;
  std::vector<std::string> pixels;
  for (const char* file : {"glTF2/BoxTextured-glTF/BoxTextured.gltf", "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
                           "glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf"}) {
    const std::string path = std::string(kTestModels) + file;
    model_ =
        load_model_from_file_v2(kLoaderGltf, path.c_str(), {.options = path.ends_with("glb") ? kBinaryGltf : nullptr});
    ASSERT_TRUE(model_) << file << log_.text();
    const std::string folder = std::filesystem::path(path).parent_path().string() + "/";
    EXPECT_EQ(model_->async_texture_loading_process_all_materials(&renderer, folder.c_str(), PIXEL_FORMAT_RGBA_U8,
                                                                  false, model_.get()),
              1u)
        << file << log_.text();
    const Texture* texture = mesh().get_material_by_index(0)->get_texture_by_index(0);
    ASSERT_TRUE(texture) << file;
    TextureData& data = *texture->get_data_ptr();
    EXPECT_EQ(data.get_width(), 211u) << file;
    EXPECT_EQ(data.get_height(), 211u) << file;
    pixels.emplace_back(reinterpret_cast<const char*>(data.get_pixmap_u8_ptr()), 211 * 211 * 4);
    model_->cleanup(&renderer);
  }
  EXPECT_EQ(pixels[1], pixels[0]);
  EXPECT_EQ(pixels[2], pixels[0]);
  EXPECT_FALSE(log_.contains("[error]")) << log_.text();

  // Two loads of one file share the texture of its image, as two of one image file do.
  const std::string glb = std::string(kTestModels) + "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb";
  std::vector<Ref<Model>> models;
  std::vector<const TextureData*> shared;
  for (int i = 0; i < 2; ++i) {
    models.push_back(load_model_from_file_v2(kLoaderGltf, glb.c_str(), {.options = kBinaryGltf}));
    ASSERT_TRUE(models.back());
    EXPECT_EQ(models.back()->async_texture_loading_process_all_materials(&renderer, "", PIXEL_FORMAT_RGBA_U8, false,
                                                                         models.back().get()),
              1u);
    shared.push_back(models.back()->get_material_by_index(0)->get_texture_by_index(0)->get_data_ptr());
  }
  EXPECT_EQ(shared[0], shared[1]);
  for (const Ref<Model>& model : models) model->cleanup(&renderer);
  MaterialMgr::get()->release_all_resources(&renderer);
  TextureMgr::get()->release_all_resources(&renderer);
}

// Strips and fans are unrolled into the triangles that they draw, each turned as the first; points and lines keep their
// corners as vertices, in order, with no faces, and draw as what they are. Each file draws a unit square facing +Z,
// with indices or without, of every primitive mode.
TEST_F(TestModels, GltfPrimitivesOfEveryModeDrawWhatTheFileDraws) {
  const struct {
    int number;
    PRIMITIVE_TYPE drawn_as;
    std::size_t vertices;
  } kCases[] = {
      {0, PRIMITIVE_POINTS, 1024},  {1, PRIMITIVE_LINES, 8},       {2, PRIMITIVE_LINE_LOOP, 4},
      {3, PRIMITIVE_LINE_STRIP, 5}, {4, PRIMITIVE_TRIANGLES, 4},   {5, PRIMITIVE_TRIANGLES, 4},
      {6, PRIMITIVE_TRIANGLES, 6},  {7, PRIMITIVE_POINTS, 1024},   {8, PRIMITIVE_LINES, 8},
      {9, PRIMITIVE_LINE_LOOP, 4},  {10, PRIMITIVE_LINE_STRIP, 5}, {11, PRIMITIVE_TRIANGLES, 4},
      {12, PRIMITIVE_TRIANGLES, 4}, {13, PRIMITIVE_TRIANGLES, 4},  {14, PRIMITIVE_TRIANGLES, 4},
      {15, PRIMITIVE_TRIANGLES, 4},
  };
  for (const auto& [number, drawn_as, vertices] : kCases) {
    const std::string file = utils::format(
        "%sglTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_%02d.gltf", kTestModels, number);
    model_ = load_model_from_file_v2(kLoaderGltf, file.c_str(), {});
    ASSERT_TRUE(model_) << file << log_.text();
    ASSERT_EQ(model_->get_num_children(), 1u) << file;
    const MeshData& data = mesh().data();
    EXPECT_EQ(data.get_primitive_type(), drawn_as) << file;
    EXPECT_EQ(data.get_num_vertices(), vertices) << file;
    if (drawn_as != PRIMITIVE_TRIANGLES) {
      EXPECT_EQ(data.get_num_faces(), 0u) << file;
      continue;
    }
    ASSERT_EQ(data.get_num_faces(), 2u) << file;
    float area = 0;
    for (std::size_t f = 0; f < 2; ++f) {
      const auto [a, b, c] = *data.get_face_indices(f);
      const vec3 normal =
          (data.get_position(b) - data.get_position(a)).cross(data.get_position(c) - data.get_position(a));
      EXPECT_GT(normal.z, 0) << file << " face " << f;
      area += normal.length() / 2;
    }
    EXPECT_FLOAT_EQ(area, 1) << file;
  }
  // The lines of a list of indices join the vertices that the indices name: the first two run from corner 0 to 3.
  model_ = load_model_from_file_v2(
      kLoaderGltf,
      (std::string(kTestModels) + "glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_08.gltf").c_str(),
      {});
  ASSERT_TRUE(model_);
  EXPECT_EQ(position(1), position(2));
  EXPECT_EQ(position(0), position(7));
  EXPECT_NE(position(0), position(1));
}

// Each refusal is one line, from the loader of the file's kind, that says in words what is wrong.
TEST_F(TestModels, BadOnesAreRefusedWithALogLineAndLeaveNothingBehind) {
  for (const auto& [file, line] : {
           std::pair{"invalid/empty.3ds",
                     "[lib3ds] /usr/share/assimp/models/invalid/empty.3ds is empty: it is not read"},
           {"OBJ/missing.obj",
            "Unable to load the model /usr/share/assimp/models/OBJ/missing.obj: there is no such file"},
           {"STL/Spider_ascii.stl", "is ASCII STL, which this loader does not read"},
           {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
            "(it is binary glTF, .glb, which is read only with the option word cgltf_file_type_glb)"},
           {"glTF2/MissingBin/BoxTextured.gltf",
            "unable to load data buffers for file /usr/share/assimp/models/glTF2/MissingBin/BoxTextured.gltf - error "
            "code: 3: File not found : BoxTextured0.bin"},
           {"glTF2/IncorrectVertexArrays/Cube.gltf",
            "error code: 4: buffer view 2 (432 bytes from byte 504) runs past the end of buffer 0, of 514 bytes"},
           {"glTF2/IndexOutOfRange/IndexOutOfRange.gltf",
            "error code: 7: primitive 0 of mesh 0 has index 255 at place 0, and only 24 vertices"},
           {"glTF2/RecursiveNodes/RecursiveNodes.gltf",
            "error code: 8: node 0 is its own ancestor: the nodes form a cycle"},
           {"glTF2/draco/2CylinderEngine.gltf",
            "error code: 2: it requires the extension KHR_draco_mesh_compression, which the loader does not read"},
       }) {
    log_.clear();
    EXPECT_FALSE(load_model_from_file(file, {.model_dir = kTestModels})) << file;
    EXPECT_EQ(log_.count(line), 1) << log_.text();
    EXPECT_EQ(log_.count("[error]"), 1) << log_.text();
  }
  EXPECT_EQ(MaterialMgr::get()->get_num_resources(), 0u);
}

// A file that no loader reads is named by the loader of its kind alone, whose reason the others would contradict; for
// a name of no kind that a loader claims, each says why it refuses it.
TEST_F(TestModels, DamagedFilesAreNamedByTheLoaderOfTheirKind) {
  const std::string stl = test::read_file(std::string(kTestModels) + "STL/Wuson.stl");
  const std::string model3ds = test::read_file(std::string(kTestModels) + "3DS/fels.3ds");
  std::string damaged3ds = model3ds;
  damaged3ds[8] = '\x7F';  // the second chunk's length runs past its parent
  for (const auto& [name, bytes, line] : {
           std::tuple{"cut.stl", stl.substr(0, stl.size() / 2),
                      "[STL] " + dir_.path("cut.stl") +
                          " is cut short: binary STL of 3732 triangles takes 186684 bytes, and the file has 93342"},
           {"cut.3ds", model3ds.substr(0, model3ds.size() / 2),
            "[lib3ds] " + dir_.path("cut.3ds") +
                " is cut short: its main chunk takes 13326 bytes, and the file has 6663: it is not read"},
           {"damaged.3DS", damaged3ds, "[lib3ds] " + dir_.path("damaged.3DS") + " is damaged"},
           {"model.xyz", stl.substr(0, 100), "[glTF] unable to parse file " + dir_.path("model.xyz")},
           {"model.xyz", stl.substr(0, 100),
            "[ObjLoaderV2] " + dir_.path("model.xyz") + " is not read: the name of an OBJ file ends in obj"},
       }) {
    log_.clear();
    dir_.write(name, bytes);
    EXPECT_FALSE(load_model_from_file(name, {.model_dir = dir_.path().c_str()})) << name;
    EXPECT_EQ(log_.count(line), 1) << log_.text();
    // Both OBJ loaders and the glTF loader say why they do not read a file of a name that none claims.
    EXPECT_EQ(log_.count("[error]"), name == std::string("model.xyz") ? 3 : 1) << log_.text();
  }
}

// Every loader tries a file in turn, whatever its name: the first that reads it loads it, and the loaders that fail
// before it say nothing.
TEST_F(TestModels, AFileOfAnotherKindThanItsNameLoadsSilently) {
  dir_.write("box.3ds", test::read_file(std::string(kTestModels) + "glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf"));
  EXPECT_TRUE(load_model_from_file("box.3ds", {.model_dir = dir_.path().c_str()}));
  EXPECT_FALSE(log_.contains("[error]")) << log_.text();
}

// Every loader gets every file, under a name that it accepts.
TEST_F(TestModels, NoneHarmsAnyLoader) {
  const struct {
    const char *loader, *name, *options;
  } kLoaders[] = {{"ObjLoaderV1", "a.obj"},
                  {"ObjLoaderV2", "a.obj"},
                  {kLoader3ds, "a.3ds"},
                  {kLoaderStl, "a.stl"},
                  {kLoaderGltf},
                  {kLoaderGltf, nullptr, kBinaryGltf}};
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kTestModels)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    for (const auto& [loader, name, options] : kLoaders) {
      const std::string path = name ? dir_.path(name) : entry.path().string();
      if (name) std::filesystem::create_symlink(entry, path);
      log_.clear();
      const Ref<Model> model = load_model_from_file_v2(loader, path.c_str(), {.options = options});
      EXPECT_TRUE(model || log_.contains("[error]")) << entry << ' ' << loader;
      if (name) std::filesystem::remove(path);
    }
  }
  EXPECT_GT(files, 500);
}

TEST_F(TestModels, DamagedBinaryFilesHarmNoLoader) {
  for (const auto& [loader, file] : {std::pair{kLoader3ds, "3DS/CameraRollAnimWithChildObject.3ds"},
                                     {kLoaderGltf, "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"}}) {
    const std::string whole = test::read_file(std::string(kTestModels) + file);
    const ModelSettings settings{.options = kBinaryGltf};
    ASSERT_TRUE(load_model_from_file_v2(loader, dir_.write("a.3ds", whole).c_str(), settings));
    for (std::size_t i = 0; i < whole.size(); i += 3) {
      std::string damaged = whole;
      damaged[i] = i % 2 ? '\xFF' : '9';
      load_model_from_file_v2(loader, dir_.write("a.3ds", damaged).c_str(), settings);
    }
    EXPECT_FALSE(
        load_model_from_file_v2(loader, dir_.write("a.3ds", whole.substr(0, whole.size() / 2)).c_str(), settings));
  }
}

}  // namespace
}  // namespace tvc
