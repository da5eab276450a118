#include "core/ui/vector/contexts.h"

#include "core/runtime/log.h"
#include "core/ui/vector/canvas.h"

namespace tvc {

std::vector<std::unique_ptr<cNVG>> g_nvg_list;
cNVG* NVG = nullptr;
nvg::Canvas* vgctx = nullptr;
bool g_nvg_initialized = false;

namespace {

Renderer* g_renderer = nullptr;

cNVG* add_context(Renderer* renderer, bool antialias) {
  std::unique_ptr<nvg::Backend> backend = nvg::create_backend(renderer);
  if (!backend) return nullptr;
  auto record = std::make_unique<cNVG>();
  record->context = std::make_unique<nvg::Canvas>(std::move(backend), antialias);
  return g_nvg_list.emplace_back(std::move(record)).get();
}

const cNVG* record_at(int index) {
  return index >= 0 && index < nvg::get_num_contexts() ? g_nvg_list[index].get() : nullptr;
}

}  // namespace

cNVG::~cNVG() = default;

void NVG_kill_all_contexts() {
  NVG = nullptr;
  vgctx = nullptr;
  g_nvg_list.clear();
}

nvg::Canvas* NVG_get_context_nvg(int index) {
  const cNVG* record = record_at(index);
  return record ? record->context.get() : nullptr;
}

nvg::Canvas* NVG_get_context(int id) {
  for (const auto& record : g_nvg_list) {
    if (record->id == id) return record->context.get();
  }
  return nullptr;
}

namespace nvg {

int init(Renderer* renderer, bool antialias) {
  if (g_nvg_initialized) return 1;
  NVG = add_context(renderer, antialias);
  if (!NVG) {
    tracef_error("NanoVG - unable to initialize!");
    return 0;
  }
  vgctx = NVG->context.get();
  g_renderer = renderer;
  g_nvg_initialized = true;
  return 1;
}

int create_context(Renderer*, bool antialias) {
  if (!g_nvg_initialized) return 0;
  const cNVG* record = add_context(g_renderer, antialias);
  if (!record) tracef_error("NanoVG - unable to create a new context!");
  return record ? record->id : 0;
}

void terminate(Renderer*) {
  NVG_kill_all_contexts();
  g_renderer = nullptr;
  g_nvg_initialized = false;
}

void release_renderer(Renderer* renderer) {
  if (renderer == g_renderer) terminate(renderer);
}

bool serves(const Renderer* renderer) { return g_nvg_initialized && renderer == g_renderer; }

int get_num_contexts() { return g_nvg_list.size(); }

int get_context_id(int index) {
  const cNVG* record = record_at(index);
  return record ? record->id : 0;
}

}  // namespace nvg
}  // namespace tvc
