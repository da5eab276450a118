#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tvc {
class Renderer;
class RenderWindow;
}  // namespace tvc

namespace tvc::gpumon {

/// What an OpenGL context says of itself, kept for when it is not at hand.
struct OpenGlInfo {
  struct Limit {
    int x = 0, y = 0, z = 0;
  };

  /// Without a window the extensions stay as they are.
  void read(Renderer& source, RenderWindow* window);

  std::string vendor, renderer, version;
  int major = 0, minor = 0;
  std::vector<std::string> extensions;
  std::map<std::string_view, Limit> limits;
};

}  // namespace tvc::gpumon
