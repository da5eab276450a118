#include <gtest/gtest.h>

#include <cstdio>

#include "core/assets/gltf_file.h"
#include "core/kernel/kernel.h"
#include "core/kernel/model_loading.h"
#include "core/render/glyph_atlas.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "tests/fuzz/targets.h"
#include "tests/support/paths.h"

namespace {

// A fault ends the process, after the name of its input. Most show only under the sanitizers.
TEST(HostileInputs, EveryReaderSurvivesItsOwnAndThoseOfTheOthers) {
  for (const fuzz::Target& owner : fuzz::targets()) {
    for (const std::string& path : owner.inputs()) {
      const std::optional<tvc::Bytes> input = tvc::utils::file_content_read(path);
      ASSERT_TRUE(input) << path;
      std::fprintf(stderr, "%s\n", path.c_str());
      for (const fuzz::Target& target : fuzz::targets()) target.read(*input);
    }
  }
}

tvc::Bytes input(const std::string& name) {
  return tvc::utils::file_content_read(test::source_path("tests/fuzz/inputs/" + name)).value();
}

// Some of these harm a library only now and then, or only where it checks itself, so each is also shown refused.

TEST(HostileInputs, FontsThatStopTheRasteriserAreRefused) {
  for (const char* name :
       {"unknown_character_map_format.ttf", "component_placed_by_points.ttf", "descent_above_ascent.ttf",
        "character_map_at_the_end.ttf", "character_map_group_past_the_glyph_ids.ttf",
        "last_contour_of_one_point_off_the_curve.ttf"}) {
    EXPECT_FALSE(tvc::is_sound_truetype_font(input(std::string("truetype/") + name))) << name;
  }
  EXPECT_TRUE(tvc::is_sound_truetype_font(input("truetype/triangle.ttf")));
}

TEST(HostileInputs, AGltfImageMustStartInsideItsBuffer) {
  const tvc::Bytes hostile = input("gltf/image_past_its_buffer.gltf");
  tinygltf::Model model;
  EXPECT_EQ(tvc::parse_gltf(hostile, false, {}, model), tvc::GltfError::kMalformed);

  std::string fixed(tvc::as_text(hostile));
  const std::string offset = "\"byteOffset\":326";
  fixed.replace(fixed.find(offset), offset.size(), "\"byteOffset\":0");
  tinygltf::Model sound;
  EXPECT_EQ(tvc::parse_gltf(tvc::as_bytes(fixed), false, {}, sound), tvc::GltfError::kNone);
}

TEST(HostileInputs, ThreeDsFilesThatMisleadTheLibraryAreRefused) {
  tvc::Kernel::get()->start();
  const std::string folder = test::source_path("tests/fuzz/inputs/3ds/");
  const auto load = [&](const char* name) {
    return tvc::load_model_from_file_v2(tvc::kLoader3ds, name, {.model_dir = folder.c_str()});
  };
  for (const char* name : {"second_morph_track.3ds", "chunk_of_id_zero.3ds"}) EXPECT_FALSE(load(name)) << name;
  EXPECT_TRUE(load("animated_triangle.3ds"));
}

}  // namespace
