#include "core/runtime/cipher.h"
#include "core/runtime/keys.h"
#include "sdk/data_library/mesh_records.h"
#include "sdk/runtime/assets.h"
#include "sdk/runtime/plugins.h"
#include "sdk/runtime/registry.h"
#include "tests/sdk/runtime/sdk_fixture.h"
#include "tests/support/zip_archive.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;
using Startup = SdkTest;

TEST_F(Startup, WritesItsLogsAndFallsBackOnTheBuiltInDemos) {
  qz::app_set_param_str("app_name", "Host");
  qz::app_set_param_str("log_file_suffix", "-2");
  qz::app_set_param_bool("app_print_version", true);
  qz::app_set_param_bool("print_demolist", true);
  EXPECT_THAT(printed([] { qz::init(nullptr); }),
              StartsWith("0.0.0.0\n\nDemos list:\n\"pyrotex-gl\" : GPU stress test - OpenGL 3.2\n"));
  EXPECT_EQ(QZ.demo_registry.size(), 6u);
  EXPECT_EQ(printed([] { EXPECT_EQ(qz::run_demo(nullptr, nullptr), 0); }), "");
  qz::terminate();
  EXPECT_THAT(test::read_file(dir.path("_log-2.txt")), HasSubstr("Host (Tarvon engine) shutdown ok."));
  EXPECT_TRUE(std::filesystem::exists(dir.path("_scene_init_log-2.txt")));
}

TEST_F(Startup, TriesOnlyTheNamedPluginsWhenAllAreDisabled) {
  qz::app_set_param_bool("plugins_disable_all", true);
  qz::app_set_param_bool("enable_plugin_cuda", false);
  for (const char* key : {"enable_plugin_tvc_gpumon", "enable_plugin_tvc_assimp", "enable_plugin_tvc_cuda"}) {
    qz::app_set_param_bool(key, true);
  }
  qz::init(nullptr);
  ASSERT_EQ(QZ.plugins.size(), 5u);
  for (const QZ_PluginData& entry : QZ.plugins) EXPECT_EQ(entry.load, entry.name == "plugin_tvc_gpumon") << entry.name;
}

TEST_F(Startup, ARegistrationIsCopiedWithItsFirstSixteenValidParameters) {
  qz::demo_info info{.osi_enabled = false, .code = "mine", .param_count = 1000};
  for (int i = 0; qz::demo_extra_param & param : info.params) param = {.name = "demo_width", .value_int = i++};
  info.params[0] = {.name = "demo_height", .type = "double"};
  info.params[1] = {.name = "dpi_scaling", .type = "float", .value_vec4 = {2.5f}};
  qz::add_demo(&info);
  EXPECT_EQ(info.param_count, 0u);
  EXPECT_STREQ(info.code, "");

  qz::init(nullptr);
  ASSERT_EQ(QZ.demo_registry.size(), 1u);
  EXPECT_TRUE(qz_demolist_get("mine")->osi_enabled);
  qz_demolist_get("mine")->apply_params();
  EXPECT_EQ(std::tuple(QZ.demo_width, QZ.demo_height, QZ.dpi_scaling), std::tuple(16, 720, 2.5f));
}

TEST_F(Startup, AScriptedDemosFileMustExistAndMatchItsDigests) {
  add_demo("s", "scene.xml");
  QZ_DemoInfo& entry = *qz_demolist_get("s");
  const auto verdict = [] {
    int valid = 0;
    const std::string message = told([&] { valid = qz::demo_check_file_validity("s"); });
    return valid ? "valid" + message : message;
  };
  EXPECT_EQ(verdict(), "s: demo file not found.\n");
  dir.write("scene.xml", "");
  EXPECT_EQ(verdict(), "valid");
  entry.md5_digest = "900150983cd24fb0d6963f7d28e17f72";  // Of "abc", from RFC 1321.
  EXPECT_EQ(verdict(), "s: demo file has an invalid MD5 hash code.\n");
  dir.write("scene.xml", "abc");
  EXPECT_EQ(verdict(), "valid");
  entry.sha256_digest = "00";
  EXPECT_EQ(verdict(), "s: demo file has an invalid SHA256 hash code.\n");
}

TEST_F(Startup, AssetsComeFromTheArchiveAndElseFromDisk) {
  const auto asset = [](const char* name) {
    return std::string(tvc::as_text(qz_asset_read(name).value_or(tvc::Bytes())));
  };
  dir.write("both", "loose");
  dir.write("only/loose", "loose");
  EXPECT_THAT(told([] { EXPECT_EQ(qz::zip_assets_init(nullptr), 0); }),
              StartsWith("unable to load [" + dir.path("k.dz")));
  EXPECT_EQ(asset("both"), "loose");

  tvc::Bytes zip =
      tvc::to_bytes(tvc::as_bytes(test::read_file(test::write_zip(dir.path("a.zip"), {{"both", "packed"}}))));
  tvc::utils::cypher_buffer_xor_rot(zip, tvc::read_key(tvc::Key::kAssetsArchive).value());
  dir.write("k.dz", tvc::as_text(zip));
  EXPECT_EQ(qz::zip_assets_init(nullptr), 1);
  EXPECT_EQ(asset("both"), "packed");
  EXPECT_EQ(asset("only/loose"), "loose");
  qz::zip_assets_terminate();
  EXPECT_EQ(asset("both"), "loose");
}

TEST_F(Startup, TheDataLibraryNeedsAllEntryPointsAndHoldsOutwardFacingMeshes) {
  EXPECT_EQ(qz::data_dylib_init("libm.so.6"), 0);
  EXPECT_FALSE(qz_data_dylib_is_loaded());
  ASSERT_EQ(qz::data_dylib_init(test::build_path("bin/dylibs/libsdk_demo_data.so").c_str()), 1);

  for (const char* name : {"krv0_2019_smooth", "krv1_2019_smooth"}) {
    const std::span vertices(static_cast<const MeshVertexStruct*>(qz_data_dylib_mesh_get_vertices(name)),
                             qz_data_dylib_mesh_get_num_vertices(name));
    const std::span faces(static_cast<const MeshFaceStruct*>(qz_data_dylib_mesh_get_faces(name)),
                          qz_data_dylib_mesh_get_num_faces(name));
    ASSERT_FALSE(faces.empty());
    for (const MeshFaceStruct& face : faces) {
      ASSERT_LT(std::max({face.a, face.b, face.c}), vertices.size());
      const MeshVertexStruct& a = vertices[face.a];
      const auto edge = [&](size_t to) { return tvc::vec3(&vertices[to].x) - tvc::vec3(&a.x); };
      ASSERT_GT(edge(face.b).cross(edge(face.c)).dot({a.nx, a.ny, a.nz}), 0) << name;
    }
  }
  qz::data_dylib_free();
  EXPECT_EQ(qz_data_dylib_mesh_get_vertices("krv0_2019_smooth"), nullptr);
}

}  // namespace
