// The browser's profile store, over a page's storage kept in memory: what it writes must read back
// after a reload whatever the bytes, a full quota must behave as a full disk does on the desktop,
// and an item it cannot read must be kept, never lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/MemoryPageStorage.h"
#include "engine/store/ProfileStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::ProfileStore;
using Kind = ProfileStore::Kind;
using store_test::LogCapture;

const std::string kItem = "dogwatch.profile";
const std::string kFull = "the browser's storage for this game is full";

// What a page keeps across reloads, and the faults it can have.
struct Page {
  engine::MemoryPageStorage storage;
  bool full = false;  // every set fails, as a full quota does
  bool off = false;   // every call fails, as when the player switched storage off
};

class PageView : public engine::PageStorage {
 public:
  explicit PageView(Page& page) : page_(page) {}
  bool Get(std::string_view name, std::optional<std::string>* value, std::string* reason) override {
    return Usable(reason) && page_.storage.Get(name, value, reason);
  }
  bool Set(std::string_view name, std::string_view value, std::string* reason) override {
    if (!Usable(reason)) return false;
    if (page_.full) {
      *reason = kFull;
      return false;
    }
    return page_.storage.Set(name, value, reason);
  }
  bool Remove(std::string_view name, std::string* reason) override {
    return Usable(reason) && page_.storage.Remove(name, reason);
  }
  bool Names(std::vector<std::string>* names, std::string* reason) override {
    return Usable(reason) && page_.storage.Names(names, reason);
  }

 private:
  bool Usable(std::string* reason) const {
    if (page_.off) *reason = "the browser's storage cannot be used (SecurityError: The operation is insecure.)";
    return !page_.off;
  }
  Page& page_;
};

// Opens the store as a fresh load of the page does.
std::unique_ptr<ProfileStore> Load(Page& page, std::string* error = nullptr) {
  return ProfileStore::OpenInPage(std::make_unique<PageView>(page), error);
}

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(PageProfileStore, ValuesAndTheirKindsSurviveAReload) {
  using Value = std::variant<int, std::string>;
  struct Case {
    std::string key;
    Value value;
  };
  // Keys and values that would break a format that split on spaces or lines, decoded its escapes
  // twice, or lost bytes on the way through a JavaScript string.
  const Case cases[] = {
      {"Gold", 120},
      {"", INT_MIN},
      {"a b", INT_MAX},
      {"it's", -1},
      {std::string("a\0b", 3), 0},
      {"DogName", "Rex the dog"},
      {"empty", ""},
      {"niveau_été", "café"},
      {"back\\slash", "\\x41 is not A"},
      {"line\nbreak", "end\n"},
      {"header", "dogwatch profile 1\nend\n"},
      {"spaces", "  two before, two after  "},
      {AllBytes(), AllBytes()},
  };
  Page page;
  {
    auto store = Load(page);
    ASSERT_NE(store, nullptr);
    store->SetString("Gold", "was a string first");
    for (const Case& c : cases) {
      if (const int* number = std::get_if<int>(&c.value)) {
        store->SetInt(c.key, *number);
      } else {
        store->SetString(c.key, std::get<std::string>(c.value));
      }
    }
    EXPECT_TRUE(store->UnsavedKeys().empty());
  }
  // What reaches the page is plain text, whatever the game wrote.
  const std::string& item = page.storage.items.at(kItem);
  for (const char c : item) ASSERT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7e)) << static_cast<int>(c);

  LogCapture log;
  auto store = Load(page);
  ASSERT_NE(store, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("key \"" + c.key + "\"");
    if (const int* number = std::get_if<int>(&c.value)) {
      EXPECT_EQ(store->KindOf(c.key), Kind::Int);
      EXPECT_EQ(store->GetInt(c.key, 7), *number);
      EXPECT_EQ(store->GetString(c.key, "dflt"), "dflt");
    } else {
      EXPECT_EQ(store->KindOf(c.key), Kind::String);
      EXPECT_EQ(store->GetString(c.key, "dflt"), std::get<std::string>(c.value));
      EXPECT_EQ(store->GetInt(c.key, 7), 7);
    }
  }
  EXPECT_EQ(store->KindOf("a"), Kind::Missing);  // "a" and "a\0b" are different keys
  EXPECT_TRUE(log.lines.empty());
}

