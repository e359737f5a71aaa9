#include "engine/store/ProfileStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::ProfileStore;
using Kind = ProfileStore::Kind;
using store_test::DamagedFiles;
using store_test::LogCapture;
using store_test::ReadFile;
using store_test::TempDir;
using store_test::WriteFile;
namespace fs = std::filesystem;

std::unique_ptr<ProfileStore> OpenOrFail(const fs::path& file) {
  std::string error;
  auto store = ProfileStore::Open(file, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// Runs the same checks on a store in memory and on one in a file.
void ForBothStores(const std::function<void(ProfileStore&)>& check) {
  {
    SCOPED_TRACE("in memory");
    auto store = ProfileStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->path().empty());
    check(*store);
  }
  {
    SCOPED_TRACE("in a file");
    TempDir dir;
    auto store = OpenOrFail(dir / "profile.db");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->path(), dir / "profile.db");
    check(*store);
  }
}

TEST(ProfileStoreValues, IntsAndStringsRoundTripUnderAnyKey) {
  // Keys and values that would break a store that pasted them into SQL or stopped at a NUL.
  const std::string keys[] = {"coins", "", "it's", "'; DROP TABLE prefs; --", "niveau_été", std::string("a\0b", 3)};
  const int ints[] = {0, -1, 42, INT_MAX, INT_MIN};
  const std::string strings[] = {"", "Rex", std::string("x\0y", 3), std::string(100000, 'w')};
  ForBothStores([&](ProfileStore& store) {
    for (const std::string& key : keys) {
      SCOPED_TRACE("key \"" + key + "\"");
      for (int value : ints) {
        store.SetInt(key, value);
        EXPECT_EQ(store.GetInt(key, 7), value);
        EXPECT_EQ(store.KindOf(key), Kind::Int);
        EXPECT_EQ(store.GetString(key, "dflt"), "dflt");
      }
      for (const std::string& value : strings) {
        store.SetString(key, value);
        EXPECT_EQ(store.GetString(key, "dflt"), value);
        EXPECT_EQ(store.KindOf(key), Kind::String);
        EXPECT_EQ(store.GetInt(key, 7), 7);
      }
      store.SetString(key, std::string_view{});  // a view with no data still means ""
      EXPECT_EQ(store.KindOf(key), Kind::String);
      EXPECT_EQ(store.GetString(key, "dflt"), "");
    }
    // "a" and "a\0b" are different keys.
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt(std::string("a\0b", 3), 0), 0);
    EXPECT_EQ(store.GetInt("a", 0), 1);
  });
}

TEST(ProfileStoreValues, MissingKeysReadTheDefault) {
  ForBothStores([](ProfileStore& store) {
    store.SetInt("coins", 5);
    EXPECT_EQ(store.KindOf("bones"), Kind::Missing);
    EXPECT_EQ(store.GetInt("bones", -3), -3);
    EXPECT_EQ(store.GetString("bones", "none"), "none");
    EXPECT_EQ(store.KindOf("coin"), Kind::Missing);  // no prefix matching
  });
}

TEST(ProfileStorePersistence, WritesSurviveTheProcessBeingKilled) {
  TempDir dir;
  const fs::path file = dir / "nested" / "folders" / "profile.db";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = ProfileStore::Open(file, nullptr);
    if (store == nullptr) _exit(2);
    store->SetInt("coins", 120);
    store->SetString("dog", "Biscuit");
    store->SetString("level", "park");
    store->SetInt("level", 3);  // the int replaces the string
    store->SetInt("coins", 125);
    kill(getpid(), SIGKILL);  // no destructor, no clean close: every call must already be on disk
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);

  LogCapture log;
  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins", 0), 125);
  EXPECT_EQ(store->GetString("dog", ""), "Biscuit");
  EXPECT_EQ(store->KindOf("level"), Kind::Int);
  EXPECT_EQ(store->GetInt("level", 0), 3);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(DamagedFiles(file.parent_path()).empty());
}

// Makes a real store with a few pages of data, then overwrites pages after the first with noise.
std::string StoreWithTrashedPages(const fs::path& scratch) {
  {
    auto store = ProfileStore::Open(scratch, nullptr);
    for (int i = 0; i < 300; ++i) store->SetString("bone" + std::to_string(i), std::string(200, 'b'));
  }
  std::string bytes = ReadFile(scratch);
  std::mt19937 noise(7);
  for (size_t i = 4096; i < std::min<size_t>(bytes.size(), 4 * 4096); ++i) bytes[i] = static_cast<char>(noise());
  return bytes;
}

