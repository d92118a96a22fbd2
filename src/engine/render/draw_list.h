#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace velmora {

struct Vertex {
  Vec3 position{0};
  Vec2 uv{0};
  Color color{1, 1, 1, 1};
};

// Collects what one camera sees, back to front, and groups it into few draw calls: a shape joins an earlier batch of
// the same texture and material whenever nothing drawn in between overlaps it. It needs no graphics device.
// Textures must live until the list has been drawn.
class DrawList {
 public:
  // In clip space, with alpha multiplied in. `shape` is where the vertex lies on the rectangle being drawn, from 0 to
  // 1 (zero for loose triangles), and `slot` which of its batch's shape values it takes.
  struct DeviceVertex {
    Vec4 position;
    Vec2 uv;
    Color32 color;
    Vec2 shape{0};
    float slot = 0;
  };

  struct PixelBox {
    int left = 0, bottom = 0, right = 0, top = 0;

    bool Empty() const { return right <= left || top <= bottom; }
    bool operator==(const PixelBox&) const = default;
  };

  enum class StencilUse : uint8_t { None, Test, Raise, Lower };

  // What the shapes of one draw call have in common.
  struct State {
    Texture* texture = nullptr;
    const Material* material = nullptr;  // Null for the plain shader.
    BlendMode blend = BlendMode::Alpha;
    StencilUse stencil = StencilUse::None;
    int stencilLevel = 0;
    PixelBox clip;
    bool minified = false;  // Shown so small that it needs the smaller copies of its texture, which are slower.

    bool operator==(const State&) const = default;
  };

  struct Batch {
    static constexpr int kColumns = 64;
    static constexpr int kRows = 128;

    State state;
    Mat4 canvasToClip{1};
    std::vector<uint32_t> indices;
    // For a shader with shape values: the materials whose shapes it holds, and their values, slot after slot.
    std::vector<const Material*> shapeMaterials;
    std::vector<Vec4> shapeValues;
    std::array<uint64_t, kRows> covered{};  // One bit for each cell of the target that its shapes touch.
    // Whether each of its triangles is of one colour and lies flat before the eye, every corner at a distance of one:
    // its colour is then the same at each of its pixels, and its picture's coordinates interpolated straight across
    // the target come to what taking the distance into account gives.
    bool even = true;
  };

  // Empties the list for a target of that many pixels.
  void Begin(const Mat4& worldToClip, int width, int height);

  // Each of these holds for the shapes that follow. Every drawable starts with all three reset.
  void SetTransform(const Mat4& localToWorld);
  // Materials of a shader with shape values are drawn together, each shape taking its own material's values of them
  // (see Shader::shapeValues).
  void SetMaterial(const Material* material);
  // The space in which materials place their holes; the world's unless set.
  void SetCanvasSpace(const Mat4& canvasToWorld);
  void ResetState();

