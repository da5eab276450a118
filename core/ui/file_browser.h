#pragma once

// The UI's one dialog for choosing a file. Until it is made, the other functions do nothing and answer 0.

namespace tvc::imgui {

/// Makes the dialog anew, closed, in the working directory. The flags add up: 1 chooses a folder, 2 also takes the
/// name of a file that does not exist yet, 4 has no title bar, 8 closes on Escape, 16 lists hidden files.
void file_browser_init(int flags);
/// Sets the dialog's title.
void file_browser_set_title(const char* title);
/// Goes to a folder.
void file_browser_set_current_directory(const char* directory);
/// Lists only the files with one of the endings added, such as ".png", in any letter case; ".*" stands for all.
void file_browser_add_type_filter(const char* extension);
void file_browser_clear_type_filters();

/// Opens or closes the dialog. The user's choice also closes it.
void file_browser_open();
void file_browser_close();
/// Whether the dialog is open.
bool file_browser_is_opened();
/// Shows the dialog if it is open, at first in this size. Call it in every frame.
void file_browser_display(int width, int height);

/// Whether the user has made a choice that has not been fetched.
bool file_browser_has_selected();
/// Fetches the chosen path, which lasts until the next call. It is empty when there is none.
const char* file_browser_get_selected();

}  // namespace tvc::imgui
