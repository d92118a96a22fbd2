/*
 * Turns shapes of one target into clip-space vertices and batches of indices, in the order they
 * are to be drawn. Begin opens the list; transform, material, clip and mask calls then set a state
 * that later shapes take as they are added. Each Add call pushes vertices and hands them to
 * Commit, which drops what lies outside the clip, forgets the batches beneath an opaque cover, and
 * files the rest through BatchFor. Sprites with a cover also leave notes under the index of their
 * first vertex, and TilesShown, LeavesTo, FindShapesOver and the like look them up by it.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/render/gpu_pixel_boxes.h"
#include "engine/render/shader.h"

namespace velmora {
namespace {

using PixelBox = DrawList::PixelBox;
using Batch = DrawList::Batch;

// How many batches back a shape looks for one it can join.
constexpr size_t kLookBack = 24;
// Beyond this many texture pixels to a screen pixel, plain filtering skips some and edges crawl.
constexpr float kMinifiedRatio = 2;
// Corners run bottom left, top left, top right, bottom right. The pattern also serves as a
// signature: Spans, LeavesTo and FindShapesOver know a quad by these steps from its first index,
// so a quad filed with other steps would pass as loose triangles.
constexpr uint16_t kQuadIndices[] = {0, 1, 2, 2, 3, 0};

// Right and top are exclusive. Boxes that lie apart give one whose edges have crossed or met,
// which callers have to test with Empty before using it.
PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right), std::min(a.top, b.top)};
}

// The cells of a batch's grid that a box touches.
struct Cells {
  // The box must hold at least one pixel and lie within the target, or the rows and the shifts
  // below leave their ranges. As right and top are exclusive, the last cells are those of the
  // pixel before them.
  Cells(const PixelBox& box, int width, int height)
      : firstRow(box.bottom * Batch::kRows / height), lastRow((box.top - 1) * Batch::kRows / height) {
    const int firstColumn = box.left * Batch::kColumns / width;
    const int lastColumn = (box.right - 1) * Batch::kColumns / width;
    // With 64 columns, a first of 2 and a last of 4, the left mask drops bits 0 and 1 and the
    // right mask those above 4, which leaves bits 2, 3 and 4.
    columns = (~0ull << firstColumn) & (~0ull >> (Batch::kColumns - 1 - lastColumn));
  }

  // Goes by cells, not pixels: two shapes that share a cell but no pixel count as touching. That
  // may cost a batch, but it cannot put shapes in the wrong order.
  bool Touch(const Batch& batch) const {
    uint64_t covered = 0;
    for (int row = firstRow; row <= lastRow; ++row) covered |= batch.covered[row];
    return covered & columns;
  }

  void Mark(Batch& batch) const {
    for (int row = firstRow; row <= lastRow; ++row) batch.covered[row] |= columns;
  }

  int firstRow;
  int lastRow;
  uint64_t columns;
};

// Clamps to 0..1 and rounds to the nearest step, so 0.5 gives 128. With the value as the second
// argument of std::max, a NaN becomes 0.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, value)) * 255 + 0.5f); }

// The four lines that cut one axis of a sliced sprite, on the rectangle and on the texture.
struct Cuts {
  float at[4];
  float uv[4];
};

// Where the two borders together are longer than the side, they shrink until they meet: borders of
// 10 and 10 on a length of 10 are halved, and the cuts fall at 0, 5, 5 and 10, leaving no middle.
// The texture cuts do not shrink with them. A negative length turns the scale's sign, so that a
// mirrored sprite's cuts run backwards.
Cuts CutAxis(float start, float length, float uvStart, float uvLength, float size, float low, float high, float scale) {
  if (const float rims = (low + high) * scale; rims > std::abs(length)) scale *= std::abs(length) / rims;
  scale = std::copysign(scale, length);
  return {{start, start + low * scale, start + length - high * scale, start + length},
          {uvStart, uvStart + uvLength * low / size, uvStart + uvLength * (1 - high / size), uvStart + uvLength}};
}

// Lays a row's runs onto the boxes: a run over a box of its own columns that ends where the run begins makes that box
// taller, and any other begins a box of its own.
void StackRow(std::span<const PixelBox> row, std::vector<PixelBox>& boxes) {
  for (const PixelBox& run : row) {
    // Rows have to come from the bottom up. After a row without this run, the box's top lies below
    // the run's bottom, so the run starts a box of its own and the gap stays uncovered.
    const auto below = std::ranges::find_if(boxes, [&](const PixelBox& box) {
      return box.left == run.left && box.right == run.right && box.top == run.bottom;
    });
    if (below != boxes.end()) {
      below->top = run.top;
    } else {
      boxes.push_back(run);
    }
  }
}

}  // namespace

// Accepts a quad whose four corners share one positive w, since then pixels map to texels by a
// plain linear rule. A quad tilted in perspective, or one whose area is under a pixel, is refused,
// and the members must not be used after that. The rule rests on corners 0, 1 and 3, so the quad
// is taken to be a parallelogram.
bool DrawList::QuadOnPage::Take(std::span<const DeviceVertex> corners, Vec2 target, Vec2 page) {
  const float w = corners[0].position.w;
  if (w <= 0 || std::ranges::any_of(corners, [&](const DeviceVertex& corner) { return corner.position.w != w; })) {
    return false;
  }
  for (size_t i = 0; i < 4; ++i) {
    // From clip space to pixels: on a target 800 wide, x / w of 0.5 becomes 1.5 * 0.5 * 800 = 600.
    at[i] = (Vec2(corners[i].position) / w + 1.0f) * 0.5f * target;
    texel[i] = corners[i].uv * page;
  }
  across = at[3] - at[0];
  up = at[1] - at[0];
  determinant = across.x * up.y - across.y * up.x;
  return std::abs(determinant) >= 1;
}

Vec2 DrawList::QuadOnPage::TexelAt(Vec2 pixel) const {
  const Vec2 from = pixel - at[0];
  const float x = (from.x * up.y - from.y * up.x) / determinant;
  const float y = (across.x * from.y - across.y * from.x) / determinant;
  return texel[0] + x * (texel[3] - texel[0]) + y * (texel[1] - texel[0]);
}

// A pixel is added on each side so that rounding leaves out none that an edge touches: 10.4 to
// 20.2 becomes 9 to 22. The result may reach beyond the target, so callers intersect it with a
// clip.
PixelBox DrawList::QuadOnPage::Box() const {
  Vec2 low = at[0], high = at[0];
  for (const Vec2 corner : at) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return {static_cast<int>(std::floor(low.x)) - 1, static_cast<int>(std::floor(low.y)) - 1,
          static_cast<int>(std::ceil(high.x)) + 1, static_cast<int>(std::ceil(high.y)) + 1};
}

// The mapping is linear, so the extremes over a rectangle lie at its corners, for a turned or
// mirrored quad too. The texel added on each side takes in the neighbours that filtering blends
// in.
std::pair<Vec2, Vec2> DrawList::QuadOnPage::Sampled(Vec2 from, Vec2 to) const {
  Vec2 near = TexelAt(from), far = near;
  for (const Vec2 corner : {Vec2(to.x, from.y), Vec2(from.x, to.y), to}) {
    const Vec2 reached = TexelAt(corner);
    near = glm::min(near, reached);
    far = glm::max(far, reached);
  }
  return {near - 1.0f, far + 1.0f};
}

// Walks the tiles of `within` from the bottom row up, keeps those where the cover shows something
// and `hidden` does not object, and joins them into boxes. Tiles are laid from `origin` and cut at
// the edges of `within`. Boxes are added to what `boxes` holds already; `row` is scratch and has
// to be another vector.
template <typename Hidden>
void DrawList::QuadOnPage::TilesShown(const SpriteCover& cover, const PixelBox& within, int tile, Vec2Int origin,
                                      std::vector<PixelBox>& boxes, std::vector<PixelBox>& row,
                                      const Hidden& hidden) const {
  // Rounds down to a tile's edge on either side of `start`. With tiles of 16 from 0, -5 gives a
  // remainder of 11 and so -16; C++'s own remainder of -5 would give 0, to the right of where the
  // tile begins.
  const auto laidFrom = [&](int from, int start) { return from - ((from - start) % tile + tile) % tile; };
  const int left = laidFrom(within.left, origin.x), bottom = laidFrom(within.bottom, origin.y);
  // Each corner of a tile is one of its neighbours' too: the page's pixel that each one samples is found once, along
  // the bottom and the top of a row, the top becoming the bottom of the row above.
  static thread_local std::vector<float> columns;
  // These keep their memory from call to call, one set a thread, so `hidden` must not call this
  // function again.
  static thread_local std::vector<Vec2> lowTexels, highTexels;
  columns.clear();
  for (int x = left; x < within.right; x += tile) columns.push_back(static_cast<float>(std::max(x, within.left)));
  // One edge more than there are tiles, so that the last tile finds its right side at column + 1.
  columns.push_back(static_cast<float>(within.right));
  const auto texelsAlong = [&](float y, std::vector<Vec2>& texels) {
    texels.clear();
    for (const float x : columns) texels.push_back(TexelAt({x, y}));
  };
  if (bottom < within.top) texelsAlong(static_cast<float>(std::max(bottom, within.bottom)), lowTexels);
  for (int y = bottom; y < within.top; y += tile) {
    row.clear();
    const int low = std::max(y, within.bottom), high = std::min(y + tile, within.top);
    texelsAlong(static_cast<float>(high), highTexels);
    bool shows = false;
    size_t column = 0;
    // Takes one step past the right edge, where no tile shows, so that a run reaching the edge is
    // closed by the same line as any other.
    for (int x = left;; x += tile, ++column) {
      bool tileShows = false;
      if (x < within.right) {
        const Vec2 from(columns[column], low), to(columns[column + 1], high);
        const Vec2 corners[] = {lowTexels[column], lowTexels[column + 1], highTexels[column], highTexels[column + 1]};
        Vec2 near = corners[0], far = near;
        for (const Vec2 corner : corners) {
          near = glm::min(near, corner);
          far = glm::max(far, corner);
        }
        near -= 1.0f;
        far += 1.0f;
        // The cover is asked first, so `hidden` runs just for tiles where the sprite has something
        // to show.
        tileShows = cover.ShowsWithin(near.x, near.y, far.x, far.y) && !hidden(from, to);
      }
      // The right side is 0 until the run ends and the next line fills it in.
      if (tileShows && !shows) row.push_back({std::max(x, within.left), low, 0, high});
      if (!tileShows && shows) row.back().right = std::min(x, within.right);
      shows = tileShows;
      if (x >= within.right) break;
    }
    StackRow(row, boxes);
    std::swap(lowTexels, highTexels);
  }
}

// Shaves steps off the left, right, bottom and top of each box for as long as the page pixels they
// sample are clear. Each side is judged on the box as already shortened by the sides before it. A
// box no more than one step across keeps that width, so none is emptied here.
void DrawList::QuadOnPage::TrimClear(const SpriteCover& cover, Vec2Int origin, std::vector<PixelBox>& boxes) const {
  // A block of the software renderer's, so that no cut crosses one.
  constexpr int kStep = 4;
  const auto laid = [](int from, int start) { return from - ((from - start) % kStep + kStep) % kStep; };
  const auto clear = [&](int left, int bottom, int right, int top) {
    const auto [near, far] = Sampled(Vec2(left, bottom), Vec2(right, top));
    return !cover.ShowsWithin(near.x, near.y, far.x, far.y);
  };
  for (PixelBox& box : boxes) {
    while (box.right - box.left > kStep) {
      // The first cut goes to the next step edge and later ones a full step: from an origin of 0,
      // a left of 5 moves to 8, then to 12.
      const int to = laid(box.left, origin.x) + kStep;
      if (!clear(box.left, box.bottom, to, box.top)) break;
      box.left = to;
    }
    while (box.right - box.left > kStep) {
      // Measured from the last pixel inside. With a right of 12, 11 is laid at 8 and a step comes
      // off; 12 itself would be laid at 12 and the loop would make no headway.
      const int from = laid(box.right - 1, origin.x);
      if (!clear(from, box.bottom, box.right, box.top)) break;
      box.right = from;
    }
    while (box.top - box.bottom > kStep) {
      const int to = laid(box.bottom, origin.y) + kStep;
      if (!clear(box.left, box.bottom, box.right, to)) break;
      box.bottom = to;
    }
    while (box.top - box.bottom > kStep) {
      const int from = laid(box.top - 1, origin.y);
      if (!clear(box.left, from, box.right, box.top)) break;
      box.top = from;
    }
  }
}

// Has to come before anything is added for a target. Batches are forgotten by their count and not
// destroyed, so that their index lists keep their memory; BatchFor empties each one as it is taken
// up again.
void DrawList::Begin(const Mat4& worldToClip, int width, int height) {
  _worldToClip = worldToClip;
  _width = width;
  _height = height;
  _vertices.clear();
  _batchCount = 0;
  _sealed = 0;
  _starts.clear();
  _covered = false;
  _spritesShown.clear();
  _spriteBoxes.clear();
  if (_noted) {
    // The notes just made become those that the new list's sprites are matched with, and the older
    // ones are left as storage to write over.
    std::swap(_noted->before, _noted->now);
    _noted->beforeCount = std::exchange(_noted->nowCount, 0);
    _noted->next = 0;
  }
  _coversTiled.clear();
  _hiders.clear();
  _heldTiles.clear();
  _heldShapeCount = 0;
  _opaqueBoxes.clear();
  _outerClips.clear();
  _masks.clear();
  _state = {.clip = {0, 0, width, height}};
  ResetState();
}

// Replaces the transform rather than adding to it. Vertices are transformed as they are added, so
// shapes already in the list stay where they are. Begin must have set the world's matrix first.
void DrawList::SetTransform(const Mat4& localToWorld) { _localToClip = _worldToClip * localToWorld; }

// Stored with each new batch. It keeps shapes apart only in batches that have a material, as
// BatchFor compares it for those alone.
void DrawList::SetCanvasSpace(const Mat4& canvasToWorld) { _canvasToClip = _worldToClip * canvasToWorld; }

// Null means plain drawing. The material is held by pointer in the state and in the batches, so it
// has to outlive their use; the tint is read here, and a colour changed later reaches new shapes
// only after another call.
void DrawList::SetMaterial(const Material* material) {
  const bool plain = !material || (material->GetShader().source.empty() && !material->GetShader().depthTest);
  const BlendMode blend = material ? material->blend : BlendMode::Alpha;
  _tint = material ? material->MainColor() : Color(1, 1, 1, 1);
  // With alpha multiplied in, adding light is ordinary blending with no alpha, and needs no batch of its own.
  _additive = plain && blend == BlendMode::Additive;
  _shapeMaterial = material && !material->GetShader().shapeValues.empty() ? material : nullptr;
  // Those that differ only in shape values share the shader's own material, and with it their batches.
  _state.material = plain ? nullptr : _shapeMaterial ? Material::Shared(material->GetShader().name).get() : material;
  _state.blend = _additive ? BlendMode::Alpha : blend;
}

// Leaves the clip and the masks alone, which end with their own Pop calls.
void DrawList::ResetState() {
  _localToClip = _canvasToClip = _worldToClip;
  SetMaterial(nullptr);
}

// Colours leave here multiplied by alpha. Pure red at alpha 0.5 with a white tint packs to 128, 0,
// 0, 128; when adding light the alpha is 0 instead, so blending keeps all of what lies beneath and
// adds the red to it.
Color32 DrawList::Pack(Color color) const {
  const float alpha = std::min(color.a * _tint.a, 1.0f);
  return {ToByte(color.r * _tint.r * alpha), ToByte(color.g * _tint.g * alpha), ToByte(color.b * _tint.b * alpha),
          ToByte(_additive ? 0 : alpha)};
}

void DrawList::AddQuad(Texture* texture, const Rect& rect, const Rect& uv, Color color) {
  const Color32 packed = Pack(color);
  // All four bytes at zero would change no pixel. A shape that raises a mask counts by its
  // outline, so it is kept even when clear.
  if (packed == Color32{} && _state.stencil != StencilUse::Raise) return;
  const size_t first = _vertices.size();
  // One corner and two edges give all four corners, as the transform is linear. They are pushed in
  // the order that kQuadIndices, Spans and QuadOnPage expect.
  const Vec4 corner = ToClip({rect.x, rect.y});
  const Vec4 across = _localToClip[0] * rect.width;
  const Vec4 up = _localToClip[1] * rect.height;
  _vertices.push_back({corner, {uv.x, uv.y}, packed, {0, 0}});
  _vertices.push_back({corner + up, {uv.x, uv.y + uv.height}, packed, {0, 1}});
  _vertices.push_back({corner + up + across, {uv.x + uv.width, uv.y + uv.height}, packed, {1, 1}});
  _vertices.push_back({corner + across, {uv.x + uv.width, uv.y}, packed, {1, 0}});

  const Vec2 halfTarget = Vec2(_width, _height) * 0.5f;
  const Vec2 pixels = Vec2(Length(Vec2(across) * halfTarget), Length(Vec2(up) * halfTarget)) / corner.w;
  const Vec2 texels = texture ? glm::abs(uv.Size()) * texture->Size() : Vec2(0);
  // Both axes must be past the ratio. 512 texels over 200 pixels are, being more than 400, while
  // over 300 pixels they are not; a sprite squeezed along one axis alone keeps plain filtering.
  Commit(texture, first, kQuadIndices, texels.x > pixels.x * kMinifiedRatio && texels.y > pixels.y * kMinifiedRatio);
}

void DrawList::AddQuad(Texture* texture, const std::array<Vertex, 4>& corners) {
  AddTriangles(texture, corners, kQuadIndices);
}

// The flag is how Hides, called deep within Commit, learns that this part of the page is opaque.
// It is cleared straight after, or the next quad would be taken for opaque too.
void DrawList::AddSprite(const Sprite& sprite, const Rect& rect, Color color) {
  _opaqueSprite = sprite.opaque;
  const size_t first = _vertices.size();
  AddQuad(sprite.texture.get(), rect, sprite.uv, color);
  _opaqueSprite = false;
  // Four new vertices mean that the sprite was filed. A clear colour adds none, and Commit takes
  // them back when the sprite lies outside the clip.
  if (sprite.cover && _vertices.size() == first + 4) NoteSpriteBoxes(sprite, first);
}

void DrawList::NoteSpriteBoxes(const Sprite& sprite, size_t first) {
  // Only where a clear pixel of its picture is known to add nothing: drawn plain, blended by its alpha, from the full
  // size of its page, and not raising a mask.
  if (_state.material || _shapeMaterial || _state.blend != BlendMode::Alpha || _state.minified ||
      _state.stencil == StencilUse::Raise) {
    return;
  }
  const Vec2 page = sprite.texture->Size();
  QuadOnPage quad;
  if (!quad.Take(std::span(_vertices).subspan(first, 4), Vec2(_width, _height), page)) return;
  const PixelBox own = Intersect(quad.Box(), _state.clip);
  if (own.Empty()) return;
  // A large one is drawn only within the tiles of the target where it shows.
  constexpr int64_t kLeastTiledPixels = 256 * 256;
  // Vertex indices grow as sprites are added, so this list stays sorted, which the binary searches
  // in TilesShown, OpaqueTiles and LeavesTo rely on.
  if (Area(own) >= kLeastTiledPixels) _coversTiled.push_back({first, sprite.cover, page});
  // One opaque in some of its blocks hides there what was drawn before it, drawn over it unmasked, with its colour's
  // alpha whole.
  constexpr int64_t kLeastHidingPixels = 128 * 128;
  const bool whole = std::ranges::all_of(std::span(_vertices).subspan(first, 4),
                                         [](const DeviceVertex& corner) { return corner.color.a == 255; });
  if (!sprite.cover->opaque.empty() && whole && _state.stencil == StencilUse::None && _state.stencilLevel == 0 &&
      _masks.empty() && Area(own) >= kLeastHidingPixels) {
    // The clip and the batch are noted along with it, as the sprite hides nothing outside its
    // clip, nor anything before its batch has been drawn.
    _hiders.push_back({first, sprite.cover, page, _state.clip, own, _committedTo});
  }

  if (!_noted) _noted = std::make_shared<NotedSprites>();
  NotedSprites& noted = *_noted;
  if (noted.now.size() == noted.nowCount) noted.now.emplace_back();
  NotedSprite& entry = noted.now[noted.nowCount++];
  entry.cover = sprite.cover;
  for (size_t corner = 0; corner < 4; ++corner) {
    entry.at[corner] = _vertices[first + corner].position;
    entry.uv[corner] = _vertices[first + corner].uv;
  }
  entry.page = page;
  entry.own = own;
  entry.width = _width;
  entry.height = _height;
  // Looked for a few ahead of the last found, past sprites that came or went.
  constexpr size_t kMostPassed = 4;
  const NotedSprite* was = nullptr;
  // If `next` is 10, entries 10 to 13 are tried, and a match at 12 moves it to 13, past two
  // sprites that went away. A new sprite matches nothing and leaves `next` where it is, so the one
  // after it can still be found.
  for (size_t i = noted.next; i < std::min(noted.beforeCount, noted.next + kMostPassed); ++i) {
    if (noted.before[i].SameSprite(entry)) {
      was = &noted.before[i];
      noted.next = i + 1;
      break;
    }
  }
  if (was) {
    entry.shown = was->shown;
    entry.boxes = was->boxes;
  } else {
    // Tiles of the target, at most some sixteen each way, each shown where the page's pixels that its own pixels
    // sample, and those that filtering reaches beside them, hold one that shows; then a box around each run of them in
    // a row, one over another of the same run taken into it.
    constexpr int kFewestPixels = 16, kMostTiles = 16;
    // The longer side sets the tile, rounded up: 1000 by 300 pixels gives 1015 / 16 = 63, and 16
    // tiles of 63 reach past 1000. A side of 200 would give 13, so it takes the least size, 16.
    const int tile =
        std::max(kFewestPixels, (std::max(own.right - own.left, own.top - own.bottom) + kMostTiles - 1) / kMostTiles);
    std::vector<PixelBox>& boxes = entry.boxes;
    boxes.clear();
    quad.TilesShown(*sprite.cover, own, tile, {own.left, own.bottom}, boxes, _noteRow,
                    [](Vec2, Vec2) { return false; });
    // A few boxes, each joined with the one that wastes the fewest pixels.
    constexpr size_t kMostBoxes = 8;
    JoinCheapest(boxes, kMostBoxes, std::numeric_limits<int64_t>::min());
    // Boxes that spare few of its own pixels cost more to draw within than they spare.
    constexpr int64_t kSparedShare = 8;
    // The boxes may cover seven eighths at most: of 8000 pixels, no more than 7000.
    entry.shown = Area(boxes) <= Area(own) - Area(own) / kSparedShare;
  }
  // The entry stays among the notes even when its boxes are not used, so that the same sprite in
  // the next list takes over that answer without walking its cover again.
  if (!entry.shown) return;
  const std::vector<PixelBox>& boxes = entry.boxes;
  _spritesShown.push_back({first, static_cast<uint32_t>(_spriteBoxes.size()), static_cast<uint32_t>(boxes.size())});
  _spriteBoxes.insert(_spriteBoxes.end(), boxes.begin(), boxes.end());
}

// False means that the sprite has no noted cover or no simple mapping, so nothing is known of its
// tiles. True with no boxes means that nothing of it needs drawing within `within`. Though const,
// it works in scratch lists that belong to the object, so calls on one list must not overlap.
bool DrawList::TilesShown(size_t vertex, const PixelBox& within, int tile, Vec2Int origin, size_t drawnTo,
                          std::vector<PixelBox>& boxes) const {
  boxes.clear();
  const auto found = std::ranges::lower_bound(_coversTiled, vertex, {}, &CoverTiled::vertex);
  if (found == _coversTiled.end() || found->vertex != vertex) return false;
  QuadOnPage quad;
  if (!quad.Take(std::span(_vertices).subspan(vertex, 4), Vec2(_width, _height), found->page)) return false;
  const PixelBox own = Intersect(quad.Box(), within);
  if (own.Empty()) return true;
  // Those that hide some of it: filed after it, over it, and drawn before `drawnTo`. A list whose windows may be shown
  // from a kept layer has none.
  std::vector<Hiding>& hiding = _hiding;
  hiding.clear();
  for (const HidingSprite& hider : _hiders) {
    if (!_starts.empty() || hider.vertex <= vertex || hider.batch >= drawnTo) continue;
    if (Intersect(hider.own, own).Empty()) continue;
    Hiding one{.hider = &hider};
    if (one.quad.Take(std::span(_vertices).subspan(hider.vertex, 4), Vec2(_width, _height), hider.page)) {
      hiding.push_back(one);
    }
  }
  const auto hidden = [&](Vec2 from, Vec2 to) {
    // One hider has to cover the whole tile by itself; two that cover half each leave it shown.
    // The tile must also lie inside the hider's clip, beyond which the hider paints nothing.
    return std::ranges::any_of(hiding, [&](const Hiding& one) {
      const PixelBox& clip = one.hider->clip;
      if (from.x < clip.left || from.y < clip.bottom || to.x > clip.right || to.y > clip.top) return false;
      const auto [near, far] = one.quad.Sampled(from, to);
      return one.hider->cover->OpaqueWithin(near.x, near.y, far.x, far.y);
    });
  };
  quad.TilesShown(*found->cover, own, tile, origin, boxes, _tilesRow, hidden);
  if (vertex == _heldVertex && !_heldTiles.empty()) {
    // Each box less the held tiles, in a list kept from call to call for its memory.
    std::vector<PixelBox>& left = _tilesRow;
    left.clear();
    for (const PixelBox& box : boxes) OutsideHeld(box, left);
    boxes.assign(left.begin(), left.end());
  }
  quad.TrimClear(*found->cover, origin, boxes);
  return true;
}

// The span looks into a list that the next call rebuilds, so it must not be kept across calls. It
// is empty as soon as the list has a start noted, for the reason given in TilesShown.
std::span<const DrawList::Hider> DrawList::Hiders() const {
  _hiderList.clear();
  if (!_starts.empty()) return {};
  for (const HidingSprite& hider : _hiders) _hiderList.push_back({hider.vertex, hider.batch, hider.own});
  return _hiderList;
}

// Gives boxes of tiles where each page pixel that the sprite samples is opaque. False means that
// it hides nothing that can be relied on, or is not itself drawn by tiles; true with no boxes
// means that no whole tile of it is opaque.
bool DrawList::OpaqueTiles(size_t vertex, int tile, Vec2Int origin, std::vector<PixelBox>& boxes) const {
  boxes.clear();
  const auto found = std::ranges::find(_hiders, vertex, &HidingSprite::vertex);
  if (found == _hiders.end() || !_starts.empty()) return false;
  // Only a sprite drawn within its tiles itself.
  const auto tiled = std::ranges::lower_bound(_coversTiled, vertex, {}, &CoverTiled::vertex);
  if (tiled == _coversTiled.end() || tiled->vertex != vertex) return false;
  QuadOnPage quad;
  if (!quad.Take(std::span(_vertices).subspan(vertex, 4), Vec2(_width, _height), found->page)) return false;
  // Whole tiles only: a tile cut at the box's edge samples less of the page, and might be told opaque where the whole
  // tile, as another sprite's tiles lie, is not.
  const PixelBox& own = found->own;
  // Rounds up to a tile's edge, where TilesShown rounds down: with tiles of 16 from 0, 5 goes to
  // 16 and 16 stays.
  const auto firstFrom = [&](int from, int start) {
    const int laid = from - ((from - start) % tile + tile) % tile;
    return laid < from ? laid + tile : laid;
  };
  std::vector<PixelBox> row;
  for (int y = firstFrom(own.bottom, origin.y); y + tile <= own.top; y += tile) {
    row.clear();
    bool opaque = false;
    for (int x = firstFrom(own.left, origin.x);; x += tile) {
      bool tileOpaque = false;
      if (x + tile <= own.right) {
        const auto [near, far] = quad.Sampled(Vec2(x, y), Vec2(x + tile, y + tile));
        tileOpaque = found->cover->OpaqueWithin(near.x, near.y, far.x, far.y);
      }
      if (tileOpaque && !opaque) row.push_back({x, y, 0, y + tile});
      if (!tileOpaque && opaque) row.back().right = x;
      opaque = tileOpaque;
      // The pass that no longer fits a whole tile comes last, and has just closed any run still
      // open.
      if (x + tile > own.right) break;
    }
    StackRow(row, boxes);
  }
  return true;
}

// Tells whether the boxes are still untouched when the sprite at `vertex` is drawn, looking at
// what is filed from batch `from` up to it. A shape that reaches a box makes it false, as does a
// sprite that is no hider or is not met on the way. Shapes filed after the sprite in its own batch
// are not looked at.
bool DrawList::LeavesTo(size_t vertex, size_t from, std::span<const PixelBox> boxes) const {
  const auto found = std::ranges::find(_hiders, vertex, &HidingSprite::vertex);
  if (found == _hiders.end() || !_starts.empty() || found->batch >= _batchCount) return false;
  const auto reaches = [&](const PixelBox& shape) {
    return std::ranges::any_of(boxes, [&](const PixelBox& box) { return !Intersect(shape, box).Empty(); });
  };
  for (size_t b = from; b <= found->batch; ++b) {
    const Batch& batch = _batches[b];
    const std::vector<uint32_t>& indices = batch.indices;
    for (size_t i = 0; i + 3 <= indices.size();) {
      // A quad beginning at vertex 8 reads 8, 9, 10, 10, 11, 8. The length is checked first, so
      // the comparison stays within the list.
      const bool quad = i + std::size(kQuadIndices) <= indices.size() &&
                        std::ranges::equal(std::span(indices).subspan(i, std::size(kQuadIndices)), kQuadIndices,
                                           [&](uint32_t index, uint16_t step) { return index == indices[i] + step; });
      if (quad && indices[i] == vertex && b == found->batch) return true;
      // A large sprite drawn within its tiles before it, which it hides where it is opaque, as the tiles' own reckoning
      // takes it.
      const auto tiled = std::ranges::lower_bound(_coversTiled, size_t{indices[i]}, {}, &CoverTiled::vertex);
      QuadOnPage tiles;
      if (quad && tiled != _coversTiled.end() && tiled->vertex == indices[i] && indices[i] < vertex &&
          tiles.Take(std::span(_vertices).subspan(indices[i], 4), Vec2(_width, _height), tiled->page)) {
        i += std::size(kQuadIndices);
        continue;
      }
      const DeviceVertex corners[] = {_vertices[indices[i]], _vertices[indices[i + 1]], _vertices[indices[i + 2]]};
      if (reaches(Intersect(BoxAround(corners), batch.state.clip))) return false;
      i += 3;
    }
  }
  return false;
}

// Holds tiles for one sprite at a time; another call replaces them, and Begin drops them. Call it
// before HoldShapes, which cuts its shapes by the tiles held at that moment.
void DrawList::HoldTiles(size_t vertex, std::span<const PixelBox> boxes) {
  _heldVertex = vertex;
  _heldTiles.assign(boxes.begin(), boxes.end());
}

void DrawList::OutsideHeld(const PixelBox& box, std::vector<PixelBox>& left) const {
  // Cut as Outside cuts, hole by hole, in lists kept from call to call for their memory.
  _heldPieces.assign(1, box);
  for (const PixelBox& hole : _heldTiles) {
    _heldCut.clear();
    for (const PixelBox& piece : _heldPieces) {
      const PixelBox cut = Intersect(piece, hole);
      if (cut.Empty()) {
        _heldCut.push_back(piece);
        continue;
      }
      // The strips below and above take the piece's full width and those beside it just the cut's
      // height, so they do not overlap. A cut of 3..6 both ways from a piece of 0..10 leaves 30 +
      // 40 + 9 + 12 = 91 pixels, which is 100 less the 9 cut out.
      for (const PixelBox& strip :
           {PixelBox{piece.left, piece.bottom, piece.right, cut.bottom},
            PixelBox{piece.left, cut.top, piece.right, piece.top}, PixelBox{piece.left, cut.bottom, cut.left, cut.top},
            PixelBox{cut.right, cut.bottom, piece.right, cut.top}}) {
        if (!strip.Empty()) _heldCut.push_back(strip);
      }
    }
    _heldPieces.swap(_heldCut);
  }
  left.insert(left.end(), _heldPieces.begin(), _heldPieces.end());
}

void DrawList::HoldShapes(std::span<const Over> shapes) {
  // Kept beyond the count for their memory.
  if (_heldShapes.size() < shapes.size()) _heldShapes.resize(shapes.size());
  // The list may hold older entries beyond this count, so HeldShapeLeft must stop at it.
  _heldShapeCount = shapes.size();
  for (size_t i = 0; i < shapes.size(); ++i) {
    HeldShape& held = _heldShapes[i];
    held.vertex = shapes[i].vertex;
    held.left.clear();
    OutsideHeld(shapes[i].box, held.left);
  }
}

// Null means that the shape is not held. An empty list is another answer: it is held and lies
// wholly within the held tiles. The pointer is good until the next HoldShapes, which rewrites the
// lists.
const std::vector<PixelBox>* DrawList::HeldShapeLeft(size_t vertex) const {
  for (size_t i = 0; i < _heldShapeCount; ++i) {
    if (_heldShapes[i].vertex == vertex) return &_heldShapes[i].left;
  }
  return nullptr;
}

// Goes through what is filed after the sprite, in drawing order, and gathers the plain textured
// quads that reach the boxes. Without `mayHold` each of these is taken; with it, a quad must be
// named there and touch nothing passed over before it. The result tells whether the sprite itself
// was met, and so whether `over` means anything.
bool DrawList::FindShapesOver(size_t vertex, std::span<const PixelBox> boxes, const std::span<const size_t>* mayHold,
                              std::vector<Over>& over) const {
  over.clear();
  const auto found = std::ranges::find(_hiders, vertex, &HidingSprite::vertex);
  if (found == _hiders.end() || !_starts.empty() || found->batch >= _batchCount) return false;
  const auto reaches = [](const PixelBox& shape, std::span<const PixelBox> within) {
    return std::ranges::any_of(within, [&](const PixelBox& box) { return !Intersect(shape, box).Empty(); });
  };
  const auto inside = [&](const PixelBox& shape) {
    int64_t pixels = 0;
    // Sums over the boxes, so boxes that overlapped would have their shared pixels counted twice.
    for (const PixelBox& box : boxes) pixels += Area(Within(shape, box));
    return pixels;
  };
  // What was drawn since the sprite that reaches the boxes and is not taken: a shape that one of them reaches would be
  // drawn beneath it, where the list draws it over.
  std::vector<PixelBox>& inTheWay = _overInTheWay;
  inTheWay.clear();
  bool past = false;
  for (size_t b = found->batch; b < _batchCount; ++b) {
    const Batch& batch = _batches[b];
    const std::vector<uint32_t>& indices = batch.indices;
    const bool plain = !batch.state.material && batch.state.stencil == StencilUse::None &&
                       batch.state.stencilLevel == 0 && batch.state.texture;
    for (size_t i = 0; i + 3 <= indices.size();) {
      const bool quad = i + std::size(kQuadIndices) <= indices.size() &&
                        std::ranges::equal(std::span(indices).subspan(i, std::size(kQuadIndices)), kQuadIndices,
                                           [&](uint32_t index, uint16_t step) { return index == indices[i] + step; });
      const size_t step = quad ? std::size(kQuadIndices) : 3;
      if (!past) {
        // Skips everything up to and including the sprite's own quad, since shapes earlier in the
        // same batch are drawn beneath it.
        past = quad && b == found->batch && indices[i] == vertex;
        i += step;
        continue;
      }
      PixelBox box;
      if (quad) {
        box = Intersect(BoxAround(std::span(_vertices).subspan(indices[i], 4)), batch.state.clip);
      } else {
        const DeviceVertex corners[] = {_vertices[indices[i]], _vertices[indices[i + 1]], _vertices[indices[i + 2]]};
        box = Intersect(BoxAround(corners), batch.state.clip);
      }
      const int64_t within = quad && plain ? inside(box) : 0;
      const bool taken =
          within > 0 &&
          (!mayHold || (std::ranges::find(*mayHold, size_t{indices[i]}) != mayHold->end() && !reaches(box, inTheWay)));
      if (taken) {
        // A quad that is taken is not put in the way of later ones: they are taken in the same
        // order, so one may lie over another.
        over.push_back({indices[i], b, box, within});
      } else if (reaches(box, boxes)) {
        inTheWay.push_back(box);
      }
      i += step;
    }
  }
  return past;
}

// An empty span is also the answer for a sprite whose boxes spared too little to be used. The span
// looks into a list that grows with each sprite, so read it once adding is done.
std::span<const DrawList::PixelBox> DrawList::SpriteBoxes(size_t vertex) const {
  const auto found = std::ranges::lower_bound(_spritesShown, vertex, {}, &SpriteShown::vertex);
  if (found == _spritesShown.end() || found->vertex != vertex) return {};
  return std::span(_spriteBoxes).subspan(found->firstBox, found->boxes);
}

void DrawList::AddSliced(const Sprite& sprite, const Rect& rect, Color color, float borderScale, bool fillCenter) {
  if (!sprite.HasBorder()) return AddSprite(sprite, rect, color);
  const Color32 packed = Pack(color);
  if (packed == Color32{} && _state.stencil != StencilUse::Raise) return;

  const Rect& uv = sprite.uv;
  const Vec4& border = sprite.border;
  const Cuts x = CutAxis(rect.x, rect.width, uv.x, uv.width, sprite.size.x, border[0], border[2], borderScale);
  const Cuts y = CutAxis(rect.y, rect.height, uv.y, uv.height, sprite.size.y, border[1], border[3], borderScale);
  const size_t first = _vertices.size();
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      // Runs 0..1 over the whole rectangle and not over each of the nine parts, so a shape
      // material sees one shape.
      const Vec2 shape((x.at[column] - rect.x) / rect.width, (y.at[row] - rect.y) / rect.height);
      _vertices.push_back({ToClip({x.at[column], y.at[row]}), {x.uv[column], y.uv[row]}, packed, shape});
    }
  }

  uint16_t indices[9 * std::size(kQuadIndices)];
  size_t count = 0;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      // A border of zero, or two that meet, leaves parts with no width or height, and these get no
      // triangles.
      const bool empty = x.at[column] == x.at[column + 1] || y.at[row] == y.at[row + 1];
      if (empty || (column == 1 && row == 1 && !fillCenter)) continue;
      // Vertices lie column by column, four to each, so a step of 1 goes up and 4 goes right.
      // Column 1, row 2 starts at 6 and gives 6, 7, 11, 11, 10, 6.
      for (const int step : {0, 1, 5, 5, 4, 0}) indices[count++] = column * 4 + row + step;
    }
  }
  Commit(sprite.texture.get(), first, {indices, count});
  // Its middle, where the page is opaque there.
  const bool middle = fillCenter && x.at[1] != x.at[2] && y.at[1] != y.at[2];
  if (middle && (sprite.opaque || sprite.opaqueMiddle) && _vertices.size() == first + 16 && DrawnOver(first)) {
    // The inner corners of the grid, in NoteOpaque's order: column 1 rows 1 and 2, then column 2
    // rows 2 and 1.
    NoteOpaque({first + 5, first + 6, first + 10, first + 9});
  }
}

// Indices count from the start of `vertices`; Commit shifts them to where these land in the list.
void DrawList::AddTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const uint16_t> indices) {
  const size_t first = _vertices.size();
  for (const Vertex& vertex : vertices) {
    _vertices.push_back({_localToClip * Vec4(vertex.position, 1), vertex.uv, Pack(vertex.color)});
  }
  Commit(texture, first, indices);
}

// The pixels whose centres may lie inside.
PixelBox DrawList::BoxAround(std::span<const DeviceVertex> vertices) const {
  // Starting from crossed extremes leaves a shape beyond an edge without width: for x from 2 to 3,
  // low stays 1 and high becomes 3, and both clamp to the right edge. Commit then drops it as
  // empty.
  Vec2 low(1), high(-1);
  for (const DeviceVertex& vertex : vertices) {
    // A shape that reaches behind the camera may cover anything.
    if (vertex.position.w <= 0) return {0, 0, _width, _height};
    const Vec2 point = Vec2(vertex.position) / vertex.position.w;
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  const auto toPixel = [](float clip, int size) {
    // The added half makes the edge fall by pixel centres: a left of 10.4 keeps pixel 10, whose
    // centre is 10.5, while 10.6 begins at 11.
    return static_cast<int>((std::clamp(clip, -1.0f, 1.0f) + 1) * 0.5f * size + 0.5f);
  };
  return {toPixel(low.x, _width), toPixel(low.y, _height), toPixel(high.x, _width), toPixel(high.y, _height)};
}

PixelBox DrawList::BoxAround(const Rect& rect) const {
  const DeviceVertex corners[] = {{.position = ToClip({rect.x, rect.y})},
                                  {.position = ToClip({rect.x + rect.width, rect.y})},
                                  {.position = ToClip({rect.x, rect.y + rect.height})},
                                  {.position = ToClip({rect.x + rect.width, rect.y + rect.height})}};
  return BoxAround(corners);
}

// Files the vertices from `first` to the end of the list as one shape, so they must be the last
// ones pushed. The box and Spans are reckoned before any batch is touched, because a shape may yet
// be dropped, fold into the one beneath, or clear the list.
void DrawList::Commit(Texture* texture, size_t first, std::span<const uint16_t> indices, bool minified) {
  // Stays at this value when the shape is dropped or folded, as no batch then received it.
  _committedTo = std::numeric_limits<size_t>::max();
  const PixelBox box = Intersect(BoxAround(std::span(_vertices).subspan(first)), _state.clip);
  if (box.Empty() || indices.empty()) {
    // Taking the vertices back is also how AddSprite and AddSliced learn that nothing was filed.
    _vertices.resize(first);
    return;
  }
  _state.minified = minified;
  _state.texture = texture ? texture : Texture::White().get();
  const bool spans = Spans(first, indices);
  const bool hides = spans && Hides(texture, first, minified);
  // Nothing added before an opaque backdrop can show, so none of it is drawn: a window over the home costs none of the
  // home's draw calls, and a picture with no clear pixel costs none of the plain cover laid beneath it.
  if (hides) {
    // The vertices remain, so the indices of this shape and the notes kept by vertex stay true.
    _batchCount = 0;
    _sealed = 0;
    _starts.clear();
    _hiders.clear();
    _opaqueBoxes.clear();
    _covered = true;
  } else if (spans && Folds(texture, first)) {
    return;
  }
  const bool starts = spans && !hides;
  // A translucent cover gets a batch of its own at the end, so that the list can be taken up from
  // there; this is why its batch is the last one when the start is noted.
  Batch& batch = BatchFor(_state, box, starts);
  _committedTo = static_cast<size_t>(&batch - _batches.data());
  if (starts) _starts.push_back({_batchCount - 1, first});
  // What comes later is drawn apart from the cover, which then stays as it was while shapes of its picture above it
  // move, and can be kept with what stands still.
  if (hides) _sealed = _batchCount;
  // Each vertex carries the place of its material's values within the batch, which lets shapes
  // with different values share one draw.
  if (_shapeMaterial && _state.stencil != StencilUse::Raise) {
    const float slot = static_cast<float>(SlotIn(batch, true));
    for (size_t i = first; i < _vertices.size(); ++i) _vertices[i].slot = slot;
  }
  std::vector<uint32_t>& batched = batch.indices;
  const size_t start = batched.size();
  batched.resize(start + indices.size());
  for (size_t i = 0; i < indices.size(); ++i) batched[start + i] = static_cast<uint32_t>(first + indices[i]);
  NoteEven(batch, start);

  // Kept so that PopMask can draw the same triangles again to undo the mask.
  if (_state.stencil == StencilUse::Raise) {
    _masks.back().shapes.push_back({_state.texture, box, {batched.begin() + start, batched.end()}});
  }
  if (std::ranges::equal(indices, kQuadIndices) && DrawnOver(first) && Hides(texture, first, minified)) {
    NoteOpaque({first, first + 1, first + 2, first + 3});
  }
}

// Tells whether the shape paints straight over what is beneath it, with no material, mask or
// transparency of its own colour. Whether its texture is opaque is left to the caller. It reads
// all vertices from `first` on, so it has to be asked before others are added.
bool DrawList::DrawnOver(size_t first) const {
  return !_state.material && !_shapeMaterial && _state.blend == BlendMode::Alpha &&
         _state.stencil == StencilUse::None && _state.stencilLevel == 0 && _masks.empty() &&
         std::ranges::all_of(std::span(_vertices).subspan(first),
                             [](const DeviceVertex& corner) { return corner.color.a == 255; });
}

void DrawList::NoteOpaque(std::array<size_t, 4> corners) {
  // Bottom left, top left, top right and bottom right, or mirrored, at one distance from the eye.
  Vec2 at[4];
  const float w = _vertices[corners[0]].position.w;
  for (size_t i = 0; i < 4; ++i) {
    const Vec4& position = _vertices[corners[i]].position;
    if (position.w != w || w <= 0) return;
    at[i] = (Vec2(position) / w + 1.0f) * 0.5f * Vec2(_width, _height);
  }
  // Just upright rectangles are noted, since a box inside a turned one would take more reckoning.
  if (at[0].x != at[1].x || at[2].x != at[3].x || at[0].y != at[3].y || at[1].y != at[2].y) return;
  // The pixels whose centres lie half a pixel or more within it, which either of its triangles paints.
  const auto inner = [](float low, float high) {
    // From 10.3 to 20.7 this gives 11 and 20, so pixels 11 to 19. Taking the lesser and greater
    // first lets mirrored quads through.
    return std::pair(static_cast<int>(std::floor(std::min(low, high))) + 1,
                     static_cast<int>(std::ceil(std::max(low, high))) - 1);
  };
  const auto [left, right] = inner(at[0].x, at[2].x);
  const auto [bottom, top] = inner(at[0].y, at[1].y);
  const PixelBox box = Intersect(PixelBox{left, bottom, right, top}, _state.clip);
  if (!box.Empty()) _opaqueBoxes.push_back({_committedTo, box});
}

// Tells whether a plain quad covers the whole target, which makes it either a cover that hides the
// list so far or a start. With any mask open the answer is no, as the mask could hold part of it
// back.
bool DrawList::Spans(size_t first, std::span<const uint16_t> indices) const {
  const std::span<const DeviceVertex> corners = std::span(_vertices).subspan(first);
  if (corners.size() != 4 || !std::ranges::equal(indices, kQuadIndices)) return false;
  if (_state.material || _state.blend != BlendMode::Alpha || _state.stencil != StencilUse::None || !_masks.empty()) {
    return false;
  }
  if (_state.clip != PixelBox{0, 0, _width, _height}) return false;

  // In pixels. Each corner must lie beyond its corner of the target, clear of the first pixels' centres.
  constexpr float kMargin = 0.25f;
  const Vec2 size(_width, _height);
  Vec2 at[4];
  for (size_t i = 0; i < 4; ++i) {
    if (corners[i].position.w <= 0) return false;
    at[i] = (Vec2(corners[i].position) / corners[i].position.w + 1.0f) * 0.5f * size;
  }
  const auto left = [&](Vec2 point) { return point.x < kMargin; };
  const auto right = [&](Vec2 point) { return point.x > size.x - kMargin; };
  const auto below = [&](Vec2 point) { return point.y < kMargin; };
  const auto above = [&](Vec2 point) { return point.y > size.y - kMargin; };
  // Bottom left, top left, top right, bottom right.
  if (!(left(at[0]) && below(at[0]) && left(at[1]) && above(at[1]) && right(at[2]) && above(at[2]) && right(at[3]) &&
        below(at[3]))) {
    return false;
  }
  // Convex, so that its two triangles are the whole of it.
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 edge = at[(i + 1) % 4] - at[i];
    const Vec2 next = at[(i + 2) % 4] - at[(i + 1) % 4];
    // In this corner order the outline turns clockwise, so the cross product is negative: going up
    // by h and then right by w gives -h * w. A positive one means that a corner is bent inward.
    if (edge.x * next.y - edge.y * next.x > 0) return false;
  }
  return true;
}

// True when the batch opens with a cover of one flat colour, which may be translucent. Later
// shapes can have joined the same batch, so just its first six indices are compared.
bool DrawList::BeginsPaintingAllAlike(size_t batch) const {
  const auto start = std::ranges::find(_starts, batch, &Start::batch);
  if (start == _starts.end() || batch >= _batchCount) return false;
  const Batch& drawn = _batches[batch];
  if (drawn.state.texture != Texture::White().get() || drawn.indices.size() < std::size(kQuadIndices)) return false;
  for (size_t i = 0; i < std::size(kQuadIndices); ++i) {
    if (drawn.indices[i] != start->vertex + kQuadIndices[i]) return false;
  }
  const std::span<const DeviceVertex> corners = std::span(_vertices).subspan(start->vertex, 4);
  return std::ranges::all_of(corners, [&](const DeviceVertex& corner) { return corner.color == corners[0].color; });
}

// No texture means white, which is opaque. With all corners at full alpha, everything blended
// between them is at full alpha too.
bool DrawList::Hides(Texture* texture, size_t first, bool minified) const {
  // A sprite shown small samples its page's smaller copies, whose pixels nobody looked at.
  const bool opaqueSprite = _opaqueSprite && !minified;
  if (texture && texture != Texture::White().get() && !texture->Opaque() && !opaqueSprite) return false;
  return std::ranges::all_of(std::span(_vertices).subspan(first),
                             [](const DeviceVertex& corner) { return corner.color.a == 255; });
}

// Lays a flat cover into the flat cover directly beneath it, so that two dimming layers cost one
// draw. That is right only if nothing was filed in between: the lower one's vertices must come
// just before these, and its batch must be the last and hold nothing else.
bool DrawList::Folds(Texture* texture, size_t first) {
  if ((texture && texture != Texture::White().get()) || _starts.empty() || _starts.back().vertex + 4 != first ||
      _starts.back().batch + 1 != _batchCount) {
    return false;
  }
  const Batch& under = _batches[_batchCount - 1];
  if (under.indices.size() != std::size(kQuadIndices) || under.state != _state) return false;
  // Each of one colour, with no light added: then the upper over the lower is one colour again.
  const std::span<DeviceVertex> below = std::span(_vertices).subspan(first - 4, 4);
  const std::span<const DeviceVertex> above = std::span(_vertices).subspan(first);
  const auto even = [](std::span<const DeviceVertex> corners) {
    const Color32 color = corners.front().color;
    // Colours are multiplied by alpha, so a channel above its alpha means added light, which the
    // formula below could not fold without clipping.
    return color.r <= color.a && color.g <= color.a && color.b <= color.a &&
           std::ranges::all_of(corners, [&](const DeviceVertex& corner) { return corner.color == color; });
  };
  if (!even(below) || !even(above)) return false;
  const Color32 top = above.front().color, bottom = below.front().color;
  const auto over = [&](uint8_t upper, uint8_t lower) {
    // Blending as the target would do it, rounded. Black at alpha 128 over opaque white gives (255
    // * 127 + 127) / 255 = 127 for the colour and 128 + 127 = 255 for alpha.
    return static_cast<uint8_t>(upper + (lower * (255 - top.a) + 127) / 255);
  };
  const Color32 folded{over(top.r, bottom.r), over(top.g, bottom.g), over(top.b, bottom.b), over(top.a, bottom.a)};
  for (DeviceVertex& corner : below) corner.color = folded;
  _vertices.resize(first);
  return true;
}

// Joining an earlier batch draws the shape before all batches after it, so the search back stops
// at the first one whose cells it touches. That one may still be joined, as its own shapes come
// first within it. Of those that fit, the furthest back wins. The reference is good until the next
// call, which may grow the list.
Batch& DrawList::BatchFor(const State& state, const PixelBox& box, bool alone) {
  const Cells cells(box, _width, _height);
  Batch* joined = nullptr;
  // Sealed batches are out of reach, and a shape that must stand alone does not search at all.
  for (size_t back = 1; back <= (alone ? 0 : std::min(_batchCount - _sealed, kLookBack)); ++back) {
    Batch& batch = _batches[_batchCount - back];
    const bool roomy = !_shapeMaterial || state.stencil == StencilUse::Raise || SlotIn(batch, false) >= 0;
    if (batch.state == state && (!state.material || batch.canvasToClip == _canvasToClip) && roomy) joined = &batch;
    if (cells.Touch(batch)) break;
  }
  if (!joined) {
    // A batch from an earlier list is taken up again where there is one, so each of its fields has
    // to be set anew here.
    if (_batchCount == _batches.size()) _batches.emplace_back();
    joined = &_batches[_batchCount++];
    joined->state = state;
    joined->canvasToClip = _canvasToClip;
    joined->indices.clear();
    joined->shapeMaterials.clear();
    joined->shapeValues.clear();
    joined->covered = {};
    joined->even = true;
  }
  cells.Mark(*joined);
  return *joined;
}

// Even means that each triangle has one colour and a w of exactly 1. One triangle that does not
// ends it for the batch, and the rest are then not looked at.
void DrawList::NoteEven(Batch& batch, size_t from) const {
  const std::vector<uint32_t>& indices = batch.indices;
  for (size_t i = from; batch.even && i + 3 <= indices.size(); i += 3) {
    const DeviceVertex &a = _vertices[indices[i]], &b = _vertices[indices[i + 1]], &c = _vertices[indices[i + 2]];
    batch.even =
        a.color == b.color && a.color == c.color && a.position.w == 1 && b.position.w == 1 && c.position.w == 1;
  }
}

// Finds the current material's place in the batch, or the next free one, or -1 when it is full.
// Without `take` it just asks, which lets BatchFor try a batch without changing it. Needs a shape
// material to be set.
int DrawList::SlotIn(Batch& batch, bool take) const {
  const Shader& shader = _shapeMaterial->GetShader();
  if (const auto held = std::ranges::find(batch.shapeMaterials, _shapeMaterial); held != batch.shapeMaterials.end())
    return static_cast<int>(held - batch.shapeMaterials.begin());
  const int slot = static_cast<int>(batch.shapeMaterials.size());
  if (slot >= shader.ShapeSlots()) return -1;
  if (!take) return slot;
  batch.shapeMaterials.push_back(_shapeMaterial);
  // Values follow in the shader's order, so with three names slot 2 begins at value 6. They are
  // copied now; a later change to the material does not reach a batch that holds it already.
  for (const std::string& name : shader.shapeValues) batch.shapeValues.push_back(_shapeMaterial->GetVector(name));
  return slot;
}

// A clip can only narrow the one outside it. A turned rectangle clips to the upright box around
// it.
void DrawList::PushClip(const Rect& rect) {
  _outerClips.push_back(_state.clip);
  _state.clip = Intersect(_state.clip, BoxAround(rect));
}

// Each call must match an earlier PushClip, as the stack is not checked.
void DrawList::PopClip() {
  _state.clip = _outerClips.back();
  _outerClips.pop_back();
}

// Shapes added from here to EndMask make up the mask; Commit gathers them in this entry. The level
// outside is kept for PopMask to return to.
void DrawList::BeginMask() {
  _masks.push_back({.outerLevel = _state.stencilLevel});
  _state.stencil = StencilUse::Raise;
}

// From here on shapes are tested against the mask. Starting at level 0, contents are tested at
// level 1; for an inverted mask they stay at 0, the level of where it was not raised.
void DrawList::EndMask(bool inverted) {
  _state.stencil = StencilUse::Test;
  if (!inverted) ++_state.stencilLevel;
}

// Draws the mask's shapes once more, lowering what they raised, so the next mask begins from the
// outer level. They go through BatchFor like other shapes, and so come after any contents they
// touch. Masks close in the reverse of the order they were opened.
void DrawList::PopMask() {
  const Mask& mask = _masks.back();
  for (const MaskShape& shape : mask.shapes) {
    const State erase{.texture = shape.texture,
                      .stencil = StencilUse::Lower,
                      .stencilLevel = mask.outerLevel + 1,
                      .clip = {0, 0, _width, _height}};
    Batch& batch = BatchFor(erase, shape.box);
    const size_t from = batch.indices.size();
    batch.indices.insert(batch.indices.end(), shape.indices.begin(), shape.indices.end());
    NoteEven(batch, from);
  }
  _state.stencilLevel = mask.outerLevel;
  _masks.pop_back();
  _state.stencil = _masks.empty() ? StencilUse::None : StencilUse::Test;
}

// An estimate from the grid: the cells that both touch, times the size of a cell. A box smaller
// than a cell counts as the whole of it. Multiplying in 64 bits before dividing keeps the fraction
// of a pixel in a cell from being lost.
int64_t DrawList::PixelsWithin(const Batch& batch, const PixelBox& box) const {
  const PixelBox within = Intersect(box, {0, 0, _width, _height});
  if (within.Empty()) return 0;
  const Cells cells(within, _width, _height);
  int64_t touched = 0;
  for (int row = cells.firstRow; row <= cells.lastRow; ++row)
    touched += std::popcount(batch.covered[row] & cells.columns);
  return touched * _width * _height / (Batch::kColumns * Batch::kRows);
}

// Goes by the box around the rectangle, so a turned one may pass though just its box's corner is
// in the clip.
bool DrawList::IsVisible(const Rect& rect) const { return !Intersect(BoxAround(rect), _state.clip).Empty(); }

// The larger scale of the two axes, at the distance of the local origin. On a target 1000 wide
// showing 10 units, the first axis holds 0.2, and 0.2 * 500 is 100 pixels to a unit. An origin at
// or behind the eye gives 0, which callers must not divide by.
float DrawList::PixelsPerUnit() const {
  const float w = _localToClip[3].w;
  if (w <= 0) return 0;
  const Vec2 halfTarget = Vec2(_width, _height) * 0.5f;
  return std::max(glm::length(Vec2(_localToClip[0]) * halfTarget), glm::length(Vec2(_localToClip[1]) * halfTarget)) / w;
}

}  // namespace velmora
