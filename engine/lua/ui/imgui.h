#pragma once

#include "engine/lua/library.h"

namespace tve {

/// The runs of tv_imgui's entries, each in the file of its topic. They are `constinit`, so that imgui.cpp can put the
/// library together from them while the program starts.
extern const Entries kImGuiWindowEntries, kImGuiWidgetEntries, kImGuiLayoutEntries, kImGuiPlotEntries,
    kImGuiEditorEntries, kImGuiNodeEntries, kImGuiIndicatorEntries;
/// The marker that ends the listed entries, and those behind it.
extern const Entries kImGuiOlderEntries;

}  // namespace tve
