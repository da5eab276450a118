#include "core/runtime/zip.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "core/runtime/binary.h"
#include "core/runtime/cipher.h"
#include "core/runtime/files.h"
#include "tests/support/heap.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc::utils {
namespace {

class Zip : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 400'000; ++i) text_ += std::to_string(i);
    dir_.write("data/Long.txt", text_);
    dir_.write("empty", "");
    ASSERT_EQ(std::system(("cd " + dir_.path() + " && zip -q -X a.zip data/Long.txt empty").c_str()), 0);
    archive_ = *file_content_read(path_);
  }

  Bytes expected() const { return to_bytes(as_bytes(text_)); }

  const test::TempDir dir_;
  const std::string path_ = dir_.path("a.zip");
  std::string text_;
  Bytes archive_;
};

TEST_F(Zip, ReadsFromFileAndMemoryOnceOrThroughAnArchiveKeptOpen) {
  using Read = std::function<std::optional<Bytes>(const std::string&, EntryMatch)>;
  const std::unique_ptr<ZipArchive> file = ZipArchive::open_file(path_);
  const std::unique_ptr<ZipArchive> memory = ZipArchive::open_memory(archive_);
  ASSERT_TRUE(file && memory);
  const std::pair<const char*, Read> kReads[] = {
      {"file", [&](const std::string& entry, EntryMatch match) { return zip_extract_file(path_, entry, match); }},
      {"memory", [&](const std::string& entry,
                     EntryMatch match) { return zip_extract_file_from_memory(archive_, entry, match); }},
      {"kept file", [&](const std::string& entry, EntryMatch match) { return file->extract(entry, match); }},
      {"kept memory", [&](const std::string& entry, EntryMatch match) { return memory->extract(entry, match); }},
  };
  for (const auto& [how, read] : kReads) {
    EXPECT_TRUE(read("data/Long.txt", EntryMatch::kExact) == expected()) << how;
    EXPECT_TRUE(read("DATA/long.txt", EntryMatch::kAnyCase) == expected()) << how;
    EXPECT_FALSE(read("DATA/long.txt", EntryMatch::kExact)) << how;
    EXPECT_EQ(read("empty", EntryMatch::kAnyCase), Bytes()) << how;
    EXPECT_FALSE(read("Long.txt", EntryMatch::kAnyCase)) << how;
    // As on disk: a folder's name that ends in a slash, followed by another.
    for (const char* path : {"data//Long.txt", "./data/./Long.txt", "/data/Long.txt", "data/sub/../Long.txt"}) {
      EXPECT_TRUE(read(path, EntryMatch::kExact) == expected()) << how << ' ' << path;
    }
    EXPECT_FALSE(read("../data/Long.txt", EntryMatch::kExact)) << how << ": above the archive's top";
  }
  EXPECT_FALSE(zip_extract_file(dir_.path("none.zip"), "empty"));
  EXPECT_FALSE(zip_extract_file_from_memory({}, "empty"));
  EXPECT_FALSE(ZipArchive::open_file(dir_.path("none.zip")));
  EXPECT_FALSE(ZipArchive::open_memory(ByteView(archive_).first(10)));
}

TEST_F(Zip, ANameInAnotherCaseFindsTheFirstEntryOfThatNameAndTheExactNameComesFirst) {
  dir_.write("one/A.txt", "first");
  dir_.write("two/a.TXT", "second");
  dir_.write("two/a.txt", "third");
  ASSERT_EQ(std::system(("cd " + dir_.path() +
                         "/one && zip -q -X ../c.zip A.txt && cd ../two && zip -q -X ../c.zip "
                         "a.TXT a.txt")
                            .c_str()),
            0);
  const std::unique_ptr<ZipArchive> archive = ZipArchive::open_file(dir_.path("c.zip"));
  ASSERT_TRUE(archive);
  for (const auto& [asked, found] : {std::pair{"a.txt", "third"}, {"A.TXT", "first"}, {"a.TXT", "second"}}) {
    EXPECT_EQ(as_text(archive->extract(asked).value_or(Bytes())), found) << asked;
  }
}

