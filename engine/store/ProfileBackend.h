// Where the profile store keeps its values: a SQLite file on the desktop, one item of the page's
// local storage in the browser. ProfileStore does everything else (the writes not yet stored, the
// retries, the failure notice); a backend only reads a key and stores a batch of writes, all of
// them or none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// What the game writes: an integer or a string of any bytes.
using ProfileValue = std::variant<int, std::string>;
// What a read finds: nothing, a whole number (an outside edit may leave one too big for an int),
// or a string.
using StoredValue = std::variant<std::monostate, std::int64_t, std::string>;

class ProfileBackend {
 public:
  virtual ~ProfileBackend() = default;

  // The key's stored value into *value (monostate when it has none). False, with *reason, when
  // the read failed.
  virtual bool Read(std::string_view key, StoredValue* value, std::string* reason) const = 0;

  // One commit: Begin, Put for each write, Commit. The writes take effect together when Commit
  // returns true, and are durable by then; after a false from any step (with *reason) the store
  // calls Abandon and nothing of the commit is kept.
  virtual bool Begin(std::string* reason) = 0;
  virtual bool Put(std::string_view key, const ProfileValue& value, std::string* reason) = 0;
  virtual bool Commit(std::string* reason) = 0;
  virtual void Abandon() = 0;

  // Names the store in log lines, e.g. `profile store "/home/walker/profile.db"`.
  virtual std::string Where() const = 0;
  // The file the store lives in; empty when it is not a file of its own.
  virtual const std::filesystem::path& file() const;
};

// The words both backends use, so a damaged or newer profile reads the same wherever it lives.
namespace profile_text {

// A log line must stay one line whatever a library or the file system put in a message.
std::string OneLine(std::string text);
// "Could not open the profile store <what>: <why>." as one line.
std::string OpenError(std::string_view what, std::string_view why);
// Why a profile of a newer format is left alone.
std::string NewerFormat(int format, int readsUpTo);
// "<name>.damaged-YYYYMMDD-HHMMSS" in local time, then "...-2", "...-3"... up to a thousand tries,
// the first for which taken() is false. Empty when none is free.
std::string DamagedName(std::string_view name, const std::function<bool(const std::string&)>& taken);
// The one line logged when a damaged profile <what> was set aside as <movedTo>.
std::string SetAside(std::string_view what, std::string_view reason, std::string_view movedTo);

}  // namespace profile_text
}  // namespace engine
