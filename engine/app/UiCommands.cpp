#include "engine/app/UiCommands.h"

#include <string>

#include "engine/app/Console.h"
#include "engine/app/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {
// The scripted thumb has a pointer id of its own, apart from the console's tap and press.
constexpr int kStickPointer = 1002;
constexpr std::string_view kJoystickName = "Joystick";

// The joystick that is showing, or else the first one of the scene (which then gets nothing).
Object* FindJoystick(Console& c) {
  if (Scene* s = c.engine().activeScene()) {
    if (Object* o = s->Find(kJoystickName)) return o;
  }
  return c.Resolve(kJoystickName);
}
}  // namespace

void AddUiCommands(Console& console) {
  console.Add("value", [](Console& c, const Console::Args& a) {
    if (!c.ArgCount(a, 2)) return;
    Object* o = c.Resolve(a[1].text);
    if (!o) return;
    const Slider* slider = o->GetComponent<Slider>();
    if (!slider) return c.Fail("'" + a[1].text + "' has no slider");
    c.Answer("value " + a[1].text + " " + console::FormatFloat(slider->value()));
  });

  console.Add("stick", [](Console& c, const Console::Args& a) {
    Input& input = c.engine().input();
    if (a.size() == 2 && a[1].text == "release" && !a[1].quoted) {
      input.PointerUpOn(kStickPointer);
      c.RunFrames(1);
      return;
    }
    if (a.size() != 3) return c.Fail("stick takes X Y or 'release'");
    const auto x = console::ParseFloat(a[1].text);
    const auto y = console::ParseFloat(a[2].text);
    if (!x || !y || a[1].quoted || a[2].quoted) return c.Fail("malformed stick point '" + a[1].text + " " + a[2].text + "'");
    Object* joystick = FindJoystick(c);
    if (!joystick) return;
    const RectTransform* rt = joystick->GetComponent<RectTransform>();
    if (!rt) return c.Fail("'Joystick' has no rectangle");
    // A hidden joystick gets nothing, and no thumb is left down on it.
    if (!joystick->activeInHierarchy()) return c.RunFrames(1);
    const glm::vec2 size = rt->size();
    const auto screen = rt->LocalPointToScreenPoint({*x * size.x, *y * size.y});
    if (!screen) return c.Fail("the joystick is not on the screen");
    const Input::Pointer* thumb = input.Find(kStickPointer);
    if (thumb && thumb->down) {
      input.PointerMove(kStickPointer, *screen);
    } else {
      // Down at the point, and on the joystick itself even when the point lies outside it.
      input.PointerDown(kStickPointer, *screen);
      input.PointerDownOn(kStickPointer, *joystick);
    }
    c.RunFrames(1);
  });
}

}  // namespace engine
