#pragma once

#include <imgui.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tvc::imgui {

/// A window in which the user walks through folders and chooses a path. It never changes the file system.
class FileDialog {
 public:
  enum Flags { kChooseFolder = 1, kAllowNewName = 2, kNoTitleBar = 4, kCloseOnEscape = 8, kShowHidden = 16 };

  explicit FileDialog(int flags);

  void set_title(std::string title) { title_ = std::move(title); }
  void set_filters(std::vector<std::string> endings);
  /// Stays where it is, and tells the user why, when the folder cannot be read.
  void go_to(const std::filesystem::path& folder);

  void open();
  void close() { open_ = false; }
  bool is_open() const { return open_; }
  void display(ImVec2 size);

  bool has_choice() const { return !choice_.empty(); }
  std::string take_choice() { return std::exchange(choice_, {}); }

 private:
  struct Entry {
    bool is_file;
    std::string sort_key, name;
    auto operator<=>(const Entry&) const = default;
  };

  bool is_listed(const Entry& entry) const;
  void confirm();
  void show_path();
  void show_entries();
  void show_footer();

  int flags_;
  bool open_ = false;
  std::string title_ = "File browser";
  std::vector<std::string> filters_;
  std::filesystem::path folder_;
  std::vector<Entry> entries_;
  bool scroll_to_top_ = false;
  char name_[1024] = "";  ///< Picked from the list or typed.
  std::string problem_;
  std::string choice_;
};

}  // namespace tvc::imgui
