// The browser build's side of the profile store: localStorage through a few lines of JavaScript,
// and the store's factories for a build that has no SQLite.
#ifdef __EMSCRIPTEN__

#include "engine/store/BrowserPageStorage.h"

#include <emscripten.h>

#include <memory>

#include "engine/store/MemoryPageStorage.h"
#include "engine/store/ProfileBackend.h"
#include "engine/store/ProfileStore.h"

namespace {

enum Op { kGet = 0, kSet = 1, kRemove = 2, kNames = 3 };
enum Status { kDone = 0, kHeld = 1, kMissing = 2, kFailed = 3 };

// Runs one storage call. The text it finds (the item, the names joined by NUL, or why the call
// failed) waits in Module.dogwatchStorageHeld for dw_storage_take. localStorage throws when the
// player switched storage off, when the quota is full, and where there is none (a worker).
EM_JS(int, dw_storage_call, (int op, const char* name, int nameSize, const char* value, int valueSize), {
  var held = null;
  var status = 0;
  try {
    var storage = window.localStorage;
    if (!storage) throw new Error("the page has no local storage");
    var key = UTF8ToString(name, nameSize);
    if (op == 0) {
      held = storage.getItem(key);
      status = held === null ? 2 : 1;
    } else if (op == 1) {
      storage.setItem(key, UTF8ToString(value, valueSize));
    } else if (op == 2) {
      storage.removeItem(key);
    } else {
      var names = [];
      for (var i = 0; i < storage.length; ++i) names.push(storage.key(i));
      held = names.join(String.fromCharCode(0));  // no backslash escapes: emscripten copies this text into JSON
      status = 1;
    }
  } catch (e) {
    var kind = e && e.name ? String(e.name) : "Error";
    var full = kind == "QuotaExceededError" || kind == "NS_ERROR_DOM_QUOTA_REACHED" || (e && (e.code == 22 || e.code == 1014));
    held = full ? "the browser's storage for this game is full"
                : "the browser's storage cannot be used (" + kind + ": " + String(e && e.message ? e.message : e) + ")";
    status = 3;
  }
  Module["dogwatchStorageHeld"] = held;
  return status;
});

EM_JS(int, dw_storage_held_size, (), {
  var held = Module["dogwatchStorageHeld"];
  return held == null ? 0 : lengthBytesUTF8(held);
});

EM_JS(void, dw_storage_take, (char* out, int size), {
  stringToUTF8(Module["dogwatchStorageHeld"] || "", out, size);
  Module["dogwatchStorageHeld"] = null;
});

int Call(Op op, std::string_view name, std::string_view value = {}) {
  return dw_storage_call(op, name.data(), static_cast<int>(name.size()), value.data(), static_cast<int>(value.size()));
}

std::string TakeHeld() {
  const int size = dw_storage_held_size();
  std::string text(static_cast<size_t>(size) + 1, '\0');  // room for the terminator stringToUTF8 writes
  dw_storage_take(text.data(), size + 1);
  text.resize(static_cast<size_t>(size));
  return text;
}

// Runs a call that finds no text; false with *reason when it failed.
bool Run(Op op, std::string_view name, std::string_view value, std::string* reason) {
  if (Call(op, name, value) != kFailed) return true;
  *reason = TakeHeld();
  return false;
}

}  // namespace

namespace engine {

bool BrowserPageStorage::Get(std::string_view name, std::optional<std::string>* value, std::string* reason) {
  switch (Call(kGet, name)) {
    case kHeld: *value = TakeHeld(); return true;
    case kFailed: *reason = TakeHeld(); return false;
    default: value->reset(); return true;
  }
}

bool BrowserPageStorage::Set(std::string_view name, std::string_view value, std::string* reason) {
  return Run(kSet, name, value, reason);
}

bool BrowserPageStorage::Remove(std::string_view name, std::string* reason) { return Run(kRemove, name, {}, reason); }

bool BrowserPageStorage::Names(std::vector<std::string>* names, std::string* reason) {
  names->clear();
  const int status = Call(kNames, {});
  const std::string joined = TakeHeld();
  if (status == kFailed) {
    *reason = joined;
    return false;
  }
  if (joined.empty()) return true;
  for (size_t start = 0;;) {
    const size_t end = joined.find('\0', start);
    names->push_back(joined.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// A browser build has no profile files: its profile lives in the page's local storage.
std::unique_ptr<ProfileStore> ProfileStore::Open(const std::filesystem::path& file, std::string* error) {
  if (error != nullptr) {
    *error = profile_text::OpenError("\"" + file.string() + "\"",
                                     "the browser edition keeps its profile in the page's local storage, not in a file");
  }
  return nullptr;
}

std::unique_ptr<ProfileStore> ProfileStore::OpenInMemory() {
  return OpenInPage(std::make_unique<MemoryPageStorage>(), nullptr);
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
