// The result screen, "Result".
#pragma once

namespace engine {
class Scene;
}

namespace scenes {
void BuildResultScene(engine::Scene& scene);
}
