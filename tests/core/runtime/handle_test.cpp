#include "core/runtime/handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Note {
  std::vector<int>* freed = nullptr;
  void operator()(int value) const { freed->push_back(value); }
};

TEST(Handle, FreesEachObjectOnceWhereverItWasMoved) {
  std::vector<int> freed;
  {
    tvc::Handle<int, Note> first(1, {&freed});
    tvc::Handle<int, Note> second(2, {&freed});
    tvc::Handle<int, Note> given_up(3, {&freed});
    second = std::move(first);
    EXPECT_EQ(freed, std::vector{2});
    EXPECT_EQ(given_up.release(), 3);
    const auto last = std::move(second);
  }
  EXPECT_EQ(freed, (std::vector{2, 1}));
}

}  // namespace
