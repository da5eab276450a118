#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

#include "host/config_files.h"
#include "host/container.h"
#include "host/drop_target.h"
#include "host/messages.h"
#include "host/score.h"
#include "host/whole_files.h"
#include "tests/support/paths.h"

namespace host {
namespace {

using testing::ElementsAre;

const tvc::ByteView kKey = tvc::as_bytes("some key");

/// While it lives, no file can grow beyond that size, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit limit{bytes, before_.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_;
};

TEST(Container, HidesAndGivesBackItsArchive) {
  const test::TempDir folder;
  ASSERT_TRUE(host_write_ciphered_scene(folder.write("a.zip", "the archive"), folder.path("a.tvez"), kKey));
  std::string file = test::read_file(folder.path("a.tvez"));
  EXPECT_THAT(file, testing::AllOf(testing::StartsWith("TVEZ"), testing::SizeIs(8 + 11)));
  EXPECT_THAT(file, testing::Not(testing::HasSubstr("archive")));

  file.replace(4, 4, "1234");
  EXPECT_EQ(tvc::as_text(host_read_ciphered_scene(folder.write("b.tvez", file), kKey).value()), "the archive");
  EXPECT_FALSE(host_read_ciphered_scene(folder.write("header only", "TVEZ1234"), kKey));
  EXPECT_FALSE(host_read_ciphered_scene(folder.write("other magic", "TVEX12345"), kKey));
  EXPECT_FALSE(host_write_ciphered_scene(folder.path("missing"), folder.path("c.tvez"), kKey));
}

TEST(ScoreFile, HasOneHeaderAndWholeQuotedRows) {
  const test::TempDir folder;
  const std::string gpu(300, 'g');
  const Score score{120, {60, 59, 61.5}, 2000.4375, "a \"b\", c", gpu, "4.5", 800, 600, true};
  HostSettings settings;
  settings.benchmark_duration_ms = 60000;  // asked for; the row gives the run's own
  for (int run = 0; run < 2; ++run) EXPECT_TRUE(host_write_scores_csv(folder.path(), score, settings, "Linux"));
  const std::string row =
      R"("a ""b"", c","Linux",")" + gpu + R"(","4.5",800,600,"YES","",2000,120,60.000,59.000,61.500)";
  EXPECT_EQ(test::read_file(folder.path("_tarvon_scores.csv")),
            "DemoName,Platform,Renderer,ApiVersion,Width,Height,Fullscreen,AntiAliasing,Duration,Score,AvgFPS,MinFPS,"
            "MaxFPS\n" +
                row + "\n" + row + "\n");
}

TEST(ScoreFile, GivesWholeMillisecondsUnlessTheRunIsTooShortForThem) {
  struct Case {
    double duration_ms;
    const char* row_duration;
    const char* text_duration;
  };
  for (const Case& run : {Case{2000.4375, "2000", "2000"}, Case{2.9985, "2.998", "2"}}) {
    SCOPED_TRACE(run.duration_ms);
    const test::TempDir folder;
    const Score score{50,   {16675.004f, 16675.004f, 16675.004f}, run.duration_ms, "Bench", "GPU", "4.5", 200, 100,
                      false};
    ASSERT_TRUE(host_write_scores_csv(folder.path(), score, HostSettings{}, "Linux"));
    EXPECT_THAT(test::read_file(folder.path("_tarvon_scores.csv")),
                testing::HasSubstr(std::string("\"NO\",\"\",") + run.row_duration + ",50,"));
    const std::string text_duration = run.text_duration;
    EXPECT_THAT(score_line(score), testing::HasSubstr("(200x100 windowed, duration:" + text_duration + " ms)."));
    EXPECT_THAT(score_text(score), testing::HasSubstr("\r\n- duration: " + text_duration + " ms\r\n"));
  }
}

TEST(FullDisk, LeavesFilesAsTheyWere) {
  const test::TempDir folder;
  const std::string source = folder.write("a.zip", std::string(100, 'z'));
  const std::string files[] = {folder.write("conf.xml", "old"), folder.write("_tarvon_scores.csv", "old"),
                               folder.write("a.tvez", "old")};
  bool written = false;
  {
    const FileSizeLimit limit(20);
    written |= host_write_conf_xml(folder.path(), {});
    written |= host_write_scores_csv(folder.path(), {}, {}, "Linux") != 0;
    written |= host_write_ciphered_scene(source, files[2], kKey) != 0;
  }
  EXPECT_FALSE(written);
  for (const std::string& file : files) EXPECT_EQ(test::read_file(file), "old") << file;
}

TEST(ReplacedFile, IsOnlyEverARegularFileAndItsDraftANewOne) {
  const test::TempDir folder;
  // What stands at the name when the draft is swapped in, as if put there while the draft was written.
  ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.path("folder"));
  const std::string theirs = folder.write("theirs", "theirs");
  std::filesystem::create_symlink(theirs, folder.path("link"));
  for (const auto& [name, error] : {std::pair{"fifo", EEXIST}, {"folder", EISDIR}, {"link", EEXIST}}) {
    errno = 0;
    EXPECT_FALSE(replace_file(folder.path(name), "new")) << name;
    EXPECT_EQ(errno, error) << name;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder.path("fifo")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path("folder")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path("link")));
  EXPECT_EQ(test::read_file(theirs), "theirs");

  // The draft's name is easily guessed: what stands there is not followed.
  const std::string old = folder.write("old", "old");
  std::filesystem::permissions(old, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  std::filesystem::create_symlink(theirs, old + "." + std::to_string(getpid()) + ".tmp");
  EXPECT_TRUE(replace_file(old, "new"));
  EXPECT_TRUE(replace_file(folder.path("missing"), "new"));
  EXPECT_EQ(test::read_file(old), "new");
  EXPECT_EQ(std::filesystem::status(old).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_EQ(test::read_file(folder.path("missing")), "new");
  EXPECT_EQ(test::read_file(theirs), "theirs");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"fifo", "folder", "link", "missing", "old", "theirs",
                                          "old." + std::to_string(getpid()) + ".tmp"}));
}

