#include "core/ui/controls.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/render/texture_data.h"
#include "core/runtime/text.h"
#include "core/ui/internal.h"
#include "core/ui/numbers.h"
#include "core/ui/style.h"

namespace tvc::imgui {
namespace {

constexpr const char* kFloatFormat = "%.3f";
constexpr int kAlphaBar = 0x40000;
constexpr size_t kLargestBuffer = INT_MAX / 4;
/// The hue wheel is put together on the stack, from more points the wider it is. Wider than any colour button.
constexpr float kWidestPicker = 8192;

// A slider must be able to subtract its two ends.
int slider_end(int value) { return std::clamp(value, INT_MIN / 2, INT_MAX / 2); }
float slider_end(float value) { return bounded(value, -FLT_MAX / 2, FLT_MAX / 2); }

void float_slider(const char* label, float* out, const float* in, int count, float minimum, float maximum, float power,
                  const char* format, Caller caller = Caller::current()) {
  if (!out || !in || !can_draw(label, caller)) return;
  std::memmove(out, in, count * sizeof(float));
  minimum = slider_end(minimum);
  maximum = slider_end(maximum);
  format = checked_format(format, 1, kFloatFormat, caller);
  const ImGuiSliderFlags flags = power == 0 ? ImGuiSliderFlags_Logarithmic : 0;
  count == 1 ? ImGui::SliderFloat(id_of(label), out, minimum, maximum, format, flags)
             : ImGui::SliderScalarN(id_of(label), ImGuiDataType_Float, out, count, &minimum, &maximum, format, flags);
}

bool float_input(const char* label, float* values, int count, int flags, const char* format,
                 Caller caller = Caller::current()) {
  if (!values || !can_draw(label, caller)) return false;
  format = checked_format(utils::is_empty(format) ? nullptr : format, 1, kFloatFormat, caller);
  flags = linked::input_text_flags(flags);
  return count == 1
             ? ImGui::InputFloat(id_of(label), values, 0, 0, format, flags)
             : ImGui::InputScalarN(id_of(label), ImGuiDataType_Float, values, count, nullptr, nullptr, format, flags);
}

/// Whether the checkerboard under a translucent colour can be laid out at the cursor. Its squares are a third of
/// the frame height or more; where a float no longer moves by such a step, Dear ImGui would loop for good.
bool checkerboard_fits(Caller caller) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float farthest = std::max(std::abs(at.x), std::abs(at.y)) + kWidestPicker;
  const float step = std::nextafter(farthest, FLT_MAX) - farthest;
  return require(step < ImGui::GetFrameHeight() / 3, "the item is too far from the origin", caller);
}

/// Copies the colour to where it is edited.
bool prepare_color(const char* label, float* out, const float* in, Caller caller = Caller::current()) {
  if (!out || !in || !can_draw(label, caller) || !checkerboard_fits(caller)) return false;
  std::transform(in, in + 4, out, [](float component) { return pixels(component); });
  return true;
}

int color_flags(int flags) { return linked::color_edit_flags(flags == 0 ? kAlphaBar : flags); }

bool prepare_text(const char* label, char* buffer, size_t size, Caller caller = Caller::current()) {
  if (!can_draw(label, caller) ||
      !require(buffer && size > 0 && size <= kLargestBuffer, "the buffer is unusable", caller))
    return false;
  buffer[size - 1] = 0;
  // An edit in progress is written back whole, so it has to end when its buffer shrinks.
  ImGuiInputTextState* edit = ImGui::GetInputTextState(ImGui::GetID(id_of(label)));
  if (edit && edit->BufCapacityA > static_cast<int>(size)) {
    if (GImGui->ActiveId == edit->ID) ImGui::ClearActiveID();
    edit->ID = 0;
  }
  return true;
}

int report(bool edited, int* changed) {
  if (changed) *changed = edited;
  return 1;
}

/// What the renderers' back ends know a texture by. Null when they cannot show it.
ImTextureID texture_id(const TextureData* texture, Caller caller = Caller::current()) {
  if (!texture || !in_frame(caller) ||
      !require(texture->type == TEXTURE_TYPE_2D, "only 2D textures can be shown", caller))
    return nullptr;
  if (texture->backend) return texture->backend.get();
  return reinterpret_cast<ImTextureID>(uintptr_t{texture->get_opengl_texture_id()});
}

}  // namespace

bool button(const char* label, float width, float height) {
  return can_draw(label) && ImGui::Button(id_of(label), pixels(width, height));
}

bool button_arrow(const char* id, int direction) {
  return can_draw(id) && require(direction >= 0 && direction < ImGuiDir_COUNT, "there is no such direction") &&
         ImGui::ArrowButton(id_of(id), direction);
}

bool invisible_button(const char* id, float width, float height, int flags) {
  const ImVec2 size = pixels(width, height);
  return can_draw(id) && require(size.x != 0 && size.y != 0, "the size is 0") &&
         ImGui::InvisibleButton(id_of(id), size, linked::button_flags(flags));
}

bool radio_button(const char* label, bool active) {
  return can_draw(label) && ImGui::RadioButton(id_of(label), active);
}

bool checkbox(const char* label, bool checked) {
  if (!can_draw(label)) return false;
  ImGui::PushStyleColor(ImGuiCol_FrameBg, style_color(checked ? kColorCheckboxSelectedBg : kColorFrameBg));
  ImGui::Checkbox(id_of(label), &checked);
  ImGui::PopStyleColor();
  return checked;
}

