#include "engine/host_api/imgui_memory_editors.h"

#include "core/image/image.h"
#include "core/render/texture.h"
#include "core/runtime/files.h"
#include "core/ui/memory_editors.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/lookup.h"

namespace ui = tvc::imgui;

int tve_imgui_memory_editor_create(size_t size, int* id) {
  tve::put(id, ui::memory_editor_create(size));
  return 1;
}

void tve_imgui_memory_editor_kill(int id) { ui::memory_editor_kill(id); }
void tve_imgui_memory_editor_resize(int id, size_t size) { ui::memory_editor_resize(id, size); }

void tve_imgui_memory_editor_set_data(int id, const void* data, size_t size) {
  if (tve::can_read(data, size)) ui::memory_editor_set_data(id, data, size);
}

void tve_imgui_memory_editor_read_data_from_buffer(int id, const void* data, size_t size) {
  tve_imgui_memory_editor_set_data(id, data, size);
}

void tve_imgui_memory_editor_set_data_from_texture(int id, int texture) {
  tve::with<tvc::Texture>(texture, [&](tvc::Texture& found) {
    const tvc::Image& image = *found.get_image_ptr();
    ui::memory_editor_set_data(id, image.get_pixels(),
                               image.get_width() * image.get_height() * image.get_pixel_format_size());
  });
}

int tve_imgui_memory_editor_read_data_from_file(int id, const char* path) {
  const auto bytes = path ? tvc::utils::file_content_read(path) : std::nullopt;
  return bytes && ui::memory_editor_set_data(id, bytes->data(), bytes->size());
}

void tve_imgui_memory_editor_write_data_to_buffer(int id, void* buffer, size_t size) {
  if (size <= tve::reachable_bytes(buffer)) ui::memory_editor_get_data(id, buffer, size);
}

int tve_imgui_memory_editor_write_data_to_file(int id, const char* path) {
  const size_t size = ui::memory_editor_get_data_size(id);
  return path && size > 0 && tvc::utils::file_content_write(path, {ui::memory_editor_get_data_buffer(id), size});
}

void tve_imgui_memory_editor_set_data_1u8(int id, size_t index, unsigned char value) {
  ui::memory_editor_set_data_1u8(id, index, value);
}
void tve_imgui_memory_editor_draw_window(int id, const char* title) { ui::memory_editor_draw_window(id, title); }
void tve_imgui_memory_editor_draw_contents(int id) { ui::memory_editor_draw_contents(id); }
