/*
 * Keeps a whole profile as one text item in page storage, with a copy of its values in memory.
 * Open reads the item and parses it into saved_, which then answers each Read without touching the
 * storage. A commit copies saved_ into draft_ at Begin, changes the draft with Put, and at Commit
 * writes it out through Format and makes it the new saved_. Format and Parse must agree on the
 * text, since Parse rejects whatever departs from the layout. A damaged item is copied under
 * another name before it is removed.
 */
#include "engine/store/PageProfileBackend.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "dogwatch profile ";
constexpr std::string_view kEnd = "end";
constexpr char kHex[] = "0123456789abcdef";

std::string What() { return "\"" + std::string(PageProfileBackend::kItem) + "\" in the browser's local storage"; }

void AppendEscaped(std::string* out, std::string_view bytes, bool escapeSpace) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Escaping control bytes keeps a newline in a string from ending its line: it is written as
    // \x0a. Escaping the backslash itself keeps a literal "\x41" in a value from being read back
    // as "A".
    if (byte < 0x20 || byte > 0x7e || c == '\\' || (escapeSpace && c == ' ')) {
      *out += "\\x";
      *out += kHex[byte >> 4];
      *out += kHex[byte & 0xf];
    } else {
      *out += c;
    }
  }
}

int HexDigit(char c) {
  // Format writes lower-case digits only; upper case is accepted as well when reading.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// False when `text` holds a raw byte the writer would have escaped, or a broken escape.
bool Unescape(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte > 0x7e) return false;
    if (text[i] != '\\') {
      *out += text[i];
      continue;
    }
    // All four characters must be there: with i at 0, "\x41" has size 4 and passes, while "\x4"
    // has size 3 and fails before text[i + 3] is touched.
    if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
    const int high = HexDigit(text[i + 2]), low = HexDigit(text[i + 3]);
    if (high < 0 || low < 0) return false;
    *out += static_cast<char>(high * 16 + low);
    i += 3;
  }
  return true;
}

// The whole text must be the number. "12x" fails because parsing stops before the end, and a value
// too big for Number fails through the error code.
template <typename Number>
bool ParseWhole(std::string_view text, Number* out) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *out);
  return !text.empty() && error == std::errc() && stop == end;
}

std::string Format(const std::map<std::string, ProfileValue, std::less<>>& values) {
  std::string text = std::string(kHeader) + std::to_string(PageProfileBackend::kFormat) + "\n";
  // The map is sorted by key, so equal values give the same text whatever order they were put in.
  for (const auto& [key, value] : values) {
    const int* number = std::get_if<int>(&value);
    text += number != nullptr ? "i " : "s ";
    AppendEscaped(&text, key, true);
    text += ' ';
    if (number != nullptr) {
      text += std::to_string(*number);
    } else {
      AppendEscaped(&text, std::get<std::string>(value), false);
    }
    text += '\n';
  }
  text += std::string(kEnd) + "\n";
  return text;
}

struct Parsed {
  enum class Outcome { Ok, Damaged, Newer } outcome = Outcome::Damaged;
  std::string reason;  // what is wrong with a damaged item
  int format = 0;
  std::map<std::string, ProfileValue, std::less<>> values;
};

// Reads what Format writes, strictly: the first fault ends the parse, and damaged() clears the
// values gathered so far so that no partial profile gets out.
Parsed Parse(std::string_view text) {
  Parsed parsed;
  auto damaged = [&](std::string reason) {
    parsed.outcome = Parsed::Outcome::Damaged;
    parsed.reason = std::move(reason);
    parsed.values.clear();
    return parsed;
  };
  size_t next = 0;
  int lineNumber = 0;
  std::string_view line;
  auto readLine = [&] {
    const size_t end = text.find('\n', next);
    if (end == std::string_view::npos) return false;  // cut short: the writer ends every line
    line = text.substr(next, end - next);
    next = end + 1;
    ++lineNumber;
    return true;
  };

  if (!readLine() || !line.starts_with(kHeader) || !ParseWhole(line.substr(kHeader.size()), &parsed.format)) {
    return damaged("it does not start with \"" + std::string(kHeader) + "<format>\"");
  }
  // Decided before any value line is read, since a later format may lay them out differently. With
  // kFormat at 1, a 2 is Newer, while 0 or a negative number is damage.
  if (parsed.format > PageProfileBackend::kFormat) {
    parsed.outcome = Parsed::Outcome::Newer;
    return parsed;
  }
  if (parsed.format != PageProfileBackend::kFormat) {
    return damaged("profile format " + std::to_string(parsed.format) + " is not one the game ever wrote");
  }
  for (;;) {
    if (!readLine()) return damaged("it stops after line " + std::to_string(lineNumber) + ", before its end");
    if (line == kEnd) break;
    const std::string where = "line " + std::to_string(lineNumber);
    // The search starts after the type letter and its space. In "i Gold 120" it finds index 6,
    // giving the key "Gold" and the value "120". Spaces in keys are escaped, so the first one
    // found ends the key and later ones belong to the value.
    const size_t space = line.find(' ', 2);
    std::string key, value;
    if (line.size() < 2 || (line[0] != 'i' && line[0] != 's') || line[1] != ' ' || space == std::string_view::npos ||
        !Unescape(line.substr(2, space - 2), &key) || !Unescape(line.substr(space + 1), &value)) {
      return damaged(where + " is not a key and a value");
    }
    if (parsed.values.contains(key)) return damaged(where + " holds a key a second time");
    if (line[0] == 'i') {
      int number = 0;
      if (!ParseWhole(value, &number)) return damaged(where + " holds no whole number that fits");
      parsed.values.emplace(std::move(key), number);
    } else {
      parsed.values.emplace(std::move(key), std::move(value));
    }
  }
  // After the end line, next must stand just past its newline; even one extra byte counts as
  // damage.
  if (next != text.size()) return damaged("there is more after its end");
  parsed.outcome = Parsed::Outcome::Ok;
  return parsed;
}

}  // namespace

