#include "host/display_pool.h"

#include <utility>

namespace host {

void DisplayPool::GiveBack::operator()(_XDisplay* display) const {
  tvc::x11::Connection connection(display);
  if (!pool_) return;
  const std::scoped_lock lock(pool_->mutex_);
  pool_->idle_.push_back(std::move(connection));
}

DisplayPool::Lease DisplayPool::lease(const std::string& name) {
  tvc::x11::Connection connection;
  {
    const std::scoped_lock lock(mutex_);
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (!connection) connection = tvc::x11::open_display(name);
  return Lease(connection.release(), GiveBack(this));
}

void DisplayPool::close_all() {
  const std::scoped_lock lock(mutex_);
  idle_.clear();
}

void DisplayPool::leave_all_open() {
  const std::scoped_lock lock(mutex_);
  for (tvc::x11::Connection& connection : idle_) static_cast<void>(connection.release());
  idle_.clear();
}

}  // namespace host
