/*
 * Paints pictures from geometry and hands them out by name. A shape is a distance function; a
 * Painter blends shapes onto a float canvas in call order, so later fills cover earlier ones, and
 * Finish turns the canvas into bytes. One shared library, guarded by a mutex, maps names to
 * painters: Find runs a painter on first use and keeps the result, and the other calls work on the
 * same entries. Painters run while the mutex is held, so a painter must not call PictureLibrary
 * itself.
 */
#include "engine/render/PictureLibrary.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat2x2.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {
using glm::vec2;
using glm::vec4;

constexpr int kIconSize = 128;
constexpr int kSceneWidth = 384;  // the loading pictures, 16:9
constexpr int kSceneHeight = 216;

// Signed distances in pixels (negative inside) and a box that holds the whole shape, so that a
// small shape only visits the pixels near it.
struct Shape {
  std::function<float(vec2)> distance;
  vec2 lo{-1e9f};
  vec2 hi{1e9f};
  float operator()(vec2 p) const { return distance(p); }
};

Shape Circle(vec2 c, float r) {
  return {[=](vec2 p) { return glm::length(p - c) - r; }, c - r, c + r};
}
Shape Ellipse(vec2 c, vec2 radii) {
  // Not an exact distance, but close enough for anti-aliased edges of round blobs.
  return {[=](vec2 p) {
            const vec2 q = (p - c) / radii;
            return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
          },
          c - radii, c + radii};
}
// The core is shrunk by `round` and the distance then reduced by it, so the rounded box still
// reaches min and max. From 4 to 124 with round 22 the core's half size is 38, and the edge stays
// 60 from the middle. `round` must not exceed half the shorter side.
Shape Box(vec2 min, vec2 max, float round = 0.0f) {
  return {[=](vec2 p) {
            const vec2 c = (min + max) * 0.5f, h = (max - min) * 0.5f - vec2(round);
            const vec2 d = glm::abs(p - c) - h;
            return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
          },
          min, max};
}
Shape Segment(vec2 a, vec2 b, float halfWidth) {
  return {[=](vec2 p) {
            const vec2 pa = p - a, ba = b - a;
            // How far along the stroke the nearest point lies, 0 at a and 1 at b; the clamp gives
            // round ends. The two ends must differ, or this divides zero by zero.
            const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
            return glm::length(pa - ba * h) - halfWidth;
          },
          glm::min(a, b) - halfWidth, glm::max(a, b) + halfWidth};
}
Shape Ring(vec2 c, float r, float halfWidth) {
  // Folds the distance about the circle's line: r 56 with halfWidth 6 fills the radii from 50 to
  // 62.
  return {[=](vec2 p) { return std::abs(glm::length(p - c) - r) - halfWidth; }, c - r - halfWidth, c + r + halfWidth};
}
// Any simple polygon, convex or not.
Shape Polygon(std::vector<vec2> v) {
  // Needs at least one point, since v[0] is read, and neighbours that differ, since each edge's
  // squared length is a divisor. The box starts inside out so that the first point sets both
  // corners.
  vec2 lo(1e9f), hi(-1e9f);
  for (vec2 q : v) lo = glm::min(lo, q), hi = glm::max(hi, q);
  return {[v = std::move(v)](vec2 p) {
            float d = glm::dot(p - v[0], p - v[0]);
            float s = 1.0f;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
              const vec2 e = v[j] - v[i], w = p - v[i];
              const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
              d = std::min(d, glm::dot(b, b));
              const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
              // Each edge that crosses the height of p on one side of it flips the sign; an odd
              // number of crossings leaves it negative, which is inside. The half-open height test
              // counts a corner shared by two edges once.
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          lo, hi};
}
Shape Union(Shape a, Shape b) {
  return {[=](vec2 p) { return std::min(a(p), b(p)); }, glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
}
Shape Intersect(Shape a, Shape b) {
  return {[=](vec2 p) { return std::max(a(p), b(p)); }, glm::max(a.lo, b.lo), glm::min(a.hi, b.hi)};
}
// What is in a but not in b.
Shape Cut(Shape a, Shape b) {
  // Negating b turns it inside out. The result lies within a, so a's box is enough.
  return {[=](vec2 p) { return std::max(a(p), -b(p)); }, a.lo, a.hi};
}
Shape HalfPlaneRightOf(float x) {
  return {[=](vec2 p) { return x - p.x; }, vec2(x, -1e9f), vec2(1e9f)};
}
Shape Everything() {
  return {[](vec2) { return -1e9f; }};
}

// Paints with y up from the bottom-left corner; the picture comes out top row first.
class Painter {
 public:
  Painter(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h), vec4(0.0f)) {}

  void Fill(const Shape& shape, vec4 colour) {
    Fill(shape, [colour](vec2) { return colour; });
  }
  // A colour that changes across the picture (a sky, a shaded ball).
  void Fill(const Shape& shape, const std::function<vec4(vec2)>& colour) {
    // The huge box of Everything is limited to the canvas before the casts. The extra pixel on
    // each side keeps the soft edge, which reaches half a pixel past the outline. On a 128 canvas
    // Everything gives x0 = -2, raised to 0, and x1 = 129, lowered to 128.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::max(shape.lo.x, -1.0f))) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::max(shape.lo.y, -1.0f))) - 1);
    const int x1 = std::min(w_, static_cast<int>(std::ceil(std::min(shape.hi.x, static_cast<float>(w_)))) + 1);
    const int y1 = std::min(h_, static_cast<int>(std::ceil(std::min(shape.hi.y, static_cast<float>(h_)))) + 1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        // The distance at the pixel's centre decides how much of it is covered: -0.5 gives 1, 0
        // gives 0.5, and 0.5 gives 0.
        const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
        if (coverage <= 0.0f) continue;
        vec4 src = colour(p);
        src.a *= coverage;
        vec4& dst = px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
        // Source over destination with straight alpha. Dividing by the joint alpha keeps the empty
        // canvas out of the colour: half-covered white on nothing gets alpha 0.5 and stays pure
        // white instead of turning grey. A joint alpha of zero skips the division.
        const float a = src.a + dst.a * (1.0f - src.a);
        if (a > 0.0f) {
          dst = vec4((vec3(src) * src.a + vec3(dst) * dst.a * (1.0f - src.a)) / a, a);
        }
      }
    }
  }
  Picture Finish() const {
    Picture pic{w_, h_, std::vector<uint8_t>(px_.size() * 4)};
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const vec4 c =
            glm::clamp(px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)], 0.0f, 1.0f);
        // The canvas counts rows from the bottom, the bytes from the top: in a picture 128 high,
        // canvas row 0 goes to row 127.
        uint8_t* out =
            &pic.rgba[(static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
        for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
      }
    }
    return pic;
  }
  float width() const { return static_cast<float>(w_); }
  float height() const { return static_cast<float>(h_); }

 private:
  using vec3 = glm::vec3;
  int w_, h_;
  std::vector<vec4> px_;
};

const vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const vec4 kInk{0.16f, 0.17f, 0.2f, 1.0f};

// --- Icons -------------------------------------------------------------------------------------

Shape Speaker() { return Union(Box({22, 48}, {46, 80}, 3), Polygon({{40, 50}, {70, 26}, {70, 102}, {40, 78}})); }

Picture SoundOn() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Speaker(), kWhite);
  for (float r : {18.0f, 34.0f}) {
    p.Fill(Intersect(Ring({70, 64}, r + 4.0f, 4.5f), HalfPlaneRightOf(80)), kWhite);
  }
  return p.Finish();
}

Picture SoundOff() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Speaker(), kWhite);
  p.Fill(Union(Segment({82, 46}, {110, 82}, 5), Segment({82, 82}, {110, 46}, 5)), vec4(1.0f, 0.35f, 0.3f, 1.0f));
  return p.Finish();
}

Picture CirclePicture() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Circle({64, 64}, 62), kWhite);
  return p.Finish();
}

Picture RingPicture() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Ring({64, 64}, 56, 6), kWhite);
  return p.Finish();
}

Picture Knob() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Circle({64, 64}, 60), [](vec2 q) {
    // Lit from the top-left like a rubber thumb pad.
    const float t = std::clamp(glm::length(q - vec2(48, 82)) / 90.0f, 0.0f, 1.0f);
    return glm::mix(kWhite, vec4(0.78f, 0.8f, 0.84f, 1.0f), t);
  });
  p.Fill(Ring({64, 64}, 58, 2), vec4(0.55f, 0.58f, 0.64f, 0.8f));
  return p.Finish();
}

