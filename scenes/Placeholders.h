// Stand-ins for scenes that are still being built: each says what it is and leads back to the
// menu, so the scene flow can be played end to end meanwhile.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {
void BuildTrainingPlaceholder(engine::Scene& scene);
}  // namespace scenes