bool selectable(const char* label, bool selected, int flags, const float* size) {
  if (!can_draw(label)) return false;
  flags = linked::selectable_flags(flags) & ~(between_cells() ? ImGuiSelectableFlags_SpanAllColumns : 0);
  return ImGui::Selectable(id_of(label), selected, flags, pixels(size));
}

void progress_bar(float fraction, int width, int height, const char* overlay) {
  if (in_frame()) ImGui::ProgressBar(bounded(fraction, 0, 1), pixels(width, height), overlay);
}

int slider_1i(const char* label, int value, int minimum, int maximum, int flags) {
  if (!can_draw(label)) return 0;
  ImGui::SliderInt(id_of(label), &value, slider_end(minimum), slider_end(maximum), "%d", linked::slider_flags(flags));
  return value;
}

int vslider_1i(const char* label, float width, float height, int value, int minimum, int maximum, int flags) {
  if (!can_draw(label)) return 0;
  ImGui::VSliderInt(id_of(label), pixels(width, height), &value, slider_end(minimum), slider_end(maximum), "%d",
                    linked::slider_flags(flags));
  return value;
}

float vslider_1f(const char* label, float width, float height, float value, float minimum, float maximum, int flags) {
  if (!can_draw(label)) return 0;
  ImGui::VSliderFloat(id_of(label), pixels(width, height), &value, slider_end(minimum), slider_end(maximum),
                      kFloatFormat, linked::slider_flags(flags));
  return value;
}

float slider_1f(const char* label, float value, float minimum, float maximum, float power, const char* format) {
  float result = 0;
  float_slider(label, &result, &value, 1, minimum, maximum, power, format);
  return result;
}

void slider_2f(const char* label, float* out, const float* in, float minimum, float maximum, float power,
               const char* format) {
  float_slider(label, out, in, 2, minimum, maximum, power, format);
}

void slider_3f(const char* label, float* out, const float* in, float minimum, float maximum, float power,
               const char* format) {
  float_slider(label, out, in, 3, minimum, maximum, power, format);
}

void slider_4f(const char* label, float* out, const float* in, float minimum, float maximum, float power,
               const char* format) {
  float_slider(label, out, in, 4, minimum, maximum, power, format);
}

void color_edit_4f(const char* label, float* out, const float* in, int flags) {
  if (prepare_color(label, out, in)) ImGui::ColorEdit4(id_of(label), out, color_flags(flags));
}

void color_picker_4f(const char* label, float* out, const float* in, int flags) {
  if (!prepare_color(label, out, in)) return;
  if (ImGui::CalcItemWidth() > kWidestPicker) ImGui::SetNextItemWidth(kWidestPicker);
  ImGui::ColorPicker4(id_of(label), out, color_flags(flags));
}

int input_text(const char* label, size_t size, char* buffer, int flags, int* changed) {
  return prepare_text(label, buffer, size) &&
         report(ImGui::InputText(id_of(label), buffer, size, linked::input_text_flags(flags)), changed);
}

int input_text256(const char* label, char* buffer, int flags, int* changed) {
  return input_text(label, 256, buffer, flags, changed);
}

int input_text_multiline(const char* label, char* buffer, size_t size, float width, float height, int flags,
                         int* changed) {
  return prepare_text(label, buffer, size) &&
         report(ImGui::InputTextMultiline(id_of(label), buffer, size, pixels(width, height),
                                          linked::input_text_flags(flags)),
                changed);
}

int input_int(const char* label, int* value, int step, int fast_step, int flags, int* changed) {
  return value && can_draw(label) &&
         report(ImGui::InputInt(id_of(label), value, step, fast_step, linked::input_text_flags(flags)), changed);
}

int input_float(const char* label, float* value, const char* format, float step, float fast_step, int flags,
                int* changed) {
  if (!value || !can_draw(label)) return 0;
  format = checked_format(format, 1, kFloatFormat);
  return report(ImGui::InputFloat(id_of(label), value, step, fast_step, format, linked::input_text_flags(flags)),
                changed);
}

bool input_1f(const char* label, float* values, int flags, const char* format) {
  return float_input(label, values, 1, flags, format);
}
bool input_2f(const char* label, float* values, int flags, const char* format) {
  return float_input(label, values, 2, flags, format);
}
bool input_3f(const char* label, float* values, int flags, const char* format) {
  return float_input(label, values, 3, flags, format);
}
bool input_4f(const char* label, float* values, int flags, const char* format) {
  return float_input(label, values, 4, flags, format);
}

void image(TextureData* texture, float width, float height) {
  if (const ImTextureID id = texture_id(texture)) ImGui::Image(id, pixels(width, height));
}

void image_with_bg(TextureData* texture, float width, float height, const float* background, const float* tint) {
  const ImTextureID id = texture_id(texture);
  if (!id || GImGui->CurrentWindow->SkipItems) return;
  const ImVec2 corner = ImGui::GetCursorScreenPos(), size = pixels(width, height);
  if (background)
    ImGui::GetWindowDrawList()->AddRectFilled(corner, corner + size, ImGui::GetColorU32(unit_color(background)));
  ImGui::Image(id, size, {0, 0}, {1, 1}, tint ? unit_color(tint) : ImVec4(1, 1, 1, 1));
}

bool image_button(TextureData* texture, float width, float height, int) {
  constexpr int kStylePadding = -1;
  const ImTextureID id = texture_id(texture);
  return id && ImGui::ImageButton(id, pixels(width, height), {0, 0}, {1, 1}, kStylePadding, {1, 1, 1, 1});
}

}  // namespace tvc::imgui