TEST(ProfileStoreDamage, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  std::mt19937 noise(1234);
  std::string random(4096, '\0');
  for (char& c : random) c = static_cast<char>(noise());
  std::string headerThenNoise = std::string("SQLite format 3\0", 16) + random.substr(16);
  TempDir scratchDir;
  struct Case {
    const char* name;
    std::string bytes;
    bool withJournal;  // a stray -wal beside it must go along, not be replayed into the new store
  };
  const Case cases[] = {
      {"a short text file", "these are my dog's notes\n", false},
      {"random bytes", random, true},
      {"a database header followed by noise", headerThenNoise, false},
      {"a store with trashed pages", StoreWithTrashedPages(scratchDir / "profile.db"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "profile.db";
    WriteFile(file, c.bytes);
    const std::string journal = "not a journal either";
    if (c.withJournal) WriteFile(file.string() + "-wal", journal);

    LogCapture log;
    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);

    std::vector<fs::path> moved = DamagedFiles(dir.path());
    std::erase_if(moved, [](const fs::path& p) {
      return p.string().ends_with("-wal") || p.string().ends_with("-shm");
    });
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0]), c.bytes);
    if (c.withJournal) {
      EXPECT_EQ(ReadFile(moved[0].string() + "-wal"), journal);
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(moved[0].string()), std::string::npos) << log.lines[0];

    EXPECT_EQ(store->KindOf("bone1"), Kind::Missing);
    store->SetInt("coins", 9);
    store.reset();
    store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("coins", 0), 9);
    EXPECT_EQ(log.lines.size(), 1u);  // the fresh store is not taken for damage
  }
}

TEST(ProfileStoreDamage, EveryDamagedCopyIsKept) {
  // Several in a row land in the same second, so the names need a counter to stay apart.
  TempDir dir;
  const fs::path file = dir / "profile.db";
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    WriteFile(file, "garbage number " + std::to_string(i));
    ASSERT_NE(OpenOrFail(file), nullptr);
  }
  std::vector<std::string> contents;
  for (const fs::path& p : DamagedFiles(dir.path())) {
    if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) contents.push_back(ReadFile(p));
  }
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage number 0", "garbage number 1", "garbage number 2"}));
  EXPECT_EQ(log.lines.size(), 3u);
}

TEST(ProfileStoreDamage, OtherDatabasesGiveAWorkingStore) {
  const char* schemas[] = {
      "CREATE TABLE scores(x); INSERT INTO scores VALUES(1);",
      "CREATE TABLE prefs(a INTEGER, b TEXT); INSERT INTO prefs VALUES(1, 'x');",
      "CREATE VIEW prefs AS SELECT 1 AS key, 2 AS value;",
  };
  for (const char* schema : schemas) {
    SCOPED_TRACE(schema);
    TempDir dir;
    const fs::path file = dir / "profile.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 4);
    EXPECT_EQ(store->GetInt("coins", 0), 4);
    store.reset();
    store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("coins", 0), 4);
  }
}

TEST(ProfileStoreOpen, UnusableLocationsGiveNullAndNameThePath) {
  TempDir dir;
  WriteFile(dir / "afile", "a plain file");
  fs::create_directories(dir / "adir");
  const fs::path cases[] = {
      dir / "afile" / "profile.db",
      dir / "afile" / "deeper" / "profile.db",
      dir / "adir",  // a folder where the file should be is not damage: it stays put
  };
  for (const fs::path& file : cases) {
    SCOPED_TRACE(file.string());
    LogCapture log;
    std::string error;
    EXPECT_EQ(ProfileStore::Open(file, &error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(ProfileStore::Open(file, nullptr), nullptr);
    EXPECT_TRUE(log.lines.empty());
  }
  EXPECT_TRUE(fs::is_directory(dir / "adir"));
  EXPECT_EQ(ReadFile(dir / "afile"), "a plain file");
  EXPECT_TRUE(DamagedFiles(dir.path()).empty());
}

TEST(ProfileStoreRuntime, FailuresLogOneLineAndReadTheDefault) {
  TempDir dir;
  const fs::path file = dir / "profile.db";
  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  store->SetInt("coins", 8);

  // Someone pulls the table out from under the open store.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  LogCapture log;
  EXPECT_EQ(store->GetInt("coins", -1), -1);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(store->GetString("dog", "Rex"), "Rex");
  EXPECT_EQ(store->KindOf("coins"), Kind::Missing);
  store->SetInt("coins", 9);
  store->SetString("dog", "Biscuit");
  EXPECT_EQ(log.lines.size(), 5u);
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultProfilePath, PrefersAnAbsoluteXdgDataHomeOverHome) {
  struct Case {
    std::optional<std::string> xdg;
    fs::path expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/dogwatch/profile.db"},
      {std::nullopt, "/home/walker/.local/share/dogwatch/profile.db"},
      {"", "/home/walker/.local/share/dogwatch/profile.db"},
      {"relative/share", "/home/walker/.local/share/dogwatch/profile.db"},
  };
  ScopedEnv home("HOME", "/home/walker");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(engine::DefaultProfilePath(), c.expected);
  }
}

}  // namespace
