#include "core/opengl/entry_points.h"

#include <cstdio>

#include "core/opengl/renderer_opengl.h"
#include "core/runtime/log.h"

// Last, because Xlib's macros take common words.
#include <GL/glx.h>

namespace tvc {
namespace {

void report_lookup(const char* name, bool found) {
  const std::string line =
      utils::format("OpenGL function pointer - %s %s", name, found ? "FETCHED OK." : "NOT AVAILABLE!");
  tracef("%s", line.c_str());
  std::printf("\n%s", line.c_str());
}

TVC_Renderer_OpenGL_Func& shared_table() {
  static TVC_Renderer_OpenGL_Func table;
  return table;
}

}  // namespace

void* _TVC_get_proc_address(const char* name) {
  return name ? reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name))) : nullptr;
}

gl::EntryPointSlot::EntryPointSlot(TVC_Renderer_OpenGL_Func* table, const char* name, Feature feature)
    : name_(name), feature_(feature) {
  table->slots_.push_back(this);
}

TVC_Renderer_OpenGL_Func::TVC_Renderer_OpenGL_Func() = default;

int TVC_Renderer_OpenGL_Func::init(bool log_lookups) {
  return init(log_lookups, gl::ContextInfo::of_current_context());
}

int TVC_Renderer_OpenGL_Func::init(bool log_lookups, const gl::ContextInfo& context, Lookup lookup) {
  for (gl::EntryPointSlot* slot : slots_) {
    slot->address_ = context.offers(slot->feature_) ? lookup(slot->name_) : nullptr;
    if (log_lookups) report_lookup(slot->name_, slot->address_);
  }
  initialized_ = true;
  return 1;
}

void TVC_Renderer_OpenGL_Func::copy_from(const TVC_Renderer_OpenGL_Func& other) {
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i]->address_ = other.slots_[i]->address_;
  initialized_ = other.initialized_;
}

void TVC_Renderer_OpenGL_Func::clear() {
  for (gl::EntryPointSlot* slot : slots_) slot->address_ = nullptr;
  initialized_ = false;
}

const TVC_Renderer_OpenGL_Func& gl::shared_entry_points() { return shared_table(); }

}  // namespace tvc

int _gl_init_func_pointers(tvc::Renderer* renderer) {
  const auto* opengl = dynamic_cast<tvc::RendererOpenGL*>(renderer);
  if (!opengl) return 0;
  static tvc::ThreadLock lock;
  const tvc::ScopedLock hold(lock);
  if (!tvc::shared_table().is_initialized()) tvc::shared_table().copy_from(opengl->entry_points());
  return 1;
}
