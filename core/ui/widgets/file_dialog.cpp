#include "core/ui/widgets/file_dialog.h"

#include <algorithm>
#include <optional>

#include "core/runtime/text.h"
#include "core/ui/internal.h"
#include "core/ui/windows.h"

namespace tvc::imgui {
namespace {

namespace fs = std::filesystem;

const ImVec4 kFolderColor(0.95f, 0.72f, 0.25f, 1), kProblemColor(1, 0.4f, 0.35f, 1);
constexpr const char* kParent = "..";

/// Writes a name over the last item. As a label it would be cut at "##".
void write_name(const std::string& name, ImVec2 at) {
  ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), name.c_str());
}

void draw_icon(bool is_file, ImVec2 at) {
  ImDrawList& list = *ImGui::GetWindowDrawList();
  const auto point = [&](float x, float y) { return ImFloor(at + ImVec2(x, y) * ImGui::GetFontSize()); };
  if (is_file) return list.AddRect(point(0.2f, 0.1f), point(0.85f, 0.95f), ImGui::GetColorU32(ImGuiCol_TextDisabled));
  list.AddRectFilled(point(0, 0.15f), point(0.45f, 0.4f), ImGui::GetColorU32(kFolderColor), 1);
  list.AddRectFilled(point(0, 0.3f), point(1, 0.9f), ImGui::GetColorU32(kFolderColor), 1);
}

}  // namespace

FileDialog::FileDialog(int flags) : flags_(flags), folder_("/") { go_to("."); }

void FileDialog::set_filters(std::vector<std::string> endings) {
  filters_ = std::move(endings);
  if (open_) go_to(folder_);
}

void FileDialog::open() {
  if (std::exchange(open_, true)) return;
  choice_.clear();
  go_to(folder_);
}

bool FileDialog::is_listed(const Entry& entry) const {
  if (entry.name.starts_with('.') && !(flags_ & kShowHidden)) return false;
  if (!entry.is_file) return true;
  const auto matches = [&](const std::string& ending) {
    return ending == ".*" || utils::ends_with_ignoring_case(entry.name, ending);
  };
  return !(flags_ & kChooseFolder) && (filters_.empty() || std::ranges::any_of(filters_, matches));
}

void FileDialog::go_to(const fs::path& folder) {
  std::error_code error, ignored;
  fs::path target = fs::absolute(folder, ignored).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();

  std::vector<Entry> entries;
  for (fs::directory_iterator found(target, error); !error && found != fs::directory_iterator();
       found.increment(error)) {
    const std::string name = found->path().filename();
    Entry entry{!found->is_directory(ignored), utils::to_lower(name), name};
    if (is_listed(entry)) entries.push_back(std::move(entry));
  }
  problem_ = error ? error.message() : "";
  if (error) return;

  std::ranges::sort(entries);
  if (target.has_relative_path()) entries.insert(entries.begin(), {false, "", kParent});
  entries_ = std::move(entries);
  folder_ = std::move(target);
  scroll_to_top_ = true;
  name_[0] = 0;
}

void FileDialog::confirm() {
  std::error_code ignored;
  const fs::path path = *name_ ? (folder_ / name_).lexically_normal() : folder_;
  const bool is_folder = fs::is_directory(path, ignored), wants_folder = flags_ & kChooseFolder;
  if (is_folder && !wants_folder) return go_to(path);
  const bool acceptable = fs::exists(path, ignored)
                              ? is_folder == wants_folder
                              : (flags_ & kAllowNewName) && fs::is_directory(path.parent_path(), ignored);
  if (acceptable) {
    choice_ = path;
    close();
  } else {
    problem_ = wants_folder ? "No such folder" : "No such file";
  }
}

void FileDialog::show_path() {
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  std::optional<fs::path> clicked;
  fs::path so_far;
  for (const fs::path& part : folder_) {
    const float width = ImGui::CalcTextSize(part.c_str()).x + 2 * padding.x;
    if (!so_far.empty()) ImGui::SameLine(0, 2);
    if (!so_far.empty() && width > ImGui::GetContentRegionAvail().x) ImGui::NewLine();
    so_far /= part;
    ImGui::PushID(static_cast<int>(so_far.native().size()));
    if (ImGui::Button("##part", {width, 0})) clicked = so_far;
    write_name(part, ImGui::GetItemRectMin() + padding);
    ImGui::PopID();
  }
  if (clicked) go_to(*clicked);
}

void FileDialog::show_entries() {
  if (std::exchange(scroll_to_top_, false)) ImGui::SetScrollY(0);
  std::optional<Entry> opened;
  ImGuiListClipper clipper;
  clipper.Begin(entries_.size(), ImGui::GetTextLineHeightWithSpacing());
  while (clipper.Step()) {
    for (int index = clipper.DisplayStart; index < clipper.DisplayEnd; ++index) {
      const Entry& entry = entries_[index];
      const ImVec2 at = ImGui::GetCursorScreenPos();
      ImGui::PushID(index);
      ImGui::Selectable("##entry", entry.name == name_);
      ImGui::PopID();
      if (ImGui::IsItemClicked()) {
        utils::copy_text(name_, entry.name);
        if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) opened = entry;
      }
      draw_icon(entry.is_file, at);
      write_name(entry.name, at + ImVec2(1.4f * ImGui::GetFontSize(), 0));
    }
  }
  if (opened) opened->is_file ? confirm() : go_to(folder_ / opened->name);
}

void FileDialog::show_footer() {
  ImGui::SetNextItemWidth(-FLT_MIN);
  const bool entered =
      ImGui::InputTextWithHint("##name", "name or path", name_, sizeof name_, ImGuiInputTextFlags_EnterReturnsTrue);
  const ImVec2 button(5 * ImGui::GetFontSize(), 0);
  if (ImGui::Button("OK", button) || entered) confirm();
  ImGui::SameLine();
  if (ImGui::Button("Cancel", button)) close();
  if (!problem_.empty()) {
    ImGui::SameLine();
    ImGui::TextColored(kProblemColor, "%s", problem_.c_str());
    return;
  }
  for (const std::string& ending : filters_) {
    ImGui::SameLine();
    ImGui::TextDisabled("%s", ending.c_str());
  }
}

void FileDialog::display(ImVec2 size) {
  if (!open_) return;
  if (size.x <= 0 || size.y <= 0) size = ImVec2(40, 28) * ImGui::GetFontSize();
  ImGui::SetNextWindowSize(size, ImGuiCond_Appearing);
  ImGui::SetNextWindowPos(ImGui::GetIO().DisplaySize / 2, ImGuiCond_Appearing, {0.5f, 0.5f});
  const int window_flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                           (flags_ & kNoTitleBar ? ImGuiWindowFlags_NoTitleBar : 0);
  if (begin_v2((title_ + "###file_browser").c_str(), window_flags, &open_)) {
    show_path();
    if (ImGui::BeginChild("entries", {0, -2 * ImGui::GetFrameHeightWithSpacing()}, true)) show_entries();
    ImGui::EndChild();
    show_footer();
    const bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows);
    if ((flags_ & kCloseOnEscape) && focused && ImGui::IsKeyPressedMap(ImGuiKey_Escape)) close();
  }
  end();
}

}  // namespace tvc::imgui
