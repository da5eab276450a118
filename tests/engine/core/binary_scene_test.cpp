#include "engine/core/binary_scene.h"

#include <gmock/gmock.h>

#include "engine/core/core3d.h"
#include "engine/core/scene_data.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/scene_node_window.h"
#include "engine/core/script_threads.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

using namespace std::string_literals;

const SceneKeys kKeys{tvc::as_bytes("first key"), tvc::as_bytes("0123456789abcdef")};
const SceneKeys kNoKeys{};

constexpr size_t kWindowRecord = 12 + 72;

constexpr const char* kEveryKind = R"(<tarvon>
  <window name="w" title="caption" width="321" x_offset="-7" msaa="4X" alpha="0.25" gl_version_major="4" vsync="0"/>
  <script name="s" run_mode="TIMER" language="PYTHON_3_9"><raw_data>pass</raw_data></script>
  <script name="no_source"/>
  <gpu_program name="both"><raw_data>all</raw_data><raw_data_vs>dropped</raw_data_vs></gpu_program>
  <gpu_program name="stages"><raw_data_vs>v</raw_data_vs><raw_data_cs>c</raw_data_cs></gpu_program>
  <texture name="t" pixel_format="3"><raw_data raw_data_size_bytes="2">00ff</raw_data></texture>
  <texture name="from_file" filename="a.png"/>
</tarvon>)";

class BinaryScene : public testing::Test {
 protected:
  /// The file for a scene; the engine is left with an empty one.
  std::string exported(const std::string& xml, const SceneKeys& keys) {
    EXPECT_TRUE(engine.load(xml));
    EXPECT_TRUE(export_scene_file(engine.core(), dir.path("out.bin").c_str(), keys));
    engine.restart();
    return test::read_file(dir.path("out.bin"));
  }

  int import(std::string_view bytes, const SceneKeys& keys) {
    return import_scene_file(engine.core(), dir.write("in.bin", bytes).c_str(), keys);
  }

  SceneData& scene() { return *engine.core().get_scene_data(); }

  test::Engine engine;
  test::TempDir dir;
};

TEST_F(BinaryScene, LayoutAndScramblingAreFixed) {
  const std::string xml = "<tarvon><window name='" + std::string(70, 'n') + "' width='258' title='hi'/></tarvon>";
  const std::string plain = exported(xml, kNoKeys);
  ASSERT_EQ(plain.size(), 268u);
  EXPECT_EQ(plain.substr(0, 12), "T4RV\1\0\0\0\0\1\0\0"s);
  EXPECT_EQ(plain.substr(12, 72), std::string(63, 'n') + "\0\xB8\0\0\0\1\0\0\0"s);
  EXPECT_EQ(plain.substr(kWindowRecord, 4), "\2\1\0\0"s);
  EXPECT_EQ(plain.substr(kWindowRecord + 64, 7), "OpenGL\0"s);
  EXPECT_EQ(plain.substr(kWindowRecord + 96, 4), "\2\1\1\0"s);
  EXPECT_EQ(plain.substr(kWindowRecord + 104, 19), "\0\0\x80\x3F\1\0\0\0\xFF\xFF\xFF\xFF\1\0\0\0hi\0"s);

  // Of a key of six bytes, only those at 0, 1, 4 and 5 take part.
  const std::string scrambled = exported(xml, {tvc::as_bytes("ABCDEF"), {}});
  std::string difference;
  for (size_t i = 0; i < 16; ++i) difference += static_cast<char>(plain[i] ^ scrambled[i]);
  EXPECT_EQ(difference, "\0\0\0\0EFEFABABEFEF"s);
}

TEST_F(BinaryScene, EveryKindOfNodeComesBackWithTheKeysInEitherOrder) {
  ASSERT_TRUE(import(exported(kEveryKind, kKeys), {kKeys.second, kKeys.first}));
  EXPECT_TRUE(check_binary_scene_file(dir.path("in.bin").c_str()));

  const auto& window = *scene().find<SceneNodeWindow>("w");
  EXPECT_EQ(std::tie(window.caption, window.width, window.x_offset, window.msaa, window.alpha, window.gl_version_major),
            std::tuple("caption"s, 321, -7, "4X"s, 0.25f, 4));
  EXPECT_TRUE(window.vsync) << "not part of the format";

  ASSERT_EQ(scene().get_num_script_nodes(), 1u);
  const Script& script = *scene().find<SceneNodeScript>("s")->get_script();
  EXPECT_STREQ(script.get_source_code(), "\r\npass");
  EXPECT_EQ(script.get_run_mode(), SCRIPT_RUN_MODE_TIMER);
  EXPECT_EQ(script.get_language(), SCRIPT_LANGUAGE_PYTHON_3_9);

  EXPECT_EQ(scene().find<SceneNodeGpuProgram>("both")->combined_source, "all");
  EXPECT_EQ(scene().find<SceneNodeGpuProgram>("both")->stages[tvc::GPU_SHADER_VERTEX].source, "");
  EXPECT_EQ(scene().find<SceneNodeGpuProgram>("stages")->stages[tvc::GPU_SHADER_COMPUTE].source, "c");

  ASSERT_EQ(scene().get_num_nodes(SCENE_NODE_TEXTURE), 1u);
  EXPECT_THAT(scene().find<SceneNodeTexture>("t")->raw_data, testing::ElementsAre(0, 0xFF));
  EXPECT_EQ(scene().find<SceneNodeTexture>("t")->pixel_format, 3);
}