// Returns nullptr, with *error filled if given, when the item cannot be read, is of a newer format
// or cannot be set aside. No item at all gives an empty profile.
std::unique_ptr<PageProfileBackend> PageProfileBackend::Open(std::unique_ptr<PageStorage> storage, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<PageProfileBackend> {
    if (error != nullptr) *error = profile_text::OpenError(What(), why);
    return nullptr;
  };
  if (storage == nullptr) return fail("there is no storage to keep it in");
  std::optional<std::string> text;
  std::string reason;
  if (!storage->Get(kItem, &text, &reason)) return fail(reason);
  // Plain new, because the constructor is private and std::make_unique cannot reach it. The
  // storage now belongs to the backend.
  std::unique_ptr<PageProfileBackend> backend(new PageProfileBackend(std::move(storage)));
  if (!text) return backend;  // a new player

  Parsed parsed = Parse(*text);
  if (parsed.outcome == Parsed::Outcome::Newer) return fail(profile_text::NewerFormat(parsed.format, kFormat));
  if (parsed.outcome == Parsed::Outcome::Ok) {
    backend->saved_ = std::move(parsed.values);
    return backend;
  }

  // Damaged: keep a copy under a name of its own, never lose it, and start afresh.
  PageStorage& page = *backend->storage_;
  const std::string damage = "it is damaged (" + parsed.reason + ")";
  std::vector<std::string> names;
  if (!page.Names(&names, &reason)) return fail(damage + " and the names of the items beside it cannot be read (" + reason + ")");
  const std::string aside = profile_text::DamagedName(kItem, [&](const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  });
  if (aside.empty()) return fail(damage + " and there is no free name to set it aside under");
  // The copy is made before the original is removed, so a failure at either step leaves the
  // damaged text in at least one item.
  if (!page.Set(aside, *text, &reason)) return fail(damage + " and could not be set aside (" + reason + ")");
  if (!page.Remove(kItem, &reason)) {
    return fail(damage + "; it was copied to \"" + aside + "\" but could not be removed (" + reason + ")");
  }
  DebugLog(profile_text::SetAside(What(), parsed.reason, aside));
  return backend;
}

// Answers from saved_, so the puts of a commit under way stay invisible until it succeeds.
bool PageProfileBackend::Read(std::string_view key, StoredValue* value, std::string*) const {
  const auto it = saved_.find(key);
  if (it == saved_.end()) {
    *value = std::monostate{};
  } else if (const int* number = std::get_if<int>(&it->second)) {
    *value = static_cast<std::int64_t>(*number);
  } else {
    *value = std::get<std::string>(it->second);
  }
  return true;
}

bool PageProfileBackend::Begin(std::string*) {
  // The draft starts from all saved values because Commit replaces the whole item: a key missing
  // from the draft would be lost.
  draft_ = saved_;
  return true;
}

bool PageProfileBackend::Put(std::string_view key, const ProfileValue& value, std::string*) {
  draft_.insert_or_assign(std::string(key), value);
  return true;
}

bool PageProfileBackend::Commit(std::string* reason) {
  // When the set fails, saved_ still matches the item, and the draft stays until Abandon or the
  // next Begin.
  if (!storage_->Set(kItem, Format(draft_), reason)) return false;
  saved_ = std::move(draft_);
  // A moved-from map is left in an unspecified state, so it is emptied explicitly.
  draft_.clear();
  return true;
}

void PageProfileBackend::Abandon() { draft_.clear(); }

std::string PageProfileBackend::Where() const { return "profile store " + What(); }

std::unique_ptr<ProfileStore> ProfileStore::OpenInPage(std::unique_ptr<PageStorage> storage, std::string* error) {
  std::unique_ptr<PageProfileBackend> backend = PageProfileBackend::Open(std::move(storage), error);
  if (!backend) return nullptr;
  return std::unique_ptr<ProfileStore>(new ProfileStore(std::move(backend)));
}

}  // namespace engine
