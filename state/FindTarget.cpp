#include "state/FindTarget.h"

#include "engine/core/Scene.h"

bool NamedLikeTarget(const std::string& citizenName, const std::string& shownName) {
  const size_t suffix = engine::Scene::kCloneSuffix.size();
  const std::string base = shownName.size() >= suffix ? shownName.substr(0, shownName.size() - suffix) : shownName;
  return citizenName.find(base) != std::string::npos;
}
