/*
 * Checks the desktop profile store against real files: what it writes must survive a kill, damage
 * must be set aside, foreign databases must be left alone and failed writes must be kept until
 * they can be stored. Tests typically prepare a file in a temporary folder, with raw bytes or with
 * plain SQLite, then open it as a store and compare the values, the captured log and the files
 * left beside it. Forked children stand in for a game that is killed or that holds the profile. A
 * file can be open in one store at a time, so tests close a store before they reopen its file. The
 * value tests also run on the stores in memory and in a page's storage.
 */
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

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/MemoryPageStorage.h"
#include "tests/engine/store/FaultyDisk.h"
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

// Returns null after recording the failure, because a function with a return value cannot use
// ASSERT. Callers that go on to use the store have to check it themselves.
std::unique_ptr<ProfileStore> OpenOrFail(const fs::path& file) {
  std::string error;
  auto store = ProfileStore::Open(file, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// Runs the same checks on a store in memory, on one in a file and on one in a page's storage.
void ForEveryStore(const std::function<void(ProfileStore&)>& check) {
  {
    SCOPED_TRACE("in memory");
    auto store = ProfileStore::OpenInMemory();
    // A failed ASSERT returns from ForEveryStore only, so the kinds of store that follow are then
    // not tried.
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->path().empty());
    check(*store);
  }
  {
    SCOPED_TRACE("in a file");
    TempDir dir;
    // Created after dir, so the store is closed before dir is destroyed.
    auto store = OpenOrFail(dir / "profile.db");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->path(), dir / "profile.db");
    check(*store);
  }
  {
    SCOPED_TRACE("in a page's storage");
    auto store = ProfileStore::OpenInPage(std::make_unique<engine::MemoryPageStorage>(), nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->path().empty());
    check(*store);
  }
}

TEST(ProfileStoreValues, IntsAndStringsRoundTripUnderAnyKey) {
  // Keys and values that would break a store that pasted them into SQL or stopped at a NUL.
  const std::string keys[] = {"coins", "", "it's", "'; DROP TABLE prefs; --", "niveau_été", std::string("a\0b", 3)};
  const int ints[] = {0, -1, 42, INT_MAX, INT_MIN};
  // The lengths are given because a plain literal would end at its NUL. The last string has 100000
  // bytes, more than the largest SQLite page of 65536, so in a file it has to spread over several
  // pages.
  const std::string strings[] = {"", "Rex", std::string("x\0y", 3), std::string(100000, 'w')};
  ForEveryStore([&](ProfileStore& store) {
    for (const std::string& key : keys) {
      SCOPED_TRACE("key \"" + key + "\"");
      for (int value : ints) {
        store.SetInt(key, value);
        // 7 is not among the ints, so getting it back would mean that the default was read. The
        // values follow one another under the same key, so each write also has to replace the one
        // before, and the first int of a key replaces nothing or a string.
        EXPECT_EQ(store.GetInt(key, 7), value);
        EXPECT_EQ(store.KindOf(key), Kind::Int);
        EXPECT_EQ(store.GetString(key, "dflt"), "dflt");
      }
      for (const std::string& value : strings) {
        store.SetString(key, value);
        EXPECT_EQ(store.GetString(key, "dflt"), value);
        EXPECT_EQ(store.KindOf(key), Kind::String);
        // An int read of a string gives the default even for "", which must not be converted to 0.
        EXPECT_EQ(store.GetInt(key, 7), 7);
      }
      store.SetString(key, std::string_view{});  // a view with no data still means ""
      // SQLite binds a null text pointer as NULL, not as empty text, so the kind is checked as
      // well as the text.
      EXPECT_EQ(store.KindOf(key), Kind::String);
      EXPECT_EQ(store.GetString(key, "dflt"), "");
    }
    // "a" and "a\0b" are different keys.
    store.SetInt("a", 1);
    // The loop left this key holding an empty string, so an int read gives the default 0. A store
    // that cut the key at the NUL would find the 1 just stored under "a".
    EXPECT_EQ(store.GetInt(std::string("a\0b", 3), 0), 0);
    EXPECT_EQ(store.GetInt("a", 0), 1);
  });
}

