#include "engine/host_api/imgui_lists.h"

#include "core/ui/lists.h"

namespace ui = tvc::imgui;

size_t tve_imgui_combo_box_create(const char* label) { return ui::combo_box_create(label); }
int tve_imgui_combo_box_add_item(size_t box, const char* item) { return ui::combo_box_add_item(box, item); }

int tve_imgui_combo_box_draw(size_t box, int selected, int height_in_items) {
  return ui::combo_box_draw(box, selected, height_in_items);
}

int tve_imgui_list_box_draw(size_t box, int selected, int height_in_items) {
  return ui::list_box_draw_v2(box, selected, height_in_items);
}

int tve_imgui_list_box_begin(size_t box, float width, float height) { return ui::list_box_begin(box, width, height); }
void tve_imgui_list_box_end() { ui::list_box_end(); }
int tve_imgui_list_clipper_create(int* clipper) { return ui::list_clipper_create(clipper); }
int tve_imgui_list_clipper_kill(int clipper) { return ui::list_clipper_kill(clipper); }
int tve_imgui_list_clipper_begin(int clipper, int count) { return ui::list_clipper_begin(clipper, count); }

int tve_imgui_list_clipper_step(int clipper, int* first, int* last) {
  return ui::list_clipper_step(clipper, first, last);
}

void tve_imgui_list_clipper_end(int clipper) { ui::list_clipper_end(clipper); }
