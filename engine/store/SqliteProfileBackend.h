// The desktop's profile: a SQLite file with the WAL journal, stamped with the game's application id,
// held by a ProfileLock while open; or a SQLite store in memory. ProfileStore::Open and
// ProfileStore::OpenInMemory make stores over it (see ProfileStore.h for what they promise).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/ProfileBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class ProfileLock;

class SqliteProfileBackend : public ProfileBackend {
 public:
  // Nullptr with one sentence in *error (when not null) when the file cannot be used.
  static std::unique_ptr<SqliteProfileBackend> Open(const std::filesystem::path& file, std::string* error);
  // Never nullptr: when even memory fails it logs one line and keeps nothing.
  static std::unique_ptr<SqliteProfileBackend> OpenInMemory();

  ~SqliteProfileBackend() override;
  SqliteProfileBackend(const SqliteProfileBackend&) = delete;
  SqliteProfileBackend& operator=(const SqliteProfileBackend&) = delete;

  bool Read(std::string_view key, StoredValue* value, std::string* reason) const override;
  bool Begin(std::string* reason) override;
  bool Put(std::string_view key, const ProfileValue& value, std::string* reason) override;
  bool Commit(std::string* reason) override;
  void Abandon() override;
  std::string Where() const override;
  const std::filesystem::path& file() const override { return path_; }

 private:
  SqliteProfileBackend(sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert, std::filesystem::path path);

  sqlite3* db_ = nullptr;           // null when even an in-memory store could not start
  sqlite3_stmt* select_ = nullptr;  // value of one key
  sqlite3_stmt* upsert_ = nullptr;  // insert or replace one key
  std::filesystem::path path_;
  std::unique_ptr<ProfileLock> lock_;
};

}  // namespace engine
