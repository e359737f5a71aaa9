// The player's saved progress: a small persistent table of named integers and strings, in a SQLite
// file on the desktop and in the page's local storage in the browser (ProfileBackend).
//
// Every write reaches the disk before the call returns, because the phone may kill the game at any
// moment without warning; an action that changes several keys does so inside a Transaction, so a
// kill leaves all of its writes or none. A write that fails is kept for the rest of the session
// (reads see it) and tried again with the next write and at every scene change. Use from the main
// thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/ProfileBackend.h"

namespace engine {

class PageStorage;

class ProfileStore {
 public:
  enum class Kind { Missing, Int, String };

  // The file's SQLite header says whose it is and which layout it has.
  static constexpr int kApplicationId = 0x446f6757;  // "DogW"
  static constexpr int kSchemaVersion = 1;           // 1: prefs(key, value)

  // Opens or creates the store file (creating its parent folders) and holds its lock (ProfileLock)
  // until the store is destroyed. An empty file is a new store; a store written before files were
  // stamped (no application id, one table prefs(key, value)) is adopted and stamped. A file that is
  // not a database at all (and its -wal/-shm companions) is moved aside next to it, never deleted
  // (for example "profile.db.damaged-20261222-215300", with "-2", "-3"... added when that name is
  // taken), and a fresh store is started; one line through engine::DebugLog names both paths.
  // Returns nullptr and fills *error (when error is not null) with one sentence naming the path
  // when the store cannot be used: another game holds it, it is another program's SQLite
  // database or a newer version's store (both left exactly as they are), or it cannot be opened
  // or created at all, for example in an unwritable folder.
  static std::unique_ptr<ProfileStore> Open(const std::filesystem::path& file, std::string* error);

  // A store that lives in memory only (tests, and a last-resort fallback). Never returns nullptr:
  // should even that fail, it logs one line and hands back a store that keeps nothing.
  // A browser build has no SQLite: there Open refuses with a sentence and OpenInMemory keeps a
  // page store in memory (BrowserPageStorage.cpp).
  static std::unique_ptr<ProfileStore> OpenInMemory();

  // The browser's store: the whole profile as one item, "dogwatch.profile", of `storage` (see
  // PageProfileBackend), rewritten at each commit. An item that cannot be read is set aside under
  // "dogwatch.profile.damaged-YYYYMMDD-HHMMSS" (with "-2", "-3"... when taken) and a fresh profile
  // starts, with one line through engine::DebugLog naming both. Returns nullptr with one sentence
  // in *error (when not null) when the storage cannot be read at all or the item is from a newer
  // version of the game (left as it is). There is no lock: two tabs of the game would each write
  // their whole profile over the other's.
  static std::unique_ptr<ProfileStore> OpenInPage(std::unique_ptr<PageStorage> storage, std::string* error);

  ~ProfileStore();
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;

  // Writes made while one is alive reach the disk together, in one commit of the backend, when the
  // outermost one ends; a kill before then leaves none of them. Reads inside see the writes.
  class Transaction {
   public:
    explicit Transaction(ProfileStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    ProfileStore& store_;
  };

  // A key that is missing or holds a string reads as the default. A failed read logs one line and
  // reads as the default too.
  int GetInt(std::string_view key, int defaultValue) const;
  // Replaces whatever the key held, a string included. A failed write logs one line naming the
  // keys and the reason, and keeps the value for this session.
  void SetInt(std::string_view key, int value);

  // A key that is missing or holds an integer reads as the default. Strings may hold any bytes.
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  void SetString(std::string_view key, std::string_view value);

  Kind KindOf(std::string_view key) const;

  // Tries again to store the writes that failed; true when nothing is left unsaved. The engine
  // calls it at every scene change.
  bool Retry();
  // Keys whose latest value is not on disk, in the order they were first written.
  std::vector<std::string> UnsavedKeys() const;
  // Whether any write failed during this session, even if a retry stored it later.
  bool hadWriteFailure() const { return !failedKeys_.empty(); }
  // Every key a write of which failed during this session, sorted.
  std::vector<std::string> FailedKeys() const;
  // The reason of the first failed write, once per session: the player is told about it once.
  std::optional<std::string> TakeFailureNotice();
  // The reason of the first failed write; empty while none has failed.
  const std::string& failureReason() const { return firstFailure_; }

  // Tests only: called at each step of a write (SetInt/SetString returning to its caller, a key
  // reaching the backend's commit, the commit done), so a test can kill the process
  // at an exact point.
  enum class WriteStep { Set, Stored, Committed };
  using WriteHook = std::function<void(WriteStep, std::string_view key)>;
  void SetWriteHook(WriteHook hook) { hook_ = std::move(hook); }

  // The file as given to Open; empty for an in-memory store and the browser's.
  const std::filesystem::path& path() const;
  // Names the store in messages: `profile store "<file>"`, `in-memory profile store`, or the
  // browser's item.
  std::string Where() const;

 private:
  using Value = ProfileValue;
  struct Pending {
    std::string key;
    Value value;
    bool reported = false;  // named in a log line already
  };

  explicit ProfileStore(std::unique_ptr<ProfileBackend> backend);

  // The stored value of `key`; a failed read logs one line and finds nothing.
  StoredValue Read(std::string_view key) const;
  const Pending* FindPending(std::string_view key) const;
  void Write(std::string_view key, Value value);
  // Writes every pending value in one commit. False (all of them kept) when that failed.
  bool Flush();

  std::unique_ptr<ProfileBackend> backend_;
  int transactionDepth_ = 0;
  std::vector<Pending> pending_;  // written but not yet on disk, oldest first
  std::vector<std::string> failedKeys_;
  std::string firstFailure_;
  bool noticeTaken_ = false;
  WriteHook hook_;
};

// Where the profile lives: $XDG_DATA_HOME/dogwatch/profile.db when XDG_DATA_HOME is set and
// absolute, else $HOME/.local/share/dogwatch/profile.db.
std::filesystem::path DefaultProfilePath();

}  // namespace engine
