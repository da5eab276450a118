// The utility functions whose other side is the program that runs a demo.

#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/core/core3d.h"
#include "engine/core/dropped_files.h"
#include "engine/host_api/messages.h"
#include "engine/host_api/scripts.h"
#include "engine/host_api/window.h"
#include "tests/support/engine/test_engine.h"

namespace {

using testing::ElementsAre;

TEST(HostUtilities, ListsAndReplacesTheScenesScripts) {
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(test::scene(test::script("FRAME", "print('old')", "name='tick'"))));
  size_t count = 0, length = 0;
  int id = 0;
  char text[128] = {};
  EXPECT_TRUE(TVE_C_Script_GetNumOf(&count) && count == 1);
  EXPECT_FALSE(TVE_C_Script_GetId_ByIndex(count, &id));
  ASSERT_TRUE(TVE_C_Script_GetId_ByIndex(0, &id) && TVE_C_Script_GetName_ByIndex(0, text));
  EXPECT_STREQ(text, "tick");
  tve::SCRIPT_RUN_MODE mode{};
  tve::SCRIPT_LANGUAGE language{};
  ASSERT_TRUE(TVE_C_Script_GetProperties(id, &mode, &language));
  EXPECT_EQ(mode, tve::SCRIPT_RUN_MODE_FRAME);

  EXPECT_FALSE(TVE_C_Script_IsValid(language, "print("));
  EXPECT_FALSE(TVE_C_Script_IsValid(tve::SCRIPT_LANGUAGE_PYTHON_3_10, "pass"));
  EXPECT_TRUE(TVE_C_Script_IsValid(language, "print('new')") &&
              TVE_C_Script_Update(id, "print('new')", language, mode));
  engine.frames(2);
  EXPECT_EQ(engine.take_prints().back(), "new");
  EXPECT_TRUE(TVE_C_Script_GetSourceCode(id, text, &length));
  EXPECT_EQ(std::string_view(text, length), "print('new')");
}

TEST(HostUtilities, ScriptsGetNetworkTextsAndDroppedFiles) {
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(test::scene(test::script("INIT", "u = tv_utils"))));
  tve_utils_network_messages_push(std::string(300, 'x').c_str());
  tve_utils_network_messages_push("second");
  char text[8];
  size_t length = 0;
  EXPECT_TRUE(tve_utils_network_messages_get_by_index(1, text, 3, &length));
  EXPECT_EQ(std::string_view(text, length), "sec");
  engine.core().dropped_files().drop_files_add_w(L"/tmp/\u00e9");

  engine.run_lua(R"(
      for _ = 1, 2 do local length, text = u.network_message_pop() print(length .. " " .. #text) end
      print(u.drop_files_get_num_files() .. u.drop_files_get_file_by_index_w(0) .. u.drop_files_get_file_by_index_w(1)))");
  EXPECT_THAT(engine.take_prints(), ElementsAre("255 255", "0 0", "1/tmp/\u00e9"));
}

TEST(HostUtilities, GivesTheScreenSizeOnlyWhenADisplayOpens) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  const std::string display = std::getenv("DISPLAY");
  int width = -1, height = -1;
  unsetenv("DISPLAY");
  EXPECT_EQ(tve_window_get_screen_size(0, &width, &height), 0);
  EXPECT_EQ(std::pair(width, height), std::pair(-1, -1));
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(tve_window_get_screen_size(0, &width, &height), 1);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
}

}  // namespace