TEST_F(Zip, ACutOrLyingArchiveGivesNothing) {
  for (const std::size_t length : {std::size_t{10}, archive_.size() / 2, archive_.size() - 30}) {
    EXPECT_FALSE(zip_extract_file_from_memory(ByteView(archive_).first(length), "data/Long.txt")) << length;
  }

  constexpr std::size_t kLocalChecksum = 14, kLocalSize = 22, kCentralShift = 2;
  const std::size_t central = as_text(archive_).find("PK\1\2") + kCentralShift;
  const struct {
    std::size_t field;
    std::uint32_t lie;
    const char* line;
  } kLies[] = {
      {kLocalChecksum, 1, "data/Long.txt cannot be read from the archive: CRC error."},
      {kLocalSize, 10, "data/Long.txt holds more bytes than the archive states (10): it is not read."},
      {kLocalSize, 0xF0000000u, "data/Long.txt would inflate to 4026531840 bytes"},
  };
  for (const auto& [field, lie, line] : kLies) {
    Bytes lying = archive_;
    write_at(lying, field, lie);
    write_at(lying, central + field, lie);
    const test::LogCapture log;
    EXPECT_FALSE(zip_extract_file_from_memory(lying, "data/Long.txt")) << field << ' ' << lie;
    EXPECT_TRUE(log.contains(line)) << log.text();
  }
}

TEST_F(Zip, AnEntryThatWouldInflatePastTheLimitsIsNotRead) {
  // Zeros deflate about a thousand to one: past the size free of the ratio, an entry of them is refused.
  dir_.write("free", std::string(kZipEntryRatioFreeSize, '\0'));
  dir_.write("zeros", std::string(kZipEntryRatioFreeSize + 1, '\0'));
  ASSERT_EQ(std::system(("cd " + dir_.path() + " && zip -q -X b.zip free zeros").c_str()), 0);
  const std::string path = dir_.path("b.zip");
  EXPECT_EQ(zip_extract_file(path, "free").value_or(Bytes()).size(), kZipEntryRatioFreeSize);
  std::string refusal;
  EXPECT_FALSE(zip_extract_file(path, "zeros", EntryMatch::kAnyCase, &refusal));
  EXPECT_THAT(refusal, testing::MatchesRegex("zeros would inflate from [0-9]+ bytes to 67108865, more than 100 times, "
                                             "as an archive entry over 67108864 bytes may not"));
  const int id = memory_zip_open(path);
  EXPECT_FALSE(memory_zip_extract(id, "zeros"));
  memory_zip_close(id);

  // The stated size is tested before anything is inflated.
  constexpr std::size_t kLocalSize = 22, kCentralShift = 2;
  const std::size_t central = as_text(archive_).find("PK\1\2") + kCentralShift;
  write_at(archive_, kLocalSize, std::uint32_t{kZipEntryMaxSize + 1});
  write_at(archive_, central + kLocalSize, std::uint32_t{kZipEntryMaxSize + 1});
  refusal.clear();
  EXPECT_FALSE(zip_extract_file_from_memory(archive_, "data/long.txt", EntryMatch::kAnyCase, &refusal));
  EXPECT_EQ(refusal, "data/Long.txt would inflate to 1073741825 bytes, more than an archive entry may (1073741824)");
  EXPECT_TRUE(zip_extract_file_from_memory(archive_, "empty", EntryMatch::kAnyCase, &refusal) == Bytes());
}

TEST_F(Zip, TheKeptKeyDeciphersEntriesAndAnOpeningKeyTheWholeArchive) {
  const Bytes key{7, 8, 9};
  Bytes deciphered = expected();
  decypher_buffer_xor_rot(deciphered, key);
  zip_set_decypher_key(key);
  EXPECT_TRUE(zip_extract_file(path_, "data/Long.txt") == deciphered);
  EXPECT_TRUE(ZipArchive::open_memory(archive_)->extract("data/Long.txt") == deciphered);
  zip_set_decypher_key({});

  cypher_buffer_xor_rot(archive_, key);
  ASSERT_TRUE(file_content_write(path_, archive_));
  const int id = memory_zip_open(path_, key);
  EXPECT_EQ(memory_zip_get(path_), id);
  EXPECT_TRUE(memory_zip_extract(id, "data/Long.txt") == expected());
  EXPECT_TRUE(memory_zip_close(id));
  EXPECT_FALSE(memory_zip_extract(id, "empty"));
  EXPECT_EQ(memory_zip_get(path_), 0);
}

