#include "engine/store/SqliteProfileBackend.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/ProfileLock.h"
#include "engine/store/ProfileStore.h"

namespace engine {
namespace fs = std::filesystem;
using profile_text::OneLine;

namespace {

// Another connection (a second copy of the game, a backup tool) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)";
// The value column has no type, so SQLite keeps each value's own storage class: INTEGER for
// SetInt, TEXT for SetString. That is how KindOf tells them apart.
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)";

enum class Outcome { Ok, Damaged, Refused, Failed };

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

int ReadInt(sqlite3* db, const char* sql, int* value) {
  std::string text;
  const int rc = RunOnce(db, sql, &text);
  if (rc == SQLITE_OK) *value = std::atoi(text.c_str());
  return rc;
}

// What an existing file is, read from its header and schema before anything writes to it.
enum class FileKind {
  New,        // no tables and no stamp: an empty file, or one SQLite has just created
  Ours,       // stamped with the game's application id and this version
  Unstamped,  // the one table prefs(key, value) and no stamp: a profile from before the stamp
  Foreign,    // any other database
  Newer,      // ours, from a newer version of the game
};

int Inspect(sqlite3* db, FileKind* kind, std::string* detail) {
  // Reading the schema is what finds out a file that is not a database at all.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::vector<std::pair<std::string, std::string>> entries;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto column = [&](int i) {
      const unsigned char* text = sqlite3_column_text(stmt, i);
      return std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    };
    entries.emplace_back(column(0), column(1));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;
  int applicationId = 0, version = 0;
  if ((rc = ReadInt(db, "PRAGMA application_id", &applicationId)) != SQLITE_OK) return rc;
  if ((rc = ReadInt(db, "PRAGMA user_version", &version)) != SQLITE_OK) return rc;

  if (applicationId == ProfileStore::kApplicationId) {
    *kind = version > ProfileStore::kSchemaVersion   ? FileKind::Newer
            : version == ProfileStore::kSchemaVersion ? FileKind::Ours
                                                      : FileKind::Unstamped;  // stamped again
    *detail = profile_text::NewerFormat(version, ProfileStore::kSchemaVersion);
    return SQLITE_OK;
  }
  if (applicationId != 0) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08x", static_cast<unsigned>(applicationId));
    *kind = FileKind::Foreign;
    *detail = std::string("application id ") + id;
    return SQLITE_OK;
  }
  if (entries.empty() && version == 0) {
    *kind = FileKind::New;
    return SQLITE_OK;
  }
  // An unstamped profile holds the prefs table and the index of its primary key, nothing else.
  bool onlyPrefs = version == 0;
  for (const auto& [type, name] : entries) {
    const bool prefsTable = type == "table" && name == "prefs";
    const bool prefsKey = type == "index" && name.starts_with("sqlite_autoindex_prefs_");
    if (!prefsTable && !prefsKey) {
      onlyPrefs = false;
      if (detail->empty()) *detail = "it holds the " + type + " \"" + name + "\"";
    }
  }
  std::vector<std::string> columns;
  if (onlyPrefs) {
    rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      columns.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
  }
  if (onlyPrefs && columns == std::vector<std::string>{"key", "value"}) {
    *kind = FileKind::Unstamped;
    return SQLITE_OK;
  }
  *kind = FileKind::Foreign;
  if (detail->empty()) {
    *detail = version != 0 ? "user version " + std::to_string(version) : "its prefs table has other columns";
  }
  return SQLITE_OK;
}

