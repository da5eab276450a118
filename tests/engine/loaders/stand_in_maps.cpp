// One shared object that is both a data library and a stand-in for the heman plug-in.

#include <cstdint>
#include <string_view>

#include "core/interfaces/heman.h"
#include "core/render/texture.h"

namespace {

/// A TGA file of one pixel, (51, 102, 153, 204).
constexpr unsigned char kImage[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0x28, 153, 102, 51, 204};

/// Makes each texture as wide as its parameter, and gives its first texel the last colour and position of the ramp.
class StandIn : public tvc::HemanInterface {
 public:
  StandIn() { set_identity(tvc::PLUGIN_TYPE_OTHER, "heman", "Stand-in", {}); }

  bool generate_color_gradient(tvc::Texture* texture, int width, int count, const int* positions,
                               const unsigned char* colors) override {
    if (count < 1) return false;
    const unsigned char* last = colors + 3 * (count - 1);
    return texture->create_2d(width, 1, tvc::PIXEL_FORMAT_RGBA_F32, true) &&
           texture->set_texel_2d(0, 0, tvc::vec4(last[0], last[1], last[2], positions[count - 1]));
  }

  bool generate_island_map(tvc::Texture* first, tvc::Texture* second, tvc::Texture* third, int a, int b, int c,
                           int count, const int* positions, const unsigned char* colors) override {
    return generate_color_gradient(first, a, count, positions, colors) &&
           generate_color_gradient(second, b, count, positions, colors) &&
           generate_color_gradient(third, c, count, positions, colors);
  }

  bool generate_planet_map(tvc::Texture*, tvc::Texture*, tvc::Texture*, int, int, int, int, const int*,
                           const unsigned char*) override {
    return false;
  }
};

}  // namespace

extern "C" {
tvc::Plugin* tvc_plugin_create() { return new StandIn; }
void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }

/// "image" is the whole file, and "cut" too little of it.
std::uint64_t data_get_buffer_size(const char* name) {
  return std::string_view(name) == "image" ? sizeof kImage : std::string_view(name) == "cut" ? 2 : 0;
}
const unsigned char* data_get_buffer(const char*) { return kImage; }
}