Picture Arrow(float angleDegrees) {
  Painter p(kIconSize, kIconSize);
  const float a = glm::radians(angleDegrees);
  // The matrix is given by columns, so angles run anticlockwise: at 90 degrees the tip (108, 64)
  // lands on (64, 108). Points are turned before the shapes are built, so the shapes' boxes fit
  // the turned arrow.
  const glm::mat2 rot(std::cos(a), std::sin(a), -std::sin(a), std::cos(a));
  auto at = [&](vec2 q) { return vec2(64, 64) + rot * (q - vec2(64, 64)); };
  // Points right before turning: a head and a shaft.
  p.Fill(Union(Polygon({at({58, 22}), at({108, 64}), at({58, 106})}), Segment(at({22, 64}), at({66, 64}), 13)), kWhite);
  return p.Finish();
}

Picture Clock() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Circle({64, 64}, 60), kInk);
  p.Fill(Circle({64, 64}, 50), kWhite);
  for (int i = 0; i < 12; ++i) {
    // Sine for x and cosine for y start at the top and go clockwise: i = 3 gives (1, 0), three
    // o'clock.
    const float t = glm::two_pi<float>() * static_cast<float>(i) / 12.0f;
    const vec2 d(std::sin(t), std::cos(t));
    p.Fill(Segment(vec2(64) + d * 40.0f, vec2(64) + d * 45.0f, i % 3 == 0 ? 3.0f : 1.5f), kInk);
  }
  p.Fill(Segment({64, 64}, {64, 100}, 4), kInk);
  p.Fill(Segment({64, 64}, {88, 52}, 4), kInk);
  p.Fill(Circle({64, 64}, 6), vec4(0.9f, 0.2f, 0.2f, 1.0f));
  return p.Finish();
}

Picture Coin() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Circle({64, 64}, 60), vec4(0.8f, 0.55f, 0.08f, 1.0f));
  // The face sits 2 higher than the rim's middle, so the rim shows 10 wide at the bottom and 6 at
  // the top.
  p.Fill(Circle({64, 66}, 52), vec4(1.0f, 0.8f, 0.2f, 1.0f));
  p.Fill(Ring({64, 66}, 42, 3), vec4(0.85f, 0.6f, 0.1f, 1.0f));
  p.Fill(Polygon({{64, 96}, {72, 74}, {94, 72}, {76, 58}, {82, 36}, {64, 48}, {46, 36}, {52, 58}, {34, 72}, {56, 74}}),
         vec4(1.0f, 0.93f, 0.55f, 1.0f));
  return p.Finish();
}

Picture Bomb() {
  Painter p(kIconSize, kIconSize);
  // Back to front: the body hides part of the cap, and the spark hides the end of the fuse.
  p.Fill(Segment({78, 86}, {96, 106}, 4), vec4(0.55f, 0.4f, 0.25f, 1.0f));
  p.Fill(Box({66, 74}, {90, 92}, 3), kInk);
  p.Fill(Circle({58, 54}, 44), [](vec2 q) {
    const float t = std::clamp(glm::length(q - vec2(42, 72)) / 70.0f, 0.0f, 1.0f);
    return glm::mix(vec4(0.45f, 0.47f, 0.52f, 1.0f), vec4(0.1f, 0.1f, 0.12f, 1.0f), t);
  });
  p.Fill(Polygon({{100, 122},
                  {104, 110},
                  {116, 112},
                  {106, 104},
                  {112, 94},
                  {100, 100},
                  {90, 92},
                  {94, 106},
                  {84, 112},
                  {96, 112}}),
         vec4(1.0f, 0.8f, 0.1f, 1.0f));
  return p.Finish();
}

