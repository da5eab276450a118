#include "core/render/context_requests.h"

#include "core/runtime/text.h"

namespace tvc {

std::string opengl_missing_version_text(int major, int minor) {
  std::string versions;
  for (int first = 1; first <= kOpenGlNewestMajor; ++first) {
    versions += utils::format("%s%d.0 to %d.%d",
                              first == 1                    ? ""
                              : first == kOpenGlNewestMajor ? " and "
                                                            : ", ",
                              first, first, kOpenGlNewestMinors[first - 1]);
  }
  return utils::format("OpenGL %d.%d does not exist: there are %s", major, minor, versions.c_str());
}

std::string missing_gpu_text(size_t index, const char* api) {
  return utils::format("There is no GPU %zu for %s: GPU 0 draws", index, api);
}

}  // namespace tvc
