// The menu scene, "Main".
#pragma once

namespace engine {
class Scene;
}

namespace scenes {
void BuildMainScene(engine::Scene& scene);
}
