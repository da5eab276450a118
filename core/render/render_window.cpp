#include "core/render/render_window.h"

#include "core/runtime/id.h"

namespace tvc {

RendererRecord::RendererRecord() : id_(utils::gen_id()) {}

}  // namespace tvc
