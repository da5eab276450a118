#pragma once

#include "core/scene/object.h"

namespace tvc {

/// The place of an LED bar in a scene. It draws nothing.
class OstelLedBar : public Object {
 public:
  static constexpr NodeType kType = NodeType::kOstelLedBar;

  OstelLedBar() { set_type(kType); }
};

}  // namespace tvc
