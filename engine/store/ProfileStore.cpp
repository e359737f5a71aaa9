#include "engine/store/ProfileStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Another connection (a second copy of the game, a backup tool) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)";
// The value column has no type, so SQLite keeps each value's own storage class: INTEGER for
// SetInt, TEXT for SetString. That is how KindOf tells them apart.
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)";

enum class Outcome { Ok, Damaged, Failed };

struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
};

bool MeansDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Reason(sqlite3* db, int rc) {
  if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// A log line must stay one line whatever SQLite or the file system put in a message.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Binding a string_view whose data() is null would store SQL NULL; an empty view must stay "".
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data() != nullptr ? text.data() : "", text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

void Close(Connection& c, bool keepFileUntouched) {
  sqlite3_finalize(c.select);
  sqlite3_finalize(c.upsert);
  if (c.db != nullptr && keepFileUntouched) {
    // A damaged file is kept as it was: no checkpoint of its journal into it on the way out.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  sqlite3_close_v2(c.db);
  c = Connection{};
}

// Runs a statement that needs no parameters, keeping the first column of the first row.
int RunOnce(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstValue != nullptr) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens `name` (an absolute path, or ":memory:") and gets it ready for use. On Damaged or Failed
// the connection is closed again and *reason says what went wrong.
Outcome Connect(const std::string& name, bool inMemory, Connection* out, std::string* reason) {
  Connection c;
  int rc = sqlite3_open_v2(name.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto give_up = [&](int code, const std::string& why) {
    const Outcome outcome = MeansDamaged(code) ? Outcome::Damaged : Outcome::Failed;
    *reason = why;
    Close(c, outcome == Outcome::Damaged);
    return outcome;
  };
  if (rc != SQLITE_OK) return give_up(rc, Reason(c.db, rc));
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, kBusyTimeoutMs);

  // A file of garbage still opens; the first statement that reads it is what finds out.
  if (!inMemory) {
    rc = RunOnce(c.db, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return give_up(rc, Reason(c.db, rc));
    rc = RunOnce(c.db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return give_up(rc, Reason(c.db, rc));
  }
  rc = RunOnce(c.db, kCreateTable);
  if (rc != SQLITE_OK) return give_up(rc, Reason(c.db, rc));
  if (!inMemory) {
    std::string check;
    rc = RunOnce(c.db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return give_up(rc, Reason(c.db, rc));
    if (check != "ok") return give_up(SQLITE_CORRUPT, "integrity check: " + check);
    // SQLite quietly falls back to reading only when the file cannot be written.
    if (sqlite3_db_readonly(c.db, "main") == 1) return give_up(SQLITE_READONLY, "the file is read-only");
  }

  rc = sqlite3_prepare_v3(c.db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &c.select, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(c.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &c.upsert, nullptr);
  }
  if (rc != SQLITE_OK) {
    // A database whose prefs table has other columns is not a profile: set it aside like damage.
    const int code = (rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
    return give_up(code, Reason(c.db, rc));
  }
  *out = c;
  return Outcome::Ok;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(p, ec);
  // A name we cannot even look at counts as taken: never risk renaming over something.
  if (ec && ec != std::errc::no_such_file_or_directory) return true;
  return fs::exists(status);
}

const char* const kCompanions[] = {"-wal", "-shm"};

// Picks "<file>.damaged-YYYYMMDD-HHMMSS", then "...-2", "...-3"..., a name free for the file and
// its companions alike. Empty when none is free.
fs::path DamagedName(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = file.string() + ".damaged-" + stamp;
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = Exists(name);
    for (const char* suffix : kCompanions) taken = taken || Exists(name + suffix);
    if (!taken) return name;
  }
  return {};
}

// Moves the damaged file and its companions aside (the companions first: a journal left behind
// would be replayed into the fresh store). Returns the new name of the file, or empty with *reason.
fs::path MoveAside(const fs::path& file, std::string* reason) {
  const fs::path target = DamagedName(file);
  if (target.empty()) {
    *reason = "no free name to move the damaged file aside";
    return {};
  }
  std::error_code ec;
  for (const char* suffix : kCompanions) {
    const fs::path from = file.string() + suffix;
    if (!Exists(from)) continue;
    fs::rename(from, target.string() + suffix, ec);
    if (ec) {
      *reason = "it is damaged and \"" + from.string() + "\" could not be moved aside (" + ec.message() + ")";
      return {};
    }
  }
  fs::rename(file, target, ec);
  if (ec) {
    *reason = "it is damaged and could not be moved aside (" + ec.message() + ")";
    return {};
  }
  return target;
}

}  // namespace

ProfileStore::ProfileStore(sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert, fs::path path)
    : db_(db), select_(select), upsert_(upsert), path_(std::move(path)) {}

ProfileStore::~ProfileStore() {
  Connection c{db_, select_, upsert_};
  Close(c, false);
}

std::unique_ptr<ProfileStore> ProfileStore::Open(const fs::path& file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<ProfileStore> {
    if (error != nullptr) {
      *error = OneLine("Could not open the profile store \"" + file.string() + "\": " + why + ".");
    }
    return nullptr;
  };
  if (file.empty()) return fail("no file name was given");

  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);  // also keeps SQLite from reading it as a URI
  if (ec) return fail(ec.message());
  if (const fs::path parent = absolute.parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) return fail("its folder \"" + parent.string() + "\" could not be created (" + ec.message() + ")");
  }

  Connection c;
  std::string reason;
  Outcome outcome = Connect(absolute.string(), false, &c, &reason);
  if (outcome == Outcome::Damaged) {
    std::string moveError;
    const fs::path moved = MoveAside(absolute, &moveError);
    if (moved.empty()) return fail(moveError);
    DebugLog(OneLine("Profile store \"" + file.string() + "\" was damaged (" + reason + "); moved it to \"" +
                     moved.string() + "\" and started a fresh one"));
    outcome = Connect(absolute.string(), false, &c, &reason);
  }
  if (outcome != Outcome::Ok) return fail(reason);
  return std::unique_ptr<ProfileStore>(new ProfileStore(c.db, c.select, c.upsert, file));
}

std::unique_ptr<ProfileStore> ProfileStore::OpenInMemory() {
  Connection c;
  std::string reason;
  if (Connect(":memory:", true, &c, &reason) != Outcome::Ok) {
    DebugLog(OneLine("Could not start an in-memory profile store (" + reason + "); nothing will be kept"));
  }
  return std::unique_ptr<ProfileStore>(new ProfileStore(c.db, c.select, c.upsert, {}));
}

void ProfileStore::LogFailure(const char* action, std::string_view key, int rc) const {
  const std::string where =
      path_.empty() ? std::string("in-memory profile store") : "profile store \"" + path_.string() + "\"";
  DebugLog(OneLine("Could not " + std::string(action) + " \"" + std::string(key) + "\" in the " + where +
                   ": " + Reason(db_, rc)));
}

template <typename OnRow>
bool ProfileStore::Lookup(std::string_view key, OnRow&& onRow) const {
  if (select_ == nullptr) return false;
  int rc = BindText(select_, 1, key);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
      onRow(select_);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) LogFailure("read", key, rc);
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return rc == SQLITE_OK;
}

int ProfileStore::GetInt(std::string_view key, int defaultValue) const {
  int result = defaultValue;
  Lookup(key, [&](sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER) return;
    const sqlite3_int64 value = sqlite3_column_int64(stmt, 0);
    // Only this class writes here, but an outside edit may leave a number too big for an int.
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      result = static_cast<int>(value);
    }
  });
  return result;
}

