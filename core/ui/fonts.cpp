#include "core/ui/fonts.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/render/renderer.h"
#include "core/runtime/files.h"
#include "core/ui/font_atlas.h"
#include "core/ui/internal.h"
#include "core/ui/records.h"

namespace tvc::imgui {
namespace {

constexpr float kDefaultSize = 12;
constexpr float kSmallestSize = 1;
constexpr float kLargestSize = 256;
constexpr float kLargestPushedSize = 2048;
constexpr float kOwnSize = -1;
/// The squares of all fonts' sizes may sum to this; it keeps the atlas within 4096 x 8192 pixels.
constexpr float kAtlasBudget = 2 * kLargestSize * kLargestSize;
constexpr size_t kLargestFile = 1 << 28;

struct FontRecord {
  int id = utils::gen_id();
  std::string filename;
  Bytes data;         ///< The atlas makes a copy of its own.
  std::string label;  ///< What the log calls bytes that came from no file of that name.
  float size = kDefaultSize;
  ImVec2 glyph_offset;
  ImFont* font = nullptr;  ///< Null until it is built, and when that failed.
  bool refused = false;    ///< Not offered to the atlas again, so that its reason is logged once.
};

/// A font has one scale, so a push at another size has to put the previous one back.
struct ScaledFont {
  ImFont* font;
  float previous_scale;
};

struct Fonts {
  std::vector<FontRecord> records;  ///< Without the built-in font, which comes first in the atlas.
  std::vector<ScaledFont> pushed;
  std::unique_ptr<FontAtlasFiller> filler;  ///< What the atlas borrows lasts until it is built again.
  int default_id = 0;
  bool stale = false;
} g_fonts;

const OnTerminate kForgetFonts([] { g_fonts = {}; });

FontRecord* find(int id) {
  const auto found = std::ranges::find(g_fonts.records, id, &FontRecord::id);
  return found == g_fonts.records.end() ? nullptr : &*found;
}

ImFont* built_font(int id) {
  const FontRecord* record = find(id);
  return record ? record->font : nullptr;
}

int add(FontRecord record, float size) {
  record.size = size > 0 ? std::clamp(size, kSmallestSize, kLargestSize) : kDefaultSize;
  return g_fonts.records.emplace_back(std::move(record)).id;
}

ImFont* load_font(FontRecord& record, float& budget) {
  if (record.refused) return nullptr;
  if (!record.filename.empty()) record.data = utils::file_content_read(record.filename).value_or(Bytes());
  const std::string name = !record.filename.empty() ? record.filename
                           : !record.label.empty()  ? record.label
                                                    : "in memory";
  const std::string unread =
      record.data.empty() && !record.filename.empty() ? utils::file_check_failure(record.filename) : std::string();
  if (!require(!record.data.empty(),
               "the font " + name + " cannot be read: " + (unread.empty() ? std::string("it is empty") : unread)) ||
      !require(record.data.size() <= kLargestFile, "the font " + name + " is larger than 256 MiB") ||
      !require(record.size * record.size <= budget, "the atlas has no room for " + name)) {
    return nullptr;
  }
  ImFont* font = g_fonts.filler->add(record.data, name, record.size, record.glyph_offset);
  if (font) budget -= record.size * record.size;
  record.refused = !font;
  return font;
}

void build_atlas() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  g_fonts.filler = std::make_unique<FontAtlasFiller>(*io.Fonts);
  ImFont* built_in = io.Fonts->AddFontDefault();
  float budget = kAtlasBudget;
  for (FontRecord& record : g_fonts.records) record.font = load_font(record, budget);
  io.Fonts->Build();
  io.FontDefault = built_font(g_fonts.default_id);
  // The context must not be left with a font of the old atlas.
  GImGui->Font = GImGui->DrawListSharedData.Font = built_in;
  g_fonts.stale = false;
}

// All fonts share one texture. Dear ImGui's own push would also push that, onto a single window's list, and so
// could not be popped in the next window.
void pop_scaled_font() {
  ImGuiContext& context = *GImGui;
  g_fonts.pushed.back().font->Scale = g_fonts.pushed.back().previous_scale;
  g_fonts.pushed.pop_back();
  context.FontStack.pop_back();
  ImGui::SetCurrentFont(context.FontStack.empty() ? ImGui::GetDefaultFont() : context.FontStack.back());
}

constexpr Scope kFont{"pushed font", Nesting::kLoose, pop_scaled_font};

}  // namespace

void set_up_fonts() { build_atlas(); }

void update_fonts(Renderer& renderer) {
  if (!g_fonts.stale) return;
  build_atlas();
  renderer.imgui_build_fonts_texture();
}

int add_font_from_file(const char* filename, float size_pixels) {
  return ready() && !utils::is_empty(filename) ? add({.filename = filename}, size_pixels) : 0;
}

int add_font_from_memory(const unsigned char* data, size_t size, float size_pixels, const char* name) {
  if (!ready() || !data || size == 0) return 0;
  if (!require(size <= kLargestFile, "the font " + std::string(utils::view(name)) + " is larger than 256 MiB"))
    return 0;
  return add({.data = Bytes(data, data + size), .label = std::string(utils::view(name))}, size_pixels);
}

void rebuild_all_fonts(Renderer* renderer) {
  if (!ready()) return;
  g_fonts.stale = true;
  if (renderer && !GImGui->WithinFrameScope) update_fonts(*renderer);
}

void kill_all_fonts() {
  if (!ready()) return;
  g_fonts.records.clear();
  g_fonts.stale = true;
  reset_default_font();
}

int set_font_glyph_offset(int font, float x, float y) {
  return act_on(find(font), [&](FontRecord& record) { record.glyph_offset = pixels(x, y); });
}

void push_font(int font) { push_font_v2(font, kOwnSize); }

void push_font_v2(int font, float size) {
  if (!in_frame()) return;
  ImFont* current = ImGui::GetFont();
  ImFont* built = built_font(font);
  if (built && size == kOwnSize) size = built->FontSize;
  if (!(size > 0)) size = current->FontSize * current->Scale;

  ImFont* chosen = built ? built : current;
  g_fonts.pushed.push_back({chosen, chosen->Scale});
  chosen->Scale = std::clamp(size, kSmallestSize, kLargestPushedSize) / chosen->FontSize;
  GImGui->FontStack.push_back(chosen);
  ImGui::SetCurrentFont(chosen);
  opened(kFont);
}

void pop_font() { close(kFont); }

int set_default_font(int font) {
  if (!ready()) return 0;
  g_fonts.default_id = font;
  ImGui::GetIO().FontDefault = built_font(font);
  return find(font) != nullptr;
}

void reset_default_font() { set_default_font(0); }

void set_font_global_scale(float scale) {
  if (ready() && require(scale > 0, "the scale is not above 0"))
    ImGui::GetIO().FontGlobalScale = bounded(scale, 0.1f, 32);
}

float get_font_size() { return ready() ? ImGui::GetFontSize() : 0; }

void set_cur_font_display_offset(float, float) {}
void get_cur_font_display_offset(float*, float*) {}

}  // namespace tvc::imgui
