// Bare widgets for test scenes: a tappable panel and an empty label on a canvas.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

// A 100 x 60 panel `at` from the middle of `canvas` that takes pointers.
inline engine::Object& TestWidget(engine::Scene& s, engine::Object* canvas, const std::string& name, glm::vec2 at) {
  engine::Object& w = s.CreateObject(name, canvas);
  w.AddComponent<engine::RectTransform>(glm::vec2(100, 60), at);
  w.AddComponent<engine::Image>(glm::vec4(1.0f));
  return w;
}

inline engine::Label& TestLabel(engine::Scene& s, engine::Object* parent, const std::string& name) {
  return s.CreateObject(name, parent).AddComponent<engine::Label>("");
}

}  // namespace testing_support
