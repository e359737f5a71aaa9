// Named pictures for image widgets, all painted in code (the game ships no image files). A scene
// sets a picture by name (Image::SetPicture("SoundOn")); the first use paints it once.
//
// Built in: SoundOn, SoundOff, Loading1, Loading2, Loading3 (the loading screen's scenes),
// Circle (also as Dot), Ring, Knob (also as StickKnob), StickPad (the joystick's pad),
// ArrowLeft, ArrowRight, ArrowUp, Clock, Coin, Bomb, Paw, Bolt, Star, Heart, Check, Cross, Play,
// SpeedUpIcon, GoDogIcon and TimeBonus (the items' tiles, their symbol cut out). Icons are white or
// near-white where they should take the image's tint. "RoundedPanel" is no picture but a look: the renderer draws the
// image as a rounded panel of its colour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // straight alpha, top row first
  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

class PictureLibrary {
 public:
  using Painter = std::function<Picture()>;

  // The picture of that name, painted on first use; nullptr for a name nobody knows.
  static const Picture* Find(std::string_view name);
  // Adds (or replaces) a picture painter; later Finds paint it.
  static void Register(std::string name, Painter painter);
  // Lets go of the pixels of a picture the library painted (its size stays), once they live on
  // elsewhere, as a texture; Repaint paints them again should they be needed. Pictures the
  // library did not paint, or whose painter has since been replaced, keep theirs.
  static void ReleasePixels(const Picture* picture);
  // Makes sure a picture has its pixels, painting them again if they were let go; false if it
  // has none and cannot get them back.
  static bool Repaint(const Picture* picture);
  static std::vector<std::string> Names();
};

}  // namespace engine
