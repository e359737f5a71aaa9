// Laying level boxes straight into a heightfield: the columns' tops and bottoms must be the
// rasteriser's own, and so the floors the bake goes on with, so a navmesh comes out the same
// whichever way its boxes went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/DetourOwners.h"
#include "engine/nav/NavBoxRaster.h"

namespace {

using namespace engine::nav_detail;

constexpr float kCell = 0.25f;  // cell lines fall on exact floats, so edges can sit right on them
constexpr float kCellHeight = 0.1f;
constexpr int kCells = 32;      // 8 m a side
constexpr int kClimb = 4;

constexpr int kAgentHeight = 20;
constexpr int kAgentRadius = 2;

// A column as the bake goes on with it: its walkable floors (after the ledge and clearance
// filters and the agent's erosion) with their clearance.
struct Floor {
  int y, clearance, area;
  bool operator==(const Floor&) const = default;
};
using Column = std::vector<Floor>;

HeightfieldOwner EmptyField(rcContext& ctx, float origin = 0.0f) {
  HeightfieldOwner hf(rcAllocHeightfield());
  const float bmin[3] = {origin, -1, origin}, bmax[3] = {origin + kCells * kCell, 12, origin + kCells * kCell};
  EXPECT_TRUE(rcCreateHeightfield(&ctx, *hf, kCells, kCells, bmin, bmax, kCell, kCellHeight));
  return hf;
}

BoxMesh Box(glm::vec3 centre, glm::vec3 size, bool walkable, float yaw = 0.0f) {
  const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), centre), glm::radians(yaw), glm::vec3(0, 1, 0));
  BoxMesh b = MakeBoxMesh(engine::NavBox::FromLocal(m, glm::vec3(0.0f), size));
  rcContext ctx(false);
  std::fill(std::begin(b.areas), std::end(b.areas), RC_NULL_AREA);
  if (walkable) rcMarkWalkableTriangles(&ctx, 45.0f, b.verts, 8, b.tris, 12, b.areas);
  return b;
}

// A span of the heightfield: its bottom, top and area.
struct Span {
  int smin, smax, area;
  bool operator==(const Span&) const = default;
};

struct Field {
  std::vector<std::vector<Span>> spans;  // per column, bottom up
  std::vector<Column> floors;
  // A column's outline: its lowest height, its highest and that top's area.
  std::vector<Span> Outline(size_t i) const {
    if (spans[i].empty()) return {};
    return {{spans[i].front().smin, spans[i].back().smax, spans[i].back().area}};
  }
};

// Reads the heightfield, then goes on as the bake does: the ledge and clearance filters, the
// compact field, every obstacle's footprint carved out and the agent's erosion.
Field Read(rcContext& ctx, rcHeightfield& hf, const std::vector<BoxMesh>& boxes) {
  Field f;
  f.spans.resize(static_cast<size_t>(hf.width * hf.height));
  for (size_t i = 0; i < f.spans.size(); ++i) {
    for (const rcSpan* s = hf.spans[i]; s; s = s->next) f.spans[i].push_back({int(s->smin), int(s->smax), int(s->area)});
  }
  rcFilterLedgeSpans(&ctx, kAgentHeight, kClimb, hf);
  rcFilterWalkableLowHeightSpans(&ctx, kAgentHeight, hf);
  CompactOwner chf(rcAllocCompactHeightfield());
  EXPECT_TRUE(rcBuildCompactHeightfield(&ctx, kAgentHeight, kClimb, hf, *chf));
  for (const BoxMesh& b : boxes) {
    if (std::any_of(std::begin(b.areas), std::end(b.areas), [](unsigned char a) { return a != RC_NULL_AREA; })) {
      continue;  // a surface: walkable on top, not carved
    }
    const float outline[] = {b.min.x, b.min.y, b.min.z, b.max.x, b.min.y, b.min.z,
                             b.max.x, b.min.y, b.max.z, b.min.x, b.min.y, b.max.z};
    rcMarkConvexPolyArea(&ctx, outline, 4, b.min.y, b.max.y + 0.5f, RC_NULL_AREA, *chf);
  }
  EXPECT_TRUE(rcErodeWalkableArea(&ctx, kAgentRadius, *chf));
  f.floors.resize(static_cast<size_t>(chf->width * chf->height));
  for (int i = 0; i < chf->width * chf->height; ++i) {
    const rcCompactCell& c = chf->cells[i];
    for (unsigned j = c.index; j < c.index + unsigned{c.count}; ++j) {
      const rcCompactSpan& s = chf->spans[j];
      if (chf->areas[j] != RC_NULL_AREA) f.floors[static_cast<size_t>(i)].push_back({int(s.y), int(s.h), int(chf->areas[j])});
    }
  }
  return f;
}

