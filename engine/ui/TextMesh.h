// Text standing in the world, such as a bomb's spinning red count. It is a Label (so anything
// that reads or writes a label's text works on it) placed by its object's Transform instead of a
// rectangle: the lines lie in the object's local XY plane, centred on its origin by the
// alignment, and read the right way round by a camera looking along the object's +z.
#pragma once

#include "engine/ui/Label.h"

namespace engine {

class TextMesh : public Cloneable<TextMesh, Label> {
 public:
  using Cloneable::Cloneable;

  // Height of one line in the object's local units (before its scale).
  float characterSize = 1.0f;
  // Label::fontSize sets only how finely the glyphs are drawn, not how large they stand.
};

}  // namespace engine
