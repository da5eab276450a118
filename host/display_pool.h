#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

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

  /// An idle connection, or a new one to the display of that name. Null when none can be opened.
  Lease lease(const std::string& name);
  /// Closes the idle connections. Those that are lent out must have been given back.
  void close_all();
  /// Gives the idle connections up without closing them, for the end of the process to close. Those that are lent
  /// out must have been given back.
  void leave_all_open();

 private:
  std::mutex mutex_;
  std::vector<tvc::x11::Connection> idle_;
};

}  // namespace host
