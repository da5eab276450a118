#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/opengl/opengl.h"
#include "core/runtime/x11.h"

namespace host {

/// The connections on which windows render, kept from one demo to the next. The system's GL library remembers every
/// framebuffer configuration that it has handed out on any connection until the process ends, and a connection that
/// is opened anew has configurations of its own: a connection for each window of each demo would pile them up.
class DisplayPool {
 public:
  class GiveBack {
   public:
    explicit GiveBack(DisplayPool* pool = nullptr) : pool_(pool) {}
    void operator()(_XDisplay* display) const;

   private:
    DisplayPool* pool_;
  };
  /// A connection that is one user's until it is given back.
  using Lease = std::unique_ptr<_XDisplay, GiveBack>;

  /// Begins to open a connection to the display of that name, and to ready it for OpenGL, on a thread of its own:
  /// the next lease of that name for OpenGL takes it, once it is ready.
  void prepare(const std::string& name);
  /// For `opengl`, the prepared connection; else, or without one, an idle one or a new one to the display of that
  /// name. A window of another API is not kept waiting for the driver of OpenGL. Null when none can be opened.
  Lease lease(const std::string& name, bool opengl);
  /// Closes the idle connections. Those that are lent out must have been given back.
  void close_all();
  /// Gives the idle connections up without closing them, for the end of the process to close, and a prepared one
  /// without waiting for it. Those that are lent out must have been given back. Nothing of the pool may be used after.
  void leave_all_open();

 private:
  /// Waits for the prepared connection, which is no longer the pool's.
  std::unique_ptr<tvc::PreparedDisplay> take_prepared();

  std::mutex mutex_;
  std::unique_ptr<tvc::PreparedDisplay> prepared_;
  std::vector<tvc::x11::Connection> idle_;
};

}  // namespace host
