// A page's storage of named text items, as the browser's window.localStorage keeps them:
// synchronous, each set whole or not at all. Every call can fail (storage switched off, the quota
// full), with a reason that fits after "because" in a sentence, e.g. "the browser's storage for
// this game is full".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PageStorage {
 public:
  virtual ~PageStorage() = default;

  // The item called `name` into *value, nullopt when there is none.
  virtual bool Get(std::string_view name, std::optional<std::string>* value, std::string* reason) = 0;
  // Creates or replaces the item; on a false nothing has changed.
  virtual bool Set(std::string_view name, std::string_view value, std::string* reason) = 0;
  // Removing an item that does not exist succeeds.
  virtual bool Remove(std::string_view name, std::string* reason) = 0;
  // Every item's name, in no particular order.
  virtual bool Names(std::vector<std::string>* names, std::string* reason) = 0;
};

}  // namespace engine
