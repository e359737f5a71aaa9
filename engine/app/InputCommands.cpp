#include "engine/app/InputCommands.h"

#include "engine/app/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {
namespace {
// Scripted pointers use ids of their own, apart from mouse (0) and touch fingers.
constexpr int kTapPointer = 1000;
constexpr int kPressPointer = 1001;
}  // namespace

void AddInputCommands(Console& console) {
  // The pointer goes down on the object in one frame and up in the next; both frames run.
  console.Add("tap", [](Console& c, const Console::Args& a) {
    if (!c.ArgCount(a, 2)) return;
    Object* o = c.Resolve(a[1].text);
    if (!o) return;
    c.engine().input().PointerDownOn(kTapPointer, *o);
    c.RunFrames(1);
    c.engine().input().PointerUpOn(kTapPointer);
    c.RunFrames(1);
  });
  // Down and held (drag events follow every frame) until `release`; runs one frame.
  console.Add("press", [](Console& c, const Console::Args& a) {
    if (!c.ArgCount(a, 2)) return;
    Object* o = c.Resolve(a[1].text);
    if (!o) return;
    c.engine().input().PointerDownOn(kPressPointer, *o);
    c.RunFrames(1);
  });
  console.Add("release", [](Console& c, const Console::Args& a) {
    if (!c.ArgCount(a, 1)) return;
    c.engine().input().PointerUpOn(kPressPointer);
    c.RunFrames(1);
  });
  // The back key goes down in the next frame, which runs.
  console.Add("back", [](Console& c, const Console::Args& a) {
    if (!c.ArgCount(a, 1)) return;
    c.engine().input().BackKey();
    c.RunFrames(1);
  });
}

}  // namespace engine
