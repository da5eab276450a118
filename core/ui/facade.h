#pragma once

// The immediate-mode UI: flat functions over one Dear ImGui context for the whole process.
//
//   init(renderer, window);                  once
//   frame_begin(...); begin_v2(...); button(...); end(); frame_end(); frame_render(renderer);
//
// Flags, conditions and style variables carry the numbers of Dear ImGui 1.93, whichever version is linked. Text is
// shown as it is and never taken for a format. A call that cannot be honoured (before `init`, outside a frame, with
// a null label, an end without its begin) does nothing, answers 0 and is logged once; what is left open is closed
// for the caller. Null outputs are skipped. Only the functions of input.h may be called from other threads.

#include "core/ui/controls.h"
#include "core/ui/data_plots.h"
#include "core/ui/draw_lists.h"
#include "core/ui/file_browser.h"
#include "core/ui/fonts.h"
#include "core/ui/frame.h"
#include "core/ui/gizmos.h"
#include "core/ui/input.h"
#include "core/ui/item_plots.h"
#include "core/ui/knobs.h"
#include "core/ui/layout.h"
#include "core/ui/lists.h"
#include "core/ui/memory_editors.h"
#include "core/ui/menus.h"
#include "core/ui/new_version.h"
#include "core/ui/nodes.h"
#include "core/ui/samples.h"
#include "core/ui/spinners.h"
#include "core/ui/style.h"
#include "core/ui/tables.h"
#include "core/ui/text.h"
#include "core/ui/text_editors.h"
#include "core/ui/value_plots.h"
#include "core/ui/windows.h"
