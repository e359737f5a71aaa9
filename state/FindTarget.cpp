/*
 * Cuts the copy suffix off by length, then looks for the rest anywhere in the citizen's name.
 */
#include "state/FindTarget.h"

#include "engine/core/Scene.h"

bool NamedLikeTarget(std::string_view citizenName, std::string_view shownName) {
  const size_t suffix = engine::Scene::kCloneSuffix.size();
  // A shorter name is used whole; the unsigned subtraction would wrap.
  const std::string_view base = shownName.size() >= suffix ? shownName.substr(0, shownName.size() - suffix) : shownName;
  return citizenName.find(base) != std::string_view::npos;
}
