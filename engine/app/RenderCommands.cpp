/*
 * Registers a console command that captures the active scene at the last drawn size and writes it
 * as a PNG, reporting each failure through Fail.
 */
#include "engine/app/RenderCommands.h"

#include "engine/app/Console.h"
#include "engine/core/Engine.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

namespace engine {

void AddRenderCommands(Console& console, Renderer* renderer) {
  // The lambda keeps the bare renderer pointer, so the renderer must still exist whenever the
  // command runs.
  console.Add("screenshot", [renderer](Console& c, const Console::Args& a) {
    if (!c.ArgCount(a, 2)) return;
    if (!renderer) return c.Fail("no frame to save: this run is headless (screenshots need a window)");
    Scene* scene = c.engine().activeScene();
    if (!scene || !renderer->hasFrame()) return c.Fail("no frame has been drawn yet");
    std::string error;
    const auto image = renderer->Capture(*scene, renderer->lastSize(), &error);
    if (!image) return c.Fail(error);
    if (!WritePng(a[1].text, *image, &error)) return c.Fail(error);
  });
}

}  // namespace engine
