// The browser's profile: the whole profile as one item of the page's storage, rewritten at every
// commit. localStorage sets an item whole and at once, so a commit of many keys is all or nothing
// and durable when the set returns. The profile is small (tens of keys), so writing all of it each
// time costs nothing worth measuring.
//
// The item is text, one value a line, every byte outside printable ASCII (and the backslash, and a
// space in a key) written as \xHH, so any bytes survive the trip through a JavaScript string:
//
//   dogwatch profile 1
//   i Gold 120
//   s DogName Caf\xc3\xa9 the brave
//   end
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/store/PageStorage.h"
#include "engine/store/ProfileBackend.h"

namespace engine {

class PageProfileBackend : public ProfileBackend {
 public:
  static constexpr std::string_view kItem = "dogwatch.profile";
  static constexpr int kFormat = 1;  // the number on the first line

  // See ProfileStore::OpenInPage.
  static std::unique_ptr<PageProfileBackend> Open(std::unique_ptr<PageStorage> storage, std::string* error);

  bool Read(std::string_view key, StoredValue* value, std::string* reason) const override;
  bool Begin(std::string* reason) override;
  bool Put(std::string_view key, const ProfileValue& value, std::string* reason) override;
  bool Commit(std::string* reason) override;
  void Abandon() override;
  std::string Where() const override;

 private:
  using Values = std::map<std::string, ProfileValue, std::less<>>;
  explicit PageProfileBackend(std::unique_ptr<PageStorage> storage) : storage_(std::move(storage)) {}

  std::unique_ptr<PageStorage> storage_;
  Values saved_;  // what the item holds
  Values draft_;  // saved_ with the writes of the commit under way
};

}  // namespace engine
