#include "engine/lua/ui/imgui.h"

#include "engine/lua/libraries.h"

namespace tve {

const ScriptLibrary LuaLibTveImGui{"imgui",           kImGuiWindowEntries, kImGuiWidgetEntries, kImGuiLayoutEntries,
                                   kImGuiPlotEntries, kImGuiEditorEntries, kImGuiNodeEntries,   kImGuiIndicatorEntries,
                                   kImGuiOlderEntries};

}  // namespace tve