Shape BoltShape(float scale = 1.0f) {
  std::vector<vec2> pts{{76, 122}, {30, 58}, {60, 58}, {48, 6}, {98, 76}, {68, 76}};
  // Scaling about the picture's middle keeps the symbol centred: at 0.72 the top point moves from
  // y = 122 to 105.76, well inside the square that Tile cuts it from.
  for (vec2& q : pts) q = vec2(64) + (q - vec2(64)) * scale;
  return Polygon(pts);
}

Shape PawShape(float scale = 1.0f) {
  auto at = [&](vec2 q) { return vec2(64) + (q - vec2(64)) * scale; };
  Shape paw = Ellipse(at({64, 46}), vec2(28, 24) * scale);
  for (vec2 toe : {vec2(30, 74), vec2(50, 94), vec2(78, 94), vec2(98, 74)})
    paw = Union(paw, Ellipse(at(toe), vec2(11, 14) * scale));
  return paw;
}

Picture Paw() {
  Painter p(kIconSize, kIconSize);
  p.Fill(PawShape(), kWhite);
  return p.Finish();
}

Picture Bolt() {
  Painter p(kIconSize, kIconSize);
  p.Fill(BoltShape(), vec4(1.0f, 0.86f, 0.15f, 1.0f));
  return p.Finish();
}

// An item's tile: a rounded square, white so that the image's colour tints it, with its symbol
// cut out of it so that what lies under the tile shows through the symbol.
Picture Tile(const Shape& symbol) {
  Painter p(kIconSize, kIconSize);
  p.Fill(Cut(Box({4, 4}, {124, 124}, 22), symbol), kWhite);
  return p.Finish();
}

// A stopwatch: the extra time a video buys.
Shape StopwatchShape() {
  Shape s = Ring({64, 58}, 34, 6);
  s = Union(s, Segment({64, 58}, {64, 80}, 5));
  s = Union(s, Segment({64, 58}, {80, 50}, 5));
  // Starts at y = 96, below the ring's outer top at 98, so no sliver is left between them when
  // Tile cuts the shape out.
  s = Union(s, Box({56, 96}, {72, 106}, 2));
  return s;
}

Picture StickPad() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Circle({64, 64}, 62), vec4(1.0f, 1.0f, 1.0f, 0.45f));
  p.Fill(Ring({64, 64}, 58, 3.5f), kWhite);
  return p.Finish();
}

Picture Star() {
  Painter p(kIconSize, kIconSize);
  std::vector<vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, tips at 60 and notches at 25 in turn, the first at (64, 120).
    // The centre is at y = 60 because the star reaches 60 up but only about 49 down.
    const float t = glm::pi<float>() * static_cast<float>(i) / 5.0f;
    const float r = i % 2 == 0 ? 60.0f : 25.0f;
    pts.push_back(vec2(64, 60) + vec2(std::sin(t), std::cos(t)) * r);
  }
  p.Fill(Polygon(pts), vec4(1.0f, 0.85f, 0.2f, 1.0f));
  return p.Finish();
}

Picture Heart() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Union(Union(Circle({42, 80}, 28), Circle({86, 80}, 28)), Polygon({{16, 72}, {112, 72}, {64, 14}})),
         vec4(0.95f, 0.25f, 0.35f, 1.0f));
  return p.Finish();
}

Picture Check() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Union(Segment({24, 66}, {52, 36}, 10), Segment({52, 36}, {104, 96}, 10)), kWhite);
  return p.Finish();
}

Picture Cross() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Union(Segment({30, 30}, {98, 98}, 10), Segment({30, 98}, {98, 30}, 10)), kWhite);
  return p.Finish();
}

Picture PlayIcon() {
  Painter p(kIconSize, kIconSize);
  p.Fill(Polygon({{38, 20}, {108, 64}, {38, 108}}), kWhite);
  return p.Finish();
}

// --- Loading screens ---------------------------------------------------------------------------