TEST(NewFile, TakesNoNameTwiceEvenWhenThreadsAskAtOnce) {
  const test::TempDir folder;
  const std::string stem = folder.path("img_20250101.120000");
  folder.write("img_20250101.120000_3.bmp", "someone else's");
  constexpr int kThreads = 8;
  std::vector<std::string> names(kThreads);
  {
    std::vector<std::jthread> threads;
    for (std::string& name : names) threads.emplace_back([&] { name = claim_new_file(stem, ".bmp"); });
  }
  std::set<std::string> expected;
  for (int suffix = 1; suffix <= kThreads + 1; ++suffix) {
    if (suffix != 3) expected.insert(stem + (suffix == 1 ? "" : "_" + std::to_string(suffix)) + ".bmp");
  }
  EXPECT_EQ(std::set(names.begin(), names.end()), expected);
  EXPECT_EQ(test::read_file(stem + "_3.bmp"), "someone else's");

  EXPECT_EQ(claim_new_file(folder.path("missing/img"), ".bmp"), folder.path("missing/img.bmp"));
  EXPECT_FALSE(std::filesystem::exists(folder.path("missing")));
}

TEST(UriList, GivesDecodedFileNames) {
  EXPECT_THAT(host_parse_uri_list("# comment\r\nfile:///home/a%20b%C3%A9.xml\r\n\r\nfile://host/x.xml\nhttp://y/%41"),
              ElementsAre("/home/a bé.xml", "/x.xml", "http://y/A"));
  EXPECT_THAT(host_parse_uri_list("file:///100%.txt%2x%-1%2"), ElementsAre("/100%.txt%2x%-1%2"));
  EXPECT_THAT(host_parse_uri_list(""), ElementsAre());
}

TEST(MessageBox, BreaksLinesAtEveryKindOfEnding) {
  EXPECT_THAT(message_lines("A\r\nB\n\rC\nD\r\n\r\nE"), ElementsAre("A", "B", "C", "D", "", "E"));
  EXPECT_THAT(message_lines(""), ElementsAre(""));
  EXPECT_THAT(message_lines(std::string(300, 'x')), ElementsAre(std::string(255, 'x')));
}

}  // namespace
}  // namespace host
