#include "play/TargetDisplay.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "play/ClickCitizen.h"
#include "state/DataCenter.h"

namespace {
constexpr const char* kCameraName = "Camera";
}

engine::Object& BuildTargetDisplay(const engine::Object& citizen, const engine::Object* anchor, float scale) {
  engine::Scene& scene = citizen.scene();
  engine::Object& copy = scene.Instantiate(citizen);
  DataCenter.FindCitizenName = copy.name();
  if (engine::Object* camera = scene.Find(kCameraName)) copy.transform().SetParent(&camera->transform());
  copy.transform().setLocalScale(glm::vec3(scale));
  copy.RemoveComponent<engine::Animator>();
  copy.RemoveComponent<ClickCitizen>();
  copy.RemoveComponent<engine::BoxCollider>();
  copy.RemoveComponent<engine::NavAgent>();
  if (anchor) copy.transform().setPosition(anchor->transform().position());
  // A template kept hidden in the scene (a pool citizen waiting to come out) gives a hidden copy;
  // the display must show whatever state its template is in.
  if (!copy.activeSelf()) copy.SetActive(true);
  return copy;
}