  // A null texture draws plain colour.
  void AddQuad(Texture* texture, const Rect& rect, const Rect& uv, Color color);
  // Corners in the order bottom left, top left, top right, bottom right.
  void AddQuad(Texture* texture, const std::array<Vertex, 4>& corners);
  void AddSprite(const Sprite& sprite, const Rect& rect, Color color);
  // Nine-slice. `borderScale` is local units to a design pixel; borders too wide for the rectangle shrink to fit.
  void AddSliced(const Sprite& sprite, const Rect& rect, Color color, float borderScale = 1, bool fillCenter = true);
  void AddTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const uint16_t> indices);

  // Cuts what follows to the upright box around a rectangle of the current transform, within any outer clip.
  void PushClip(const Rect& rect);
  void PopClip();

  // Shapes added between BeginMask and EndMask are not shown; what follows, up to PopMask, shows only where they are
  // at least half opaque (or, when `inverted`, only elsewhere). Masks nest.
  void BeginMask();
  void EndMask(bool inverted = false);
  void PopMask();

  // About how many pixels of the box a batch's shapes may paint: those of the cells of the target that they touch.
  int64_t PixelsWithin(const Batch& batch, const PixelBox& box) const;

  // Whether any of a rectangle of the current transform could show.
  bool IsVisible(const Rect& rect) const;
  // Target pixels to one unit of the current transform.
  float PixelsPerUnit() const;
  const Mat4& WorldToClip() const { return _worldToClip; }

  int Width() const { return _width; }
  int Height() const { return _height; }
  std::span<const DeviceVertex> Vertices() const { return _vertices; }
  std::span<const Batch> Batches() const { return {_batches.data(), _batchCount}; }
  // Whether an opaque rectangle over the whole target, plain or a picture whose every pixel is opaque, has hidden all
  // that was added before it, and with it all that was drawn into the target before the list.
  bool Covered() const { return _covered; }

  // Where a shape over the whole target that lets what lies beneath show through, such as a window's dim, begins a
  // batch of its own: no later shape joins a batch before it, so the list from there on can be drawn apart from what it
  // lies over. In the order added.
  struct Start {
    size_t batch = 0;
    size_t vertex = 0;
  };
  std::span<const Start> Starts() const { return _starts; }
  // Whether the batch begins with such a shape that is a plain quad of one colour and no picture: its first six
  // vertices drawn paint every pixel of the target alike wherever its corners lie beyond the target, as a window's dim
  // does while the window grows.
  bool BeginsPaintingAllAlike(size_t batch) const;

  // A box of the target's pixels that a shape of a batch paints over with opaque pixels, whatever lies beneath: drawn
  // from that batch on, the list gives every pixel within it as it would over anything. In the order added.
  struct OpaqueBox {
    size_t batch = 0;
    PixelBox box;
  };
  std::span<const OpaqueBox> OpaqueBoxes() const { return _opaqueBoxes; }

  // For a sprite whose four vertices begin at `vertex`: boxes of the target's pixels outside which it leaves every
  // pixel as it was, fewer than its own box holds, where its picture is known to be clear there; else none.
  std::span<const PixelBox> SpriteBoxes(size_t vertex) const;
  // For such a sprite whose square covers much of the target, boxes around the runs of tiles within `within`, `tile`
  // pixels a side laid from `origin` across and up, joined only where runs in rows one over another are alike, each
  // drawn in to the blocks of 4 pixels from `origin` where it shows. Outside them it leaves every pixel as it was, or
  // one that a sprite of the list's batches before `drawnTo`, filed after it and opaque there, paints over: drawn only
  // within them, each by the scissor, along with those batches it paints the same pixels as drawn once. False where
  // the list does not tell them.
  bool TilesShown(size_t vertex, const PixelBox& within, int tile, Vec2Int origin, size_t drawnTo,
                  std::vector<PixelBox>& boxes) const;
  bool TellsTilesShown() const { return !_coversTiled.empty(); }

  // The sprites opaque in some of their blocks, each by its first vertex and the batch that it went into, in the order
  // filed; none in a list whose windows may be shown from a kept layer.
  struct Hider {
    size_t vertex = 0;
    size_t batch = 0;
    PixelBox own;
  };
  std::span<const Hider> Hiders() const;
  // For such a sprite, from `vertex` on: boxes around the runs of whole tiles, `tile` pixels a side laid from `origin`,
  // within its clip, where it paints every pixel over opaque. False where it is no such sprite.
  bool OpaqueTiles(size_t vertex, int tile, Vec2Int origin, std::vector<PixelBox>& boxes) const;
  // Whether every shape drawn before that sprite, from the batch `from` on, leaves the pixels within `boxes` to it:
  // none reaches them but a large sprite filed before it and drawn within its tiles, which it hides there.
  bool LeavesTo(size_t vertex, size_t from, std::span<const PixelBox> boxes) const;
  // Boxes of the sprite from `vertex` on that the target already holds as it paints them, opaque: TilesShown leaves
  // them out. Until the list begins again.
  void HoldTiles(size_t vertex, std::span<const PixelBox> boxes);
  // A shape drawn after such a sprite that lies in part within `boxes`, where the sprite paints every pixel opaque: a
  // quad of its own, drawn plain and unmasked, by its first vertex, its batch, its box and how many of its pixels lie
  // within them.
  struct Over {
    size_t vertex = 0;
    size_t batch = 0;
    PixelBox box;
    int64_t within = 0;
  };
  // Every such shape, in the order drawn. False where the list tells no such sprite.
  bool ShapesWithin(size_t vertex, std::span<const PixelBox> boxes, std::vector<Over>& over) const {
    return FindShapesOver(vertex, boxes, nullptr, over);
  }
  // Of those shapes, in the order drawn, each of `mayHold` (by its first vertex) that no shape drawn between the
  // sprite and it reaches but one of those before it: drawn within the boxes in that order over a target that holds
  // the sprite there, they give there the pixels that the list gives.
  bool ShapesOver(size_t vertex, std::span<const PixelBox> boxes, std::span<const size_t> mayHold,
                  std::vector<Over>& over) const {
    return FindShapesOver(vertex, boxes, &mayHold, over);
  }
  // Such shapes that the target already holds within the tiles that HoldTiles gave, as the list paints them there:
  // TilesShown's callers draw them only outside those tiles. Until the list begins again.
  void HoldShapes(std::span<const Over> shapes);
  bool HoldsShapes() const { return _heldShapeCount > 0; }
  // For a shape that HoldShapes gave, by its first vertex, the boxes outside the held tiles that it is drawn within,
  // none where it lies wholly within them; null for any other.
  const std::vector<PixelBox>* HeldShapeLeft(size_t vertex) const;

 private:
  struct MaskShape {
    Texture* texture;
    PixelBox box;
    std::vector<uint32_t> indices;
  };

  struct Mask {
    std::vector<MaskShape> shapes;
    int outerLevel = 0;
  };

  Vec4 ToClip(Vec2 point) const { return _localToClip[0] * point.x + _localToClip[1] * point.y + _localToClip[3]; }
  Color32 Pack(Color color) const;
  PixelBox BoxAround(std::span<const DeviceVertex> vertices) const;
  PixelBox BoxAround(const Rect& rect) const;
  // Adds to `left` the pieces of `box` outside the held tiles.
  void OutsideHeld(const PixelBox& box, std::vector<PixelBox>& left) const;
  // ShapesWithin, or ShapesOver where `mayHold` is given.
  bool FindShapesOver(size_t vertex, std::span<const PixelBox> boxes, const std::span<const size_t>* mayHold,
                      std::vector<Over>& over) const;
  // Files the vertices from `first` on, or drops them if they cannot show.
  void Commit(Texture* texture, size_t first, std::span<const uint16_t> indices, bool minified = false);
  // A batch of its own if `alone`.
  Batch& BatchFor(const State& state, const PixelBox& box, bool alone = false);
  // Notes whether the triangles of the batch's indices from `from` on keep it even.
  void NoteEven(Batch& batch, size_t from) const;
  // The slot of the batch that holds the values of the current shape material, taken if need be; -1 when it is full.
  int SlotIn(Batch& batch, bool take) const;
  // Whether the shape of the vertices from `first` on is a plain rectangle over every pixel of the target, drawn as
  // lists are blended, outside any mask or clip.
  bool Spans(size_t first, std::span<const uint16_t> indices) const;
  // Whether a shape that spans the target paints every pixel of it over.
  bool Hides(Texture* texture, size_t first, bool minified) const;
  // Whether the shape of the vertices from `first` on, just filed, is drawn plain, unmasked and with its colour's alpha
  // whole, so that where its picture is opaque it paints the target over.
  bool DrawnOver(size_t first) const;
  // Notes the pixels within the quad of those four corners, of the shape just filed that paints them opaque, where it
  // lies upright on the target.
  void NoteOpaque(std::array<size_t, 4> corners);
  // Blends a plain shape that spans the target into the one just before it, if that spans it too, so that the pixels
  // are painted once: true if it did.
  bool Folds(Texture* texture, size_t first);

  int _width = 0;
  int _height = 0;
  Mat4 _worldToClip{1};
  Mat4 _localToClip{1};
  Mat4 _canvasToClip{1};
  Color _tint{1, 1, 1, 1};
  bool _additive = false;
  const Material* _shapeMaterial = nullptr;  // The material whose shape values the shapes take, if its shader has any.
  State _state;
  std::vector<PixelBox> _outerClips;
  std::vector<Mask> _masks;
  std::vector<DeviceVertex> _vertices;
  std::vector<Batch> _batches;  // Kept beyond _batchCount for their memory.
  size_t _batchCount = 0;
  std::vector<Start> _starts;
  bool _covered = false;
  // The batches below this one take no more shapes: the last shape that hid all before it is the first of them.
  size_t _sealed = 0;
  // Set while the sprite being added is one whose pixels are all opaque.
  bool _opaqueSprite = false;

  // Where a sprite's quad lies on the target and on its page, in pixels from their bottom left.
  struct QuadOnPage {
    // Bottom left, top left, top right, bottom right.
    Vec2 at[4], texel[4];
    Vec2 across{0}, up{0};
    float determinant = 0;

    // False where it cannot be told so: behind the eye, seen in perspective, or edge on.
    bool Take(std::span<const DeviceVertex> corners, Vec2 target, Vec2 page);
    // The page's pixel that a pixel of the target samples.
    Vec2 TexelAt(Vec2 pixel) const;
    // The target's pixels that it may paint, with one beyond its edges.
    PixelBox Box() const;
    // The box of the page's pixels that the target's pixels within a box sample, with the one beyond that filtering
    // reaches.
    std::pair<Vec2, Vec2> Sampled(Vec2 from, Vec2 to) const;
    // Boxes around the runs of tiles in each row within `within`, `tile` pixels a side laid from `origin`, whose
    // pixels sample a block that shows, or one that filtering reaches beside it, and that `hidden` does not tell
    // hidden; a run as wide as one just below it grows that one. `row` holds the runs of one row while it is worked
    // out.
    template <typename Hidden>
    void TilesShown(const SpriteCover& cover, const PixelBox& within, int tile, Vec2Int origin,
                    std::vector<PixelBox>& boxes, std::vector<PixelBox>& row, const Hidden& hidden) const;
    // Each box's edges drawn in, 4 pixels at a time from `origin`, past strips whose pixels sample only clear blocks,
    // with those that filtering reaches beside them: a tile's run ends where it shows, not at the tile's side.
    void TrimClear(const SpriteCover& cover, Vec2Int origin, std::vector<PixelBox>& boxes) const;
  };

  // Notes where the sprite whose quad was just filed from `first` on shows, as boxes of whole tiles of the target.
  void NoteSpriteBoxes(const Sprite& sprite, size_t first);
  struct SpriteShown {
    size_t vertex = 0;
    uint32_t firstBox = 0, boxes = 0;
  };
  std::vector<SpriteShown> _spritesShown;  // By their vertices, in the order added.
  std::vector<PixelBox> _spriteBoxes;
  struct CoverTiled {
    size_t vertex = 0;
    std::shared_ptr<const SpriteCover> cover;
    Vec2 page{0};
  };
  std::vector<CoverTiled> _coversTiled;  // By their vertices, in the order added.
  // Sprites opaque in some of their blocks, with their clip, their box and their batch, in the order added.
  struct HidingSprite {
    size_t vertex = 0;
    std::shared_ptr<const SpriteCover> cover;
    Vec2 page{0};
    PixelBox clip, own;
    size_t batch = 0;
  };
  std::vector<HidingSprite> _hiders;
  std::vector<OpaqueBox> _opaqueBoxes;
  // The tiles that HoldTiles gave, of the sprite from `_heldVertex` on.
  size_t _heldVertex = 0;
  std::vector<PixelBox> _heldTiles;
  struct HeldShape {
    size_t vertex = 0;
    std::vector<PixelBox> left;
  };
  std::vector<HeldShape> _heldShapes;
  size_t _heldShapeCount = 0;
  // The boxes of the shapes that ShapesOver finds in the way, kept from call to call for their memory.
  mutable std::vector<PixelBox> _overInTheWay;
  // The pieces of a box that TilesShown cuts the held tiles out of, and the list that Hiders fills, kept from call to
  // call for their memory.
  mutable std::vector<PixelBox> _heldPieces, _heldCut;
  mutable std::vector<Hider> _hiderList;
  // The runs of one row that NoteSpriteBoxes works in, kept from sprite to sprite for their memory.
  std::vector<PixelBox> _noteRow;
  // What NoteSpriteBoxes worked out for each sprite of the list as it was last made and as it is being made, in the
  // order noted: a sprite noted again as it was, of the same cover, corners and clip on a target of the same size,
  // takes the boxes worked out then, as most of a screen's sprites stand as they were from frame to frame. The list's
  // copies share it, and note nothing unless made again. A cover is held weakly: one let go with its atlas goes, and
  // one made since where it lay is told apart.
  struct NotedSprite {
    std::weak_ptr<const SpriteCover> cover;
    std::array<Vec4, 4> at{};
    std::array<Vec2, 4> uv{};
    Vec2 page{0};
    PixelBox own;
    int width = 0, height = 0;
    bool shown = false;
    std::vector<PixelBox> boxes;

    bool SameSprite(const NotedSprite& other) const {
      return !cover.expired() && !cover.owner_before(other.cover) && !other.cover.owner_before(cover) &&
             at == other.at && uv == other.uv && page == other.page && own == other.own && width == other.width &&
             height == other.height;
    }
  };
  struct NotedSprites {
    std::vector<NotedSprite> before, now;
    size_t beforeCount = 0, nowCount = 0;
    // Where the next sprite is looked for among those noted before.
    size_t next = 0;
  };
  std::shared_ptr<NotedSprites> _noted;
  // The sprites that hide some of the one whose tiles TilesShown works out, with their quads, and the runs of one row,
  // kept from call to call for their memory.
  struct Hiding {
    QuadOnPage quad;
    const HidingSprite* hider = nullptr;
  };
  mutable std::vector<Hiding> _hiding;
  mutable std::vector<PixelBox> _tilesRow;
  // The batch that the last shape filed went into.
  size_t _committedTo = 0;
};

}  // namespace velmora