// `boxes` in order, each laid (or rasterised, where it cannot be), and every one rasterised.
struct Both {
  Field laid, rasterised;
  int notLaid = 0;
};
Both Fields(const std::vector<BoxMesh>& boxes, float origin = 0.0f) {
  rcContext ctx(false);
  HeightfieldOwner laid = EmptyField(ctx, origin), rasterised = EmptyField(ctx, origin);
  Both out;
  for (const BoxMesh& b : boxes) {
    if (!LayLevelBox(&ctx, b, *laid, kClimb)) {
      ++out.notLaid;
      rcRasterizeTriangles(&ctx, b.verts, 8, b.tris, b.areas, 12, *laid, kClimb);
    }
    rcRasterizeTriangles(&ctx, b.verts, 8, b.tris, b.areas, 12, *rasterised, kClimb);
  }
  out.laid = Read(ctx, *laid, boxes);
  out.rasterised = Read(ctx, *rasterised, boxes);
  return out;
}

std::string Where(size_t i) { return "column " + std::to_string(i % kCells) + "," + std::to_string(i / kCells); }

const BoxMesh kGround = Box({4, -0.05f, 4}, {9.3f, 0.1f, 9.1f}, true);

TEST(NavBoxRasterTest, ALaidBoxLeavesTheRasterisersColumnsAndFloors) {
  struct Case {
    const char* name;
    glm::vec3 centre, size;
    bool walkable;
    int notLaid = 0;  // boxes left to the rasteriser
  };
  const Case cases[] = {
      {"ground past two sides", {1.1f, -0.05f, 7.2f}, {5.37f, 0.1f, 3.9f}, true},
      {"platform inside", {3.13f, 0.4f, 4.71f}, {2.33f, 0.8f, 1.57f}, true},
      {"building", {5.07f, 4.0f, 2.93f}, {3.11f, 8.0f, 2.17f}, false},
      {"thinner than a cell height", {2.6f, 0.52f, 2.6f}, {1.31f, 0.03f, 1.33f}, true},
      {"out of the field's heights", {4.4f, 6.0f, 4.4f}, {1.1f, 16.0f, 1.1f}, false, 1},
      {"narrower than a cell", {6.6f, 1.0f, 1.1f}, {0.11f, 2.0f, 0.13f}, false},
      {"below the field", {4, -3, 4}, {2, 1, 2}, true},
      {"beside the field", {12, 1, 4}, {2, 2, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Alone, and on a ground reaching past every side.
    for (const Both& f : {Fields({Box(c.centre, c.size, c.walkable)}), Fields({kGround, Box(c.centre, c.size, c.walkable)})}) {
      EXPECT_EQ(f.notLaid, c.notLaid);
      for (size_t i = 0; i < f.laid.spans.size(); ++i) {
        ASSERT_EQ(f.laid.Outline(i), f.rasterised.Outline(i)) << Where(i);
        ASSERT_EQ(f.laid.floors[i], f.rasterised.floors[i]) << Where(i);
      }
    }
  }
}

TEST(NavBoxRasterTest, BoxesLaidInTurnMergeAsTheRasterisersDo) {
  // A kerb-high pavement on the ground, a building on the pavement and a step lower than a
  // climb: where spans meet, walkable floors survive or not as when every box is rasterised.
  const Both f = Fields({kGround, Box({4.1f, 0.08f, 3.9f}, {5.13f, 0.16f, 4.31f}, true),
                         Box({3.37f, 3.16f, 4.13f}, {1.91f, 6.0f, 1.33f}, false),
                         Box({6.31f, 0.3f, 3.09f}, {0.93f, 0.3f, 0.71f}, false)});
  EXPECT_EQ(f.notLaid, 0);
  for (size_t i = 0; i < f.laid.spans.size(); ++i) ASSERT_EQ(f.laid.floors[i], f.rasterised.floors[i]) << Where(i);
}

TEST(NavBoxRasterTest, AnEdgeOnACellLineCoversNoLessThanTheRasteriser) {
  // Edges on cell lines, and a float or two to either side of them, in fields whose lines fall
  // on exact floats and in one whose lines do not (as a tile's, far from the origin): the
  // rasteriser's rounding decides whether the column beyond gets a sliver; the laid box fills
  // every column the rasteriser does, and at most the one beyond each edge more.
  for (const float origin : {0.0f, -176.5f}) {
    for (const int ulps : {-2, -1, 0, 1, 2}) {
      SCOPED_TRACE("origin " + std::to_string(origin) + ", edges " + std::to_string(ulps) + " floats off");
      auto line = [&](int k) {
        float v = origin + static_cast<float>(k) * kCell;
        for (int u = 0; u < std::abs(ulps); ++u) v = std::nextafter(v, ulps > 0 ? INFINITY : -INFINITY);
        return v;
      };
      const float x0 = line(4), x1 = line(14), z0 = line(7), z1 = line(19);
      const Both f = Fields({Box({(x0 + x1) / 2, 1.0f, (z0 + z1) / 2}, {x1 - x0, 2.0f, z1 - z0}, false)}, origin);
      for (size_t i = 0; i < f.laid.spans.size(); ++i) {
        const int x = static_cast<int>(i % kCells), z = static_cast<int>(i / kCells);
        if (!f.rasterised.spans[i].empty()) {
          EXPECT_FALSE(f.laid.spans[i].empty()) << Where(i);
        } else if (!f.laid.spans[i].empty()) {
          EXPECT_TRUE(x == 3 || x == 14 || z == 6 || z == 19) << Where(i);
        }
      }
    }
  }
}

TEST(NavBoxRasterTest, TheGroundInsideALaidPlatformIsNoFloor) {
  // A surface box 5 m thick standing in the ground: the rasteriser, seeing only its faces, keeps
  // the ground inside it as a floor under the platform's top; laid solid, the box has none.
  const Both f = Fields({kGround, Box({3.13f, 1.5f, 4.71f}, {2.33f, 5.0f, 1.57f}, true)});
  const size_t inside = 18 * kCells + 12;  // well inside the platform's footprint
  ASSERT_EQ(f.rasterised.floors[inside].size(), 2u);
  ASSERT_EQ(f.laid.floors[inside].size(), 1u);
  EXPECT_EQ(f.laid.floors[inside][0], f.rasterised.floors[inside][1]);  // the platform's top
}

TEST(NavBoxRasterTest, ATurnedOrSlantedBoxIsLeftToTheRasteriser) {
  rcContext ctx(false);
  HeightfieldOwner hf = EmptyField(ctx);
  EXPECT_FALSE(LayLevelBox(&ctx, Box({4, 1, 4}, {2, 2, 2}, false, 30.0f), *hf, kClimb));
  BoxMesh slanted = Box({4, 1, 4}, {2, 2, 2}, true);
  slanted.verts[1] += 0.2f;  // one corner lifted
  EXPECT_FALSE(LayLevelBox(&ctx, slanted, *hf, kClimb));
  for (int i = 0; i < hf->width * hf->height; ++i) EXPECT_EQ(hf->spans[i], nullptr);
}

}  // namespace
