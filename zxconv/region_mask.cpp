#include "zxconv/region_mask.h"

#include <algorithm>

namespace velmora::zxconv {
namespace {

inline constexpr std::size_t kMaxHullSteps = 57;
inline constexpr int kWidening = 14;
inline constexpr unsigned kStartReference = 192;
inline constexpr unsigned kCellSide = 8;
inline constexpr unsigned kCells = 32;

// Smallest x; among equal x the largest y; the first slot keeps a tie.
std::size_t startOf(std::span<const Point> p) {
  std::size_t s = 0;
  for (std::size_t k = 1; k < p.size(); ++k)
    if (p[k].x < p[s].x || (p[k].x == p[s].x && p[k].y > p[s].y)) s = k;
  return s;
}

std::uint8_t clampByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// The centroid of the points the walk stepped to: hull[1] to hull[len],
// the last of them the start again when the walk came back, or the
// minutia of its 57th step when it did not.
Point centroidOf(std::span<const Point> stepped) {
  unsigned sumX = 0, sumY = 0;
  for (const Point& v : stepped) {
    sumX += v.x;
    sumY += v.y;
  }
  const auto len = static_cast<unsigned>(stepped.size());
  return {static_cast<std::uint8_t>(sumX / len), static_cast<std::uint8_t>(sumY / len)};
}

// Each vertex moved 14 units away from the centroid.
std::vector<Point> widened(std::span<const Point> hull, Point centroid) {
  const auto& t = lookupTables();
  std::vector<Point> out;
  out.reserve(hull.size());
  for (const Point& v : hull) {
    const std::uint8_t alpha = direction(t, centroid, v);
    out.push_back({clampByte(v.x + kWidening * t.cosine[alpha] / kTrigScale),
                   clampByte(v.y - kWidening * t.sine[alpha] / kTrigScale)});
  }
  return out;
}

// hull[0] and the point of every step taken, up to the one back at the
// start or the 57th.
std::vector<Point> walkOf(std::span<const Point> p) {
  if (p.empty()) return {};
  const auto& t = lookupTables();
  std::vector<std::size_t> walk{startOf(p)};
  unsigned ref = kStartReference;
  for (std::size_t l = 1; l <= kMaxHullSteps; ++l) {
    const std::size_t v = walk.back();
    std::size_t chosen = v;
    unsigned turn = 0;
    bool found = false;
    for (std::size_t m = 0; m < p.size(); ++m) {
      if (m == v) continue;
      const unsigned d = (direction(t, p[v], p[m]) - ref) & 0xFFu;
      if (d <= kStartReference && (!found || d >= turn)) {
        chosen = m;
        turn = d;
        found = true;
      }
    }
    ref = (ref + turn - 128) & 0xFFu;
    walk.push_back(chosen);
    if (chosen == walk.front()) break;
  }
  std::vector<Point> points;
  for (const std::size_t k : walk) points.push_back(p[k]);
  return points;
}

}  // namespace

std::vector<Point> hullOf(std::span<const Point> p) {
  auto walk = walkOf(p);
  // The last step either came back to the start or, after 57 steps, is
  // left off so that the polygon keeps 57 vertices.
  if (!walk.empty()) walk.pop_back();
  return walk;
}

RegionMask regionMask(std::span<const Point> points) {
  RegionMask mask;
  mask.fill(0xFF);
  const auto walk = walkOf(points);
  if (walk.empty()) return mask;
  const auto poly = widened(std::span(walk).first(walk.size() - 1), centroidOf(std::span(walk).subspan(1)));
  const auto& t = lookupTables();

  // The reference turns with the edges alone, so each edge's reference and
  // turn are the same for every cell.
  struct Edge {
    Point from;
    unsigned ref, turn;
  };
  std::vector<Edge> edges;
  unsigned ref = kStartReference;
  for (std::size_t k = 0; k < poly.size(); ++k) {
    const unsigned e = (direction(t, poly[k], poly[(k + 1) % poly.size()]) - ref) & 0xFFu;
    edges.push_back({poly[k], ref, e});
    ref = (ref + e - 128) & 0xFFu;
  }

  mask.fill(0);
  for (unsigned row = 0; row < kCells; ++row) {
    for (unsigned col = 0; col < kCells; ++col) {
      const Point cell{static_cast<std::uint8_t>(col * kCellSide), static_cast<std::uint8_t>(row * kCellSide)};
      const bool outside = std::any_of(edges.begin(), edges.end(), [&](const Edge& edge) {
        return ((direction(t, edge.from, cell) - edge.ref) & 0xFFu) > edge.turn;
      });
      const unsigned m = row * kCells + col;
      if (outside) mask[m / 8] |= static_cast<std::uint8_t>(1u << (m % 8));
    }
  }
  return mask;
}

bool buildRegionMask(std::span<std::uint8_t> rec) {
  const auto minutiae = countedMinutiae(rec.subspan(kArmMinutiae, kMinutiaAreaSize), rec[kArmCount]);
  if (!minutiae) return false;
  std::vector<Point> points;
  for (std::size_t k = 0; k < rec[kArmCount]; ++k) points.push_back({(*minutiae)[k].x, (*minutiae)[k].y});
  const auto mask = regionMask(points);
  std::copy(mask.begin(), mask.end(), rec.begin() + static_cast<std::ptrdiff_t>(kMaskOffset));
  return true;
}

}  // namespace velmora::zxconv