std::string ProfileStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string result(defaultValue);
  Lookup(key, [&](sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return;
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    result.assign(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  });
  return result;
}

ProfileStore::Kind ProfileStore::KindOf(std::string_view key) const {
  Kind kind = Kind::Missing;
  Lookup(key, [&](sqlite3_stmt* stmt) {
    switch (sqlite3_column_type(stmt, 0)) {
      case SQLITE_INTEGER: kind = Kind::Int; break;
      case SQLITE_TEXT: kind = Kind::String; break;
      default: break;  // only an outside edit leaves other values; they read as missing
    }
  });
  return kind;
}

void ProfileStore::Write(std::string_view key, int intValue, const std::string_view* stringValue) {
  if (upsert_ == nullptr) return;
  int rc = BindText(upsert_, 1, key);
  if (rc == SQLITE_OK) {
    rc = stringValue != nullptr ? BindText(upsert_, 2, *stringValue) : sqlite3_bind_int(upsert_, 2, intValue);
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) LogFailure("write", key, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
}

void ProfileStore::SetInt(std::string_view key, int value) { Write(key, value, nullptr); }

void ProfileStore::SetString(std::string_view key, std::string_view value) { Write(key, 0, &value); }

const fs::path& ProfileStore::path() const { return path_; }

fs::path DefaultProfilePath() {
  const fs::path tail = fs::path("dogwatch") / "profile.db";
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / tail;
  }
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : "") / ".local" / "share" / tail;
}

}  // namespace engine
