#include "core/runtime/handle.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/runtime/dynamic_library.h"
#include "tests/support/log_capture.h"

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

// As on a system without the development package, where only the versioned name of a library exists.
TEST(DynamicLibrary, OpensTheFirstCandidateThatExists) {
  const tvc::DynamicLibrary library({"", "libtarvon-no-such-library.so", "libcurl.so.4"});
  ASSERT_TRUE(library) << library.error();
  EXPECT_TRUE(library.error().empty());
  EXPECT_NE(library.symbol("curl_easy_init"), nullptr);
  EXPECT_EQ(library.symbol("no_such_export"), nullptr);

  const tvc::DynamicLibrary none({"libtarvon-no-such-library.so", ""});
  EXPECT_FALSE(none);
  EXPECT_NE(none.error().find("libtarvon-no-such-library.so"), std::string::npos) << none.error();
  EXPECT_EQ(none.symbol("curl_easy_init"), nullptr);
}

TEST(DynamicLibrary, NamesTheFirstExportThatIsMissing) {
  tvc::DynamicLibrary library("libcurl.so.4");
  EXPECT_NE(library.entry<void*()>("curl_easy_init"), nullptr);
  EXPECT_TRUE(library.complete());
  EXPECT_EQ(library.entry<void()>("no_such_export"), nullptr);
  EXPECT_NE(library.entry<void*()>("curl_easy_init"), nullptr);
  EXPECT_EQ(library.entry<void()>("nor_this_one"), nullptr);
  EXPECT_FALSE(library.complete());
  EXPECT_EQ(library.error(), "libcurl.so.4 has no no_such_export");

  tvc::DynamicLibrary none("libtarvon-no-such-library.so");
  EXPECT_EQ(none.entry<void*()>("curl_easy_init"), nullptr);
  EXPECT_FALSE(none.complete());
  EXPECT_NE(none.error().find("libtarvon-no-such-library.so"), std::string::npos) << none.error();
}

struct Missing {
  tvc::DynamicLibrary library{"libtarvon-no-such-library.so"};
  tvc::Export<int(int)> twice{library, "twice"};
};

struct Incomplete {
  tvc::DynamicLibrary library{"libcurl.so.4"};
  tvc::Export<void*()> init{library, "curl_easy_init"};
  tvc::Export<void()> missing{library, "no_such_export"};
};

TEST(OpenOnFirstUse, SaysOnceWhyALibraryCannotBeHad) {
  const test::LogCapture log;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(tvc::open_on_first_use<Missing>("The doubler"), nullptr);
    EXPECT_EQ(tvc::open_on_first_use<Incomplete>("The transfers"), nullptr);
  }
  EXPECT_EQ(log.count("The doubler unavailable: libtarvon-no-such-library.so"), 1) << log.text();
  EXPECT_EQ(log.count("The transfers unavailable: libcurl.so.4 has no no_such_export"), 1) << log.text();
}

struct Present {
  tvc::DynamicLibrary library{"libcurl.so.4"};
  tvc::Export<void*()> init{library, "curl_easy_init"};
};

struct Absent {
  tvc::DynamicLibrary library{"libtarvon-no-such-library.so"};
};

TEST(OpenOnFirstUse, HandsTheReasonToTheCallThatTried) {
  std::vector<std::string> reasons;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(tvc::open_on_first_use<Absent>([&](const std::string& reason) { reasons.push_back(reason); }), nullptr);
  }
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_THAT(reasons[0], testing::HasSubstr("libtarvon-no-such-library.so"));

  // Whatever kind of report each call gives, they all find the one library.
  const test::LogCapture log;
  const Present* present =
      tvc::open_on_first_use<Present>([&](const std::string& reason) { reasons.push_back(reason); });
  ASSERT_NE(present, nullptr);
  EXPECT_EQ(tvc::open_on_first_use<Present>("The transfers"), present);
  EXPECT_EQ(tvc::open_on_first_use<Present>([](const std::string&) {}), present);
  EXPECT_EQ(reasons.size(), 1u);
  EXPECT_EQ(log.count(""), 0) << log.text();
}

}  // namespace