TEST(PageProfileStore, AFullQuotaKeepsTheWritesForTheSessionUntilARetryStoresThem) {
  Page page;
  LogCapture log;
  auto store = Load(page);
  ASSERT_NE(store, nullptr);
  store->SetInt("Point", 40);

  page.full = true;
  {
    ProfileStore::Transaction settlement(*store);
    store->SetInt("Gold", 25);
    store->SetInt("Point", 47);
  }
  store->SetString("FirstCheck", "No");
  EXPECT_EQ(store->GetInt("Gold", 0), 25);
  EXPECT_EQ(store->GetInt("Point", 0), 47);
  EXPECT_EQ(store->UnsavedKeys(), (std::vector<std::string>{"Gold", "Point", "FirstCheck"}));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("\"Gold\", \"Point\""), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find(kItem), std::string::npos) << log.lines[0];
  EXPECT_EQ(store->TakeFailureNotice(), kFull);  // the notice the desktop gives, with the page's reason
  EXPECT_FALSE(store->TakeFailureNotice().has_value());
  EXPECT_FALSE(store->Retry());
  {
    // A reload now finds the profile as it was before the failed commits: none of their writes.
    auto reloaded = Load(page);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetInt("Point", 0), 40);
    EXPECT_EQ(reloaded->KindOf("Gold"), Kind::Missing);
    EXPECT_EQ(reloaded->KindOf("FirstCheck"), Kind::Missing);
  }

  page.full = false;
  EXPECT_TRUE(store->Retry());
  EXPECT_TRUE(store->UnsavedKeys().empty());
  EXPECT_EQ(store->FailedKeys(), (std::vector<std::string>{"FirstCheck", "Gold", "Point"}));
  EXPECT_EQ(log.lines.size(), 3u);  // "... has stored every value kept for this session"
  auto reloaded = Load(page);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GetInt("Gold", 0), 25);
  EXPECT_EQ(reloaded->GetInt("Point", 0), 47);
  EXPECT_EQ(reloaded->GetString("FirstCheck", ""), "No");
}

TEST(PageProfileStore, ADamagedItemIsSetAsideAndAFreshProfileStarts) {
  const std::string header = "dogwatch profile 1\n";
  struct Case {
    const char* name;
    std::string item;
  };
  const Case cases[] = {
      {"another program's text", "{\"Gold\": 5}"},
      {"an empty item", ""},
      {"no format number", "dogwatch profile \nend\n"},
      {"format 0", "dogwatch profile 0\nend\n"},
      {"cut short", header + "i Gold 5\n"},
      {"no newline after the end", header + "end"},
      {"more after the end", header + "end\ni Gold 5\n"},
      {"an unknown kind of value", header + "b Gold 5\nend\n"},
      {"a number too big for an int", header + "i Gold 99999999999\nend\n"},
      {"a number with a sign the writer never puts", header + "i Gold +5\nend\n"},
      {"a broken escape", header + "s Name Re\\x4\nend\n"},
      {"a byte the writer escapes", header + "s Name Caf\xc3\xa9\nend\n"},
      {"a key twice", header + "i Gold 5\ni Gold 6\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page;
    page.storage.items[kItem] = c.item;
    page.storage.items["dogwatch.settings"] = "kept";
    LogCapture log;
    auto store = Load(page);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->KindOf("Gold"), Kind::Missing);

    ASSERT_EQ(page.storage.items.size(), 2u);  // the copy and the item beside it; no profile yet
    const auto aside = page.storage.items.begin();
    EXPECT_TRUE(aside->first.starts_with(kItem + ".damaged-")) << aside->first;
    EXPECT_EQ(aside->second, c.item);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"" + kItem + "\""), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("\"" + aside->first + "\""), std::string::npos) << log.lines[0];

    store->SetInt("Gold", 9);
    EXPECT_EQ(Load(page)->GetInt("Gold", 0), 9);
    EXPECT_EQ(log.lines.size(), 1u);  // the fresh profile is not taken for damage
  }

  // Several in the same second get names of their own.
  Page page;
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    page.storage.items[kItem] = "garbage number " + std::to_string(i);
    ASSERT_NE(Load(page), nullptr);
  }
  std::vector<std::string> copies;
  for (const auto& [name, text] : page.storage.items) copies.push_back(text);
  std::sort(copies.begin(), copies.end());
  EXPECT_EQ(copies, (std::vector<std::string>{"garbage number 0", "garbage number 1", "garbage number 2"}));
}

TEST(PageProfileStore, IsRefusedWhenItCannotBeUsedAndLeavesThePageAsItWas) {
  struct Case {
    const char* name;
    std::string item;
    bool off;
    const char* says;
  };
  const Case cases[] = {
      {"a newer version's profile", "dogwatch profile 2\ni Gold 5\nnew things\nend\n", false, "newer version"},
      {"storage switched off", "dogwatch profile 1\ni Gold 5\nend\n", true, "SecurityError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page;
    page.storage.items[kItem] = c.item;
    page.off = c.off;
    LogCapture log;
    std::string error;
    EXPECT_EQ(Load(page, &error), nullptr);
    EXPECT_NE(error.find("\"" + kItem + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(page.storage.items, (std::map<std::string, std::string, std::less<>>{{kItem, c.item}}));
    EXPECT_TRUE(log.lines.empty());
  }
}

}  // namespace
