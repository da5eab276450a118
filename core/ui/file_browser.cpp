#include "core/ui/file_browser.h"

#include <memory>

#include "core/ui/guard.h"
#include "core/ui/records.h"
#include "core/ui/widgets/file_dialog.h"

namespace tvc::imgui {
namespace {

std::unique_ptr<FileDialog> g_dialog;
std::vector<std::string> g_type_filters;
std::string g_selected;

const OnTerminate kKillDialog([] { g_dialog.reset(); });

}  // namespace

void file_browser_init(int flags) { g_dialog = std::make_unique<FileDialog>(flags > 0 ? flags : 0); }

void file_browser_set_title(const char* title) {
  if (g_dialog && title) g_dialog->set_title(title);
}

void file_browser_set_current_directory(const char* directory) {
  if (g_dialog && directory) g_dialog->go_to(directory);
}

void file_browser_add_type_filter(const char* extension) {
  if (!g_dialog || !extension) return;
  g_type_filters.push_back(extension);
  g_dialog->set_filters(g_type_filters);
}

void file_browser_clear_type_filters() {
  if (!g_dialog) return;
  g_type_filters.clear();
  g_dialog->set_filters(g_type_filters);
}

void file_browser_open() {
  if (g_dialog) g_dialog->open();
}

void file_browser_close() {
  if (g_dialog) g_dialog->close();
}

bool file_browser_is_opened() { return g_dialog && g_dialog->is_open(); }

void file_browser_display(int width, int height) {
  if (g_dialog && in_frame()) g_dialog->display(pixels(width, height));
}

bool file_browser_has_selected() { return g_dialog && g_dialog->has_choice(); }
const char* file_browser_get_selected() { return g_dialog ? (g_selected = g_dialog->take_choice()).c_str() : nullptr; }

}  // namespace tvc::imgui
