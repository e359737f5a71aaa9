// The page's window.localStorage as a PageStorage, for the browser build only (its .cpp compiles to
// nothing elsewhere). Use it from the browser's main thread: a worker has no localStorage, and
// every call there fails with a reason instead.
//
//   std::unique_ptr<ProfileStore> store =
//       ProfileStore::OpenInPage(std::make_unique<BrowserPageStorage>(), &error);
#pragma once

#include "engine/store/PageStorage.h"

namespace engine {

class BrowserPageStorage : public PageStorage {
 public:
  bool Get(std::string_view name, std::optional<std::string>* value, std::string* reason) override;
  bool Set(std::string_view name, std::string_view value, std::string* reason) override;
  bool Remove(std::string_view name, std::string* reason) override;
  bool Names(std::vector<std::string>* names, std::string* reason) override;
};

}  // namespace engine