void Sky(Painter& p, vec4 top, vec4 bottom) {
  const float h = p.height();
  // Covers the whole canvas, so it has to be painted before anything else in a scene.
  p.Fill(Everything(), [=](vec2 q) { return glm::mix(bottom, top, q.y / h); });
}

void Building(Painter& p, float x0, float x1, float top, vec4 wall, uint32_t seed) {
  // The wall starts at y = 40, below the top of the strip that Street paints up to 46, so Street
  // must come after the buildings to hide their feet.
  p.Fill(Box({x0, 40}, {x1, top}), wall);
  // Windows in rows; a few dark, the rest lit warm yellow.
  uint32_t s = seed;
  for (float y = top - 14; y > 50; y -= 16) {
    for (float x = x0 + 6; x + 8 < x1 - 4; x += 14) {
      // A number generator that wraps at 32 bits. The seed is fixed for each building, so painting
      // the picture again gives the same windows.
      s = s * 1664525u + 1013904223u;
      // The top byte is used because the low bits of such a generator repeat quickly. One value in
      // four is dark: seed 1 first gives 1015568748, whose top byte is 60, a multiple of 4, so
      // that window is dark.
      const bool lit = (s >> 24) % 4 != 0;
      p.Fill(Box({x, y - 8}, {x + 8, y}), lit ? vec4(1.0f, 0.9f, 0.45f, 1.0f) : vec4(0.25f, 0.3f, 0.42f, 1.0f));
    }
  }
}

void Street(Painter& p) {
  // Runs 2 past each side so that the soft edges fall off the canvas and no background shows along
  // the border.
  p.Fill(Box({-2, -2}, {p.width() + 2, 42}), vec4(0.36f, 0.38f, 0.42f, 1.0f));
  for (float x = 10; x < p.width(); x += 44) p.Fill(Box({x, 19}, {x + 22, 24}), vec4(0.95f, 0.95f, 0.85f, 1.0f));
  p.Fill(Box({-2, 40}, {p.width() + 2, 46}), vec4(0.75f, 0.75f, 0.72f, 1.0f));
}

void Dog(Painter& p, vec2 at, float s, vec4 coat) {
  // Maps the dog's own units, feet at y = 0 and nose to the right, to the picture; radii need the
  // factor s separately. In Loading1, at (190, 44) with s = 1.6, the head's (20, 28) lands on
  // (222, 88.8) with radius 14.4.
  auto q = [&](float x, float y) { return at + vec2(x, y) * s; };
  p.Fill(Segment(q(-16, 10), q(-24, 22), 2.5f * s), coat);                          // tail
  p.Fill(Box(q(-18, 0), q(-12, 12), 2 * s), coat);                                  // back legs
  p.Fill(Box(q(8, 0), q(14, 12), 2 * s), coat);                                     // front legs
  p.Fill(Box(q(-20, 10), q(16, 24), 6 * s), coat);                                  // body
  p.Fill(Circle(q(20, 28), 9 * s), coat);                                           // head
  p.Fill(Ellipse(q(28, 25), vec2(6, 4) * s), coat);                                 // muzzle
  p.Fill(Ellipse(q(15, 33), vec2(3.5f, 7) * s), coat * vec4(0.7f, 0.7f, 0.7f, 1));  // ear
  p.Fill(Circle(q(22, 31), 1.6f * s), kInk);                                        // eye
  p.Fill(Circle(q(33, 26), 1.8f * s), kInk);                                        // nose
}

Picture Loading1() {
  Painter p(kSceneWidth, kSceneHeight);
  Sky(p, vec4(0.45f, 0.72f, 0.98f, 1), vec4(0.85f, 0.93f, 1.0f, 1));
  p.Fill(Circle({320, 170}, 24), vec4(1.0f, 0.92f, 0.5f, 1.0f));
  Building(p, 10, 80, 150, vec4(0.95f, 0.55f, 0.45f, 1), 1);
  Building(p, 90, 150, 190, vec4(0.45f, 0.65f, 0.9f, 1), 2);
  Building(p, 160, 240, 130, vec4(0.98f, 0.8f, 0.4f, 1), 3);
  Building(p, 250, 300, 170, vec4(0.55f, 0.8f, 0.6f, 1), 4);
  Building(p, 310, 380, 120, vec4(0.85f, 0.6f, 0.85f, 1), 5);
  Street(p);
  Dog(p, {190, 44}, 1.6f, vec4(0.85f, 0.6f, 0.3f, 1.0f));
  return p.Finish();
}