TEST_F(BinaryScene, ScriptErrorsNameTheLinesOfTheirOwnText) {
  // The stored source of an inline script starts with a line break, which is no line of its author's text; a file's
  // source is its content as it stands, carriage returns included.
  const std::string file = dir.write("crlf.lua", "\r\nlocal a = 1\r\nerror('third')\r\n");
  const std::string xml = "<tarvon>" + test::script("ZOMBIE", "local a = 1\nerror('second')", "name='inline'") +
                          test::script("ZOMBIE", "local a = 1\r\nerror('second')", "name='inline_crlf'") +
                          "<script name='file' filename='" + file + "' absolute_path='1'/></tarvon>";
  ASSERT_TRUE(import(exported(xml, kKeys), kKeys));
  EXPECT_STREQ(scene().find<SceneNodeScript>("inline")->get_script()->get_source_code(),
               "\r\nlocal a = 1\nerror('second')")
      << "imported as it was stored, so that it is exported again unchanged";
  ASSERT_TRUE(engine.open_windows());

  const std::pair<const char*, const char*> cases[] = {
      {"inline", "[string \"inline\"]:2: second"},
      {"inline_crlf", "[string \"inline_crlf\"]:2: second"},
      {"file", "[string \"file\"]:3: third"},
  };
  for (const auto& [name, message] : cases) {
    engine.clear_log();
    engine.core().script_threads().execute_script(name, engine.window(), false, false);
    EXPECT_EQ(engine.count_log(std::string("*** ERROR message -> ") + message), 1) << name;
  }
}

TEST_F(BinaryScene, CutOrWronglyKeyedFilesAreLoggedAndAddNothing) {
  EXPECT_FALSE(import(exported(kEveryKind, kKeys), {kKeys.first, tvc::as_bytes("other")}));
  EXPECT_EQ(engine.count_log(dir.path("in.bin")), 1);

  const std::string whole = exported(kEveryKind, kNoKeys);
  engine.clear_log();
  for (size_t size = 1; size < whole.size(); ++size) ASSERT_FALSE(import(whole.substr(0, size), kNoKeys)) << size;
  EXPECT_EQ(engine.count_log(dir.path("in.bin") + " is damaged or was written with other keys"), whole.size() - 1);

  EXPECT_FALSE(import_scene_file(engine.core(), dir.path("gone.bin").c_str(), kNoKeys));
  EXPECT_EQ(engine.count_log("unable to read the file " + dir.path("gone.bin")), 1);

  // The file's size is right, but a record's own lengths disagree with its node's: the script "s" (header at 268,
  // 14 bytes stated: its record of 8 and six of text) or the program "both" (header at 354, "all" after its record).
  constexpr size_t kScript = 268, kProgram = 354, kStated = 64, kRecord = 72;
  const std::string after_script = std::to_string(whole.size() - kScript - kRecord);
  for (const auto& [offset, value, reason] : std::initializer_list<std::tuple<size_t, std::string, std::string>>{
           {kScript + kStated, "\0\0\0\x80"s,
            "the node s claims 2147483648 bytes, and only " + after_script + " follow it"},
           {kScript + kRecord, "\xFF\xFF\xFF\xFF",
            "the script source of the node s takes 4294967295 bytes, and its record has 6 left"},
           {kScript + kStated, "\x08\0\0\0"s,
            "the script source of the node s takes 6 bytes, and its record has 0 left"},
           {kScript + kRecord, "\x02\0\0\0"s, "the node s states 14 bytes, and its record reads 10 of them"},
           {kScript + kStated, "\x10\0\0\0"s, "the node s states 16 bytes, and its record reads 14 of them"},
           {kProgram + kRecord, "\xE8\x03\0\0"s,
            "the combined text of the node both takes 1000 bytes, and its record has 3 left"},
       }) {
    std::string damaged = whole;
    damaged.replace(offset, value.size(), value);
    engine.clear_log();
    EXPECT_FALSE(import(damaged, kNoKeys)) << reason;
    EXPECT_EQ(engine.count_log(" is damaged or was written with other keys (" + reason + "). Loading aborted."), 1)
        << reason;
    EXPECT_EQ(scene().get_num_nodes(SCENE_NODE_WINDOW), 0u);
  }
}

TEST_F(BinaryScene, ANodeOfAKindThatIsNotReadIsPassedOverWithALine) {
  const std::string whole = exported(kEveryKind, kNoKeys);
  constexpr char kUnknownKind = 7;
  std::string file = whole;
  file.replace(12 + 68, 1, 1, kUnknownKind);
  ASSERT_TRUE(import(file, kNoKeys));
  EXPECT_EQ(engine.count_log("the node w is of a kind that is not read (7): it is passed over."), 1);
  EXPECT_EQ(scene().get_num_nodes(SCENE_NODE_WINDOW), 0u);
  EXPECT_EQ(scene().get_num_script_nodes(), 1u) << "the nodes after it are read";
}

TEST_F(BinaryScene, UnterminatedTextsEndWithTheirField) {
  std::string file = exported("<tarvon/>", kNoKeys);
  file.replace(12, 64, 64, 'n').replace(kWindowRecord + 16, 33, 33, 'm').replace(kWindowRecord + 120, 64, 64, 'c');
  ASSERT_TRUE(import(file, kNoKeys));
  const auto& window = *scene().at<SceneNodeWindow>(0);
  EXPECT_EQ(window.get_name(), std::string(64, 'n'));
  EXPECT_EQ(window.msaa, std::string(32, 'm'));
  EXPECT_EQ(window.caption, std::string(64, 'c'));
}

TEST_F(BinaryScene, ExportNoticesAFullDisk) {
  ASSERT_TRUE(engine.load("<tarvon/>"));
  EXPECT_FALSE(export_scene_file(engine.core(), "/dev/full", kKeys));
}

}  // namespace
}  // namespace tve
