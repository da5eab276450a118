#include "core/runtime/sqlite.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace tvc::sqlite3db {
namespace {

TEST(Sqlite, StatementsKeepTheirOwnCopiesOfWhatIsBound) {
  int db = 0, insert = 0;
  ASSERT_EQ(open_v1(":memory:", &db), kOk);
  ASSERT_EQ(exec(db, "create table t(name, data)"), kOk);
  ASSERT_EQ(prepare_v2(db, "insert into t values(?, ?)", &insert), kOk);
  EXPECT_TRUE(bind_text({db, insert}, 1, std::string(40, 'n').c_str()));
  EXPECT_TRUE(bind_blob({db, insert}, 2, Bytes{1, 0, 2}));
  EXPECT_FALSE(bind_int({db, insert}, 3, 0));
  ASSERT_EQ(prepare(db, "select 1"), kOk);
  EXPECT_EQ(finalize({db}), kOk);
  EXPECT_EQ(step({db, insert}), kDone);

  ASSERT_EQ(prepare(db, "select name, data, null from t"), kOk);
  ASSERT_EQ(step({db}), kRow);
  EXPECT_EQ(get_column_name({db}, 1), "data");
  EXPECT_EQ(column_get_text({db}, 0), std::string(40, 'n'));
  EXPECT_EQ(to_bytes(*column_get_blob({db}, 1)), (Bytes{1, 0, 2}));
  EXPECT_EQ(column_get_text({db}, 2), "");
  EXPECT_FALSE(get_column_name({db}, 3));
  EXPECT_EQ(close(db), kOk);
  EXPECT_EQ(step({db, insert}), kError);
}

TEST(Sqlite, FailuresAreReported) {
  const test::LogCapture log;
  int db = 0;
  EXPECT_NE(open_v1("/no/such/folder/db", &db), kOk);
  EXPECT_TRUE(log.contains("[SQLite3] unable to open the database /no/such/folder/db"));
  EXPECT_EQ(open_v1(":memory:", nullptr), kError);
  EXPECT_FALSE(get_column_count({db}));

  ASSERT_EQ(open_v1(":memory:", &db), kOk);
  EXPECT_EQ(get_column_count({db}), 0);
  EXPECT_EQ(exec(db, "select * from nothing_here"), kError);
  EXPECT_TRUE(log.contains("[SQLite3] SQL error: no such table"));
  ASSERT_EQ(prepare(db, "select 1"), kOk);
  EXPECT_EQ(step({db, 0}), kError);
  EXPECT_EQ(prepare(db, "nonsense"), kError);
  EXPECT_EQ(step({db}), kError) << "the earlier statement must not run in its place";
}

}  // namespace
}  // namespace tvc::sqlite3db