Picture Loading2() {
  Painter p(kSceneWidth, kSceneHeight);
  Sky(p, vec4(0.55f, 0.8f, 1.0f, 1), vec4(0.9f, 0.97f, 1.0f, 1));
  p.Fill(Ellipse({90, 20}, {180, 90}), vec4(0.45f, 0.78f, 0.4f, 1));
  p.Fill(Ellipse({320, 10}, {170, 80}), vec4(0.38f, 0.7f, 0.35f, 1));
  for (float x : {40.0f, 120.0f, 300.0f, 350.0f}) {
    p.Fill(Box({x - 4, 60}, {x + 4, 100}), vec4(0.5f, 0.33f, 0.2f, 1));
    p.Fill(Circle({x, 112}, 22), vec4(0.25f, 0.6f, 0.3f, 1));
  }
  Dog(p, {170, 50}, 2.2f, kWhite);
  Dog(p, {250, 56}, 1.4f, vec4(0.3f, 0.25f, 0.22f, 1.0f));
  return p.Finish();
}

Picture Loading3() {
  Painter p(kSceneWidth, kSceneHeight);
  Sky(p, vec4(0.98f, 0.65f, 0.45f, 1), vec4(1.0f, 0.88f, 0.7f, 1));
  Building(p, 0, 70, 140, vec4(0.6f, 0.5f, 0.7f, 1), 6);
  Building(p, 300, 384, 160, vec4(0.5f, 0.6f, 0.75f, 1), 7);
  Street(p);
  // A bomb with its red count on the pavement, and a hero's dog racing in.
  p.Fill(Circle({200, 86}, 40), [](vec2 q) {
    const float t = std::clamp(glm::length(q - vec2(186, 100)) / 60.0f, 0.0f, 1.0f);
    return glm::mix(vec4(0.45f, 0.47f, 0.52f, 1.0f), vec4(0.1f, 0.1f, 0.12f, 1.0f), t);
  });
  p.Fill(Segment({222, 118}, {236, 140}, 3), vec4(0.55f, 0.4f, 0.25f, 1.0f));
  p.Fill(Circle({238, 144}, 6), vec4(1.0f, 0.8f, 0.1f, 1.0f));
  p.Fill(Box({180, 78}, {220, 96}, 3), vec4(0.9f, 0.15f, 0.12f, 1.0f));
  Dog(p, {84, 44}, 1.8f, vec4(0.95f, 0.85f, 0.6f, 1.0f));
  return p.Finish();
}

// `painted` is null until the first Find and again after Register; the painter is kept because
// Repaint needs it. The picture has its own allocation, so its address does not move.
struct Entry {
  PictureLibrary::Painter painter;
  std::unique_ptr<Picture> painted;
};

struct Library {
  // Guards entries and retired; the public functions take it before touching either.
  std::mutex mutex;
  // The transparent comparison lets Find look up a string_view without building a string.
  std::map<std::string, Entry, std::less<>> entries;
  // Replaced pictures stay alive: the renderer keys its textures by their address.
  std::vector<std::unique_ptr<Picture>> retired;