// Opens `name` (an absolute path, or ":memory:") and gets it ready for use. On any other outcome
// than Ok the connection is closed again and *reason says what went wrong.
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

  FileKind kind = FileKind::New;
  if (!inMemory) {
    // Look before anything writes: another program's file must stay exactly as it is.
    std::string detail;
    rc = Inspect(c.db, &kind, &detail);
    if (rc != SQLITE_OK) return give_up(rc, Reason(c.db, rc));
    if (kind == FileKind::Foreign || kind == FileKind::Newer) {
      *reason = kind == FileKind::Foreign
                    ? "it is another program's SQLite database (" + detail + "), not a Dogwatch profile; it was left as it is"
                    : detail;
      Close(c, true);
      return Outcome::Refused;
    }
    rc = RunOnce(c.db, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return give_up(rc, Reason(c.db, rc));
    rc = RunOnce(c.db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return give_up(rc, Reason(c.db, rc));
  }
  // The table and the stamp go in together: a kill in between must not leave an unstamped store.
  // A store of this version needs neither, and opening it writes nothing.
  const std::string setUp = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; PRAGMA application_id = " +
                            std::to_string(ProfileStore::kApplicationId) + "; PRAGMA user_version = " +
                            std::to_string(ProfileStore::kSchemaVersion) + "; COMMIT";
  rc = kind == FileKind::Ours ? SQLITE_OK : sqlite3_exec(c.db, setUp.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const std::string why = Reason(c.db, rc);
    if (sqlite3_get_autocommit(c.db) == 0) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return give_up(rc, why);
  }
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
    // One of our own files whose prefs table has other columns: set it aside like damage.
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

// A name is free for the damaged file only when it is free for its companions too.
fs::path DamagedName(const fs::path& file) {
  return profile_text::DamagedName(file.string(), [](const std::string& name) {
    bool taken = Exists(name);
    for (const char* suffix : kCompanions) taken = taken || Exists(name + suffix);
    return taken;
  });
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

std::string Quoted(const fs::path& file) {
  std::string quoted(1, '"');
  quoted += file.string();
  quoted += '"';
  return quoted;
}

}  // namespace

SqliteProfileBackend::SqliteProfileBackend(sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert, fs::path path)
    : db_(db), select_(select), upsert_(upsert), path_(std::move(path)) {}

SqliteProfileBackend::~SqliteProfileBackend() {
  Connection c{db_, select_, upsert_};
  Close(c, false);
}

std::unique_ptr<SqliteProfileBackend> SqliteProfileBackend::Open(const fs::path& file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SqliteProfileBackend> {
    if (error != nullptr) *error = profile_text::OpenError(Quoted(file), why);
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

  // The lock comes first: nothing is looked at, moved or written while another game has the file.
  std::string reason;
  std::unique_ptr<ProfileLock> lock = ProfileLock::Acquire(absolute, &reason);
  if (!lock) return fail(reason);

  Connection c;
  Outcome outcome = Connect(absolute.string(), false, &c, &reason);
  if (outcome == Outcome::Damaged) {
    std::string moveError;
    const fs::path moved = MoveAside(absolute, &moveError);
    if (moved.empty()) return fail(moveError);
    DebugLog(profile_text::SetAside(Quoted(file), reason, moved.string()));
    outcome = Connect(absolute.string(), false, &c, &reason);
  }
  if (outcome == Outcome::Refused) ProfileLock::ReleaseAndTidy(std::move(lock));
  if (outcome != Outcome::Ok) return fail(reason);
  std::unique_ptr<SqliteProfileBackend> backend(new SqliteProfileBackend(c.db, c.select, c.upsert, file));
  backend->lock_ = std::move(lock);
  return backend;
}

std::unique_ptr<SqliteProfileBackend> SqliteProfileBackend::OpenInMemory() {
  Connection c;
  std::string reason;
  if (Connect(":memory:", true, &c, &reason) != Outcome::Ok) {
    DebugLog(OneLine("Could not start an in-memory profile store (" + reason + "); nothing will be kept"));
  }
  return std::unique_ptr<SqliteProfileBackend>(new SqliteProfileBackend(c.db, c.select, c.upsert, {}));
}

std::string SqliteProfileBackend::Where() const {
  return path_.empty() ? std::string("in-memory profile store") : "profile store " + Quoted(path_);
}

bool SqliteProfileBackend::Read(std::string_view key, StoredValue* value, std::string* reason) const {
  *value = std::monostate{};
  if (select_ == nullptr) return true;  // a store that could not start holds nothing
  int rc = BindText(select_, 1, key);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
      // The value column has no type, so each value keeps its own storage class.
      switch (sqlite3_column_type(select_, 0)) {
        case SQLITE_INTEGER: *value = static_cast<std::int64_t>(sqlite3_column_int64(select_, 0)); break;
        case SQLITE_TEXT: {
          const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 0));
          *value = std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
          break;
        }
        default: break;  // only an outside edit leaves other values; they read as missing
      }
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) *reason = Reason(db_, rc);
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return rc == SQLITE_OK;
}

bool SqliteProfileBackend::Begin(std::string* reason) {
  if (upsert_ == nullptr) {
    *reason = "the store could not be started";  // it keeps everything in memory
    return false;
  }
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) *reason = Reason(db_, rc);
  return rc == SQLITE_OK;
}

bool SqliteProfileBackend::Put(std::string_view key, const ProfileValue& value, std::string* reason) {
  int rc = BindText(upsert_, 1, key);
  if (rc == SQLITE_OK) {
    if (const int* number = std::get_if<int>(&value)) {
      rc = sqlite3_bind_int(upsert_, 2, *number);
    } else {
      rc = BindText(upsert_, 2, std::get<std::string>(value));
    }
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) *reason = Reason(db_, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_OK;
}

bool SqliteProfileBackend::Commit(std::string* reason) {
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) *reason = Reason(db_, rc);
  return rc == SQLITE_OK;
}

void SqliteProfileBackend::Abandon() {
  if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::unique_ptr<ProfileStore> ProfileStore::Open(const fs::path& file, std::string* error) {
  std::unique_ptr<SqliteProfileBackend> backend = SqliteProfileBackend::Open(file, error);
  if (!backend) return nullptr;
  return std::unique_ptr<ProfileStore>(new ProfileStore(std::move(backend)));
}

std::unique_ptr<ProfileStore> ProfileStore::OpenInMemory() {
  return std::unique_ptr<ProfileStore>(new ProfileStore(SqliteProfileBackend::OpenInMemory()));
}

}  // namespace engine
