// The player's saved progress: a small persistent table of named integers and strings.
//
// Every write reaches the disk before the call returns, because the phone may kill the game at any
// moment without warning. Use from the main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class ProfileStore {
 public:
  enum class Kind { Missing, Int, String };

  // Opens or creates the store file (creating its parent folders). A damaged or non-database file
  // (and its -wal/-shm companions) is moved aside next to it, never deleted (for example
  // "profile.db.damaged-20261222-215300", with "-2", "-3"... added when that name is taken), and a
  // fresh store is started; one line through engine::DebugLog names both paths. Returns nullptr and
  // fills *error (when error is not null) with one sentence naming the path when the store cannot
  // be opened or created at all, for example in an unwritable folder.
  static std::unique_ptr<ProfileStore> Open(const std::filesystem::path& file, std::string* error);

  // A store that lives in memory only (tests, and a last-resort fallback). Never returns nullptr:
  // should even that fail, it logs one line and hands back a store that keeps nothing.
  static std::unique_ptr<ProfileStore> OpenInMemory();

  ~ProfileStore();
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;

  // A key that is missing or holds a string reads as the default. A failed read logs one line and
  // reads as the default too.
  int GetInt(std::string_view key, int defaultValue) const;
  // Replaces whatever the key held, a string included. A failed write logs one line.
  void SetInt(std::string_view key, int value);

  // A key that is missing or holds an integer reads as the default. Strings may hold any bytes.
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  void SetString(std::string_view key, std::string_view value);

  Kind KindOf(std::string_view key) const;

  // The file as given to Open; empty for an in-memory store.
  const std::filesystem::path& path() const;

 private:
  ProfileStore(sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert, std::filesystem::path path);

  // Runs the lookup for `key`; calls onRow(statement) when the key exists. False when the read failed.
  template <typename OnRow>
  bool Lookup(std::string_view key, OnRow&& onRow) const;
  void Write(std::string_view key, int intValue, const std::string_view* stringValue);
  void LogFailure(const char* action, std::string_view key, int rc) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;  // value of one key
  sqlite3_stmt* upsert_ = nullptr;  // insert or replace one key
  std::filesystem::path path_;
};

// Where the profile lives: $XDG_DATA_HOME/dogwatch/profile.db when XDG_DATA_HOME is set and
// absolute, else $HOME/.local/share/dogwatch/profile.db.
std::filesystem::path DefaultProfilePath();

}  // namespace engine
