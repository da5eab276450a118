#pragma once

// The contexts of vector drawing. They are shared by the process and not locked.

#include <memory>
#include <vector>

#include "core/runtime/id.h"

namespace tvc {

class Renderer;
namespace nvg {
class Canvas;
}

struct cNVG {
  ~cNVG();

  int id = utils::gen_id();
  std::unique_ptr<nvg::Canvas> context;
};

/// In the order of their creation.
extern std::vector<std::unique_ptr<cNVG>> g_nvg_list;
/// The current record and its context; null unless initialised.
extern cNVG* NVG;
extern nvg::Canvas* vgctx;
extern bool g_nvg_initialized;

void NVG_kill_all_contexts();
/// Null when there is no such one.
nvg::Canvas* NVG_get_context_nvg(int index);
nvg::Canvas* NVG_get_context(int id);

namespace nvg {

/// Creates the current context, unless there is one. 0 and a log line for a renderer that is not OpenGL.
int init(Renderer* renderer, bool antialias);
/// Adds a context for the renderer of init() and returns its id; 0 before init(). It does not become current.
int create_context(Renderer*, bool antialias);
void terminate(Renderer*);
/// Terminates if the contexts use this renderer, which is about to go.
void release_renderer(Renderer* renderer);
/// Whether init() was called, and with this renderer.
bool serves(const Renderer* renderer);

int get_num_contexts();
/// 0 when there is no such one.
int get_context_id(int index);

}  // namespace nvg
}  // namespace tvc