  Library() {
    auto add = [&](const char* name, PictureLibrary::Painter painter) { entries[name].painter = std::move(painter); };
    add("SoundOn", SoundOn);
    add("SoundOff", SoundOff);
    add("Loading1", Loading1);
    add("Loading2", Loading2);
    add("Loading3", Loading3);
    add("Circle", CirclePicture);
    add("Ring", RingPicture);
    add("Knob", Knob);
    add("ArrowLeft", [] { return Arrow(180.0f); });
    add("ArrowRight", [] { return Arrow(0.0f); });
    add("ArrowUp", [] { return Arrow(90.0f); });
    add("Clock", Clock);
    add("Coin", Coin);
    add("Bomb", Bomb);
    add("Paw", Paw);
    add("Bolt", Bolt);
    add("Star", Star);
    add("Heart", Heart);
    add("Check", Check);
    add("Cross", Cross);
    add("Play", PlayIcon);
    // Same painter as Circle but an entry of its own, so the two names give two pictures with
    // different addresses.
    add("Dot", CirclePicture);
    add("StickPad", StickPad);
    add("StickKnob", Knob);
    add("SpeedUpIcon", [] { return Tile(BoltShape(0.72f)); });
    add("GoDogIcon", [] { return Tile(PawShape(0.72f)); });
    add("TimeBonus", [] { return Tile(StopwatchShape()); });
  }
};

Library& TheLibrary() {
  // Built on the first call, so Register works even while other statics are still being set up;
  // threads that race for the first call wait for one construction.
  static Library library;
  return library;
}

// The library's entry that painted `picture`, or none (a picture made elsewhere, or retired).
Entry* PaintedBy(Library& lib, const Picture* picture) {
  // The caller must hold the mutex. Only addresses are compared, so `picture` may be null or come
  // from elsewhere.
  for (auto& [name, e] : lib.entries) {
    if (e.painted && e.painted.get() == picture) return &e;
  }
  return nullptr;
}

// Pixels for every point of the picture, four bytes each.
bool Whole(const Picture& p) {
  return p.width > 0 && p.height > 0 && p.rgba.size() == static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4;
}
}  // namespace

// Painting happens under the lock, so two threads asking for the same name share one picture.
// After ReleasePixels the result still has its size but an empty rgba, which Repaint fills.
const Picture* PictureLibrary::Find(std::string_view name) {
  Library& lib = TheLibrary();
  std::lock_guard<std::mutex> lock(lib.mutex);
  auto it = lib.entries.find(name);
  if (it == lib.entries.end()) return nullptr;
  Entry& e = it->second;
  if (!e.painted && e.painter) {
    Picture pic = e.painter();
    // A painter that made nothing usable counts as unknown rather than a broken texture.
    if (!Whole(pic)) return nullptr;
    e.painted = std::make_unique<Picture>(std::move(pic));
  }
  return e.painted.get();
}

void PictureLibrary::Register(std::string name, Painter painter) {
  Library& lib = TheLibrary();
  std::lock_guard<std::mutex> lock(lib.mutex);
  Entry& e = lib.entries[std::move(name)];
  // Moving the picture out leaves `painted` null, so the next Find runs the new painter, while
  // pointers from earlier Finds stay valid.
  if (e.painted) lib.retired.push_back(std::move(e.painted));
  e.painter = std::move(painter);
}


void PictureLibrary::ReleasePixels(const Picture* picture) {
  Library& lib = TheLibrary();
  std::lock_guard<std::mutex> lock(lib.mutex);
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  if (Entry* e = PaintedBy(lib, picture)) std::vector<uint8_t>().swap(e->painted->rgba);
}

bool PictureLibrary::Repaint(const Picture* picture) {
  if (!picture) return false;
  Library& lib = TheLibrary();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (Whole(*picture)) return true;
  Entry* e = PaintedBy(lib, picture);
  if (!e || !e->painter) return false;
  Picture again = e->painter();
  // Width and height stay as they are, so the new bytes must be for the same size.
  if (again.width != picture->width || again.height != picture->height || !Whole(again)) return false;
  // Only the bytes are moved in: the Picture object, and with it the address that callers hold,
  // stays the same.
  e->painted->rgba = std::move(again.rgba);
  return true;
}

std::vector<std::string> PictureLibrary::Names() {
  Library& lib = TheLibrary();
  std::lock_guard<std::mutex> lock(lib.mutex);
  std::vector<std::string> names;
  // Sorted, as the map is, and copied, so the list can be used once the lock is gone. A name is
  // listed even if its painter makes nothing usable.
  for (const auto& [name, e] : lib.entries) names.push_back(name);
  return names;
}

}  // namespace engine
