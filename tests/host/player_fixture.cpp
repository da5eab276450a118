#include "tests/host/player_fixture.h"

#include <stb_image.h>

#include <cstring>
#include <filesystem>

namespace test {

Picture::Picture(const std::string& path) {
  unsigned char* bytes = stbi_load(path.c_str(), &width, &height, nullptr, sizeof(Color));
  EXPECT_NE(bytes, nullptr) << "no picture at '" << path << "'";
  if (!bytes) return;
  pixels.resize(width * height);
  std::memcpy(pixels.data(), bytes, pixels.size() * sizeof(Color));
  stbi_image_free(bytes);
}

std::string PlayerTest::pack(const std::string& elements, const ZipEntries& files, const std::string& name) {
  const TempDir folder;
  // The engine refuses a scene without scripts.
  const bool has_script = elements.find("<script") != std::string::npos;
  folder.write("main.xml", scene(has_script ? elements : elements + script("FRAME", "local idle")));
  for (const auto& [file, contents] : files) folder.write(file, contents);
  Process packer({build_path("tools/pack"), folder.path(), demos_.path(name)});
  EXPECT_EQ(packer.wait(), 0) << packer.errors();
  return demos_.path(name);
}

Process& PlayerTest::start(const std::string& demo, const std::vector<std::string>& switches) {
  player_.reset();
  std::filesystem::remove(bin_.path("_tarvon_log.txt"));
  log_position_ = 0;

  std::vector<std::string> command = launcher_;
  command.push_back(bin_.program());
  if (!demo.empty()) command.push_back("/demofile=\"" + demo + '"');
  command.insert(command.end(), switches.begin(), switches.end());
  std::vector<std::string> environment = desktop_ ? desktop_->environment() : std::vector<std::string>();
  environment.insert(environment.end(), environment_.begin(), environment_.end());
  return player_.emplace(command, environment);
}

testing::AssertionResult PlayerTest::logs(const std::string& text) {
  size_t found = std::string::npos;
  eventually([&] {
    const bool running = player_->is_running();
    found = log().find(text, log_position_);
    return found != std::string::npos || !running;
  });
  if (found == std::string::npos) {
    const std::string all = log();
    return testing::AssertionFailure() << "no '" << text << "' in:\n"
                                       << all.substr(std::min(log_position_, all.size())) << player_->errors();
  }
  log_position_ = found + text.size();
  return testing::AssertionSuccess();
}

Picture PlayerTest::screenshot() const {
  std::string path;
  for (const auto& entry : std::filesystem::directory_iterator(bin_.path())) {
    if (entry.path().filename().string().starts_with("img_") && entry.path().extension() == ".bmp") path = entry.path();
  }
  Picture picture(path);
  std::filesystem::remove(path);
  return picture;
}

std::string window(const std::string& title, const std::string& attributes) {
  const char* size = attributes.find("width=") == std::string::npos ? " width='200' height='100' " : " ";
  return "<window name='" + title + "' title='" + title + "'" + size + attributes + "/>";
}

}  // namespace test
