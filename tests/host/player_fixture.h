#pragma once

#include <gmock/gmock.h>

#include <array>
#include <optional>

#include "tests/support/engine/test_engine.h"
#include "tests/support/program.h"
#include "tests/support/zip_archive.h"

namespace test {

/// An image file, top row first.
struct Picture {
  using Color = std::array<unsigned char, 3>;

  explicit Picture(const std::string& path);
  Color at(int x, int y) const { return pixels.at(y * width + x); }

  int width = 0;
  int height = 0;
  std::vector<Color> pixels;
};

/// Runs a copy of the real player.
class PlayerTest : public testing::Test {
 protected:
  /// Packs a scene of these elements, and further files, with the real packer. Returns the container's path.
  std::string pack(const std::string& elements, const ZipEntries& files = {}, const std::string& name = "demo.tvez");

  /// Starts the player, on `desktop_` if the test has made one. An empty `demo` is not named.
  Process& start(const std::string& demo, const std::vector<std::string>& switches = {});
  /// The same, and returns its exit status.
  int run(const std::string& demo, const std::vector<std::string>& switches = {}) {
    return start(demo, switches).wait();
  }

  std::string log() const { return read_file(bin_.path("_tarvon_log.txt")); }
  /// Waits for a text in the log, after the one that was last waited for.
  testing::AssertionResult logs(const std::string& text);
  /// Takes away the one that "/screenshot_at_demo_end" has saved.
  Picture screenshot() const;

  Installation bin_{"tarvon"};
  TempDir demos_;
  std::optional<Desktop> desktop_;
  std::vector<std::string> environment_;
  /// A command, with its arguments, that the player is started through.
  std::vector<std::string> launcher_;
  std::optional<Process> player_;
  size_t log_position_ = 0;
};

/// A window element, 200 by 100 pixels unless `attributes` say otherwise.
std::string window(const std::string& title, const std::string& attributes = {});

}  // namespace test
