#include "core/ui/memory_editors.h"

#include <algorithm>
#include <vector>

#include "core/ui/internal.h"
#include "core/ui/records.h"
#include "core/ui/widgets/memory_editor.h"
#include "core/ui/windows.h"

namespace tvc::imgui {
namespace {

constexpr size_t kMaxBytes = 1 << 30;

struct Record {
  MemoryEditor editor;
  std::vector<std::uint8_t> bytes;
};

Records<Record> g_editors;
const OnTerminate kKillEditors(memory_editor_killall);

size_t checked_size(size_t size, Caller caller = Caller::current()) {
  return require(size <= kMaxBytes, "the size is out of range", caller) ? size : 0;
}

}  // namespace

int memory_editor_create(size_t size) {
  const int id = g_editors.create();
  memory_editor_resize(id, size);
  return id;
}

int memory_editor_kill(int id) { return g_editors.kill(id); }
void memory_editor_killall() { g_editors.clear(); }

int memory_editor_resize(int id, size_t size) {
  size = checked_size(size);
  return size != memory_editor_get_data_size(id) &&
         g_editors.with(id, [&](Record& record) { record.bytes = std::vector<std::uint8_t>(size); });
}

int memory_editor_set_data(int id, const void* data, size_t size) {
  return data && checked_size(size) == size && g_editors.with(id, [&](Record& record) {
    record.bytes.resize(std::max(size, record.bytes.size()));
    std::copy_n(static_cast<const std::uint8_t*>(data), size, record.bytes.begin());
  });
}

void memory_editor_set_data_1u8(int id, size_t index, unsigned char value) {
  if (index < memory_editor_get_data_size(id)) memory_editor_get_data_buffer(id)[index] = value;
}

int memory_editor_get_data(int id, void* data, size_t size) {
  return data && g_editors.with(id, [&](Record& record) {
    std::copy_n(record.bytes.begin(), std::min(size, record.bytes.size()), static_cast<std::uint8_t*>(data));
  });
}

size_t memory_editor_get_data_size(int id) {
  const Record* record = g_editors.find(id);
  return record ? record->bytes.size() : 0;
}

unsigned char* memory_editor_get_data_buffer(int id) {
  Record* record = g_editors.find(id);
  return record ? record->bytes.data() : nullptr;
}

int memory_editor_draw_window(int id, const char* title) {
  if (!can_draw(title) || !g_editors.find(id)) return 0;
  if (!(GImGui->NextWindowData.Flags & ImGuiNextWindowDataFlags_HasSize)) {
    ImGui::SetNextWindowSize(MemoryEditor::fitting_size(), ImGuiCond_FirstUseEver);
  }
  if (begin_v2(title, ImGuiWindowFlags_NoScrollbar, nullptr)) memory_editor_draw_contents(id);
  end();
  return 1;
}

int memory_editor_draw_contents(int id) {
  return can_draw("") && g_editors.with(id, [&](Record& record) {
    ImGui::PushID(id);
    record.editor.draw(record.bytes);
    ImGui::PopID();
  });
}

}  // namespace tvc::imgui