TEST(ProfileStoreValues, MissingKeysReadTheDefault) {
  ForEveryStore([](ProfileStore& store) {
    store.SetInt("coins", 5);
    EXPECT_EQ(store.KindOf("bones"), Kind::Missing);
    EXPECT_EQ(store.GetInt("bones", -3), -3);
    EXPECT_EQ(store.GetString("bones", "none"), "none");
    EXPECT_EQ(store.KindOf("coin"), Kind::Missing);  // no prefix matching
  });
}

TEST(ProfileStorePersistence, WritesSurviveTheProcessBeingKilled) {
  TempDir dir;
  // The test does not create these two folders, so Open has to.
  const fs::path file = dir / "nested" / "folders" / "profile.db";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = ProfileStore::Open(file, nullptr);
    // _exit skips the destructors and output buffers copied from the parent, so the child does not
    // behave like a second test run. The codes 2 and 3 tell a failed open from a kill that did not
    // happen.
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
  // Only death by a signal shows that the child got through its writes to the kill. A normal exit
  // means it stopped early, and the status says where.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);

  LogCapture log;
  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins", 0), 125);
  EXPECT_EQ(store->GetString("dog", ""), "Biscuit");
  EXPECT_EQ(store->KindOf("level"), Kind::Int);
  EXPECT_EQ(store->GetInt("level", 0), 3);
  // Recovering after a kill is an ordinary open, so it must neither log anything nor move a file
  // aside.
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(DamagedFiles(file.parent_path()).empty());
}

// Makes a real store with a few pages of data, then overwrites pages after the first with noise.
std::string StoreWithTrashedPages(const fs::path& scratch) {
  {
    auto store = ProfileStore::Open(scratch, nullptr);
    // 300 values of 200 bytes make at least 60000 bytes, well past the 16384 that the loop below
    // reaches. The store closes at the end of this block, before its file is read.
    for (int i = 0; i < 300; ++i) store->SetString("bone" + std::to_string(i), std::string(200, 'b'));
  }
  std::string bytes = ReadFile(scratch);
  std::mt19937 noise(7);
  // Overwrites bytes 4096 to 16383, which are pages two to four when a page has 4096 bytes. The
  // first page keeps its valid header, so the damage cannot be found by looking at the start of
  // the file. The fixed seed gives the same noise in every run.
  for (size_t i = 4096; i < std::min<size_t>(bytes.size(), 4 * 4096); ++i) bytes[i] = static_cast<char>(noise());
  return bytes;
}

TEST(ProfileStoreDamage, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  std::mt19937 noise(1234);
  std::string random(4096, '\0');
  for (char& c : random) c = static_cast<char>(noise());
  // The 16 bytes include the NUL that ends SQLite's file signature. With the 4080 bytes taken from
  // random, the file is 4096 bytes long.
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
    // Journal files moved along with the database also count as damaged files. Dropping them
    // leaves the copies of the database itself, of which there must be one.
    std::erase_if(moved, [](const fs::path& p) {
      return p.string().ends_with("-wal") || p.string().ends_with("-shm");
    });
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0]), c.bytes);
    if (c.withJournal) {
      // The journal has to take the copy's new name plus "-wal", since SQLite finds a journal by
      // the name of its database.
      EXPECT_EQ(ReadFile(moved[0].string() + "-wal"), journal);
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(moved[0].string()), std::string::npos) << log.lines[0];

    // bone1 was written to the store whose pages were trashed, so finding it here would mean that
    // old content got into the fresh store.
    EXPECT_EQ(store->KindOf("bone1"), Kind::Missing);
    store->SetInt("coins", 9);
    // The first store has to be gone before the next open, which would otherwise be refused
    // because the file is in use.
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
    // The returned store is destroyed at the end of this statement, so the next round can
    // overwrite the fresh file with new garbage.
    ASSERT_NE(OpenOrFail(file), nullptr);
  }
  std::vector<std::string> contents;
  for (const fs::path& p : DamagedFiles(dir.path())) {
    if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) contents.push_back(ReadFile(p));
  }
  // Sorted so that the comparison does not depend on the order in which the copies are listed.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage number 0", "garbage number 1", "garbage number 2"}));
  EXPECT_EQ(log.lines.size(), 3u);
}

// Runs SQL on a file with SQLite itself, as another program would.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  // SQLite sets message only on an error, so it may be null here and must not be streamed as it
  // is. sqlite3_free accepts null too.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

