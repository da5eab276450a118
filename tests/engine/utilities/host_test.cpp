// The utility functions whose other side is the program that runs a demo.

#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "engine/core/core3d.h"
#include "engine/core/dropped_files.h"
#include "engine/host_api/console.h"
#include "engine/host_api/database.h"
#include "engine/host_api/digests.h"
#include "engine/host_api/messages.h"
#include "engine/host_api/qr_code.h"
#include "engine/host_api/scripts.h"
#include "engine/host_api/system_info.h"
#include "engine/host_api/window.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace {

using testing::ElementsAre;

TEST(HostUtilities, ALineFromAnotherThreadSwitchesTheLogsLockOnForGood) {
  const test::LogCapture log;
  tvc::Log& default_log = *tvc::LogMgr::get()->get_default_log();
  for (const bool locked : {true, false}) {
    default_log.use_thread_lock(locked);
    tve_utils_trace_mt("from a script thread");
    EXPECT_TRUE(default_log.uses_thread_lock());
  }
  EXPECT_EQ(log.count("[info ] from a script thread"), 2);
}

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
  tve_utils_network_messages_push("ab");
  // The buffer gets exactly the count it is given: no terminator past it, zeros after a shorter text.
  char text[8];
  size_t length = 0;
  std::memset(text, '#', sizeof text);
  EXPECT_TRUE(tve_utils_network_messages_get_by_index(1, text, 3, &length));
  EXPECT_EQ(std::string_view(text, 4), "sec#");
  EXPECT_EQ(length, 3u);
  std::memset(text, '#', sizeof text);
  EXPECT_TRUE(tve_utils_network_messages_get_by_index(1, text, 5, &length));
  EXPECT_EQ(std::string_view(text, 6), std::string_view("ab\0\0\0#", 6));
  EXPECT_EQ(length, 2u);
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

TEST(HostUtilities, CopiesNoMoreOfAScannedCodeThanThereIsRoomFor) {
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(test::scene(test::script("INIT", "u = tv_utils"))));
  int code = 0;
  ASSERT_TRUE(tve_utils_qr_code_gen("50% off", &code, 0));
  int corners[8] = {};
  for (const auto& [room, expected] : {std::pair(3, "50%!!!!!"), {0, "!!!!!!!!"}, {-4, "!!!!!!!!"}, {99, "50% off!"}}) {
    char payload[] = "!!!!!!!!";
    int length = room;
    EXPECT_TRUE(tve_utils_qr_code_scan(code, 128, &length, payload, corners));
    EXPECT_EQ(length, std::max(0, std::min(room, 7)));
    EXPECT_STREQ(payload, expected) << room;
  }
  char payload[] = "!!!!!!!!";
  int length = 8;
  EXPECT_TRUE(tve_utils_qr_code_scan(code, 255, &length, payload, corners));  // all black: no code
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(payload, "!!!!!!!!");
}

/// The address of the network interface with the lowest index that is not the loopback, as the kernel lists them.
std::string first_card_address() {
  std::pair<int, std::string> first{std::numeric_limits<int>::max(), ""};
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
    int index = 0, type = 0;
    std::string address;
    std::ifstream(entry.path() / "ifindex") >> index;
    std::ifstream(entry.path() / "type") >> type;
    std::ifstream(entry.path() / "address") >> address;
    constexpr int kLoopback = 772;
    if (type != kLoopback && address.size() == 17 && index < first.first) first = {index, address};
  }
  for (char& c : first.second) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return first.second;
}

TEST(HostUtilities, ReportsTheFirstNetworkInterfaceThatIsNotTheLoopback) {
  char address[32] = "untouched";
  const std::string expected = first_card_address();
  EXPECT_EQ(tve_utils_get_mac_address(address), !expected.empty());
  EXPECT_EQ(address, expected.empty() ? "untouched" : expected);
}

TEST(HostUtilities, AnswersUnsoundArgumentsWithTheFailureResult) {
  const test::TempDir folder;
  constexpr int kSqliteError = 1;
  EXPECT_EQ(tve_sqlite3_db_open(folder.path("never.db").c_str(), nullptr), kSqliteError);
  EXPECT_FALSE(std::filesystem::exists(folder.path("never.db")));
  int count = -1;
  EXPECT_EQ(tve_sqlite3_db_get_column_count(12345, &count), kSqliteError);
  EXPECT_EQ(count, -1);
  int database = 0;
  ASSERT_EQ(tve_sqlite3_db_open(folder.path("open.db").c_str(), &database), 0);
  EXPECT_EQ(tve_sqlite3_db_get_column_count(database, nullptr), kSqliteError);
  EXPECT_EQ(tve_sqlite3_db_get_column_count(database, &count), 0);  // no statement yet: no columns
  EXPECT_EQ(count, 0);
  EXPECT_EQ(tve_sqlite3_db_close(database), 0);

  for (const char* text : std::array<const char*, 3>{"YWJj", "!", nullptr}) {  // three bytes, no base64, nothing
    EXPECT_EQ(std::unique_ptr<char[]>(tve_utils_aes256_decrypt_cbc_b64("key", "iv", text)), nullptr) << text;
  }
  EXPECT_EQ(tve_utils_aes256_encrypt_cbc_b64("key", "iv", nullptr), nullptr);
  EXPECT_EQ(tve_utils_aes256_encrypt_cbc_b64(nullptr, "iv", "text"), nullptr);
}

}  // namespace
