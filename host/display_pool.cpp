#include "host/display_pool.h"

#include <utility>

namespace host {

void DisplayPool::GiveBack::operator()(_XDisplay* display) const {
  tvc::x11::Connection connection(display);
  if (!pool_) return;
  const std::scoped_lock lock(pool_->mutex_);
  pool_->idle_.push_back(std::move(connection));
}

void DisplayPool::prepare(const std::string& name) {
  auto prepared = std::make_unique<tvc::PreparedDisplay>(name);
  const std::scoped_lock lock(mutex_);
  prepared_.swap(prepared);
}

std::unique_ptr<tvc::PreparedDisplay> DisplayPool::take_prepared() {
  const std::scoped_lock lock(mutex_);
  return std::move(prepared_);
}

DisplayPool::Lease DisplayPool::lease(const std::string& name, bool opengl) {
  tvc::x11::Connection connection;
  // The wait is outside the lock, which windows that give their connections back take.
  if (const std::unique_ptr<tvc::PreparedDisplay> prepared = opengl ? take_prepared() : nullptr;
      prepared && prepared->name() == name) {
    connection = prepared->take();
  }
  {
    const std::scoped_lock lock(mutex_);
    if (!connection && !idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (!connection) connection = tvc::x11::open_display(name);
  return Lease(connection.release(), GiveBack(this));
}

void DisplayPool::close_all() {
  take_prepared().reset();
  const std::scoped_lock lock(mutex_);
  idle_.clear();
}

void DisplayPool::leave_all_open() {
  // One that no window took, as in a run whose demo cannot be read, may still be loading the driver: the end of the
  // process ends its thread too, and no one waits for it.
  static_cast<void>(take_prepared().release());
  const std::scoped_lock lock(mutex_);
  for (tvc::x11::Connection& connection : idle_) static_cast<void>(connection.release());
  idle_.clear();
}

}  // namespace host