int ReadPragma(const fs::path& file, const char* pragma) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  int value = -1;
  if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + pragma).c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    value = sqlite3_column_int(stmt, 0);
  }
  // The statement has to go before the connection, because sqlite3_close refuses to close while a
  // statement is open. Finalizing a null statement does nothing.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

// Marks a database as the store's own, so that the case using it is refused for its version and
// not for its id.
const std::string kStamp = "PRAGMA application_id = " + std::to_string(ProfileStore::kApplicationId) + ";";

TEST(ProfileStoreFormat, OtherDatabasesAreRefusedAndLeftExactlyAsTheyWere) {
  struct Case {
    const char* name;
    std::string sql;
    const char* says;
  };
  // The next test shows that the plain prefs table, with no id and no user version, is accepted.
  // The cases below that contain this same table are therefore refused for what is added to it:
  // another table, a trigger, a foreign id or a user version.
  const Case cases[] = {
      {"another program's table", "CREATE TABLE scores(x); INSERT INTO scores VALUES(1);", "another program"},
      {"a prefs table of other columns", "CREATE TABLE prefs(a INTEGER, b TEXT); INSERT INTO prefs VALUES(1, 'x');",
       "another program"},
      {"a view called prefs", "CREATE VIEW prefs AS SELECT 1 AS key, 2 AS value;", "another program"},
      {"prefs beside another table", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value); CREATE TABLE t(x);",
       "another program"},
      {"prefs under a trigger",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
       "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END;",
       "another program"},
      {"prefs with another program's id", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value); PRAGMA application_id = 7;",
       "another program"},
      {"prefs with a user version", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value); PRAGMA user_version = 3;",
       "another program"},
      {"a store of a newer version",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES('Gold', 5);" + kStamp +
           "PRAGMA user_version = " + std::to_string(ProfileStore::kSchemaVersion + 1) + ";",
       "newer version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "profile.db";
    RunSql(file, c.sql);
    // Taken after RunSql has closed its connection, so a later difference can only come from the
    // attempt to open the store.
    const std::string before = ReadFile(file);

    LogCapture log;
    std::string error;
    EXPECT_EQ(ProfileStore::Open(file, &error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // Not one byte written: no table added, no switch to the WAL journal, nothing moved aside.
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    // The lock file must not appear either: a refused database gets no new files beside it.
    EXPECT_FALSE(fs::exists(file.string() + ".lock"));
    EXPECT_TRUE(DamagedFiles(dir.path()).empty());
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST(ProfileStoreFormat, EmptyAndUnstampedFilesBecomeStampedStores) {
  struct Case {
    const char* name;
    std::string sql;  // empty: a file of zero bytes
    int gold;         // what the file held, -1 for nothing
  };
  const Case cases[] = {
      {"a file of zero bytes", "", -1},
      {"a profile written before the stamp",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES('Gold', 120);", 120},
      {"a profile from before the stamp, still in its WAL journal",
       "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
       "INSERT INTO prefs VALUES('Gold', 75);",
       75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "profile.db";
    if (c.sql.empty()) {
      // SQLite may put off creating a file until there is something to write, so the empty file is
      // made directly.
      WriteFile(file, "");
    } else {
      RunSql(file, c.sql);
    }
    LogCapture log;
    {
      auto store = OpenOrFail(file);
      ASSERT_NE(store, nullptr);
      // For the file of zero bytes, -1 is both the default and the expected value, so that case
      // checks that no Gold appeared. The others must still hold their 120 and 75.
      EXPECT_EQ(store->GetInt("Gold", -1), c.gold);
      store->SetInt("Point", 3);
    }
    EXPECT_EQ(ReadPragma(file, "application_id"), ProfileStore::kApplicationId);
    EXPECT_EQ(ReadPragma(file, "user_version"), ProfileStore::kSchemaVersion);
    auto again = OpenOrFail(file);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInt("Point", 0), 3);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(DamagedFiles(dir.path()).empty());
  }
}

TEST(ProfileStoreLock, ASecondGameOnTheProfileIsRefusedNamingTheFirst) {
  TempDir dir;
  const fs::path file = dir / "profile.db";
  // The child sends one byte once its open has succeeded or failed. The parent blocks on the read
  // until then, so the second open cannot come before the first and no sleep is needed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    auto store = ProfileStore::Open(file, nullptr);
    const char byte = store != nullptr ? '1' : '0';
    (void)!write(ready[1], &byte, 1);
    for (;;) pause();  // holds the profile until killed
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(byte, '1');

  std::string error;
  EXPECT_EQ(ProfileStore::Open(file, &error), nullptr);
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  // first is the child's process id, so the message must name the game that holds the profile, not
  // the one being refused.
  EXPECT_NE(error.find("process " + std::to_string(first)), std::string::npos) << error;
  {
    // The same holds within one process: a second store on a file that is open already.
    auto other = ProfileStore::Open(dir / "other.db", nullptr);
    ASSERT_NE(other, nullptr);
    // Some file locks, such as those of fcntl, do not conflict within one process, so the case of
    // two processes above does not cover this one.
    EXPECT_EQ(ProfileStore::Open(dir / "other.db", nullptr), nullptr);
  }
  EXPECT_NE(ProfileStore::Open(dir / "other.db", nullptr), nullptr);  // released with the store

  // A killed game leaves no lock behind.
  kill(first, SIGKILL);
  int status = 0;
  // A killed process may still be shutting down with its files open, so the store is opened only
  // after the child is known to be gone.
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_NE(OpenOrFail(file), nullptr);
}

TEST(ProfileStoreTransaction, WritesInsideAreSeenAtOnceAndStoredAllOrNothing) {
  struct Case {
    const char* name;
    int killAfterWrites;  // writes made inside the transaction before the kill; 3 is after it ended
    int expectedA, expectedB;
  };
  const Case cases[] = {
      {"killed after one of two writes", 1, 0, 0},
      {"killed after both, before the end", 2, 0, 0},
      {"killed after the end", 3, 1, 2},
  };
  // With 1 the child dies after writing a, with 2 after writing b as well, and with 3 it passes
  // both checks and dies once the outer transaction has ended. Only then may the reopened store
  // hold a = 1 and b = 2; before that both must read 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "profile.db";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = ProfileStore::Open(file, nullptr);
      if (store == nullptr) _exit(2);
      {
        ProfileStore::Transaction outer(*store);
        store->SetInt("a", 1);
        if (store->GetInt("a", 0) != 1) _exit(3);  // reads inside see the write
        if (c.killAfterWrites == 1) kill(getpid(), SIGKILL);
        {
          ProfileStore::Transaction inner(*store);  // a nested one only joins the outer one
          store->SetInt("b", 2);
        }
        // The inner transaction has ended here and the outer one has not. Had the inner one
        // committed by itself, the reopened store would hold b = 2 instead of the expected 0.
        if (c.killAfterWrites == 2) kill(getpid(), SIGKILL);
      }
      // The end of the outer transaction must be enough to store both writes, since the kill keeps
      // the store's destructor from running.
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);
    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("a", 0), c.expectedA);
    EXPECT_EQ(store->GetInt("b", 0), c.expectedB);
  }
}

TEST(ProfileStoreFailedWrites, AreKeptForTheSessionRetriedAndToldOnce) {
  TempDir dir;
  const fs::path file = dir / "profile.db";
  // Must exist before the store is opened, because a connection keeps the file system layer it was
  // opened with. It must also outlive the store, which calls into it until it is closed; declaring
  // it first ensures that.
  store_test::FaultyDisk disk;
  LogCapture log;
  auto store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  // Stored while the disk still has room, so Point is on disk as 40 when the later write of 47
  // fails.
  store->SetInt("Point", 40);

  disk.full = true;
  {
    ProfileStore::Transaction settlement(*store);
    store->SetInt("Gold", 25);
    store->SetInt("Point", 47);
  }
  // This write is outside the transaction and fails as an action of its own. It gives the second
  // log line and puts FirstCheck after Gold and Point in the unsaved keys.
  store->SetString("FirstCheck", "No");
  // The session goes on with the values the player earned.
  EXPECT_EQ(store->GetInt("Gold", 0), 25);
  EXPECT_EQ(store->GetInt("Point", 0), 47);
  EXPECT_EQ(store->KindOf("FirstCheck"), Kind::String);
  EXPECT_TRUE(store->hadWriteFailure());
  EXPECT_EQ(store->UnsavedKeys(), (std::vector<std::string>{"Gold", "Point", "FirstCheck"}));
  ASSERT_EQ(log.lines.size(), 2u);  // one line for each failed action, not one per retry
  EXPECT_NE(log.lines[0].find("\"Gold\", \"Point\""), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("full"), std::string::npos) << log.lines[0];
  const std::optional<std::string> notice = store->TakeFailureNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_NE(notice->find("full"), std::string::npos) << *notice;
  EXPECT_FALSE(store->TakeFailureNotice().has_value());  // the player is told once
  EXPECT_FALSE(store->Retry());
  EXPECT_EQ(log.lines.size(), 2u);

  disk.full = false;
  EXPECT_TRUE(store->Retry());
  EXPECT_TRUE(store->UnsavedKeys().empty());
  EXPECT_TRUE(store->hadWriteFailure());  // still a run in which writes failed
  // FailedKeys still lists the keys after the retry has stored them, here in alphabetical order,
  // whereas UnsavedKeys gave them in the order they were written.
  EXPECT_EQ(store->FailedKeys(), (std::vector<std::string>{"FirstCheck", "Gold", "Point"}));
  // The same store would also return values it merely holds in memory, so the proof that they
  // reached the disk needs a fresh one.
  store.reset();
  store = OpenOrFail(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Gold", 0), 25);
  EXPECT_EQ(store->GetInt("Point", 0), 47);
  EXPECT_EQ(store->GetString("FirstCheck", ""), "No");
}

TEST(ProfileStoreFailedWrites, AreTriedAgainWhenTheSceneChanges) {
  TempDir dir;
  // Declared before engine, which takes over the store, so that the disk is still there when the
  // engine closes it.
  store_test::FaultyDisk disk;
  LogCapture log;
  engine::Engine engine;
  engine.SetStore(OpenOrFail(dir / "profile.db"));
  engine.scenes().Register("Menu", [](engine::Scene&) {});
  engine.scenes().LoadNow("Menu");
  disk.full = true;
  engine.store().SetInt("Gold", 30);
  disk.full = false;
  // Room on the disk alone does not store the value. Gold is still waiting here, so its absence
  // from the list later is due to the scene change.
  ASSERT_EQ(engine.store().UnsavedKeys(), std::vector<std::string>{"Gold"});
  engine.scenes().LoadScene("Menu");
  // The test never calls Retry itself; loading the scene and running this frame have to bring it
  // about.
  engine.Frame(0.025f);
  EXPECT_TRUE(engine.store().UnsavedKeys().empty());
}

TEST(ProfileStoreOpen, UnusableLocationsGiveNullAndNameThePath) {
  TempDir dir;
  WriteFile(dir / "afile", "a plain file");
  fs::create_directories(dir / "adir");
  // The first two paths lead through a plain file, so their parent folders cannot be used or
  // created.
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
    // The error pointer is optional, so the refusal must also work with nowhere to put the
    // message.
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
  // The store's own lock does not keep plain SQLite out, and the drop can succeed because the
  // store leaves no SQLite transaction open between calls.
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  LogCapture log;
  // The value was 8 before the drop, so -1 shows that the failed read gave the caller's default.
  EXPECT_EQ(store->GetInt("coins", -1), -1);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(store->GetString("dog", "Rex"), "Rex");
  EXPECT_EQ(store->KindOf("coins"), Kind::Missing);
  store->SetInt("coins", 9);
  store->SetString("dog", "Biscuit");
  // One line for each of the five failed calls: GetInt, GetString, KindOf, SetInt and SetString.
  EXPECT_EQ(log.lines.size(), 5u);
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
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
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  // Empty when the variable was not set before. The destructor then unsets it, which differs from
  // setting it to "".
  std::optional<std::string> old_;
};

TEST(DefaultProfilePath, PrefersAnAbsoluteXdgDataHomeOverHome) {
  struct Case {
    std::optional<std::string> xdg;
    fs::path expected;
  };
  // Only an absolute XDG_DATA_HOME is used. When it is unset, empty or relative, the path is built
  // from HOME, so "relative/share" leaves no trace in the result.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/dogwatch/profile.db"},
      {std::nullopt, "/home/walker/.local/share/dogwatch/profile.db"},
      {"", "/home/walker/.local/share/dogwatch/profile.db"},
      {"relative/share", "/home/walker/.local/share/dogwatch/profile.db"},
  };
  // Replaced for the whole test so that the expected paths do not depend on who runs it.
  ScopedEnv home("HOME", "/home/walker");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(engine::DefaultProfilePath(), c.expected);
  }
}

}  // namespace
