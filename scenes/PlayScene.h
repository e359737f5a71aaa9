// The mission scene, "Play".
#pragma once

namespace engine {
class Scene;
}

namespace scenes {
void BuildPlayScene(engine::Scene& scene);
}
