/*
 * Puts each write in a queue and hands the queue to the backend as one commit. Setters flush at
 * once outside a Transaction; inside one, the flush waits until the outermost ends. Reads search
 * the queue before the backend, so a value that could not be stored is still seen. A flush that
 * fails leaves the queue whole for the next one, and the record of failures outlasts a later
 * success.
 */
#include "engine/store/ProfileStore.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace fs = std::filesystem;
using profile_text::OneLine;

ProfileStore::ProfileStore(std::unique_ptr<ProfileBackend> backend) : backend_(std::move(backend)) {}

ProfileStore::~ProfileStore() = default;

ProfileStore::Transaction::Transaction(ProfileStore& store) : store_(store) { ++store_.transactionDepth_; }

ProfileStore::Transaction::~Transaction() {
  // Nested transactions only lower the count: 2 to 1 stores nothing, 1 to 0 flushes. There is no
  // rollback, so leaving the scope early still stores what was written so far.
  if (--store_.transactionDepth_ == 0) store_.Flush();
}

const ProfileStore::Pending* ProfileStore::FindPending(std::string_view key) const {
  for (const Pending& p : pending_) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

StoredValue ProfileStore::Read(std::string_view key) const {
  StoredValue value;
  std::string reason;
  if (!backend_->Read(key, &value, &reason)) {
    DebugLog(OneLine("Could not read \"" + std::string(key) + "\" in the " + backend_->Where() + ": " + reason));
    return {};
  }
  return value;
}

int ProfileStore::GetInt(std::string_view key, int defaultValue) const {
  // A pending string hides an integer still on disk under the same key, so the default comes back
  // here without asking the backend.
  if (const Pending* p = FindPending(key)) {
    const int* value = std::get_if<int>(&p->value);
    return value != nullptr ? *value : defaultValue;
  }
  const StoredValue stored = Read(key);
  const std::int64_t* value = std::get_if<std::int64_t>(&stored);
  // Only this class writes there, but an outside edit may leave a number too big for an int.
  if (value == nullptr || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return static_cast<int>(*value);
}

std::string ProfileStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (const Pending* p = FindPending(key)) {
    const std::string* value = std::get_if<std::string>(&p->value);
    return value != nullptr ? *value : std::string(defaultValue);
  }
  StoredValue stored = Read(key);
  std::string* value = std::get_if<std::string>(&stored);
  return value != nullptr ? std::move(*value) : std::string(defaultValue);
}

ProfileStore::Kind ProfileStore::KindOf(std::string_view key) const {
  if (const Pending* p = FindPending(key)) return std::holds_alternative<int>(p->value) ? Kind::Int : Kind::String;
  const StoredValue stored = Read(key);
  if (std::holds_alternative<std::int64_t>(stored)) return Kind::Int;
  if (std::holds_alternative<std::string>(stored)) return Kind::String;
  // A failed read ends here too, so Missing does not prove that the key is absent.
  return Kind::Missing;
}

bool ProfileStore::Flush() {
  if (pending_.empty()) return true;
  std::string why;
  bool stored = backend_->Begin(&why);
  for (size_t i = 0; stored && i < pending_.size(); ++i) {
    stored = backend_->Put(pending_[i].key, pending_[i].value, &why);
    // Stored means accepted into the open commit; a later failure can still undo it.
    if (stored && hook_) hook_(WriteStep::Stored, pending_[i].key);
  }
  if (stored) stored = backend_->Commit(&why);
  if (stored) {
    // Worked out before the clear, because the reported flags go away with the entries.
    const bool recovered = !failedKeys_.empty() && std::any_of(pending_.begin(), pending_.end(),
                                                               [](const Pending& p) { return p.reported; });
    pending_.clear();
    if (hook_) hook_(WriteStep::Committed, {});
    if (recovered) DebugLog(OneLine("The " + backend_->Where() + " has stored every value kept for this session"));
    return true;
  }
  // A failed commit can leave the backend's transaction open, and the next Begin would then fail.
  backend_->Abandon();
  // An empty firstFailure_ means that nothing has failed, so a failure needs some text.
  if (why.empty()) why = "the store gave no reason";

  // Name each write once, however many retries fail after it.
  std::string keys;
  for (Pending& p : pending_) {
    // The commit is all or nothing, so every pending key failed, even those Put accepted. If A and
    // B fail and then C does, the second log line names only C, while failedKeys_ holds all three.
    if (std::find(failedKeys_.begin(), failedKeys_.end(), p.key) == failedKeys_.end()) failedKeys_.push_back(p.key);
    if (p.reported) continue;
    p.reported = true;
    keys += (keys.empty() ? "\"" : ", \"") + p.key + "\"";
  }
  if (firstFailure_.empty()) firstFailure_ = why;
  if (!keys.empty()) {
    DebugLog(OneLine("Could not write " + keys + " in the " + backend_->Where() + ": " + why +
                     "; kept for this session and tried again at the next write"));
  }
  return false;
}

void ProfileStore::Write(std::string_view key, Value value) {
  // A rewrite moves the key to the end, so the pending writes keep the order they were made in.
  std::erase_if(pending_, [&](const Pending& p) { return p.key == key; });
  pending_.push_back(Pending{std::string(key), std::move(value)});
  if (transactionDepth_ == 0) Flush();
  // Called even when the flush failed or was put off.
  if (hook_) hook_(WriteStep::Set, key);
}

void ProfileStore::SetInt(std::string_view key, int value) { Write(key, value); }

void ProfileStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

// Flushing inside a Transaction would commit part of its writes, so true there means postponed,
// not stored.
bool ProfileStore::Retry() { return transactionDepth_ > 0 || Flush(); }

std::vector<std::string> ProfileStore::UnsavedKeys() const {
  std::vector<std::string> keys;
  for (const Pending& p : pending_) keys.push_back(p.key);
  return keys;
}

std::vector<std::string> ProfileStore::FailedKeys() const {
  std::vector<std::string> keys = failedKeys_;
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::optional<std::string> ProfileStore::TakeFailureNotice() {
  // Asking before any failure does not use up the notice.
  if (noticeTaken_ || firstFailure_.empty()) return std::nullopt;
  noticeTaken_ = true;
  return firstFailure_;
}

const fs::path& ProfileStore::path() const { return backend_->file(); }

std::string ProfileStore::Where() const { return backend_->Where(); }

fs::path DefaultProfilePath() {
  const fs::path tail = fs::path("dogwatch") / "profile.db";
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / tail;
  }
  const char* home = std::getenv("HOME");
  // Without HOME the path is relative, so it depends on the working directory.
  return fs::path(home != nullptr ? home : "") / ".local" / "share" / tail;
}

}  // namespace engine
