// The browser edition's font face (stb_truetype), run under node. It finds the page's two fonts,
// and its metrics and glyph placement are the desktop FreeType face's, so that text lays out the
// same in both editions. Damaged copies are refused with a reason or drawn without trouble.
//
// Built with em++ from FontFaceStb.cpp, FontLocator.cpp, FontLibrary.cpp, FontAtlas.cpp,
// TextLayout.cpp and Log.cpp, with the fonts where the page's data file puts them
// (--embed-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/data/DejaVuSans.ttf, the same for
// DejaVuSans-Bold.ttf) and -sSINGLE_FILE=1 (this emscripten's loader cannot fetch a .wasm under
// node 18 and later), then run with node.
#ifdef __EMSCRIPTEN__

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontFace.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontLocator.h"
#include "engine/render/TextLayout.h"
#include "support/WebCheck.h"

namespace {
using namespace engine;

// What the desktop's FreeType face gives for DejaVu Sans 2.37 (fonts-dejavu-core).
struct Desktop {
  bool bold;
  float lineHeight;
  char character;
  int width, height, left, top;
  float advance;
  long ink;  // the sum of the coverage
};
constexpr Desktop kDesktop[] = {
    {false, 31, 'D', 17, 20, 2, 20, 20.5018f, 34704},  {false, 31, 'o', 14, 16, 1, 15, 16.2896f, 23024},
    {false, 31, 'g', 14, 21, 1, 15, 16.9006f, 31373},  {false, 31, 'w', 20, 15, 1, 15, 21.7758f, 31566},
    {false, 31, 'a', 13, 16, 1, 15, 16.3156f, 24494},  {false, 31, 't', 10, 19, 0, 19, 10.4394f, 16541},
    {false, 31, 'c', 12, 16, 1, 15, 14.6385f, 16343},  {false, 31, 'h', 13, 21, 2, 21, 16.8746f, 24620},
    {false, 31, '?', 12, 20, 1, 20, 14.1315f, 15821},  {false, 64, 'D', 35, 41, 5, 41, 42.3391f, 148420},
    {false, 64, 'o', 28, 32, 3, 31, 33.6404f, 98891},  {false, 64, 'g', 27, 43, 3, 31, 34.9022f, 134671},
    {false, 64, 'w', 41, 31, 2, 31, 44.9701f, 134562}, {false, 64, 'h', 26, 42, 5, 42, 34.8485f, 105001},
    {false, 12, ' ', 0, 0, 0, 0, 3.2780f, 0},          {true, 31, 'D', 19, 20, 2, 20, 22.1008f, 59157},
    {true, 31, 'o', 17, 16, 1, 15, 18.2917f, 39434},   {true, 31, 'g', 16, 21, 1, 15, 19.0587f, 54180},
    {true, 31, '?', 13, 20, 1, 20, 15.4446f, 27422},
};
struct DesktopKerning {
  bool bold;
  char left, right;
  int units;
};
constexpr DesktopKerning kDesktopKerning[] = {
    {false, 'A', 'V', -131}, {false, 'T', 'o', -348}, {false, 'L', 'T', -282}, {false, 'D', 'o', 0},
    {false, 'A', 'A', 57},   {true, 'A', 'V', -139},  {true, 'T', 'o', -272},
};

void TheFacesDrawAsOnTheDesktop() {
  const auto regular = FindFont(FontSearch::FromEnvironment(), false, nullptr);
  const auto bold = FindFont(FontSearch::FromEnvironment(), true, nullptr);
  WEB_CHECK(regular && *regular == "/data/DejaVuSans.ttf");
  WEB_CHECK(bold && *bold == "/data/DejaVuSans-Bold.ttf");
  if (!regular || !bold) return;
  std::string error;
  const std::unique_ptr<FontFace> faces[2] = {FontFace::Load(*regular, &error), FontFace::Load(*bold, &error)};
  WEB_CHECK(faces[0] && faces[1], error);
  if (!faces[0] || !faces[1]) return;
  for (const auto& face : faces) {
    WEB_CHECK(face->ascent() == 1901 && face->descent() == -483 && face->lineGap() == 0);
  }
  for (const Desktop& d : kDesktop) {
    const std::string which = std::string(d.bold ? "bold '" : "regular '") + d.character + "' at " +
                              std::to_string(static_cast<int>(d.lineHeight));
    GlyphBitmap b;
    WEB_CHECK(faces[d.bold]->Render(static_cast<uint32_t>(d.character), d.lineHeight, &b), which);
    WEB_CHECK(b.width == d.width && b.height == d.height && b.left == d.left && b.top == d.top, which);
    WEB_CHECK(std::abs(b.advance - d.advance) < 1e-3f, which);
    long ink = 0;
    for (uint8_t c : b.coverage) ink += c;
    // Two rasterisers of the same outline: the same shape, not the same bytes.
    WEB_CHECK(std::abs(ink - d.ink) <= d.ink / 33, which + ": ink " + std::to_string(ink));
  }
  for (const DesktopKerning& k : kDesktopKerning) {
    WEB_CHECK(faces[k.bold]->Kerning(static_cast<uint32_t>(k.left), static_cast<uint32_t>(k.right)) == k.units,
              std::string(1, k.left) + k.right);
  }
  WEB_CHECK(faces[0]->HasGlyph(0xE9) && !faces[0]->HasGlyph(0x4E00) && !faces[0]->HasGlyph(0x110000));
  // A line of text as long as on the desktop, and an atlas of the same size.
  const auto atlas = FontAtlas::Bake(*faces[0], 24);
  WEB_CHECK(atlas && atlas->width() == 512 && atlas->height() == 264);
  if (atlas) WEB_CHECK(std::abs(MeasureLine(*atlas, "Dogwatch: the city at night") - 281.654f) < 0.01f);

  FontLibrary fonts;
  WEB_CHECK(fonts.Atlas(20.0f, false) && fonts.Atlas(20.0f, true) && fonts.notes().empty());
}

void ADamagedFontIsRefusedOrDrawnSafely() {
  std::ifstream in("/data/DejaVuSans.ttf", std::ios::binary);
  const std::vector<unsigned char> real{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  WEB_CHECK(real.size() > 100000);
  if (real.size() <= 100000) return;
  auto truncated = [&](size_t n) { return std::vector<unsigned char>(real.begin(), real.begin() + static_cast<long>(n)); };
  auto corrupted = [&](size_t from, size_t step, uint32_t seed) {
    std::vector<unsigned char> bytes = real;
    for (size_t i = from; i < bytes.size(); i += step) {
      seed = seed * 1664525u + 1013904223u;
      bytes[i] = static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
  };
  std::vector<unsigned char> junk(4096);
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<unsigned char>(i * 7919 % 251);
  struct Case {
    std::string what;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"the header only", truncated(12)},
      {"the table directory cut", truncated(100)},
      {"cut at a tenth", truncated(real.size() / 10)},
      {"one byte short", truncated(real.size() - 1)},
      {"junk", junk},
      {"glyph outlines scrambled", corrupted(real.size() / 3, 13, 12345)},
  };
  // Scattered damage anywhere, the kind that found stb_truetype reading past its buffers.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    cases.push_back({"damage " + std::to_string(seed), corrupted(seed % 13, 301 + seed * 7, seed)});
  }
  int opened = 0;
  for (const Case& c : cases) {
    std::string error;
    const std::unique_ptr<FontFace> face = FontFace::FromBytes(c.bytes, &error);
    if (!face) {
      WEB_CHECK(!error.empty(), c.what);
      continue;
    }
    ++opened;
    for (int pixels : {8, 31, 90}) {
      if (const auto atlas = FontAtlas::Bake(*face, pixels)) {
        for (uint32_t cp = FontAtlas::kFirstCodepoint; cp <= FontAtlas::kLastCodepoint; ++cp) {
          WEB_CHECK(std::isfinite(atlas->Find(cp).advance + atlas->Kerning(cp, 'V')), c.what);
        }
      }
    }
  }
  WEB_CHECK(opened > 0, "some damage leaves a usable face, and that face is drawn from");
}

}  // namespace

int main() {
  TheFacesDrawAsOnTheDesktop();
  ADamagedFontIsRefusedOrDrawnSafely();
  std::printf("FontFaceStbTest: %d failed\n", testing_support::WebCheckFailures());
  return testing_support::WebCheckFailures() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

#endif  // __EMSCRIPTEN__
