#include "engine/host_api/imgui_file_browser.h"

#include "core/ui/file_browser.h"

namespace ui = tvc::imgui;

void tve_imgui_file_browser_init(int flags) { ui::file_browser_init(flags); }
void tve_imgui_file_browser_set_title(const char* title) { ui::file_browser_set_title(title); }
void tve_imgui_file_browser_set_current_directory(const char* directory) {
  ui::file_browser_set_current_directory(directory);
}
void tve_imgui_file_browser_add_type_filter(const char* extension) { ui::file_browser_add_type_filter(extension); }
void tve_imgui_file_browser_clear_type_filters() { ui::file_browser_clear_type_filters(); }
void tve_imgui_file_browser_open() { ui::file_browser_open(); }
void tve_imgui_file_browser_close() { ui::file_browser_close(); }
int tve_imgui_file_browser_is_opened() { return ui::file_browser_is_opened(); }
void tve_imgui_file_browser_display(int width, int height) { ui::file_browser_display(width, height); }
int tve_imgui_file_browser_has_selected() { return ui::file_browser_has_selected(); }
const char* tve_imgui_file_browser_get_selected() { return ui::file_browser_get_selected(); }