// libzip says "Not a zip archive" of a directory that it cannot read as of bytes that are none: the first is told
// apart by the directory that the archive's end states.
TEST_F(Zip, WhyAnArchiveCannotBeOpened) {
  const std::string_view whole = as_text(archive_);
  const std::size_t directory_start = whole.find("PK\1\2"), directory = whole.rfind("PK\5\6") - directory_start;
  std::string spoiled(whole);
  spoiled[directory_start + 1] = 'Q';
  const std::string stated =
      "Not a zip archive, though its end states a directory of " + std::to_string(directory) + " bytes";
  for (const auto& [bytes, expected] :
       {std::pair{spoiled, stated}, {std::string("PK no archive"), "Not a zip archive"}}) {
    std::string from_memory, from_file;
    EXPECT_FALSE(ZipArchive::open_memory(as_bytes(bytes), nullptr, true, &from_memory));
    EXPECT_FALSE(ZipArchive::open_file(dir_.write("spoiled.zip", bytes), &from_file));
    EXPECT_EQ(from_memory, expected);
    EXPECT_EQ(from_file, expected);
  }
}

/// Writes an archive of `count` stored entries of one byte, each with a comment of `comment_size` bytes.
std::string write_archive(const test::TempDir& dir, const std::string& name, int count, int comment_size) {
  const std::string path = dir.path(name);
  const std::string script =
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "  for i in range(int(sys.argv[2])):\n"
      "    entry = zipfile.ZipInfo('folder/Entry_%07d.txt' % i)\n"
      "    entry.comment = b'c' * int(sys.argv[3])\n"
      "    z.writestr(entry, b'x')\n";
  const std::string command =
      "python3 -c \"" + script + "\" " + path + " " + std::to_string(count) + " " + std::to_string(comment_size);
  EXPECT_EQ(std::system(command.c_str()), 0);
  return path;
}

// What an archive holds is counted from above, whatever fills its directory: many names (past 65535 of them, which
// only a ZIP64 end record counts), or long comments. A look-up in another case is counted too.
TEST_F(Zip, AnArchivesHeldBytesCountItsDirectoryFromAbove) {
  for (const auto& [count, comment_size] : {std::pair{70'000, 200}, {300, 60'000}}) {
    const std::string path = write_archive(dir_, "many.zip", count, comment_size);
    const Bytes bytes = *file_content_read(path);
    for (const bool in_memory : {false, true}) {
      const double before = test::heap_bytes();
      std::unique_ptr<ZipArchive> archive = in_memory ? ZipArchive::open_memory(bytes) : ZipArchive::open_file(path);
      ASSERT_TRUE(archive && archive->extract("FOLDER/entry_0000001.txt")) << count;
      const double held = test::heap_bytes() - before;
      EXPECT_GE(double(archive->held_bytes()), held) << count << ' ' << in_memory;
      EXPECT_LE(double(archive->held_bytes()), 3 * held) << count << ' ' << in_memory;
    }
  }
}

TEST_F(Zip, KeptArchivesAreBoundedByTheBytesTheyHoldAndByTheirCountTheLeastRecentlyReadGoingFirst) {
  const std::string small = write_archive(dir_, "small.zip", 100, 0);
  int opened = 0;
  const auto open = [&](const std::string& path) {
    return [&opened, path] {
      ++opened;
      return ZipArchive::open_file(path);
    };
  };
  const std::uint64_t one = ZipArchive::open_file(small)->held_bytes();
  ZipArchiveCache cache(3 * one, 4);
  for (const char* key : {"a", "b", "c", "a", "d"}) cache.get(key, "", open(small));
  EXPECT_EQ(opened, 4);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.held_bytes(), 3 * one);
  cache.get("a", "", open(small));  // read last but one, so "b" went
  cache.get("b", "", open(small));
  EXPECT_EQ(opened, 5);
  cache.get("a", "changed", open(small));  // a file changed since
  EXPECT_EQ(opened, 6);
  EXPECT_FALSE(cache.get("none", "", open(dir_.path("none.zip"))));
  EXPECT_EQ(cache.size(), 3u);

  ZipArchiveCache by_count(100 * one, 2);
  for (const char* key : {"a", "b", "c"}) by_count.get(key, "", open(small));
  EXPECT_EQ(by_count.size(), 2u);

  // One past the bound alone is kept, so that the reads that follow it find it open.
  ZipArchiveCache tight(one / 2, 4);
  const ZipArchiveCache::Archive first = tight.get("a", "", open(small));
  EXPECT_EQ(tight.get("a", "", open(small)), first);
  tight.get("b", "", open(small));
  EXPECT_EQ(tight.size(), 1u);
}

}  // namespace
}  // namespace tvc::utils
