#pragma once

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/ui_user.h"

namespace ui = tvc::imgui;

/// The UI without a screen.
class Ui : public testing::Test {
 protected:
  test::LogCapture log;
  test::RecordingRenderer renderer;
  test::UiUser user{&renderer};
};
