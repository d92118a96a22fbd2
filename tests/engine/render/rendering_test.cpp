#include "engine/render/rendering.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/sheet_data.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/core/frame_notes.h"
#include "engine/register.h"
#include "engine/render/block_picture.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_device.h"
#include "engine/render/gpu_pixel_boxes.h"
#include "engine/render/kept_back_buffer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/engine.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/shaped_text.h"
#include "engine/text/world_text.h"
#include "engine/timing/time.h"
#include "engine/window/window_events.h"
#include "support/earlier_rooms.h"
#include "support/engine_test.h"
#include "support/graded_glass.h"
#include "support/screen_sized_window.h"

namespace velmora {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// Draws whatever a test tells it to.
class Sketch : public Renderer {
 public:
  std::function<void(DrawList&)> draw;

 protected:
  void DrawShapes(DrawList& list, const Camera&) override { draw(list); }
};

// A screen of 200 pixels a side that shows the world from -1 to 1.
class Drawing : public EngineTest {
 protected:
  Drawing() {
    Screen::SetSize(200, 200);
    _camera->SetOrthographicSize(1);
    _camera->OwnNode().SetPosition({0, 0, -10});
  }
  ~Drawing() override { Screen::Reset(); }

  // One unit a side, on a texture of its own.
  static Ref<SpriteRenderer> Square(Color32 color, Point at = {0, 0}, int order = 0) {
    const auto square = Spawn<SpriteRenderer>();
    square->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", Bitmap(100, 100, color))));
    square->SetSortingOrder(order);
    square->OwnNode().SetPosition(at);
    return square;
  }

  // A picture of colours that change across and up, over the whole screen.
  // A small red square near the top left corner, over the backdrop: what moves in the cases of boxes drawn.
  static Ref<SpriteRenderer> SmallRedMover() {
    const auto mover = Square(kRed, {-0.7f, 0.7f}, 1);
    mover->OwnNode().SetLocalScale(0.1f);
    return mover;
  }

  static Ref<SpriteRenderer> StripedBackdrop() {
    Bitmap stripes(64, 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        stripes.At(x, y) = {static_cast<uint8_t>(4 * x), static_cast<uint8_t>(4 * y), 90, 255};
      }
    }
    const auto backdrop = Spawn<SpriteRenderer>();
    backdrop->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", stripes)));
    backdrop->OwnNode().SetLocalScale(2);
    return backdrop;
  }

  // A care home under its first guide, sketched over a striped backdrop: a creature that breathes beneath the guide's
  // shade, and over the shade the guide's panel and its cat, who breathes too. `breath` moves the creature and the cat,
  // `creatureAt` the creature across and `panelAt` the panel up, each read as the sketches draw.
  struct UnderACareGuide {
    TexturePtr creaturePicture, catPicture;
    Ref<Sketch> creature, guide;
  };
  static UnderACareGuide StageUnderACareGuide(const float& breath, const float& creatureAt, const float& panelAt) {
    StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
    Bitmap fur(8, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) fur.At(x, y) = {static_cast<uint8_t>(30 * x), 180, static_cast<uint8_t>(30 * y), 250};
    }
    UnderACareGuide staged{.creaturePicture = Texture::FromBitmap("", fur),
                           .catPicture = Texture::FromBitmap("", Bitmap(8, 8, Color32{230, 140, 40, 200})),
                           .creature = Spawn<Sketch>(),
                           .guide = Spawn<Sketch>()};
    staged.creature->SetSortingOrder(1);
    staged.creature->draw = [&breath, &creatureAt, picture = staged.creaturePicture.get()](DrawList& list) {
      list.AddQuad(picture, {-0.8f + creatureAt, -0.5f + breath, 0.4f, 0.8f}, {0, 0, 1, 1}, Color::White());
    };
    staged.guide->SetSortingOrder(2);
    staged.guide->draw = [&breath, &panelAt, cat = staged.catPicture.get()](DrawList& list) {
      list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0.1f, 0.5f));
      list.AddQuad(nullptr, {0.1f, -0.4f + panelAt, 0.8f, 0.6f}, {}, Color(0.9f, 0.9f, 0.8f, 0.8f));
      list.AddQuad(cat, {0.3f, -0.2f, 0.3f, 0.3f + breath}, {0, 0, 1, 1}, Color::White());
    };
    return staged;
  }

  // What a new scene comes in over: a blue square over most of the screen, then a striped backdrop over all of it with
  // a board of green, seen through, over it, as a level's scene comes over the home's.
  struct ANewScene {
    Ref<SpriteRenderer> before, backdrop, board;
  };
  static ANewScene StageANewScene() {
    ANewScene scene{.before = Square(kBlue), .backdrop = StripedBackdrop(), .board = Square(kGreen, {0, -0.3f}, 1)};
    scene.before->OwnNode().SetLocalScale(2.2f);
    scene.backdrop->OwnNode().SetLocalScale(3.2f);
    scene.board->SetColor(Color(1, 1, 1, 0.6f));
    return scene;
  }

  // A colour that changes from the bottom to the top of the whole screen, on a quad a little askew: where it is drawn
  // from the window's top, some rows round to another step than in a texture's rows.
  static Ref<Sketch> GradedBackdrop() {
    const auto backdrop = Spawn<Sketch>();
    backdrop->draw = [](DrawList& list) {
      const Color low(0.1f, 0.3f, 0.9f, 1), high(0.9f, 0.5f, 0.2f, 1);
      list.AddQuad(nullptr, {Vertex{{-1.137f, -1.0913f, 0}, {}, low}, Vertex{{-1.071f, 1.1291f, 0}, {}, high},
                             Vertex{{1.113f, 1.0177f, 0}, {}, high}, Vertex{{1.0391f, -1.173f, 0}, {}, low}});
    };
    return backdrop;
  }

  // The graded backdrop, and a red square of that scale over it that moves from the top left towards the bottom right
  // in its first ten frames and rests from then on: what the frames' staging sets.
  static std::function<void(int)> ASquareCrossingTheGradedBackdrop(float scale) {
    GradedBackdrop();
    const auto mover = Square(kRed, {-0.6f, 0.6f}, 1);
    mover->OwnNode().SetLocalScale(scale);
    return [mover](int frame) {
      const float step = static_cast<float>(std::min(frame, 10));
      mover->OwnNode().SetPosition({-0.6f + 0.11f * step, 0.6f - 0.12f * step});
    };
  }

  // The striped backdrop under a shade over the whole screen, drawn with `shade` as it stands in each frame.
  static void ShadeOverTheStripes(MaterialPtr& shade) {
    StripedBackdrop();
    Spawn<Sketch>()->draw = [&shade](DrawList& list) {
      list.SetCanvasSpace(Compose(Vec3(0), kNoRotation, Vec3(0.01f)));
      list.SetMaterial(shade.get());
      list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0, 0.6f));
    };
  }

  static Color32 Shown(float x = 0, float y = 0) { return Rendering::Screenshot().At(100 + x * 100, 100 - y * 100); }

  // A camera drawn after the fixture's, over the same square of the world, that alone draws layer 3.
  Ref<Camera> FrontCamera() {
    const auto front = Spawn<Camera>();
    front->SetOrthographicSize(1);
    front->OwnNode().SetPosition({0, 0, -10});
    front->SetDepth(1);
    front->SetCullingMask(1u << 3);
    _camera->SetCullingMask(~(1u << 3));
    return front;
  }

  // The fixture's camera, left out under the front one, is drawn again once something listens to what it draws.
  void ExpectTheCameraBehindDrawnOnceListenedTo() {
    _camera->rendered += [this] { ++_renderedBehind; };
    EXPECT_EQ(Shown(), kGreen);
    EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 2);
    EXPECT_EQ(_renderedBehind, 1);
  }

  // What the screen showed and what the frame noted of its drawing, in each of the frames that `stage` sets up:
  // drawn only where something changed, or whole. `draw` draws a frame and gives what it showed.
  using Draw = std::function<Bitmap()>;
  static std::vector<std::pair<Bitmap, std::vector<std::string>>> NotedFrames(
      int frames, bool onlyChanges, const std::function<void(int)>& stage,
      const Draw& draw = [] { return Rendering::Screenshot(); }) {
    Rendering::SetDrawsOnlyChanges(onlyChanges);
    FrameNotes::Listen(true);
    std::vector<std::pair<Bitmap, std::vector<std::string>>> noted;
    for (int frame = 0; frame < frames; ++frame) {
      stage(frame);
      FrameNotes::Take();
      Bitmap shown = draw();
      noted.emplace_back(std::move(shown), FrameNotes::Take());
    }
    FrameNotes::Listen(false);
    Rendering::SetDrawsOnlyChanges(true);
    return noted;
  }

  // The frames that `stage` sets up, drawn only where something changed and then whole, `begin` setting the scene back
  // before each run: each frame drawn in part is the one drawn whole, to the bit.
  static auto InPartAndWhole(int frames, const std::function<void()>& begin, const std::function<void(int)>& stage) {
    begin();
    auto inPart = NotedFrames(frames, true, stage);
    begin();
    auto whole = NotedFrames(frames, false, stage);
    for (int frame = 0; frame < frames; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(inPart[frame].first.pixels == whole[frame].first.pixels);
    }
    return std::pair{std::move(inPart), std::move(whole)};
  }

  // NotedFrames drawn whole, with the still windows kept as a layer or every layer drawn in place; `stage` may have a
  // frame drawn only where something changed.
  static auto LayeredFrames(
      bool keeps, int frames, const std::function<void(int)>& stage,
      const Draw& draw = [] { return Rendering::Screenshot(); }) {
    GpuDevice::Instance().SetKeepsStillLayers(keeps);
    auto noted = NotedFrames(frames, false, stage, draw);
    GpuDevice::Instance().SetKeepsStillLayers(true);
    return noted;
  }

  // Of LayeredFrames with the windows kept as a layer, each expected alike to the bit to the same frame with every
  // layer drawn in place: how many were shown from the layer.
  template <class Frames>
  static int ShownFromTheLayerAsInPlace(const Frames& kept, const Frames& inPlace) {
    int shown = 0;
    for (size_t frame = 0; frame < kept.size(); ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(kept[frame].first.LargestColourDifference(inPlace[frame].first), 0);
      shown += Noted(kept[frame].second, "layer shown");
    }
    return shown;
  }

  // The frames that `stage` sets up, drawn only where something changed and then whole, with every layer drawn in
  // place: layers round otherwise than drawing in place, so that neither run keeps them.
  static auto InPartAndWholeWithNoLayer(int frames, const std::function<void(int)>& stage) {
    GpuDevice::Instance().SetKeepsStillLayers(false);
    auto inPart = NotedFrames(frames, true, stage);
    auto whole = NotedFrames(frames, false, stage);
    GpuDevice::Instance().SetKeepsStillLayers(true);
    return std::pair{std::move(inPart), std::move(whole)};
  }

  // The frames that `stage` sets up drawn only where something changed, each expected alike to the bit to the same
  // frame drawn whole, with what each noted.
  static auto InPartAlikeToWhole(int frames, const std::function<void(int)>& stage) {
    return InPartAndWhole(frames, [] {}, stage).first;
  }

  // The pixels of each of a frame's notes that reads `format`, a count and then pixels, in the order noted.
  static std::vector<int64_t> NotedPixels(const std::vector<std::string>& notes, const char* format) {
    std::vector<int64_t> noted;
    for (const std::string& note : notes) {
      int64_t count = 0, pixels = 0;
      if (std::sscanf(note.c_str(), format, &count, &pixels) == 2) noted.push_back(pixels);
    }
    return noted;
  }
  static constexpr const char* kBoxesNote = "drawn within %ld boxes of %ld pixels";
  static constexpr const char* kTilesNote = "a sprite drawn within %ld tiles of %ld pixels";

  // Whether one of a frame's notes begins so.
  static bool Noted(const std::vector<std::string>& notes, std::string_view start) {
    return std::ranges::any_of(notes, [&](const std::string& note) { return note.starts_with(start); });
  }
  // Whether one of a frame's notes holds so anywhere.
  static bool NotedWithin(const std::vector<std::string>& notes, std::string_view part) {
    return std::ranges::any_of(notes, [&](const std::string& note) { return note.find(part) != std::string::npos; });
  }

  Ref<Camera> _camera = Spawn<Camera>();
  int _renderedBehind = 0;
};

TEST_F(Drawing, OrdersByLayerThenOrderThenDepth) {
  const auto red = Square(kRed);
  const auto green = Square(kGreen);
  EXPECT_EQ(Shown(), kGreen);
  red->OwnNode().SetPosition({0, 0, -1});
  EXPECT_EQ(Shown(), kRed);
  green->SetSortingOrder(1);
  EXPECT_EQ(Shown(), kGreen);
  red->SetSortingLayerName("Top");
  EXPECT_EQ(Shown(), kRed);

  const auto group = Spawn<SortingGroup>();
  red->OwnNode().SetParent(group->GetNode());
  EXPECT_EQ(Shown(), kGreen);
  group->SetEnabled(false);
  EXPECT_EQ(Shown(), kRed);

  red->OwnNode().SetLayer(3);
  _camera->SetCullingMask(~(1u << 3));
  EXPECT_EQ(Shown(), kGreen);
}

TEST_F(Drawing, JoinsBatchesOnlyAcrossWhatDoesNotOverlap) {
  const SpritePtr red = Square(kRed, {-0.5f, 0.5f})->GetSprite();
  Square(kGreen, {-0.5f, 0});
  const auto second = Square(kRed, {0.6f, 0});
  second->SetSprite(red);
  EXPECT_EQ(Shown(-0.5f, 0.25f), kGreen);
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 2);

  second->OwnNode().SetPosition({0, 0});
  EXPECT_EQ(Shown(-0.25f, -0.25f), kRed);
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 3);
}

// A red square, then one more shape: only an opaque shape over every pixel hides the square, plain or a picture with no
// pixel that lets light through.
// A block of the device's own form, opaque, all red (0) or all blue (1).
std::string Block(int colourIndex) {
  std::string bytes = {'\xff', '\xff', 0, 0, 0, 0, 0, 0, 0, '\xf8', '\x1f', 0};
  bytes.append(4, colourIndex ? '\x55' : '\0');
  return bytes;
}

TEST(DrawList, DropsWhatAnOpaqueCoverHides) {
  const TexturePtr square = Texture::FromBitmap("", Bitmap(4, 4, kRed));
  const TexturePtr picture = Texture::FromBitmap("", Bitmap(4, 4, kBlue));
  Bitmap holed(4, 4, kBlue);
  holed.At(3, 0).a = 254;
  const TexturePtr holedPicture = Texture::FromBitmap("", holed);
  const TexturePtr patched = Texture::FromBitmap("", Bitmap(4, 4, kBlue));
  patched->Patch(1, 1, Bitmap(1, 1, Color32{0, 0, 255, 0}));
  const auto corners = [](std::array<Vec2, 4> at, Color color) {
    std::array<Vertex, 4> quad;
    for (size_t i = 0; i < 4; ++i) quad[i] = {ToVec3(at[i]), Vec2(0), color};
    return quad;
  };
  // A page in blocks of one opaque sprite, its blocks' alpha all 255.
  SheetData sheet;
  sheet.pages.push_back({8, 8, BlockPicture::Write(8, 8, {Block(0) + Block(1) + Block(1) + Block(0)})});
  sheet.regions.push_back({.name = "Cover", .width = 8, .height = 8, .size = Vec2(8)});
  const SpriteAtlas atlas("", std::move(sheet));
  const std::shared_ptr<Sprite> opaqueSprite = atlas.GetSprite("Cover");
  // What does not hide the square but lies over every pixel of the target begins a part of the list of its own.
  const struct {
    const char* name;
    std::function<void(DrawList&)> add;
    bool hides;
    bool starts;
    // The target's side in pixels.
    int side = 100;
  } cases[] = {
      {"a plain rectangle", [](DrawList& l) { l.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Green()); }, true, false},
      {"one beyond the edges", [](DrawList& l) { l.AddQuad(nullptr, {-3, -2, 5, 4}, {}, Color::Green()); }, true,
       false},
      {"an upright gradient",
       [&](DrawList& l) {
         l.AddQuad(nullptr, corners({Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}, Color::Green()));
       },
       true, false},
      {"a translucent one",
       [](DrawList& l) { l.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Green().WithAlpha(0.99f)); }, false, true},
      {"one a pixel short", [](DrawList& l) { l.AddQuad(nullptr, {-1, -1, 2, 1.99f}, {}, Color::Green()); }, false,
       false},
      {"an opaque picture",
       [&](DrawList& l) { l.AddQuad(picture.get(), {-1, -1, 2, 2}, {0, 0, 1, 1}, Color::White()); }, true, false},
      {"an opaque picture made translucent",
       [&](DrawList& l) { l.AddQuad(picture.get(), {-1, -1, 2, 2}, {0, 0, 1, 1}, Color::White().WithAlpha(0.99f)); },
       false, true},
      {"a picture with one pixel not quite opaque",
       [&](DrawList& l) { l.AddQuad(holedPicture.get(), {-1, -1, 2, 2}, {0, 0, 1, 1}, Color::White()); }, false, true},
      {"an opaque picture patched with a clear pixel",
       [&](DrawList& l) { l.AddQuad(patched.get(), {-1, -1, 2, 2}, {0, 0, 1, 1}, Color::White()); }, false, true},
      {"an opaque sprite of a page in blocks",
       [&](DrawList& l) { l.AddSprite(*opaqueSprite, {-1, -1, 2, 2}, Color::White()); }, true, false},
      {"that sprite shown small", [&](DrawList& l) { l.AddSprite(*opaqueSprite, {-1, -1, 2, 2}, Color::White()); },
       false, true, 1},
      {"the page itself, in blocks",
       [&](DrawList& l) { l.AddQuad(opaqueSprite->texture.get(), {-1, -1, 2, 2}, {0, 0, 1, 1}, Color::White()); },
       false, true},
      {"a diamond whose box covers all",
       [&](DrawList& l) {
         l.AddQuad(nullptr, corners({Vec2(-1.5f, 0), Vec2(0, 1.5f), Vec2(1.5f, 0), Vec2(0, -1.5f)}, Color::Green()));
       },
       false, false},
      {"one within a clip",
       [](DrawList& l) {
         l.PushClip({-1, -1, 1, 2});
         l.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Green());
         l.PopClip();
       },
       false, false},
      {"one within a mask",
       [](DrawList& l) {
         l.BeginMask();
         l.AddQuad(nullptr, {-1, -1, 1, 2}, {}, Color::Clear());
         l.EndMask();
         l.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Green());
         l.PopMask();
       },
       false, false},
      {"light added",
       [](DrawList& l) {
         l.SetMaterial(Material::Shared("Additive").get());
         l.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Green());
       },
       false, true},
      {"one of a shader of its own",
       [](DrawList& l) {
         l.SetMaterial(Material::Shared("Grey").get());
         l.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Green().WithAlpha(0.5f));
       },
       false, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    DrawList list;
    list.Begin(Mat4(1), each.side, each.side);
    list.AddQuad(square.get(), {-0.5f, -0.5f, 1, 1}, {0, 0, 1, 1}, Color::White());
    each.add(list);
    EXPECT_EQ(list.Covered(), each.hides);
    EXPECT_EQ(list.Batches().front().state.texture == square.get(), !each.hides);
    ASSERT_EQ(list.Starts().size(), each.starts ? 1 : 0);
    if (each.starts) {
      EXPECT_EQ(list.Starts()[0].batch, 1) << "a batch of its own, after the square's";
      EXPECT_EQ(list.Starts()[0].vertex, 4);
    }
  }
}

// A cover is drawn apart from what comes after it, even of its own picture, so that it stays as it was beneath what
// moves over it.
TEST(DrawList, DrawsWhatComesAfterACoverApartFromIt) {
  DrawList list;
  list.Begin(Mat4(1), 100, 100);
  list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Green());
  list.AddQuad(nullptr, {-0.5f, -0.5f, 0.2f, 0.2f}, {}, Color::Red());
  list.AddQuad(nullptr, {0.2f, 0.2f, 0.2f, 0.2f}, {}, Color::Red());
  ASSERT_TRUE(list.Covered());
  ASSERT_EQ(list.Batches().size(), 2u);
  EXPECT_EQ(list.Batches()[0].indices.size(), 6u);
  EXPECT_EQ(list.Batches()[1].indices.size(), 12u) << "what follows the cover is joined as before";
}

// A block whose sixteen pixels take the same index of its alphas, between the two ends given; its colours red.
std::string AlphaBlock(uint8_t first, uint8_t second, int index) {
  uint64_t indices = 0;
  for (int i = 0; i < 16; ++i) indices |= uint64_t(index) << (3 * i);
  std::string bytes{static_cast<char>(first), static_cast<char>(second)};
  for (int i = 0; i < 6; ++i) bytes.push_back(static_cast<char>(indices >> (8 * i) & 0xFF));
  return bytes + Block(0).substr(8);
}

// A pixel of a block is opaque only where every reader of blocks takes it so: an end of 255, the 255 of a block of four
// steps, or a step between two ends of 255. A step between 255 and 254 that rounds to 255 here does not count.
TEST(BlockPicture, TellsOpaqueOnlyWhatEveryReaderTakesAsOpaque) {
  const struct {
    int first, second, index;
    bool opaque;
  } cases[] = {
      {255, 255, 0, true}, {255, 255, 3, true},  {255, 255, 6, false}, {255, 255, 7, true},
      {200, 255, 1, true}, {200, 255, 0, false}, {200, 255, 7, true},  {200, 255, 4, false},
      {255, 254, 0, true}, {255, 254, 1, false}, {255, 254, 2, false},
  };
  for (const auto& each : cases) {
    const std::string bytes = BlockPicture::Write(
        4, 4, {AlphaBlock(static_cast<uint8_t>(each.first), static_cast<uint8_t>(each.second), each.index)});
    EXPECT_EQ(BlockPicture::Parse(bytes)->OpaqueWithin(0, 0, 4, 4), each.opaque)
        << each.first << " to " << each.second << ", index " << each.index;
  }
  // An opaque block beside a clear one: opaque within a box that leaves the clear one out, as far as the picture goes.
  const std::string halves = BlockPicture::Write(8, 4, {Block(0) + AlphaBlock(255, 255, 6)});
  const BlockPicture picture = *BlockPicture::Parse(halves);
  EXPECT_TRUE(picture.OpaqueWithin(-1, -1, 4, 5));
  EXPECT_FALSE(picture.OpaqueWithin(0, 0, 5, 4));
  EXPECT_FALSE(picture.OpaqueWithin(4, 0, 4, 4)) << "an empty box";
}

// A block whose every pixel takes the same alpha and colour index, with the ends given.
std::string UniformBlock(uint8_t firstAlpha, uint8_t secondAlpha, int alpha, uint16_t firstColour,
                         uint16_t secondColour, int colour) {
  std::string bytes = AlphaBlock(firstAlpha, secondAlpha, alpha).substr(0, 8);
  for (const uint16_t end : {firstColour, secondColour}) {
    bytes.push_back(static_cast<char>(end & 0xFF));
    bytes.push_back(static_cast<char>(end >> 8));
  }
  bytes.append(4, static_cast<char>(colour * 0x55));
  return bytes;
}

// A block is clear only where every reader takes each of its pixels as colour and alpha 0: an end of 0, the 0 of a
// block of four steps, a step between two ends of 0, and a colour end or step that is black.
TEST(BlockPicture, TellsClearOnlyWhatEveryReaderTakesAsClear) {
  constexpr uint16_t kRed565 = 0xF800;
  const struct {
    int firstAlpha, secondAlpha, alpha;
    uint16_t firstColour, secondColour;
    int colour;
    bool clear;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, true},        {0, 0, 3, 0, 0, 2, true},       {0, 255, 6, 0, 0, 0, true},
      {0, 255, 2, 0, 0, 0, false},     {0, 255, 7, 0, 0, 0, false},    {10, 0, 1, 0, 0, 0, true},
      {10, 0, 7, 0, 0, 0, false},      {0, 0, 0, kRed565, 0, 1, true}, {0, 0, 0, kRed565, 0, 0, false},
      {0, 0, 0, kRed565, 0, 3, false},
  };
  for (const auto& each : cases) {
    const std::string bytes =
        BlockPicture::Write(4, 4,
                            {UniformBlock(static_cast<uint8_t>(each.firstAlpha), static_cast<uint8_t>(each.secondAlpha),
                                          each.alpha, each.firstColour, each.secondColour, each.colour)});
    EXPECT_EQ(BlockPicture::Parse(bytes)->ClearBlock(0, 0), each.clear)
        << each.firstAlpha << " to " << each.secondAlpha << ", index " << each.alpha << "; colours " << each.firstColour
        << " to " << each.secondColour << ", index " << each.colour;
  }
}

// Two plain dims one over the other paint their pixels once, in the colour of the upper over the lower; with anything
// drawn between them, or a picture, they are drawn as they come.
TEST_F(Drawing, FoldsAPlainDimOverAnotherIntoOne) {
  const Color lower = Color(0.1f, 0.05f, 0.2f, 0.74f), upper = Color(0.3f, 0.1f, 0.05f, 0.5f);
  const TexturePtr picture = Texture::FromBitmap("", Bitmap(4, 4, Color32{90, 40, 200, 128}));
  const struct {
    const char* name;
    std::function<void(DrawList&)> between;
    Texture* upperPicture;
    size_t batches;
  } cases[] = {
      {"nothing between", [](DrawList&) {}, nullptr, 2},
      {"a shape between", [](DrawList& l) { l.AddQuad(nullptr, {0.9f, 0.9f, 0.1f, 0.1f}, {}, Color::Red()); }, nullptr,
       3},
      {"a picture over", [](DrawList&) {}, picture.get(), 3},
  };
  Square(kGreen)->OwnNode().SetLocalScale(3);
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    DrawList* drawn = nullptr;
    const auto window = Spawn<Sketch>();
    window->SetSortingOrder(1);
    window->draw = [&](DrawList& list) {
      drawn = &list;
      list.AddQuad(nullptr, {-2, -2, 4, 4}, {}, lower);
      each.between(list);
      list.AddQuad(each.upperPicture, {-2, -2, 4, 4}, {0, 0, 1, 1}, each.upperPicture ? Color::White() : upper);
    };
    const Color32 shown = Shown();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Batches().size(), each.batches);
    // Over green, as the device blends with alpha multiplied in, to the rounding of each step.
    const auto over = [](Color32 top, Color32 under) {
      const auto mix = [&](int a, int b) { return static_cast<int>(a + b * (255 - top.a) / 255.0 + 0.5); };
      return Color32{static_cast<uint8_t>(mix(top.r, under.r)), static_cast<uint8_t>(mix(top.g, under.g)),
                     static_cast<uint8_t>(mix(top.b, under.b)), 255};
    };
    const auto premultiplied = [](Color c) {
      return Color32{static_cast<uint8_t>(c.r * c.a * 255 + 0.5f), static_cast<uint8_t>(c.g * c.a * 255 + 0.5f),
                     static_cast<uint8_t>(c.b * c.a * 255 + 0.5f), static_cast<uint8_t>(c.a * 255 + 0.5f)};
    };
    const Color32 top = each.upperPicture ? Color32{45, 20, 100, 128} : premultiplied(upper);
    const Color32 expected = over(top, over(premultiplied(lower), kGreen));
    for (const auto& [got, want] :
         {std::pair(shown.r, expected.r), std::pair(shown.g, expected.g), std::pair(shown.b, expected.b)}) {
      EXPECT_NEAR(got, want, 1);
    }
    window->OwnNode().DestroyNow();
  }
}

// Two windows, each a dim and a translucent panel, the lower one with a masked button on it, over a square that moves
// every frame: drawn with their still parts kept as a layer, each frame is what drawing them afresh gives, to the bit,
// while they open, stand, are pressed, and close one after the other.
TEST_F(Drawing, StillWindowsKeptAsALayerLookAsIfDrawnAfresh) {
  const TexturePtr panel = Texture::FromBitmap("", GradedGlass());
  const auto scene = Square(kRed);
  float lower = 0, upper = 0;
  Color button = Color::Blue();
  const auto windows = Spawn<Sketch>();
  windows->SetSortingOrder(1);
  windows->draw = [&](DrawList& list) {
    for (const bool below : {true, false}) {
      const float open = below ? lower : upper;
      if (open <= 0) continue;
      list.AddQuad(nullptr, {-2, -2, 4, 4}, {}, Color(0.08f, 0.06f, 0.18f, 0.74f * open));
      list.AddQuad(panel.get(), {-0.7f * open, -0.5f * open, 1.4f * open, open}, {0, 0, 1, 1}, Color::White());
      if (!below) continue;
      list.BeginMask();
      list.AddQuad(nullptr, {-0.3f, -0.3f, 0.6f, 0.3f}, {}, Color::White());
      list.EndMask();
      list.AddQuad(nullptr, {-0.5f, -0.5f, 1, 1}, {}, button.WithAlpha(0.8f));
      list.PopMask();
    }
  };
  // Both open, stand, the lower one's button is pressed for a frame, the upper one closes, then the lower one.
  constexpr int kFrames = 36;
  const auto stage = [&](int frame) {
    scene->OwnNode().SetPosition({-0.8f + 0.05f * frame, 0.02f * frame});
    lower = std::clamp((frame + 1) / 5.f, 0.f, 1.f) * std::clamp((31 - frame) / 4.f, 0.f, 1.f);
    upper = std::clamp((frame + 1) / 5.f, 0.f, 1.f) * std::clamp((22 - frame) / 4.f, 0.f, 1.f);
    button = frame == 13 ? Color::Green() : Color::Blue();
  };
  // Each frame drawn whole, as one where more than a few boxes change is.
  const auto kept = LayeredFrames(true, kFrames, stage);
  const auto fresh = LayeredFrames(false, kFrames, stage);
  const auto layered = [](const auto& frame) { return Noted(frame.second, "layer shown"); };
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const Bitmap &got = kept[frame].first, &want = fresh[frame].first;
    EXPECT_EQ(got.LargestColourDifference(want), 0);
    EXPECT_FALSE(layered(fresh[frame])) << "drawn afresh";
  }
  // The layer shows once a part has stood for a frame and its ways of drawing are made, and not while it moves.
  for (const int frame : {9, 12, 16, 17, 20, 21, 25, 26}) EXPECT_TRUE(layered(kept[frame])) << "frame " << frame;
  for (const int frame : {0, 2, 4, 13, 28, 34}) EXPECT_FALSE(layered(kept[frame])) << "frame " << frame;
  EXPECT_FALSE(fresh[12].first.pixels == fresh[13].first.pixels) << "the press shows";
}

// A window as a shop's stands over a scene that moves: a dim, an opaque panel whose corners fade, and a translucent
// badge across the panel's edge. Shown from its kept layer, every frame is what drawing it in place gives, to the bit:
// over the panel, over the dim alone and where the badge's end and the corners lie over the dim. Only those last few
// pixels are drawn in place, within their boxes.
TEST_F(Drawing, AStillWindowShownFromItsLayerIsWhatDrawingItInPlaceGives) {
  // Opaque within a rounded rectangle, its rim a texel wide.
  Bitmap panel(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float dx = std::max({12.f - x, x - 51.f, 0.f}), dy = std::max({12.f - y, y - 51.f, 0.f});
      const auto alpha = static_cast<uint8_t>(std::clamp(255 * (12.5f - std::hypot(dx, dy)), 0.f, 255.f));
      panel.At(x, y) = {static_cast<uint8_t>(60 + 3 * x), static_cast<uint8_t>(40 + 3 * y), 140, alpha};
    }
  }
  Bitmap badge(16, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x)
      badge.At(x, y) = {250, static_cast<uint8_t>(30 * y), 40, static_cast<uint8_t>(90 + 9 * x)};
  }
  const TexturePtr panelPicture = Texture::FromBitmap("", panel), badgePicture = Texture::FromBitmap("", badge);
  StripedBackdrop();
  const auto scene = Square(kRed);
  const auto window = Spawn<Sketch>();
  window->SetSortingOrder(1);
  window->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-2, -2, 4, 4}, {}, Color(0.08f, 0.06f, 0.18f, 0.74f));
    list.AddQuad(panelPicture.get(), {-0.7f, -0.5f, 1.4f, 1}, {0, 0, 1, 1}, Color::White());
    list.AddQuad(badgePicture.get(), {0.45f, 0.3f, 0.5f, 0.25f}, {0, 0, 1, 1}, Color(1, 1, 1, 0.9f));
  };
  constexpr int kFrames = 12;
  const auto stage = [&](int frame) { scene->OwnNode().SetPosition({-0.9f + 0.15f * frame, -0.6f + 0.1f * frame}); };
  const auto kept = LayeredFrames(true, kFrames, stage);
  const auto fresh = LayeredFrames(false, kFrames, stage);
  EXPECT_GE(ShownFromTheLayerAsInPlace(kept, fresh), kFrames / 2);
  EXPECT_FALSE(fresh[3].first.pixels == fresh[4].first.pixels) << "the scene moves beneath";
  // Drawn in place: some of the screen's 40,000 pixels about the corners and the badge's end, not the panel nor the
  // dim.
  const auto inPlace = std::ranges::find_if(kept, [](const auto& frame) { return Noted(frame.second, "layer drawn"); });
  ASSERT_NE(inPlace, kept.end());
  int boxes = 0, pixels = 0;
  for (const std::string& note : inPlace->second) {
    std::sscanf(note.c_str(), "layer drawn in place within %d boxes, %d pixels", &boxes, &pixels);
  }
  EXPECT_GT(pixels, 0);
  EXPECT_LT(pixels, 40000 / 4);
}

// In the game's window, whose rows run from its top, a standing window whose dim's colour changes from its bottom to
// its top, over a square that moves: the layer is drawn as the window is, and every frame shown from it is what drawing
// the window in place there gives, to the bit.
TEST_F(Drawing, AStillWindowShownFromItsLayerInTheWindowIsWhatDrawingItThereGives) {
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  const auto scene = Square(kRed);
  const auto dim = Spawn<Sketch>();
  dim->SetSortingOrder(1);
  dim->draw = [](DrawList& list) {
    const Color low(0.1f, 0.3f, 0.9f, 0.9f), high(0.9f, 0.5f, 0.2f, 0.7f);
    list.AddQuad(nullptr, {Vertex{{-1.137f, -1.0913f, 0}, {}, low}, Vertex{{-1.071f, 1.1291f, 0}, {}, high},
                           Vertex{{1.113f, 1.0177f, 0}, {}, high}, Vertex{{1.0391f, -1.173f, 0}, {}, low}});
    list.AddQuad(nullptr, {-0.6f, -0.4f, 1.2f, 0.8f}, {}, Color(0.9f, 0.8f, 0.3f, 1));
  };
  constexpr int kFrames = 10;
  const auto stage = [&](int frame) { scene->OwnNode().SetPosition({-0.8f + 0.17f * frame, 0.5f - 0.1f * frame}); };
  const auto draw = [] {
    Rendering::DrawToWindow();
    return ScreenSizedWindow::Shown();
  };
  const auto kept = LayeredFrames(true, kFrames, stage, draw);
  const auto fresh = LayeredFrames(false, kFrames, stage, draw);
  EXPECT_GE(ShownFromTheLayerAsInPlace(kept, fresh), kFrames / 2);
}

// A still window over a still backdrop, drawn whole for some frames, stands as a kept layer, whose pixels round
// otherwise than the window drawn in place; then a square moves over it and the next frame keeps the ground anew,
// drawn within the square's boxes. No pixel of the layer stays beside those: the frames over the ground are what
// drawing them whole with nothing kept gives, to the bit.
TEST_F(Drawing, NoPixelOfAKeptLayerStaysBesideTheGroundKeptAnewBeneathIt) {
  const TexturePtr panel = Texture::FromBitmap("", GradedGlass());
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  const auto window = Spawn<Sketch>();
  window->SetSortingOrder(1);
  window->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-2, -2, 4, 4}, {}, Color(0.08f, 0.06f, 0.18f, 0.74f));
    list.AddQuad(panel.get(), {-0.7f, -0.5f, 1.4f, 1}, {0, 0, 1, 1}, Color::White());
  };
  const auto mover = Square(kRed, {-0.8f, 0.8f}, 2);
  mover->OwnNode().SetLocalScale(0.2f);
  // Drawn whole up to this frame, the layer kept and shown; the square moves from the next.
  constexpr int kFrames = 10, kInPartFrom = 4;
  const auto run = [&](bool keeps) {
    return LayeredFrames(keeps, kFrames, [&](int frame) {
      Rendering::SetDrawsOnlyChanges(keeps && frame >= kInPartFrom);
      const float step = static_cast<float>(std::max(frame - kInPartFrom, 0));
      mover->OwnNode().SetPosition({-0.8f + 0.1f * step, 0.8f});
    });
  };
  const auto kept = run(true);
  const auto fresh = run(false);
  EXPECT_TRUE(Noted(kept[kInPartFrom].second, "layer shown"));
  EXPECT_TRUE(Noted(kept[kInPartFrom + 1].second, "ground kept anew"));
  for (int frame = kInPartFrom + 1; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(Noted(kept[frame].second, "drawn within"));
    EXPECT_EQ(kept[frame].first.LargestColourDifference(fresh[frame].first), 0);
  }
}

// The room of the kept layer holds megabytes of the renderer's memory: it goes once no layer has been kept or shown for
// 600 frames, or at a change of scene a second after the last, and a window that stands again after is kept anew and
// looks as if drawn afresh.
TEST_F(Drawing, LetsTheLayersRoomGoOnceNoLayerIsKeptForAWhile) {
  const auto scene = Square(kRed);
  bool open = true;
  const auto windows = Spawn<Sketch>();
  windows->SetSortingOrder(1);
  windows->draw = [&](DrawList& list) {
    if (!open) return;
    list.AddQuad(nullptr, {-2, -2, 4, 4}, {}, Color(0.08f, 0.06f, 0.18f, 0.74f));
    list.AddQuad(nullptr, {-0.5f, -0.4f, 1, 0.8f}, {}, Color(0.9f, 0.8f, 0.2f, 0.9f));
  };
  GpuDevice& device = GpuDevice::Instance();
  int step = 0;
  // Frames drawn whole over a scene that moves, each telling whether the layer showed.
  const auto frames = [&](int count) {
    Rendering::SetDrawsOnlyChanges(false);
    FrameNotes::Listen(true);
    std::vector<std::pair<Bitmap, bool>> drawn;
    for (int frame = 0; frame < count; ++frame, ++step) {
      scene->OwnNode().SetPosition({-0.5f + 0.01f * static_cast<float>(step % 100), 0});
      FrameNotes::Take();
      Bitmap shown = Rendering::Screenshot();
      drawn.emplace_back(std::move(shown), Noted(FrameNotes::Take(), "layer shown"));
    }
    FrameNotes::Listen(false);
    Rendering::SetDrawsOnlyChanges(true);
    return drawn;
  };
  const auto shows = [](const std::vector<std::pair<Bitmap, bool>>& drawn) {
    return std::ranges::any_of(drawn, [](const auto& frame) { return frame.second; });
  };

  EXPECT_TRUE(shows(frames(8)));
  EXPECT_GE(device.LayerRoomBytes(), size_t{200} * 200 * 8);
  open = false;
  frames(590);
  EXPECT_GT(device.LayerRoomBytes(), 0u) << "kept while windows come and go";
  frames(20);
  EXPECT_EQ(device.LayerRoomBytes(), 0u);

  open = true;
  const int from = step;
  const auto kept = frames(8);
  EXPECT_TRUE(shows(kept));
  EXPECT_GT(device.LayerRoomBytes(), 0u);
  step = from;
  device.SetKeepsStillLayers(false);
  const auto fresh = frames(8);
  device.SetKeepsStillLayers(true);
  EXPECT_FALSE(shows(fresh));
  for (size_t frame = 0; frame < kept.size(); ++frame) {
    EXPECT_EQ(kept[frame].first.LargestColourDifference(fresh[frame].first), 0) << "frame " << frame;
  }

  EXPECT_TRUE(shows(frames(8)));
  open = false;
  frames(50);
  GpuDevice::LetLayerRoomOfTheSceneLeftGo();
  EXPECT_GT(device.LayerRoomBytes(), 0u) << "a scene left as its window goes";
  frames(20);
  GpuDevice::LetLayerRoomOfTheSceneLeftGo();
  EXPECT_EQ(device.LayerRoomBytes(), 0u);
  open = true;
  EXPECT_TRUE(shows(frames(8)));
}

// The room is made in the frame after a window's parts first stood as they were, for the next to keep them in. A window
// that moves on at once keeps nothing there: its room goes within a few frames, where it stood empty until the scene
// changed, and the window standing again makes it anew and shows its layer.
TEST_F(Drawing, LetsARoomGoThatNoLayerWasKeptIn) {
  LetTheRoomsOfEarlierScenesGo(*_camera);
  ASSERT_EQ(GpuDevice::Instance().LayerRoomBytes(), 0u);
  const auto scene = Square(kRed);
  float panelAt = -0.5f;
  const auto windows = Spawn<Sketch>();
  windows->SetSortingOrder(1);
  windows->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-2, -2, 4, 4}, {}, Color(0.08f, 0.06f, 0.18f, 0.74f));
    list.AddQuad(nullptr, {panelAt, -0.4f, 1, 0.8f}, {}, Color(0.9f, 0.8f, 0.2f, 0.9f));
  };
  GpuDevice& device = GpuDevice::Instance();
  // Frames drawn whole over a scene that moves, the panel moved by `panelStep` each, telling whether a layer showed.
  int step = 0;
  const auto frames = [&](int count, float panelStep) {
    Rendering::SetDrawsOnlyChanges(false);
    FrameNotes::Listen(true);
    bool shown = false;
    for (int frame = 0; frame < count; ++frame, ++step) {
      scene->OwnNode().SetPosition({-0.5f + 0.01f * static_cast<float>(step % 100), 0});
      panelAt += panelStep;
      FrameNotes::Take();
      Rendering::Screenshot();
      shown = Noted(FrameNotes::Take(), "layer shown") || shown;
    }
    FrameNotes::Listen(false);
    Rendering::SetDrawsOnlyChanges(true);
    return shown;
  };

  // Two frames alike make the room; then the panel moves in every frame.
  frames(2, 0);
  ASSERT_GT(device.LayerRoomBytes(), 0u);
  EXPECT_FALSE(frames(2, 0.01f));
  EXPECT_FALSE(frames(8, 0.01f));
  EXPECT_EQ(device.LayerRoomBytes(), 0u) << "a room that no layer was kept in";

  EXPECT_TRUE(frames(8, 0));
  EXPECT_GT(device.LayerRoomBytes(), 0u);
}

// A standing window whose light adds up beyond white under a translucent panel: drawn in place, each shape's pixels
// stop at white. Such a window is drawn in place; a plain one over the same moving scene is kept, and both look as if
// drawn afresh.
TEST_F(Drawing, StillWindowsWithAddedLightLookAsIfDrawnAfresh) {
  const struct {
    const char* name;
    bool glows;
  } cases[] = {{"plain", false}, {"with light added beneath a panel", true}};
  const auto scene = Square(kRed);
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    const auto window = Spawn<Sketch>();
    window->SetSortingOrder(1);
    window->draw = [&](DrawList& list) {
      list.AddQuad(nullptr, {-2, -2, 4, 4}, {}, Color(0.5f, 0.5f, 0.5f, 0.5f));
      if (each.glows) {
        list.SetMaterial(Material::Shared("Additive").get());
        list.AddQuad(nullptr, {-0.6f, -0.6f, 1.2f, 1.2f}, {}, Color::White());
        list.SetMaterial(nullptr);
      }
      list.AddQuad(nullptr, {-0.5f, -0.5f, 1, 1}, {}, Color(0, 0, 0, 0.5f));
      list.AddQuad(nullptr, {-0.4f, -0.2f, 0.8f, 0.4f}, {}, Color(0.2f, 0.4f, 0.9f, 0.6f));
    };
    // The same frames drawn twice over, with and without the layer, the scene moving beneath the window.
    GpuDevice& device = GpuDevice::Instance();
    // Each frame drawn whole, as one where more than a few boxes change is.
    const auto run = [&](bool keeps) {
      device.SetKeepsStillLayers(keeps);
      Rendering::SetDrawsOnlyChanges(false);
      FrameNotes::Listen(true);
      FrameNotes::Take();
      std::vector<Bitmap> frames;
      bool layered = false;
      for (int frame = 0; frame < 12; ++frame) {
        scene->OwnNode().SetPosition({-0.6f + 0.1f * frame, 0});
        frames.push_back(Rendering::Screenshot());
        const std::vector<std::string> notes = FrameNotes::Take();
        layered = layered || std::ranges::find(notes, "layer shown") != notes.end();
      }
      FrameNotes::Listen(false);
      Rendering::SetDrawsOnlyChanges(true);
      device.SetKeepsStillLayers(true);
      return std::pair(std::move(frames), layered);
    };
    const auto [kept, layered] = run(true);
    const auto fresh = run(false).first;
    for (size_t frame = 0; frame < kept.size(); ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(kept[frame].LargestColourDifference(fresh[frame]), 0);
    }
    EXPECT_EQ(layered, !each.glows) << "kept as a layer only without light added";
    window->OwnNode().DestroyNow();
  }
}

// A picture's file says nothing of its pixels until the device has read it; from then on an opaque one hides as a plain
// cover does, and one with a single clear pixel does not.
// A node destroyed lasts until the end of its frame, but is gone from that frame's picture: where a level's bar is
// destroyed in the frame that opens the next level's, the old one is not drawn beneath the new.
TEST_F(Drawing, DrawsNothingOfANodeDestroyedInTheFrame) {
  Square(kGreen)->OwnNode().SetLocalScale(3);
  const auto overlay = [](Color color, Node* parent = nullptr) {
    Ref<Node> node = parent ? Node::Create("Patch", parent) : Ref<Node>(Spawn<Canvas>("Canvas")->GetNode());
    if (!parent) node->Get<Canvas>()->SetMode(CanvasMode::Overlay);
    node->GetRect()->SetSizeDelta(Vec2(60));
    node->GetOrAdd<Image>()->SetColor(color);
    return node;
  };
  const struct {
    const char* name;
    // What shows red in the middle, and the node to destroy.
    std::function<std::pair<Ref<Node>, Ref<Node>>()> make;
  } cases[] = {
      {"a sprite",
       [] {
         const Ref<Node> red = Square(kRed, {0, 0}, 1)->GetNode();
         return std::pair(red, red);
       }},
      {"a sprite beneath a node destroyed",
       [] {
         const Ref<Node> parent = Node::Create("Parent");
         Square(kRed, {0, 0}, 1)->OwnNode().SetParent(parent.Get());
         return std::pair(parent, parent);
       }},
      {"a canvas",
       [&] {
         const Ref<Node> red = overlay(Color::Red());
         return std::pair(red, red);
       }},
      {"a part of a canvas",
       [&] {
         const Ref<Node> canvas = overlay(Color::Green());
         return std::pair(canvas, overlay(Color::Red(), canvas.Get()));
       }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    const auto [made, destroyed] = each.make();
    ASSERT_EQ(Shown(), kRed);
    destroyed->Destroy();
    ASSERT_TRUE(destroyed);
    EXPECT_EQ(Shown(), kGreen);
    made->DestroyNow();
  }
}

TEST_F(Drawing, LeavesOutACameraThatAnOpaquePictureHidesOnceItsFileIsRead) {
  Square(kRed);
  FrontCamera()->SetClear(CameraClear::Depth);
  Bitmap green(4, 4, kGreen);
  const TexturePtr opaque = Texture::FromFile("", 4, 4, green.EncodePng());
  green.At(0, 0).a = 0;
  const TexturePtr holed = Texture::FromFile("", 4, 4, green.EncodePng());
  Texture* shown = opaque.get();
  const auto backdrop = Spawn<Sketch>();
  backdrop->OwnNode().SetLayer(3);
  backdrop->draw = [&](DrawList& list) { list.AddQuad(shown, {-2, -2, 4, 4}, {0, 0, 1, 1}, Color::White()); };
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 1);

  shown = holed.get();
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 2);
}

TEST_F(Drawing, LeavesOutACameraThatAnOpaqueBackdropOfALaterOneHides) {
  Square(kRed);
  const auto front = FrontCamera();
  front->SetClear(CameraClear::Depth);
  const auto backdrop = Spawn<Sketch>();
  backdrop->OwnNode().SetLayer(3);
  backdrop->draw = [](DrawList& list) { list.AddQuad(nullptr, {-2, -2, 4, 4}, {}, Color::Green()); };
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 1);

  // Depth that it leaves to one that clears nothing, or what listens to it, keeps the camera behind drawn.
  front->SetClear(CameraClear::Nothing);
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 2);
  front->SetClear(CameraClear::Depth);
  ExpectTheCameraBehindDrawnOnceListenedTo();
}

// A later camera that wipes the screen to its own colour hides all that the cameras before it drew, solid things too.
TEST_F(Drawing, LeavesOutACameraThatALaterOneWipes) {
  Square(kRed);
  const auto solid = std::make_shared<SolidMesh>();
  for (const Vec3 corner : {Vec3(-1, -1, 0), Vec3(0, 1, 0), Vec3(1, -1, 0)}) solid->vertices.push_back({corner});
  solid->indices = {0, 1, 2};
  solid->Complete();
  const auto thing = Spawn<SolidRenderer>();
  thing->SetMesh(solid);
  thing->SetMaterial(Material::Create("Lit"));
  thing->SetCastsShadow(false);
  const auto front = FrontCamera();
  front->SetBackgroundColor(Color::Green());
  EXPECT_EQ(Shown(), kGreen);
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 0);

  // One that wipes only the depth shows them, and so does one behind that something listens to.
  front->SetClear(CameraClear::Depth);
  EXPECT_NE(Shown(), kGreen);
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 2);
  front->SetClear(CameraClear::Color);
  // The thing counted by a call of its own, drawn afresh rather than shown from the picture that it keeps.
  GpuDevice::Instance().SetKeepsStillSolids(false);
  ExpectTheCameraBehindDrawnOnceListenedTo();
  GpuDevice::Instance().SetKeepsStillSolids(true);
}

TEST_F(Drawing, DecodesAPictureOnlyWhenItShowsAndKeepsItUpright) {
  Bitmap picture(100, 100, kBlue);
  std::fill_n(picture.pixels.begin(), 100 * 20, kRed);
  int reads = 0;
  const auto sprite = Square(kWhite, {5, 0});
  sprite->SetSprite(Sprite::FromTexture(Texture::FromSource("", 100, 100, [&] {
    ++reads;
    return picture.EncodePng();
  })));
  EXPECT_EQ(Shown(), kBlack);
  EXPECT_EQ(reads, 0);

  sprite->OwnNode().SetPosition({0, 0});
  EXPECT_EQ(Shown(0, 0.4f), kRed);
  EXPECT_EQ(Shown(0, -0.4f), kBlue);
  EXPECT_EQ(reads, 1);
}

// Eight by four pixels: red on the left, blue on the right.
std::string RedAndBlueBlocks() { return BlockPicture::Write(8, 4, {Block(0) + Block(1)}); }

TEST_F(Drawing, ShowsPicturesAndBlocksAndReadsThemBackFromTheDevice) {
  Bitmap redAndBlue(8, 4, kBlue);
  for (int y = 0; y < 4; ++y) std::fill_n(&redAndBlue.At(0, y), 4, kRed);
  for (const std::string& bytes : {redAndBlue.EncodePng(), RedAndBlueBlocks()}) {
    int reads = 0;
    const TexturePtr texture = Texture::FromSource("", 8, 4, [&] {
      ++reads;
      return bytes;
    });
    EXPECT_EQ(texture->ReadPixels().At(1, 1), kRed);
    const auto sprite = Square(kWhite);
    sprite->SetSprite(Sprite::FromTexture(texture, {0.5f, 0.5f}, 8));
    EXPECT_EQ(Shown(-0.3f, 0), kRed);
    EXPECT_EQ(Shown(0.3f, 0), kBlue);
    // Once the device has it, it is read from there and from nowhere else.
    reads = 0;
    const Bitmap held = texture->ReadPixels();
    EXPECT_EQ(reads, 0);
    ASSERT_EQ(held.width, 8);
    EXPECT_EQ(held.At(0, 0), kRed);
    EXPECT_EQ(held.At(7, 3), kBlue);
    sprite->OwnNode().DestroyNow();
  }
}

// A block whose sixteen pixels take every step between its two colours, red and blue, and between its two alphas.
std::string BlockOfEverySteps() {
  std::string bytes = {'\xff', '\x40', '\x88', '\xc6', '\xfa', '\x88', '\xc6', '\xfa', 0, '\xf8', '\x1f', 0};
  bytes.append(4, '\xe4');
  return bytes;
}

// Unpacked into plain pixels as the device is handed it, a picture in blocks shows as the blocks do, stretched over
// many pixels of the screen, but for rounding: the software renderer's own unpacking rounds the steps between a
// block's colours otherwise, by up to 3 in 255. The device holds four times the bytes for it.
TEST_F(Drawing, ShowsAPictureInBlocksUnpackedAsItShowsTheBlocks) {
  LetTheRoomsOfEarlierScenesGo(*_camera);
  const std::string blocks = BlockPicture::Write(4, 4, {BlockOfEverySteps()});
  EXPECT_EQ(Shown(), kBlack);
  std::vector<Bitmap> shown;
  std::vector<size_t> held;
  for (const bool unpacks : {false, true}) {
    GpuDevice::SetUnpacksBlocks(unpacks);
    const size_t before = GpuDevice::PictureBytes();
    const auto sprite = Square(kWhite);
    sprite->SetSprite(Sprite::FromTexture(Texture::FromFile("", 4, 4, blocks), {0.5f, 0.5f}, 4));
    shown.push_back(Rendering::Screenshot());
    held.push_back(GpuDevice::PictureBytes() - before);
    sprite->OwnNode().DestroyNow();
  }
  GpuDevice::SetUnpacksBlocks(false);
  int most = 0;
  std::set<uint32_t> colours;
  for (size_t i = 0; i < shown[0].pixels.size(); ++i) {
    const Color32 a = shown[0].pixels[i], b = shown[1].pixels[i];
    most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    colours.insert(a.r << 24 | a.g << 16 | a.b << 8 | a.a);
  }
  EXPECT_LE(most, 3);
  EXPECT_GT(colours.size(), 32u) << "the steps between the block's pixels show";
  EXPECT_EQ(held[0], GpuDevice::Instance().SamplesBlocks() ? BlockPicture::kBlockBytes : 4 * 4 * 4);
  EXPECT_EQ(held[1], 4 * 4 * 4);
}

TEST_F(Drawing, AveragesAPictureShownSmall) {
  Bitmap stripes(120, 120, kBlack);
  for (int y = 0; y < 120; y += 2) std::fill_n(&stripes.At(0, y), 120, kWhite);
  const auto sprite = Square(kWhite);
  sprite->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", stripes)));
  sprite->OwnNode().SetLocalScale(1.0f / 3);
  EXPECT_NEAR(Shown().r, 128, 2);
}

// Shown at its size first, the picture reaches the device without its smaller copies; shown small later, they are made
// from what the device holds, and average it as those made with the upload do. Without them, each pixel at a fifth of
// the size would show one row, red or black.
TEST_F(Drawing, AveragesAPictureShownAtItsSizeFirstAndThenSmall) {
  Bitmap stripes(120, 120, kBlack);
  for (int y = 0; y < 120; y += 2) std::fill_n(&stripes.At(0, y), 120, kRed);
  const auto sprite = Square(kWhite);
  sprite->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", stripes)));
  EXPECT_EQ(Shown(0, 0), kRed);
  EXPECT_EQ(Shown(0, 0.01f), kBlack);
  sprite->OwnNode().SetLocalScale(1.0f / 5);
  for (const float y : {-0.05f, 0.f, 0.04f}) {
    const Color32 shown = Shown(0, y);
    EXPECT_NEAR(shown.r, 128, 3) << y;
    EXPECT_EQ(shown.g, 0) << y;
    EXPECT_EQ(shown.b, 0) << y;
  }
}

// Its smaller copies made, a picture that is then patched shows the patch small too, whether it was patched while shown
// small or while shown at its size; the copies made at the upload are made anew as well.
TEST_F(Drawing, ShowsAPatchOfAPictureShownSmall) {
  LetTheRoomsOfEarlierScenesGo(*_camera);
  Bitmap stripes(120, 120, kBlack);
  for (int y = 0; y < 120; y += 2) std::fill_n(&stripes.At(0, y), 120, kRed);
  for (const bool atItsSizeBetween : {false, true}) {
    const auto sprite = Square(kWhite);
    sprite->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", stripes)));
    sprite->OwnNode().SetLocalScale(1.0f / 5);
    ASSERT_NEAR(Shown().r, 128, 3);
    const size_t held = GpuDevice::PictureBytes();
    const TexturePtr picture = sprite->GetSprite()->texture;
    picture->Patch(0, 0, Bitmap(120, 120, kGreen));
    if (atItsSizeBetween) {
      sprite->OwnNode().SetLocalScale(1);
      EXPECT_EQ(Shown(), kGreen);
      sprite->OwnNode().SetLocalScale(1.0f / 5);
    }
    for (const float y : {-0.05f, 0.f, 0.04f}) EXPECT_EQ(Shown(0, y), kGreen) << atItsSizeBetween << " " << y;
    picture->Patch(0, 0, Bitmap(120, 60, kBlue));
    EXPECT_EQ(Shown(0, 0.05f), kBlue) << atItsSizeBetween;
    EXPECT_EQ(Shown(0, -0.05f), kGreen) << atItsSizeBetween;
    EXPECT_EQ(GpuDevice::PictureBytes(), held) << "the copies made again take the room of those they replace";
    sprite->OwnNode().DestroyNow();
  }
}

TEST_F(Drawing, ShrinksARenderedTextureByAveragingThePixelsThatEachCovers) {
  // Rows of two pixels, white and then black, on a target of 16: each halving turns them grey.
  Spawn<Sketch>()->draw = [](DrawList& list) {
    for (float y = -1; y < 1; y += 0.5f) list.AddQuad(nullptr, {-1, y, 2, 0.25f}, {}, Color::White());
  };
  const auto drawn = std::make_shared<RenderTexture>(16, 16);
  _camera->SetTargetTexture(drawn);
  _camera->Render();
  ASSERT_EQ(drawn->ReadPixels().At(5, 1), kBlack);
  ASSERT_EQ(drawn->ReadPixels().At(5, 2), kWhite);

  RenderTexture half(8, 8), quarter(4, 4);
  Rendering::Shrink(*drawn, half);
  EXPECT_EQ(half.ReadPixels().At(3, 0), kBlack);
  EXPECT_EQ(half.ReadPixels().At(3, 1), kWhite);
  Rendering::Shrink(half, quarter);
  for (const Color32 pixel : quarter.ReadPixels().pixels) {
    EXPECT_NEAR(pixel.r, 128, 2);
    EXPECT_EQ(pixel.a, 255);
  }
}

// A picture drawn in two bands, each by a camera over its half and shrunk into its rows, is the picture drawn and
// shrunk whole. Each band replaces its rows, transparent parts included, and leaves the others as they were.
TEST_F(Drawing, ShrinksBandsIntoTheirRowsAsTheWholeWouldBe) {
  const auto sketch = Spawn<Sketch>();
  const auto paint = [&](Color color) {
    sketch->draw = [color](DrawList& list) { list.AddQuad(nullptr, {-4, -4, 8, 8}, {}, color); };
  };
  // Stripes two pixels high over nothing, and a red block across the middle.
  const auto picture = [](DrawList& list) {
    for (float y = -1; y < 1; y += 0.5f) list.AddQuad(nullptr, {-1, y, 2, 0.25f}, {}, Color::White());
    list.AddQuad(nullptr, {-0.5f, -0.375f, 0.75f, 0.875f}, {}, Color(1, 0, 0, 1));
  };
  const auto draw = [&](int width, int height, float size, float y) {
    auto drawn = std::make_shared<RenderTexture>(width, height);
    _camera->SetOrthographicSize(size);
    _camera->OwnNode().SetPosition({0, y, -10});
    _camera->SetTargetTexture(drawn);
    _camera->Render();
    return drawn;
  };
  _camera->SetBackgroundColor(Color::Clear());
  sketch->draw = picture;
  RenderTexture whole(8, 8);
  Rendering::Shrink(*draw(16, 16, 1, 0), whole);
  const Bitmap expected = whole.ReadPixels();
  ASSERT_EQ(expected.At(0, 0).a, 0) << "the picture has transparent rows";

  paint(Color::White());
  RenderTexture banded(8, 8);
  Rendering::Shrink(*draw(16, 16, 1, 0), banded);
  sketch->draw = picture;
  Rendering::Shrink(*draw(16, 8, 0.5f, 0.5f), banded, 0, 4);
  const Bitmap half = banded.ReadPixels();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(half.At(x, y), y < 4 ? expected.At(x, y) : kWhite) << x << ", " << y;
  }
  Rendering::Shrink(*draw(16, 8, 0.5f, -0.5f), banded, 4, 4);
  EXPECT_EQ(banded.ReadPixels().pixels, expected.pixels);
}

TEST_F(Drawing, ShowsAFileDecodedAheadAndBlocksLeftAsTheyAre) {
  Bitmap redAndBlue(8, 4, kBlue);
  for (int y = 0; y < 4; ++y) std::fill_n(&redAndBlue.At(0, y), 4, kRed);
  for (const std::string& bytes : {redAndBlue.EncodePng(), RedAndBlueBlocks()}) {
    const TexturePtr texture = Texture::FromFile("", 8, 4, bytes);
    texture->DecodeFile();
    const auto sprite = Square(kWhite);
    sprite->SetSprite(Sprite::FromTexture(texture, {0.5f, 0.5f}, 8));
    EXPECT_EQ(Shown(-0.3f, 0), kRed);
    EXPECT_EQ(Shown(0.3f, 0), kBlue);
    sprite->OwnNode().DestroyNow();
  }
}

// A texture given no picture is clear where it is not patched, and making its room leaves the frame's target as it
// was: the left half patched red over a green square, the right half showing the green.
TEST_F(Drawing, ShowsATextureWithNoPictureClearWhereItIsNotPatched) {
  Square(kGreen);
  const auto blank = std::make_shared<Texture>("", 100, 100);
  blank->Patch(0, 0, Bitmap(50, 100, kRed));
  const auto over = Square(kWhite, {0, 0}, 1);
  over->SetSprite(Sprite::FromTexture(blank));
  EXPECT_EQ(Shown(-0.25f, 0), kRed);
  EXPECT_EQ(Shown(0.25f, 0), kGreen);
}

// A target let go while the device still draws into it, as a picture shrunk into a target of its own leaves it, is
// forgotten: the next frame makes a new picture's room, which binds the device's target again, and draws as before.
TEST_F(Drawing, LetsGoOfATargetThatItLastDrewInto) {
  Square(kGreen);
  {
    RenderTexture source(16, 16), shrunk(8, 8);
    Rendering::Shrink(source, shrunk);
  }
  const auto blank = std::make_shared<Texture>("", 100, 100);
  Rendering::Prepare(*blank);
  EXPECT_EQ(Shown(), kGreen);
}

// A window's stand-in drawn unseen between frames, as the interface readies a window ahead of its first opening, over
// a moving scene: its dim over the whole screen, which a layer could keep, and two panels. The target holds what the
// frame drew, and the panel's picture that the device did not hold yet is left to its own handing over.
TEST_F(Drawing, AWindowDrawnUnseenPaintsNothingAndHandsNoPictureOver) {
  const auto scene = Square(kRed);
  const TexturePtr held = Texture::FromBitmap("", Bitmap(16, 16, kBlue));
  const TexturePtr notHeld = Texture::FromBitmap("", Bitmap(16, 16, kGreen));
  Rendering::Prepare(*held);
  const auto standIn = Spawn<Sketch>();
  standIn->SetEnabled(false);
  standIn->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-2, -2, 4, 4}, {}, Color(0, 0, 0, 0.5f));
    list.AddQuad(held.get(), {-0.8f, -0.8f, 1.6f, 1.6f}, {0, 0, 1, 1}, Color::White());
    list.AddQuad(notHeld.get(), {-0.2f, -0.2f, 0.4f, 0.4f}, {0, 0, 1, 1}, Color::White());
  };
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    scene->OwnNode().SetPosition({-0.6f + 0.2f * frame, 0});
    RenderTexture& screen = Rendering::DrawToTexture();
    const Bitmap drawn = GpuDevice::Read(screen, true);
    Rendering::DrawUnseen(*standIn, _camera.Get());
    EXPECT_EQ(GpuDevice::Read(screen, true).pixels, drawn.pixels);
  }
  EXPECT_FALSE(GpuDevice::Holds(*notHeld));
}

// A pairing given to Warm has its program made at once, waits for the device to hold its texture, is drawn in the
// frame after the one that finds it there and let go, and paints nothing. That frame is drawn as it would be without
// it: left as it was where nothing changed, and drawn within the box of what changed where something did.
TEST_F(Drawing, WarmsAPairingUnseenOnceTheDeviceHoldsItsTexture) {
  Square(kGreen, {0.5f, 0});
  const Bitmap before = Rendering::Screenshot();
  const MaterialPtr material = Material::Create(Shader::RegisterAs("GreyWarmedAhead", "Grey").name);
  const TexturePtr texture = Texture::FromBitmap("", Bitmap(100, 100, kRed));
  FrameNotes::Listen(true);
  Rendering::Warm(material, texture);
  const std::vector<std::string> notes = FrameNotes::Take();
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(notes[0].starts_with("shader GreyWarmedAhead made")) << notes[0];
  const auto frame = [&] {
    EXPECT_EQ(Rendering::Screenshot().pixels, before.pixels);
    EXPECT_EQ(FrameNotes::Take(), std::vector<std::string>{});
  };

  frame();
  EXPECT_FALSE(GpuDevice::Holds(*texture)) << "handed over by the warming";
  EXPECT_FALSE(Rendering::WarmsThisFrame());
  Rendering::Prepare(*texture);
  FrameNotes::Take();
  ASSERT_TRUE(GpuDevice::Holds(*texture));
  frame();
  EXPECT_EQ(material.use_count(), 2) << "drawn in the frame that found its texture held";
  EXPECT_TRUE(Rendering::WarmsThisFrame());
  const int64_t left = Rendering::FramesLeftAsTheyWere();
  frame();
  EXPECT_EQ(material.use_count(), 1) << "still waiting";
  EXPECT_FALSE(Rendering::WarmsThisFrame());
  EXPECT_EQ(Rendering::FramesLeftAsTheyWere(), left + 1) << "drawn again for the pairing";
  frame();

  // Again while a small square moves: the frame that warms it is drawn within the square's boxes alone.
  const auto dot = Square(kRed, {-0.5f, 0});
  dot->OwnNode().SetLocalScale(0.1f);
  Rendering::Screenshot();
  Rendering::Screenshot();
  const TexturePtr another = Texture::FromBitmap("", Bitmap(100, 100, kBlue));
  const MaterialPtr second = Material::Create(Shader::RegisterAs("GreyWarmedAgain", "Grey").name);
  Rendering::Warm(second, another);
  Rendering::Prepare(*another);
  Rendering::Screenshot();
  ASSERT_TRUE(Rendering::WarmsThisFrame());
  FrameNotes::Take();
  dot->OwnNode().SetPosition({-0.5f, 0.1f});
  const Bitmap moved = Rendering::Screenshot();
  EXPECT_EQ(second.use_count(), 1);
  const std::vector<std::string> drawn = FrameNotes::Take();
  EXPECT_TRUE(Noted(drawn, "drawn within 1 boxes")) << fmt::format("{}", fmt::join(drawn, "; "));
  EXPECT_EQ(moved.At(50, 90), kRed);
  EXPECT_EQ(moved.At(150, 100), kGreen);
  FrameNotes::Listen(false);
}

// While only known letters are drawn, a new one shows nothing and leaves every page as it was; asked for again later,
// it is drawn.
TEST_F(Drawing, ALetterNewWhileOnlyKnownOnesAreDrawnIsDrawnWhenNextAskedFor) {
  GlyphAtlas& atlas = GlyphAtlas::Instance();
  const ShapedText::Glyph known = ShapedText::Of("K", {})->glyphs.at(0);
  const ShapedText::Glyph fresh = ShapedText::Of("W", {})->glyphs.at(0);
  const AtlasGlyph& before = atlas.Get(*known.face, known.id, 37, 0);
  ASSERT_NE(before.page, nullptr);
  const size_t glyphs = atlas.GlyphCount(), pages = atlas.PageCount();
  {
    const GlyphAtlas::KnownOnly knownOnly;
    EXPECT_EQ(atlas.Get(*fresh.face, fresh.id, 37, 0).page, nullptr);
    EXPECT_EQ(&atlas.Get(*known.face, known.id, 37, 0), &before);
  }
  EXPECT_EQ(atlas.GlyphCount(), glyphs);
  EXPECT_EQ(atlas.PageCount(), pages);
  EXPECT_NE(atlas.Get(*fresh.face, fresh.id, 37, 0).page, nullptr);
}

// The letter "M" at a size, from the glyph atlas that lasts the process.
const AtlasGlyph& LetterAt(int size) {
  static const ShapedText::Glyph letter = ShapedText::Of("M", {})->glyphs.at(0);
  return GlyphAtlas::Instance().Get(*letter.face, letter.id, size, 0);
}

// What earlier tests drew may have filled much of the atlas's last page, made the next one ahead or left the sizes
// drawn here. Crowded with letters that take a row each, it starts afresh: true once it holds no page.
bool EmptyTheGlyphAtlas() {
  constexpr size_t kMostPages = 12;
  GlyphAtlas& atlas = GlyphAtlas::Instance();
  for (int size = 300; atlas.PageCount() <= kMostPages && size < 900; size += 4) LetterAt(size);
  atlas.EmptyIfCrowded();
  return atlas.PageCount() == 0;
}

// The glyph pages' rooms made on the renderer since the notes were last taken, and in a frame drawn now.
int64_t GlyphRoomsMade() {
  return std::ranges::count_if(FrameNotes::Take(),
                               [](const auto& note) { return note.starts_with("room for Glyphs"); });
}
int64_t GlyphRoomsMadeInAFrame() {
  FrameNotes::Take();
  Rendering::Screenshot();
  return GlyphRoomsMade();
}

// Letters drawn as needed on the first page, a size at a time from `size` on, until a frame makes the blank page
// ahead: how far the page was filled then, in pixels from its top.
float FillUntilABlankPageIsMade(int& size) {
  constexpr float kPageSize = 1024;
  const Texture* first = LetterAt(size).page;
  float filled = 0;
  while (GlyphRoomsMadeInAFrame() == 0) {
    const AtlasGlyph& glyph = LetterAt(++size);
    if (glyph.page != first) {
      ADD_FAILURE() << "the page filled with no blank page made ahead";
      return kPageSize;
    }
    filled = (1 - glyph.uv.y) * kPageSize;
  }
  return filled;
}

// A glyph page's room on the renderer takes some milliseconds: it is made between frames once the last page has
// less room left than a frame's new letters take, so that the frame that draws the first glyphs of the next page
// finds it ready, and not sooner, as it would then stand unused for as long as the last page holds out.
TEST_F(Drawing, MakesTheNextGlyphPageAheadOnceTheLastIsNearlyFull) {
  constexpr float kPageSize = 1024, kRowStep = 8, kMostRowsOfAFrame = 128;
  ASSERT_TRUE(EmptyTheGlyphAtlas());
  FrameNotes::Listen(true);
  int size = 16;
  const Texture* first = LetterAt(size).page;
  GlyphRoomsMadeInAFrame();
  // The room was made for the row that took the page past the mark, which lies at most a row step below the letter.
  EXPECT_GT(FillUntilABlankPageIsMade(size) + kRowStep, kPageSize - kMostRowsOfAFrame);
  EXPECT_EQ(GlyphRoomsMadeInAFrame(), 0);

  Texture* next = nullptr;
  while (!next) {
    const AtlasGlyph& glyph = LetterAt(size += 12);
    if (glyph.page != first) next = glyph.page;
  }
  FrameNotes::Take();
  Rendering::Prepare(*next);
  EXPECT_EQ(GlyphRoomsMade(), 0) << "the page that was made ahead";
  FrameNotes::Listen(false);
}

// Letters drawn ahead for a window are drawn in the frame that prepares it, and the frame after makes the copies that
// the window earned: a page they begin takes the blank page made ahead, its room already on the renderer, and the next
// blank page is made a frame later. With no blank page made, their page's room waits for the frame after that one.
TEST_F(Drawing, APageBegunByLettersDrawnAheadTakesThePageMadeAhead) {
  ASSERT_TRUE(EmptyTheGlyphAtlas());
  FrameNotes::Listen(true);
  int size = 16;
  const Texture* first = LetterAt(size).page;
  GlyphRoomsMadeInAFrame();
  const auto drawnAhead = [&] {
    const GlyphAtlas::AheadOfNeed ahead;
    return LetterAt(size += 12).page;
  };
  Texture* bare = drawnAhead();
  ASSERT_NE(bare, nullptr);
  EXPECT_NE(bare, first);
  EXPECT_EQ(GlyphRoomsMadeInAFrame(), 0) << "the frame after the letters drawn ahead";
  EXPECT_EQ(GlyphRoomsMadeInAFrame(), 1) << "their page's room";
  EXPECT_TRUE(GpuDevice::Tells(*bare));
  EXPECT_EQ(GlyphRoomsMadeInAFrame(), 0);

  // The page drawn as needed nearly full, with its blank page made: the next page drawn ahead takes it.
  ASSERT_TRUE(EmptyTheGlyphAtlas());
  size = 16;
  first = LetterAt(size).page;
  GlyphRoomsMadeInAFrame();
  FillUntilABlankPageIsMade(size);
  EXPECT_EQ(GlyphRoomsMadeInAFrame(), 0);
  Texture* ahead = drawnAhead();
  ASSERT_NE(ahead, nullptr);
  EXPECT_NE(ahead, first);
  EXPECT_TRUE(GpuDevice::Tells(*ahead)) << "its room made with the page made ahead";
  EXPECT_EQ(GlyphRoomsMadeInAFrame(), 0) << "the frame after the letters drawn ahead";
  EXPECT_EQ(GlyphRoomsMadeInAFrame(), 1) << "the next blank page";
  EXPECT_EQ(GlyphRoomsMadeInAFrame(), 0);

  // The letters drawn as needed fill their page and go on to the blank one, whose room is made.
  Texture* next = nullptr;
  while (!next) {
    const AtlasGlyph& glyph = LetterAt(size += 12);
    if (glyph.page != first) next = glyph.page;
  }
  EXPECT_NE(next, ahead);
  EXPECT_TRUE(GpuDevice::Tells(*next));
  FrameNotes::Listen(false);
}

// Eight pixels a side, its lower row of blocks red and the upper blue, with a smaller copy of one block: each call
// hands over one row of blocks, and a frame that shows the picture first hands over the rest.
TEST_F(Drawing, HandsAPictureInBlocksOverARowAtATime) {
  const std::string rows = BlockPicture::Write(8, 8, {Block(0) + Block(0) + Block(1) + Block(1), Block(0)});
  // The device opens with the first frame.
  EXPECT_EQ(Shown(), kBlack);
  for (const bool shownInPart : {false, true}) {
    const TexturePtr texture = Texture::FromFile("", 8, 8, rows);
    EXPECT_FALSE(Rendering::Prepare(*texture, 1));
    EXPECT_EQ(texture->ReadPixels().pixels, BlockPicture::Parse(rows)->Picture().pixels) << "read in part";
    if (!shownInPart) {
      EXPECT_FALSE(Rendering::Prepare(*texture, 1));
      EXPECT_TRUE(Rendering::Prepare(*texture, 1));
      EXPECT_TRUE(Rendering::Prepare(*texture, 1));
    }
    const auto sprite = Square(kWhite);
    sprite->SetSprite(Sprite::FromTexture(texture, {0.5f, 0.5f}, 8));
    EXPECT_EQ(Shown(0, -0.3f), kRed) << shownInPart;
    EXPECT_EQ(Shown(0, 0.3f), kBlue) << shownInPart;
    // Shown small, from the smaller copy.
    sprite->OwnNode().SetLocalScale(0.03f);
    EXPECT_EQ(Shown(), kRed) << shownInPart;
    sprite->OwnNode().DestroyNow();
  }
}

// A decoded picture, as one read ahead is, of rows that differ in colour and alpha: a first call makes its room, each
// call after it hands over one row, and a frame that shows it first hands over the rest. Handed over in rows or in
// part, it shows as it does handed over whole; while the device holds only some of its rows it still reads whole, and
// new pixels given to it then replace it all.
TEST_F(Drawing, HandsADecodedPictureOverARowAtATime) {
  constexpr int kSide = 10;
  Bitmap picture(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      picture.At(x, y) = {static_cast<uint8_t>(25 * y), static_cast<uint8_t>(25 * x), 200,
                          static_cast<uint8_t>(255 - 20 * y)};
    }
  }
  const auto square = Square(kWhite);
  const auto show = [&](const TexturePtr& texture) {
    square->SetSprite(Sprite::FromTexture(texture, {0.5f, 0.5f}, kSide));
    return Rendering::Screenshot();
  };
  const Bitmap whole = show(Texture::FromBitmap("", picture));
  for (const int rowsFirst : {kSide, 3}) {
    const TexturePtr texture = Texture::FromBitmap("", picture);
    for (int call = 0; call <= rowsFirst; ++call) EXPECT_EQ(Rendering::Prepare(*texture, 1), call == kSide) << call;
    EXPECT_EQ(GpuDevice::Holds(*texture), rowsFirst == kSide);
    // Once the device holds it all, it is read back from there.
    if (rowsFirst < kSide) EXPECT_EQ(texture->ReadPixels().pixels, picture.pixels);
    EXPECT_EQ(show(texture).pixels, whole.pixels) << rowsFirst;
  }
  const TexturePtr renewed = Texture::FromBitmap("", picture);
  EXPECT_FALSE(Rendering::Prepare(*renewed, 1));
  renewed->SetPixels(Bitmap(kSide, kSide, kGreen));
  for (int call = 0; call <= kSide && !Rendering::Prepare(*renewed, 1); ++call) {
  }
  EXPECT_TRUE(GpuDevice::Holds(*renewed));
  show(renewed);
  EXPECT_EQ(Shown(0, 0.4f), kGreen);
  EXPECT_EQ(Shown(0, -0.4f), kGreen);
}

TEST_F(Drawing, AveragesAPictureOfOddSizeFromItsSourceShownSmall) {
  Bitmap stripes(99, 75, kBlack);
  for (int y = 0; y < stripes.height; y += 2) std::fill_n(&stripes.At(0, y), stripes.width, kRed);
  const std::string png = stripes.EncodePng();
  const auto sprite = Square(kWhite);
  sprite->SetSprite(Sprite::FromTexture(Texture::FromSource("", 99, 75, [&] { return png; })));
  sprite->OwnNode().SetLocalScale(0.3f);
  const Color32 shown = Shown();
  EXPECT_NEAR(shown.r, 128, 8);
  EXPECT_EQ(shown.g, 0);
}

TEST_F(Drawing, KeepsTheBorderOfASlicedSprite) {
  Bitmap picture(30, 30, kRed);
  for (int y = 10; y < 20; ++y) std::fill_n(&picture.At(10, y), 10, kBlue);
  const auto sprite = Sprite::FromRegion("", Texture::FromBitmap("", picture), 0, 0, 30, 30);
  sprite->border = Vec4(12);
  const auto frame = Square(kWhite);
  frame->SetSprite(sprite);
  frame->SetDrawMode(SpriteDrawMode::Sliced);
  frame->SetSize({1.8f, 1});
  EXPECT_EQ(Shown(0.85f, 0), kRed);
  EXPECT_EQ(Shown(0.75f, 0.35f), kBlue);
  EXPECT_EQ(Shown(0, 0.55f), kBlack);
}

TEST_F(Drawing, CutsToNestedMasksAndClipsAndLeavesNoTraceOfThem) {
  Spawn<Sketch>()->draw = [](DrawList& list) {
    for (const Rect& shape : {Rect{-1, 0, 2, 1}, Rect{0, -1, 1, 2}}) {
      list.BeginMask();
      list.AddQuad(nullptr, shape, {}, Color::Clear());
      list.EndMask();
    }
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Red());
    list.PopMask();
    list.PushClip({-1, -1, 0.5f, 2});
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Green());
    list.PopClip();
    list.PopMask();

    list.BeginMask();
    list.EndMask(true);
    list.AddQuad(nullptr, {0.8f, -1, 0.2f, 2}, {}, Color::Blue());
    list.PopMask();
  };
  EXPECT_EQ(Shown(0.5f, 0.5f), kRed);
  EXPECT_EQ(Shown(0.5f, -0.5f), kBlack);
  EXPECT_EQ(Shown(-0.75f, 0.5f), kGreen);
  EXPECT_EQ(Shown(-0.75f, -0.5f), kBlack);
  EXPECT_EQ(Shown(-0.25f, 0.5f), kBlack);
  EXPECT_EQ(Shown(0.9f, 0.5f), kBlue);
}

TEST_F(Drawing, EveryHoleShaderOpensWhereItIsTold) {
  Square(kBlue)->OwnNode().SetLocalScale(2);
  MaterialPtr material;
  Spawn<Sketch>()->draw = [&](DrawList& list) {
    list.SetCanvasSpace(Compose(Vec3(0), kNoRotation, Vec3(0.01f)));
    list.SetMaterial(material.get());
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color::Red());
  };
  for (const char* description : {
           "Spotlight; _Center = 50 50; _Radius = 20",
           "Spotlight; _Center = 50 50; _UseRect = 1; _Width = 40; _Height = 40",
           "Holes; _CenterCount = 1; _CenterArray = 50 50; _SilderArray = 20",
           "Holes; _CenterCount = 1; _CenterArray = 50 50 20 20",
           "EllipseHole; _Center = 50 50; _width = 30; _height = 20",
           "RectangleHole; _Center = 50 50; _width = 30; _height = 20",
           "SoftWindow; _RectCenterX = 0.75; _RectCenterY = 0.75; _RectWidth = 40; _RectHeight = 40",
       }) {
    material = Material::Parse(description);
    EXPECT_EQ(Shown(0.5f, 0.6f), kBlue) << description;
    EXPECT_EQ(Shown(0.5f, 0.2f), kRed) << description;
    EXPECT_EQ(Shown(), kRed) << description;
  }
}

// A shade whose hole alone settles, as a guide's spotlight closes in on what it shows, is drawn again only around the
// hole, old and new, round or a rectangle; one that darkens changes every pixel and is drawn whole.
TEST_F(Drawing, AShadeWhoseHoleAloneChangesIsDrawnAgainOnlyAroundTheHole) {
  MaterialPtr shade;
  ShadeOverTheStripes(shade);
  constexpr int kFrames = 10, kScreen = 200 * 200;
  const auto pixelsDrawn = [](const std::vector<std::string>& notes) {
    int boxes = 0;
    int64_t pixels = kScreen;
    for (const std::string& note : notes) {
      if (std::sscanf(note.c_str(), "drawn within %d boxes of %ld pixels", &boxes, &pixels) == 2) return pixels;
    }
    return pixels;
  };
  for (const char* description : {"Spotlight; _Center = 50 40", "Spotlight; _Center = 50 40; _UseRect = 1"}) {
    SCOPED_TRACE(description);
    const auto begin = [&] { shade = Material::Parse(description); };
    const auto stage = [&](int frame) {
      // Settling: smaller each frame, then still from the sixth on, and the last darkens.
      const float size = 20 + 12.f / static_cast<float>(1 + std::min(frame, 5));
      shade->SetFloat("_Radius", size);
      shade->SetFloat("_Width", 2 * size);
      shade->SetFloat("_Height", 1.5f * size);
      if (frame == kFrames - 1) shade->SetMainColor(Color(0.5f, 0.5f, 0.5f, 1));
    };
    const auto [inPart, whole] = InPartAndWhole(kFrames, begin, stage);
    for (int frame = 1; frame < 6; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_FALSE(inPart[frame].first.pixels == inPart[frame - 1].first.pixels) << "the hole changed";
      EXPECT_LT(pixelsDrawn(inPart[frame].second), kScreen / 6);
    }
    EXPECT_EQ(pixelsDrawn(inPart[kFrames - 1].second), kScreen) << "darkened everywhere";
  }
}

// A spotlight's size that its shape does not read, a rectangle's radius or a round hole's width and height, changes no
// pixel: a guide's rectangle eases its radius in for some seconds as it opens, and those frames are left as they were.
TEST_F(Drawing, AShadesSizeThatItsShapeDoesNotReadDrawsNothingAgain) {
  MaterialPtr shade;
  ShadeOverTheStripes(shade);
  constexpr int kFrames = 7;
  const std::pair<const char*, std::vector<const char*>> cases[] = {
      {"Spotlight; _Center = 50 40; _Width = 60; _Height = 40; _UseRect = 1", {"_Radius"}},
      {"Spotlight; _Center = 50 40; _Radius = 30", {"_Width", "_Height"}},
  };
  for (const auto& [description, unread] : cases) {
    SCOPED_TRACE(description);
    const auto begin = [&] { shade = Material::Parse(description); };
    // The last frame moves the hole, which its shape reads.
    const auto stage = [&](int frame) {
      for (const char* name : unread) shade->SetFloat(name, 20 + 12.f / static_cast<float>(1 + frame));
      if (frame == kFrames - 1) shade->SetVector("_Center", {54, 40, 0, 0});
    };
    const auto [inPart, whole] = InPartAndWhole(kFrames, begin, stage);
    for (int frame = 1; frame < kFrames - 1; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(whole[frame].first.pixels == whole[frame - 1].first.pixels) << "a value the shape reads changed";
      EXPECT_FALSE(Noted(inPart[frame].second, "drawn within")) << testing::PrintToString(inPart[frame].second);
    }
    EXPECT_FALSE(whole[kFrames - 1].first.pixels == whole[kFrames - 2].first.pixels) << "the hole moved";
    EXPECT_TRUE(Noted(inPart[kFrames - 1].second, "drawn within")) << "around the hole, old and new";
  }
}

// Beyond its hole's rim a shade covers whole and well within the hole naught: drawn there with its colour alone, or not
// at all where it blends, and with its own program only on the rim, it gives the pixels that its program gives over all
// of it, under each blend, for round holes and rectangles, at the screen's edge, closed, and too small to hold naught.
TEST_F(Drawing, AShadeIsShadedByItsProgramOnlyAroundItsHolesRimWithThePixelsOfItsProgramEverywhere) {
  StripedBackdrop();
  MaterialPtr shade;
  // Not black, so that its cover shows under the added and the multiplied blends as well.
  Spawn<Sketch>()->draw = [&](DrawList& list) {
    list.SetCanvasSpace(Compose(Vec3(0), kNoRotation, Vec3(0.01f)));
    list.SetMaterial(shade.get());
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0.1f, 0.3f, 0.2f, 0.6f));
  };
  // Each blend's spotlight, and the same program under a source of its own, which is drawn as any shader is.
  const auto registered = [](const char* name, BlendMode blend, const char* source) -> const Shader& {
    Shader shader = *Shader::Find("Spotlight");
    shader.name = name;
    shader.blend = blend;
    shader.source += source;
    return Shader::Register(std::move(shader));
  };
  const std::tuple<const char*, const char*, BlendMode> blends[] = {
      {"Spotlight", "SpotlightOverAll", BlendMode::Alpha},
      {"SpotlightAdded", "SpotlightAddedOverAll", BlendMode::Additive},
      {"SpotlightMultiplied", "SpotlightMultipliedOverAll", BlendMode::Multiply},
      {"SpotlightOpaque", "SpotlightOpaqueOverAll", BlendMode::Opaque},
  };
  for (const auto& [cut, overAll, blend] : blends) {
    if (std::string_view(cut) != "Spotlight") registered(cut, blend, "");
    registered(overAll, blend, "\n// over all of it");
  }
  // Each with whether it is open, and whether it holds pixels of naught cover within its rim.
  const std::tuple<const char*, bool, bool> holes[] = {
      {"_Center = 10 -20; _Radius = 40", true, true},
      {"_Center = 10 -20; _Width = 90; _Height = 70; _UseRect = 1", true, true},
      {"_Center = 90 85; _Radius = 30", true, true},
      {"_Center = -30 0; _Width = 190; _Height = 16; _UseRect = 1", true, true},
      {"_Center = 0 0; _Radius = 4", true, false},
      {"_Center = 0 0; _Radius = 0", false, false},
  };
  const auto drawn = [&](const std::string& description) {
    shade = Material::Parse(description);
    auto frames = NotedFrames(1, false, [](int) {});
    return std::move(frames.front());
  };
  for (const auto& [cut, overAll, blend] : blends) {
    for (const auto& [hole, open, roomInside] : holes) {
      SCOPED_TRACE(fmt::format("{}; {}", cut, hole));
      const auto [shown, notes] = drawn(fmt::format("{}; {}", cut, hole));
      const auto [wanted, notesOverAll] = drawn(fmt::format("{}; {}", overAll, hole));
      EXPECT_EQ(shown.LargestColourDifference(wanted), 0);
      EXPECT_TRUE(shown.pixels == wanted.pixels);
      EXPECT_FALSE(Noted(notesOverAll, "a shade drawn around its hole"));
      const std::vector<int64_t> rim = NotedPixels(notes, "a shade drawn around its hole within %ld pixels, %ld left");
      ASSERT_EQ(rim.size(), open ? 1u : 0u) << testing::PrintToString(notes);
      if (!open) continue;
      int64_t within = 0, inside = 0;
      for (const std::string& note : notes) {
        std::sscanf(note.c_str(), "a shade drawn around its hole within %ld pixels, %ld left", &within, &inside);
      }
      // The hole's box of 200 x 200 pixels is far less than the screen's; naught is left inside it only where the
      // shade blends and the hole holds more than its rim.
      EXPECT_LT(within + inside, 200 * 200 / 2);
      EXPECT_EQ(inside > 0, blend != BlendMode::Opaque && roomInside) << inside;
    }
  }
}

TEST_F(Drawing, ColoursThroughMaterials) {
  Square(kBlue);
  const auto square = Square(kRed);
  const std::pair<const char*, Color32> cases[] = {
      {"Grey", {76, 76, 76, 255}},        {"Additive", {255, 0, 255, 255}}, {"Multiply", kBlack}, {"Blur", kRed},
      {"Default; _Color = #FFF0", kBlue},
  };
  for (const auto& [description, color] : cases) {
    square->SetMaterial(Material::Parse(description));
    EXPECT_EQ(Shown(), color) << description;
  }

  MaterialProperties block;
  block.SetColor("_Color", Color::White());
  square->SetPropertyBlock(block);
  EXPECT_EQ(Shown(), kRed);
  _camera->SetEffect(Material::Shared("Grey"));
  EXPECT_EQ(Shown(), cases[0].second);
}

// A camera with an effect draws it over a copy of what it drew, and the windows laid over the whole screen still come
// after it: the home's rooms carry such an effect, and their videos and figures lay over them.
TEST_F(Drawing, LaysTheScreensOverlayOverACameraWithAnEffect) {
  Square(kRed);
  const auto canvas = Spawn<Canvas>("Canvas");
  canvas->SetMode(CanvasMode::Overlay);
  const Ref<Node> node = Node::Create("Patch", canvas->GetNode());
  node->GetRect()->SetSizeDelta(Vec2(40));
  node->GetRect()->SetAnchoredPosition(Vec2(-60, 0));
  node->GetOrAdd<Image>()->SetColor(Color::Green());
  for (const char* effect : {"", "Grey", "Blur"}) {
    _camera->SetEffect(*effect ? Material::Shared(effect) : nullptr);
    for (const bool onlyChanges : {true, false}) {
      Rendering::SetDrawsOnlyChanges(onlyChanges);
      EXPECT_EQ(Shown(-0.6f, 0), kGreen) << effect << (onlyChanges ? ", drawing changes only" : ", drawing whole");
      EXPECT_NE(Shown(0.3f, 0), kGreen) << effect;
    }
  }
  Rendering::SetDrawsOnlyChanges(true);
}

// A square of one unit whose four quarters are red, green, blue and black, counted from the top left.
Ref<SpriteRenderer> QuarteredSquare() {
  Bitmap quarters(100, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) quarters.At(x, y) = y < 50 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kBlack);
  }
  const auto square = Node::Create("Quarters")->Add<SpriteRenderer>();
  square->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", quarters)));
  return square;
}

int Differences(const Bitmap& a, const Bitmap& b) {
  int count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

TEST_F(Drawing, ThreeTonePaintsEachPartOfAPictureInItsOwnColour) {
  const auto square = QuarteredSquare();
  const MaterialPtr& material = square->OwnMaterial();
  material->SetShader("ThreeTone");
  material->SetColor("_MainColor", Color::Rgb(0xFF9F1C));
  material->SetColor("_EdgeColor", Color::Rgb(0x2490EA));
  material->SetColor("_ShadowColor", Color::Rgb(0x2F7D12));
  EXPECT_EQ(Shown(-0.25f, 0.25f), (Color32{255, 159, 28, 255}));
  EXPECT_EQ(Shown(0.25f, 0.25f), (Color32{36, 144, 234, 255}));
  EXPECT_EQ(Shown(-0.25f, -0.25f), (Color32{47, 125, 18, 255}));
  EXPECT_EQ(Shown(0.25f, -0.25f), kWhite);
  material->SetColor("_MainColor", Color::Rgb(0xE8443A));
  EXPECT_EQ(Shown(-0.25f, 0.25f), (Color32{232, 68, 58, 255}));
}

TEST_F(Drawing, ThreeToneDrawsThingsThatDifferInColourInOneCall) {
  const Color colors[] = {Color::Red(), Color::Rgb(0x2490EA), Color::Rgb(0xFFD24A)};
  std::vector<Ref<SpriteRenderer>> squares;
  for (int i = 0; i < 3; ++i) {
    const auto square = Square(kRed, {-0.6f + 0.6f * i, 0});
    square->OwnNode().SetLocalScale(0.5f);
    square->SetSprite(squares.empty() ? square->GetSprite() : squares.front()->GetSprite());
    square->OwnMaterial()->SetShader("ThreeTone");
    square->OwnMaterial()->SetColor("_MainColor", colors[i]);
    squares.push_back(square);
  }
  EXPECT_EQ(Shown(-0.6f, 0), kRed);
  EXPECT_EQ(Shown(0, 0), (Color32{36, 144, 234, 255}));
  EXPECT_EQ(Shown(0.6f, 0), (Color32{255, 210, 74, 255}));
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 1);

  // Forty more, shown small, need two calls of their own; each still shows its own colour.
  for (int i = 0; i < 40; ++i) {
    const auto dot = Square(kRed, {-0.95f + 0.05f * i, 0.8f});
    dot->OwnNode().SetLocalScale(0.04f);
    dot->SetSprite(squares.front()->GetSprite());
    dot->OwnMaterial()->SetShader("ThreeTone");
    dot->OwnMaterial()->SetColor("_MainColor", Color::Bytes(i * 6, 255 - i * 6, 0));
  }
  const Bitmap shown = Rendering::Screenshot();
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 3);
  for (int i : {0, 31, 32, 38})
    EXPECT_EQ(shown.At(5 + 5 * i, 20), (Color32{uint8_t(i * 6), uint8_t(255 - i * 6), 0, 255})) << i;
}

TEST_F(Drawing, ThreeToneCracksAPictureWhereItWasStruckAndNowhereBefore) {
  const auto square = Square(kRed);
  square->OwnNode().SetLocalScale(2);
  const MaterialPtr& material = square->OwnMaterial();
  material->SetShader("ThreeTone");
  material->SetColor("_MainColor", Color::Rgb(0xFF9F1C));
  material->SetColor("_ShadowColor", Color::Rgb(0xB9620A));
  const Bitmap whole = Rendering::Screenshot();
  EXPECT_EQ(Differences(whole, Bitmap(200, 200, Color32{255, 159, 28, 255})), 0);

  material->SetFloat("_ShowBreakTex", 1);
  material->SetVector("_ClickPos", Vec4(0.25f, 0.75f, 0, 0));
  const Bitmap struck = Rendering::Screenshot();
  const int cracked = Differences(whole, struck);
  EXPECT_GT(cracked, 200);
  EXPECT_LT(cracked, 200 * 200 / 3);
  // The blow's point is dark, and the far corner is whole.
  const Color32 point = struck.At(50, 50);
  EXPECT_LT(point.r, 150);
  EXPECT_EQ(struck.At(195, 195), whole.At(195, 195));

  material->SetVector("_ClickPos", Vec4(0.75f, 0.25f, 0, 0));
  EXPECT_GT(Differences(struck, Rendering::Screenshot()), 200);
  // A larger scale carries the cracks farther.
  material->SetFloat("_BreakScale", 2);
  EXPECT_GT(Differences(whole, Rendering::Screenshot()), cracked);
}

TEST_F(Drawing, TwoToneSweepTradesItsColoursBehindAFrontThatCrossesIt) {
  const auto square = Square(kWhite);
  square->OwnNode().SetLocalScale(2);
  const MaterialPtr& material = square->OwnMaterial();
  material->SetShader("TwoToneSweep");
  material->SetColor("_MainColorTop", Color::Red());
  material->SetColor("_MainColorDown", Color::Blue());
  const auto topAt = [](float x) { return Shown(x, 0.6f); };
  EXPECT_EQ(topAt(-0.6f), kRed);
  EXPECT_EQ(Shown(-0.6f, -0.6f), kBlue);

  // Speed 2: across in half a second.
  const auto sweep = [&](bool back) {
    material->SetFloat("_IsChange", 1);
    material->SetFloat("_TimeClose", 1);
    material->SetFloat("_DelayTime", Time::Now());
    material->SetFloat("_IsReturn", back ? 0 : 1);
  };
  sweep(false);
  StepSeconds(0.25);
  EXPECT_EQ(topAt(-0.8f), kBlue);
  EXPECT_EQ(Shown(-0.8f, -0.6f), kRed);
  EXPECT_EQ(topAt(0.8f), kRed);
  StepSeconds(0.5);
  EXPECT_EQ(topAt(0.8f), kBlue);
  material->SetFloat("_TimeClose", 0);
  EXPECT_EQ(topAt(0.8f), kBlue);
  EXPECT_EQ(topAt(-0.8f), kBlue);

  sweep(true);
  StepSeconds(0.25);
  EXPECT_EQ(topAt(-0.8f), kRed);
  EXPECT_EQ(topAt(0.8f), kBlue);
  material->SetFloat("_TimeClose", 0);
  EXPECT_EQ(topAt(0.8f), kRed);
}

TEST_F(Drawing, ConvertsPointsAsItDraws) {
  const auto marker = Square(kRed, {0.4f, 0.3f, 1});
  marker->OwnNode().SetLocalScale(0.1f);
  _camera->OwnNode().SetEulerAngles({1, -1, 30});
  _camera->SetFieldOfView(15);
  for (const bool orthographic : {true, false}) {
    _camera->SetOrthographic(orthographic);
    const Vec3 screen = _camera->WorldToScreenPoint(marker->OwnNode().Position());
    EXPECT_EQ(Rendering::Screenshot().At(screen.x, 200 - screen.y), kRed);
    EXPECT_LT(Distance(_camera->ScreenToWorldPoint(screen), marker->OwnNode().Position()), 1e-4f);
  }
}

TEST_F(Drawing, HidesTheFarSideOfASolidMesh) {
  const auto mesh = std::make_shared<Mesh>();
  for (const auto& [z, color] : {std::pair(0.f, Color::Green()), std::pair(1.f, Color::Red())}) {
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(0, 1), Vec2(1, -1)}) {
      mesh->indices.push_back(mesh->vertices.size());
      mesh->vertices.push_back({ToVec3(corner, z), Vec2(0), color});
    }
  }
  const auto body = Spawn<MeshRenderer>();
  body->SetMesh(mesh);
  body->SetMaterial(Material::Shared("Solid"));
  EXPECT_EQ(Shown(), kGreen);
}

TEST_F(Drawing, RendersIntoATextureThatCanBeSaved) {
  Square(kRed, {0, 0.5f});
  const auto target = std::make_shared<RenderTexture>(64, 32);
  _camera->SetTargetTexture(target);
  _camera->SetBackgroundColor(Color::Clear());
  for (const int samples : {1, 4}) {
    target->SetAntiAliasing(samples);
    _camera->Render();
    const Bitmap png = Bitmap::Decode(target->ReadPixels().EncodePng()).value();
    EXPECT_EQ(png.At(32, 8), kRed);
    EXPECT_EQ(png.At(32, 24), Color32{});
    EXPECT_GT(Bitmap::Decode(target->ReadPixels().EncodeJpeg()).value().At(32, 8).r, 230);
  }
  EXPECT_FALSE(Bitmap::Decode("no picture"));
}

// A camera drawn into a texture that is then dropped, as a room's photograph is once it has been read, leaves the
// renderer nothing to bind when the next picture is handed over: that one goes to the device all the same, and the
// screen after shows what it should.
TEST_F(Drawing, MakesARoomAfterTheTextureLastDrawnIntoIsGone) {
  {
    const auto photograph = std::make_shared<RenderTexture>(16, 16);
    const auto camera = Spawn<Camera>();
    camera->SetTargetTexture(photograph);
    camera->Render();
    camera->SetTargetTexture(nullptr);
    DestroyNow(camera->GetNode());
  }
  // A room with no picture yet, as a glyph page made ahead: the device wipes it and binds the target again.
  Texture page("", 64, 64);
  Rendering::Prepare(page);
  EXPECT_TRUE(GpuDevice::Holds(page));
  Square(kGreen);
  EXPECT_EQ(Shown(), kGreen);
}

TEST_F(Drawing, OutlinesTextAndFollowsMovedQuads) {
  const TextLayout plain("<color=#00FF00>l", {.size = 1.5f}, Rect{-1, -1, 2, 2});
  TextLayout layout = plain;
  Spawn<Sketch>()->draw = [&](DrawList& list) {
    layout.Draw(list, {.outlineWidth = 0.2f, .outlineColor = Color::Blue()});
  };
  const float edge = plain.Characters()[0].quad[2].x;
  EXPECT_EQ(Shown(edge - 0.03f), kGreen);
  EXPECT_EQ(Shown(edge + 0.17f), kBlue);
  EXPECT_EQ(Shown(edge + 0.23f), kBlack);

  for (Vec2& corner : layout.Characters()[0].quad) corner.x += 0.5f;
  EXPECT_EQ(Shown(edge + 0.47f), kGreen);
  EXPECT_EQ(Shown(-0.1f), kBlack);
}

TEST_F(Drawing, WorldTextFollowsItsText) {
  const auto text = Spawn<WorldText>();
  text->Style().size = 150;
  text->SetText("l");
  EXPECT_EQ(Shown(), kWhite);
  text->SetText("O");
  EXPECT_EQ(Shown(), kBlack);
}

// A frame the same as the one that the screen holds is left as it is; whatever may move a pixel draws the next frame,
// which looks as that frame drawn whole.
TEST_F(Drawing, DrawsAFrameOnlyWhenWhatItShowsChanged) {
  const TexturePtr picture = Texture::FromBitmap("", Bitmap(100, 100, kRed));
  const auto back = Spawn<SpriteRenderer>();
  back->SetSprite(Sprite::FromTexture(picture));
  back->OwnNode().SetPosition({-0.5f, 0});
  back->OwnMaterial()->SetShader("Grey");
  back->OwnMaterial()->SetFloat("_Amount", 0);
  const auto front = Square(kBlue, {0.3f, 0.3f}, 1);
  const auto toned = Square(kRed, {0.5f, -0.5f}, 2);
  toned->OwnNode().SetLocalScale(0.5f);
  toned->OwnMaterial()->SetShader("ThreeTone");

  uint64_t version = GpuDevice::Version(Rendering::DrawToTexture());
  const auto drawn = [&] {
    const uint64_t now = GpuDevice::Version(Rendering::DrawToTexture());
    return std::exchange(version, now) != now;
  };
  const auto whole = [] {
    Rendering::SetDrawsOnlyChanges(false);
    Bitmap shown = Rendering::Screenshot();
    Rendering::SetDrawsOnlyChanges(true);
    return shown;
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a sprite moved", [&] { front->OwnNode().SetPosition({0.2f, 0.3f}); }},
      {"a sprite's colour", [&] { front->SetColor(Color(1, 1, 1, 0.5f)); }},
      {"a picture patched", [&] { picture->Patch(10, 10, Bitmap(30, 30, kGreen)); }},
      {"a material's value", [&] { back->OwnMaterial()->SetFloat("_Amount", 1); }},
      {"a value that each shape brings", [&] { toned->OwnMaterial()->SetColor("_MainColor", Color::Green()); }},
      {"the camera's colour", [&] { _camera->SetBackgroundColor(Color(0.2f, 0.3f, 0.4f, 1)); }},
      {"the camera moved", [&] { _camera->OwnNode().SetPosition({0.1f, 0, -10}); }},
      {"a sprite switched off", [&] { front->SetEnabled(false); }},
      {"the screen's size", [] { Screen::SetSize(160, 200); }},
  };
  // The first frame hands its pictures over, and the one after it is told from the next.
  drawn();
  EXPECT_FALSE(drawn()) << "nothing changed";
  for (const auto& [change, make] : changes) {
    SCOPED_TRACE(change);
    const Bitmap before = Rendering::Screenshot();
    make();
    EXPECT_TRUE(drawn());
    const Bitmap shown = Rendering::Screenshot();
    EXPECT_FALSE(shown.width == before.width && shown.pixels == before.pixels) << "the change shows";
    EXPECT_TRUE(shown.width == whole().width && shown.pixels == whole().pixels) << "as if drawn whole";
    drawn();
    const int calls = Rendering::LastFrameStats().drawCalls;
    EXPECT_FALSE(drawn()) << "the frame after";
    EXPECT_EQ(Rendering::LastFrameStats().drawCalls, calls) << "of the frame it shows";
  }

  // A shader that reads the time may change every pixel it covers in any frame.
  toned->OwnMaterial()->SetShader("TwoToneSweep");
  drawn();
  EXPECT_TRUE(drawn());

  // The window is drawn again when what it showed may be gone, and else only when its frame changed.
  Rendering::DrawToWindow();
  Rendering::DrawToWindow();
  EXPECT_TRUE(Rendering::WindowFrameDrawn());
  toned->SetEnabled(false);
  Rendering::DrawToWindow();
  Rendering::DrawToWindow();
  EXPECT_FALSE(Rendering::WindowFrameDrawn());
  Rendering::DrawNextFrameWhole();
  Rendering::DrawToWindow();
  EXPECT_TRUE(Rendering::WindowFrameDrawn());
}

// What the desktop tells the window, as the game's loop takes it: a window uncovered, resized or brought back from
// being minimised may show something else or nothing, here a wiped surface, and is given its frame again though the
// scene is as it was; one that only loses its focus, or is shown while it was not minimised, is left as it is.
TEST_F(Drawing, AWindowUncoveredResizedOrBroughtBackIsGivenItsFrameAgain) {
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  StripedBackdrop();
  Square(kRed, {0.3f, -0.2f}, 1)->OwnNode().SetLocalScale(0.4f);
  WindowEvents events(SDL_GL_GetCurrentWindow());
  const auto drawnAfter = [&](std::initializer_list<SDL_WindowEventID> happened) {
    for (const SDL_WindowEventID what : happened) {
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.event = what;
      SDL_PushEvent(&event);
    }
    events.Poll();
    Rendering::DrawToWindow();
    return Rendering::WindowFrameDrawn();
  };
  // The first frames hand their pictures over.
  for (int frame = 0; frame < 4; ++frame) drawnAfter({});
  ASSERT_FALSE(drawnAfter({})) << "nothing changed";
  const Bitmap frame = ScreenSizedWindow::Shown();
  const struct {
    const char* what;
    std::initializer_list<SDL_WindowEventID> happened;
    bool drawn;
  } cases[] = {
      {"uncovered", {SDL_WINDOWEVENT_EXPOSED}, true},
      {"resized", {SDL_WINDOWEVENT_SIZE_CHANGED}, true},
      {"minimised and restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, true},
      {"minimised and shown", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_SHOWN}, true},
      {"its focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, false},
      {"shown while not minimised", {SDL_WINDOWEVENT_SHOWN}, false},
  };
  for (const auto& [what, happened, drawn] : cases) {
    SCOPED_TRACE(what);
    if (drawn) ScreenSizedWindow::Wipe();
    EXPECT_EQ(drawnAfter(happened), drawn);
    EXPECT_FALSE(events.Minimized());
    if (drawn) EXPECT_EQ(ScreenSizedWindow::Shown().LargestColourDifference(frame), 0) << "the frame shown again";
    EXPECT_FALSE(drawnAfter({})) << "the frame after";
  }
  EXPECT_FALSE(Engine::Instance().IsPaused());
}

// Where a few small parts change, the frame is drawn only within the boxes around them, old and new, and looks as if
// drawn whole: a thing that moves in one corner, one that blinks in the other, one that comes and goes among the
// batches before a masked window, a window whose panel grows, and one of two shapes drawn together that slides.
TEST_F(Drawing, DrawsOnlyTheBoxesAroundWhatChanged) {
  StripedBackdrop();
  const auto mover = SmallRedMover();
  const auto blinker = Square(kBlue, {0.7f, -0.7f}, 1);
  blinker->OwnNode().SetLocalScale(0.1f);
  const auto comer = Square(kGreen, {-0.6f, -0.6f}, 1);
  comer->OwnNode().SetLocalScale(0.1f);
  float panel = 0.3f;
  const auto window = Spawn<Sketch>();
  window->SetSortingOrder(2);
  window->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-0.4f, -0.2f, panel, 0.4f}, {}, Color(0.1f, 0.1f, 0.3f, 0.6f));
    list.BeginMask();
    list.AddQuad(nullptr, {-0.3f, -0.1f, 0.2f, 0.2f}, {}, Color::White());
    list.EndMask();
    list.AddQuad(nullptr, {-0.5f, -0.5f, 1, 1}, {}, Color(1, 1, 0, 0.7f));
    list.PopMask();
  };
  // Two shapes of one batch, far apart: one of them slides at the end.
  float slid = 0;
  const auto twins = Spawn<Sketch>();
  twins->SetSortingOrder(3);
  twins->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {0.8f, 0.8f, 0.1f, 0.1f}, {}, Color(0, 1, 1, 1));
    list.AddQuad(nullptr, {-0.9f + slid, -0.9f, 0.1f, 0.1f}, {}, Color(1, 0, 1, 1));
  };
  constexpr int kFrames = 16;
  const auto stage = [&](int frame) {
    mover->OwnNode().SetPosition({-0.7f + 0.02f * frame, 0.7f});
    blinker->SetEnabled(frame % 3 != 0);
    comer->SetEnabled(frame < 5 || frame > 9);
    panel = frame < 12 ? 0.3f : 0.5f;
    slid = frame < 13 ? 0 : 0.03f * (frame - 12);
  };
  const auto [inPart, whole] = InPartAndWholeWithNoLayer(kFrames, stage);
  int framesInPart = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(inPart[frame].first.pixels == whole[frame].first.pixels);
    EXPECT_FALSE(Noted(whole[frame].second, "drawn within")) << "drawn whole";
    framesInPart += Noted(inPart[frame].second, "drawn within");
  }
  // The first frames hand their pictures over; from then on each frame changes only in parts.
  EXPECT_GE(framesInPart, kFrames - 3);
  for (const int frame : {4, 7, 14}) EXPECT_TRUE(Noted(inPart[frame].second, "drawn within 2 boxes")) << frame;
  EXPECT_FALSE(inPart[11].first.pixels == inPart[12].first.pixels) << "the panel grew";
}

// Many shapes that change where they stand, as the sprites of a guide's cat and arrow and a pulsing button do, give
// their boxes twice, where they were and where they are: the frame is drawn within boxes around them, not within one
// around them all over the still pixels between, here two rows of small squares at the top and the bottom of the
// screen, every other one blinking, which one box around them all would draw whole.
TEST_F(Drawing, ManyShapesChangingInPlaceAreDrawnWithinBoxesAroundThemRatherThanOneAroundAll) {
  StripedBackdrop();
  int shown = 0;
  // Rows of squares, every other one blinking: two rows of 14 blinking, and four, 56 boxes in a frame, as many as a
  // breathing creature beneath a guide's cat, arrow and pulsing button tells.
  const std::vector<std::vector<float>> rowSets = {{0.8f, -0.85f}, {0.8f, 0.3f, -0.3f, -0.85f}};
  std::vector<float> rows;
  const auto squares = Spawn<Sketch>();
  squares->SetSortingOrder(1);
  constexpr int kEachRow = 14;
  squares->draw = [&](DrawList& list) {
    for (const float y : rows) {
      for (int i = 0; i < 2 * kEachRow; ++i) {
        const bool blinks = i % 2 == 1;
        const Color color = !blinks ? Color(0, 0, 1, 1) : (shown + i) % 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1);
        list.AddQuad(nullptr, {-0.95f + 0.065f * static_cast<float>(i), y, 0.03f, 0.03f}, {}, color);
      }
    }
  };
  for (const std::vector<float>& set : rowSets) {
    SCOPED_TRACE(set.size());
    rows = set;
    constexpr int kFrames = 6;
    const auto stage = [&](int frame) { shown = frame; };
    const auto inPart = InPartAlikeToWhole(kFrames, stage);
    constexpr int64_t kScreen = 200 * 200;
    for (int frame = 3; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      const std::vector<int64_t> boxes = NotedPixels(inPart[frame].second, kBoxesNote);
      const int64_t pixels = boxes.empty() ? -1 : boxes.front();
      EXPECT_GE(pixels, 0) << "drawn whole";
      // Rows of some 190 × 5 pixels each.
      EXPECT_LT(pixels, kScreen / 10);
      EXPECT_FALSE(inPart[frame - 1].first.pixels == inPart[frame].first.pixels) << "they blinked";
    }
  }
}

// A creature that breathes beneath a still panel, as a care home's does beneath its first guide's, is drawn again only
// around the panel's opaque middle, not within it, but where a blinking mark over the panel reaches, and where the
// panel moves; a panel that lets her show through, or lies beneath her, hides nothing.
TEST_F(Drawing, LeavesOutOfItsBoxesWhatAStillOpaqueShapeOverWhatChangedHides) {
  StripedBackdrop();
  Bitmap fur(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) fur.At(x, y) = {static_cast<uint8_t>(30 * x), 180, static_cast<uint8_t>(30 * y), 255};
  }
  const TexturePtr picture = Texture::FromBitmap("", fur);
  float breath = 0, panelAt = 0, panelAlpha = 1;
  int shown = 0;
  const auto creature = Spawn<Sketch>();
  creature->draw = [&](DrawList& list) {
    list.AddQuad(picture.get(), {-0.3f, -0.6f + breath, 0.6f, 1.2f}, {0, 0, 1, 1}, Color::White());
  };
  const auto guide = Spawn<Sketch>();
  guide->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-0.8f, -0.3f + panelAt, 1.6f, 0.6f}, {}, Color(0.9f, 0.9f, 0.8f, 1) * panelAlpha);
    list.AddQuad(nullptr, {0.2f, -0.1f, 0.2f, 0.2f}, {}, shown % 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
  };
  // The creature's box, old and new, is some 62 × 124 pixels, and the panel hides 62 × 60 of them, less the mark's.
  constexpr int64_t kCreatureBox = 62 * 124, kHidden = 50 * 60;
  constexpr int kFrames = 10, kPanelMoves = 7;
  const std::tuple<const char*, int, int, float, bool> cases[] = {
      {"over her", 1, 2, 1.0f, true},
      {"see-through", 1, 2, 0.9f, false},
      {"beneath her", 2, 1, 1.0f, false},
  };
  for (const auto& [name, creatureOrder, guideOrder, alpha, hides] : cases) {
    SCOPED_TRACE(name);
    creature->SetSortingOrder(creatureOrder);
    guide->SetSortingOrder(guideOrder);
    panelAlpha = alpha;
    const auto stage = [&](int frame) {
      shown = frame;
      breath = 0.01f * static_cast<float>(frame % 2);
      panelAt = frame >= kPanelMoves ? 0.01f * static_cast<float>(frame - kPanelMoves + 1) : 0;
    };
    const auto inPart = InPartAlikeToWhole(kFrames, stage);
    for (int frame = 2; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      const std::vector<int64_t> boxes = NotedPixels(inPart[frame].second, kBoxesNote);
      ASSERT_EQ(boxes.size(), 1u) << "drawn in part";
      const bool cut = hides && frame < kPanelMoves;
      if (cut) {
        EXPECT_LE(boxes.front(), kCreatureBox - kHidden + 22 * 60);
      } else {
        EXPECT_GE(boxes.front(), kCreatureBox);
      }
    }
  }
}

// A cat that breathes over a still panel and shade, beside a creature that breathes beneath the shade, as a care home's
// first guide shows them: once they have stood so for a few frames, the ground is raised within the cat's box to hold
// the shade and the panel there, and frames draw only the cat over it; as the panel beneath it moves, and as the
// creature comes into the box, the raised box is let go. Every frame looks as if drawn whole.
TEST_F(Drawing, RaisesTheGroundWithinABoxToHoldWhatStandsBeneathWhatChangesThere) {
  LetTheRoomsOfEarlierScenesGo(*_camera);
  float breath = 0, creatureAt = 0, panelAt = 0;
  const UnderACareGuide staged = StageUnderACareGuide(breath, creatureAt, panelAt);
  // The creature is held in the ground at first, which lets the box go, and the ground kept anew beneath her once it
  // was mended in every frame, some 40 frames in; a box let go is raised again a second later.
  constexpr int kPanelMoves = 100, kCreatureComes = 190, kFrames = 196;
  const auto stage = [&](int frame) {
    breath = 0.01f * static_cast<float>(frame % 2);
    panelAt = frame == kPanelMoves ? 0.01f : 0;
    creatureAt = frame >= kCreatureComes ? 1.0f : 0;
  };
  const auto inPart = InPartAlikeToWhole(kFrames, stage);
  const auto overRaised = [&](int frame) {
    int64_t pixels = 0;
    for (const std::string& note : inPart[frame].second) {
      std::sscanf(note.c_str(), "%ld pixels drawn over a raised", &pixels);
    }
    return pixels;
  };
  int raised = 0;
  for (int frame = 0; frame < kFrames; ++frame) raised += Noted(inPart[frame].second, "a box of the ground raised");
  EXPECT_GE(raised, 2) << "before the panel moved and after";
  // The cat's box, some 32 × 33 pixels, drawn over the shade and the panel held there.
  EXPECT_GT(overRaised(kPanelMoves - 1), 30 * 30);
  EXPECT_TRUE(Noted(inPart[kPanelMoves].second, "a raised box of the ground let go"));
  EXPECT_EQ(overRaised(kPanelMoves + 1), 0);
  EXPECT_GT(overRaised(kCreatureComes - 1), 30 * 30);
  EXPECT_TRUE(Noted(inPart[kCreatureComes].second, "a raised box of the ground let go"));
  EXPECT_FALSE(inPart[kCreatureComes - 1].first.pixels == inPart[kCreatureComes].first.pixels) << "she came";
}

// A window's dim comes over the home while the cat's box of the ground is raised over the shade and the panel, so that
// the same frame lets the box go and raises the whole ground up to the dim: the box is drawn again as the ground held
// its parts before the raise, and the raise adds the shade and the panel there once, not twice.
TEST_F(Drawing, ARaisedBoxLetGoAsTheGroundIsRaisedOverItHoldsItsPartsOnce) {
  float breath = 0, dim = 0;
  constexpr float kStill = 0;
  const UnderACareGuide staged = StageUnderACareGuide(breath, kStill, kStill);
  FrontCamera()->SetClear(CameraClear::Depth);
  const auto window = Spawn<Sketch>();
  window->OwnNode().SetLayer(3);
  window->draw = [&](DrawList& list) {
    if (dim > 0) list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0, dim));
  };
  constexpr int kWindowComes = 96, kFrames = 100;
  const auto stage = [&](int frame) {
    breath = 0.01f * static_cast<float>(frame % 2);
    dim = frame >= kWindowComes ? 0.05f * static_cast<float>(frame - kWindowComes + 1) : 0;
  };
  const auto inPart = InPartAlikeToWhole(kFrames, stage);
  const auto notes = [&](int frame) { return fmt::format("{}", fmt::join(inPart[frame].second, "; ")); };
  // The cat's box, some 32 × 33 pixels, drawn over the shade and the panel held there as the window comes.
  int64_t overRaised = 0;
  for (const std::string& note : inPart[kWindowComes - 1].second) {
    std::sscanf(note.c_str(), "%ld pixels drawn over a raised", &overRaised);
  }
  EXPECT_GT(overRaised, 30 * 30) << notes(kWindowComes - 1);
  EXPECT_TRUE(Noted(inPart[kWindowComes].second, "a raised box of the ground let go")) << notes(kWindowComes);
  EXPECT_TRUE(Noted(inPart[kWindowComes].second, "ground raised from")) << notes(kWindowComes);
  EXPECT_TRUE(Noted(inPart[kWindowComes + 1].second, "ground shown")) << notes(kWindowComes + 1);
}

// A guide drawn by a camera of its own, which wipes depth alone over the scene's, leaves the colours beneath as they
// are: where the ground ends before that camera, as the tile home's does under its guides to choose and to play a game,
// the ground is raised over the camera's own part within the cat's box, to hold the shade and the panel there, and the
// frames draw only the cat over them.
TEST_F(Drawing, TheGroundIsRaisedOverTheOwnPartOfACameraThatLeavesTheColoursBeneath) {
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  float breath = 0;
  const TexturePtr cat = Texture::FromBitmap("", Bitmap(8, 8, Color32{230, 140, 40, 200}));
  const auto guide = Spawn<Sketch>();
  guide->OwnNode().SetLayer(3);
  guide->draw = [&](DrawList& list) {
    // A shade short of the screen's top, which the ground is not raised up to whole.
    list.AddQuad(nullptr, {-1, -1, 2, 1.8f}, {}, Color(0, 0, 0.1f, 0.5f));
    list.AddQuad(nullptr, {0.1f, -0.4f, 0.8f, 0.6f}, {}, Color(0.9f, 0.9f, 0.8f, 0.8f));
    list.AddQuad(cat.get(), {0.3f, -0.2f, 0.3f, 0.3f + breath}, {0, 0, 1, 1}, Color::White());
  };
  const auto front = FrontCamera();
  front->SetClear(CameraClear::Depth);
  constexpr int kFrames = 30, kToldAnew = 3;
  const auto stage = [&](int frame) {
    breath = 0.01f * static_cast<float>(frame % 2);
    // A colour that a wipe of depth alone leaves unread, told anew once the cat breathes: the ground is kept anew
    // beneath the camera.
    front->SetBackgroundColor(frame < kToldAnew ? Color(0, 0, 0, 1) : Color(0.1f, 0.1f, 0.1f, 1));
  };
  const auto inPart = InPartAlikeToWhole(kFrames, stage);
  for (int frame = kFrames - 8; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const auto notes = fmt::format("{}", fmt::join(inPart[frame].second, "; "));
    int64_t overRaised = 0;
    for (const std::string& note : inPart[frame].second) {
      std::sscanf(note.c_str(), "%ld pixels drawn over a raised", &overRaised);
    }
    EXPECT_TRUE(Noted(inPart[frame].second, "ground shown of 3 parts")) << "beneath the camera: " << notes;
    // The cat's box, some 32 × 33 pixels.
    EXPECT_GT(overRaised, 30 * 30) << notes;
  }
}

// Two translucent bars slide over the striped ground, first apart and then crossing. The ground is shown within every
// piece of the frame before any is drawn, so that the renderer shades them at once; crossing, their boxes meet, and the
// later box is first cut apart from the earlier: drawn within both, the bars would be blended twice where they meet.
TEST_F(Drawing, TheGroundIsShownWithinEveryPieceAheadThoseThatMeetCutApart) {
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  Point across{-0.8f, 0.6f}, up{0.5f, -0.9f};
  // Each bar a batch of its own, each with its own box.
  const TexturePtr blue = Texture::FromBitmap("", Bitmap(8, 8, Color32{30, 80, 230, 128}));
  const auto bars = Spawn<Sketch>();
  bars->SetSortingOrder(1);
  bars->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {across.x, across.y, 0.7f, 0.08f}, {}, Color(0.9f, 0.2f, 0.1f, 0.5f));
    list.AddQuad(blue.get(), {up.x, up.y, 0.08f, 0.7f}, {0, 0, 1, 1}, Color::White());
  };
  constexpr int kStill = 6, kApart = 14, kFrames = 24;
  const auto stage = [&](int frame) {
    const float step = static_cast<float>(std::max(frame - kStill, 0));
    if (frame < kApart) {
      across = {-0.8f + 0.01f * step, 0.6f};
      up = {0.5f, -0.9f + 0.01f * step};
    } else {
      // The bars cross near the middle, each box over the other's.
      across = {-0.4f + 0.01f * step, 0.f};
      up = {0.f, -0.4f + 0.01f * step};
    }
  };
  const auto inPart = InPartAlikeToWhole(kFrames, stage);
  const auto notes = [&](int frame) { return fmt::format("{}", fmt::join(inPart[frame].second, "; ")); };
  for (int frame = kStill + 2; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(Noted(inPart[frame].second, "ground shown of")) << notes(frame);
    int pieces = 0;
    for (const std::string& note : inPart[frame].second) {
      std::sscanf(note.c_str(), "the ground shown within %d pieces before any was drawn", &pieces);
    }
    // Apart, the two boxes; crossing, the first and the pieces of the second beside it.
    if (frame < kApart) {
      EXPECT_EQ(pieces, 2) << notes(frame);
    } else {
      EXPECT_GT(pieces, 2) << notes(frame);
    }
    EXPECT_FALSE(inPart[frame - 1].first.pixels == inPart[frame].first.pixels) << "the bars slide";
  }
}

// Two squares that shift in each frame at opposite corners of the screen, each on a picture of its own, over the
// ground: the frame is drawn within a box around each, and within each box the other's batch, which has nothing
// there, is left out, every frame still to the bit as drawn whole.
TEST_F(Drawing, LeavesOutOfEachBoxTheBatchesWithNothingWithinIt) {
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  const auto low = Square(kRed, {-0.6f, -0.6f}, 1);
  low->OwnNode().SetLocalScale(0.3f);
  const auto high = Square(kBlue, {0.6f, 0.6f}, 2);
  high->OwnNode().SetLocalScale(0.3f);
  const auto stage = [&](int frame) {
    const float step = 0.01f * static_cast<float>(frame % 2);
    low->OwnNode().SetPosition({-0.6f + step, -0.6f});
    high->OwnNode().SetPosition({0.6f, 0.6f - step});
  };
  constexpr int kFrames = 10;
  const auto inPart = InPartAlikeToWhole(kFrames, stage);
  for (int frame = 4; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const auto& notes = inPart[frame].second;
    EXPECT_TRUE(Noted(notes, "drawn within 2 boxes")) << fmt::format("{}", fmt::join(notes, "; "));
    EXPECT_TRUE(Noted(notes, "a batch with nothing within the box left out x2"))
        << fmt::format("{}", fmt::join(notes, "; "));
  }
}

// A creature that stands still over the backdrop while a shade fades in over both is kept in the ground with the
// backdrop; once it breathes, moving by a pixel in every frame, the ground is kept anew of the backdrop
// alone and the creature drawn over it within its boxes, rather than the backdrop drawn again beneath it in each frame
// to mend the ground, as a care home's was under its first guide.
TEST_F(Drawing, AGroundMendedInEveryFrameIsKeptAnewBeneathWhatChanges) {
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  float breath = 0, shade = 0;
  Bitmap fur(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) fur.At(x, y) = {static_cast<uint8_t>(30 * x), 200, static_cast<uint8_t>(30 * y), 255};
  }
  const TexturePtr picture = Texture::FromBitmap("", fur);
  const auto creature = Spawn<Sketch>();
  creature->SetSortingOrder(1);
  creature->draw = [&](DrawList& list) {
    list.AddQuad(picture.get(), {-0.3f, -0.5f + breath, 0.4f, 0.6f}, {0, 0, 1, 1}, Color::White());
  };
  const auto guide = Spawn<Sketch>();
  guide->SetSortingOrder(2);
  guide->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0, shade));
    list.AddQuad(nullptr, {0.6f, 0.6f, 0.2f, 0.2f}, {}, Color(0.2f, 0.9f, 0.9f, 1));
  };
  constexpr int kFrames = 48, kBreathes = 8;
  const auto stage = [&](int frame) {
    shade = std::min(0.1f * static_cast<float>(frame), 0.5f);
    breath = frame < kBreathes ? 0 : 0.01f * static_cast<float>(1 + (frame - kBreathes) % 2);
  };
  const auto [kept, whole] = InPartAndWholeWithNoLayer(kFrames, stage);
  int mended = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(kept[frame].first.pixels == whole[frame].first.pixels);
    mended += Noted(kept[frame].second, "ground of 4 parts mended");
  }
  const auto notes = [&](int frame) { return fmt::format("{}", fmt::join(kept[frame].second, "; ")); };
  EXPECT_TRUE(Noted(kept[kBreathes].second, "ground of 4 parts mended"))
      << "held as the shade came: " << notes(kBreathes);
  EXPECT_LT(mended, kFrames - kBreathes) << "mended in every frame it breathes";
  for (int frame = kFrames - 8; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(Noted(kept[frame].second, "ground shown of 3 parts")) << notes(frame);
    EXPECT_FALSE(Noted(kept[frame].second, "ground of")) << notes(frame);
    EXPECT_FALSE(kept[frame - 1].first.pixels == kept[frame].first.pixels) << "it breathes";
  }
}

// A batch that gains or loses a shape, as a board's batch does when a screw leaves its layer for the one above, is
// drawn again only around the shapes that came, went or moved, not within the whole box of the batch: here a veil over
// most of the screen lies among small shapes of the same batch.
TEST_F(Drawing, DrawsABatchThatGainsOrLosesAShapeOnlyAroundThatShape) {
  Screen::SetSize(400, 400);
  StripedBackdrop();
  bool withComer = true;
  float slid = 0;
  const auto board = Spawn<Sketch>();
  board->SetSortingOrder(1);
  board->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-0.9f, 0.7f, 0.1f, 0.1f}, {}, Color(1, 0, 0, 1));
    if (withComer) list.AddQuad(nullptr, {-0.5f, 0.1f, 0.1f, 0.1f}, {}, Color(0, 1, 0, 1));
    list.AddQuad(nullptr, {-0.9f, -0.9f, 1.8f, 1.6f}, {}, Color(0.1f, 0.1f, 0.3f, 0.4f));
    list.AddQuad(nullptr, {0.3f + slid, -0.5f, 0.1f, 0.1f}, {}, Color(0, 0, 1, 1));
    list.AddQuad(nullptr, {0.7f, 0.7f, 0.1f, 0.1f}, {}, Color(1, 1, 0, 1));
  };
  constexpr int kFrames = 14;
  // The comer goes at frame 5, comes back at 9 while the blue one slides, and the blue one slides alone after.
  const auto stage = [&](int frame) {
    withComer = frame < 5 || frame >= 9;
    slid = frame >= 9 ? 0.02f * static_cast<float>(frame - 8) : 0;
  };
  const auto inPart = InPartAlikeToWhole(kFrames, stage);
  // A shape is 20 pixels a side, and its box a pixel more each way; the veil's box is 72 % of the screen.
  constexpr int64_t kMostPixels = 4 * 24 * 24;
  for (const int frame : {5, 9, 10}) {
    SCOPED_TRACE(frame);
    const std::vector<int64_t> boxes = NotedPixels(inPart[frame].second, kBoxesNote);
    const int64_t pixels = boxes.empty() ? -1 : boxes.front();
    EXPECT_GE(pixels, 0) << "drawn in part";
    EXPECT_LE(pixels, kMostPixels);
  }
  EXPECT_FALSE(inPart[4].first.pixels == inPart[5].first.pixels) << "the comer went";
}

// An icon of a picture of its own comes into a bar, a batch of its own before the bar's batch, which changes in the
// same frame far from it, and later goes: each such frame is drawn only around the icon and the bar's shape that moved,
// rather than around the whole bar, and looks as if drawn whole.
TEST_F(Drawing, DrawsOnlyAroundABatchThatCameOrWentBesideOneThatChanged) {
  StripedBackdrop();
  const TexturePtr kit = Texture::FromBitmap("", Bitmap(8, 8, kWhite));
  const TexturePtr icon = Texture::FromBitmap("", Bitmap(8, 8, kRed));
  bool shown = false;
  float low = -0.9f;
  const auto bar = Spawn<Sketch>();
  bar->SetSortingOrder(1);
  bar->draw = [&](DrawList& list) {
    if (shown) list.AddQuad(icon.get(), {-0.1f, 0, 0.1f, 0.1f}, {0, 0, 1, 1}, Color::White());
    list.AddQuad(kit.get(), {-0.9f, 0.8f, 0.2f, 0.1f}, {0, 0, 1, 1}, Color(1, 1, 1, 0.8f));
    list.AddQuad(kit.get(), {0.6f, low, 0.2f, 0.1f}, {0, 0, 1, 1}, Color(0, 0, 1, 0.8f));
  };
  constexpr int kComes = 3, kGoes = 6, kFrames = 8;
  const auto stage = [&](int frame) {
    // Shown in the first frame too, so that the device holds its picture when it comes again.
    shown = frame == 0 || (frame >= kComes && frame < kGoes);
    low = frame < kComes ? -0.9f : frame < kGoes ? -0.85f : -0.8f;
  };
  const auto inPart = InPartAlikeToWhole(kFrames, stage);
  for (const int frame : {kComes, kGoes}) {
    SCOPED_TRACE(frame);
    const std::vector<int64_t> boxes = NotedPixels(inPart[frame].second, kBoxesNote);
    const int64_t pixels = boxes.empty() ? -1 : boxes.back();
    EXPECT_GE(pixels, 0) << "drawn whole";
    EXPECT_LT(pixels, 200 * 200 / 20);
    EXPECT_FALSE(inPart[frame - 1].first.pixels == inPart[frame].first.pixels) << "it changed";
  }
}

// A picture patched while a frame shows it, as a new letter is drawn onto a page of glyphs, or handed new pixels whole,
// as a film's next frame is, is drawn again within the boxes of what shows it, in that frame and the next, rather than
// the whole frame twice.
TEST_F(Drawing, DrawsAPatchedPictureWithinTheBoxesOfWhatShowsIt) {
  StripedBackdrop();
  const TexturePtr letters = Texture::FromBitmap("", Bitmap(20, 20, kRed));
  const auto word = Spawn<SpriteRenderer>();
  word->SetSprite(Sprite::FromTexture(letters));
  word->SetSortingOrder(1);
  word->OwnNode().SetPosition({0.5f, 0.5f});
  constexpr int kFrames = 10, kChanged = 6;
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "new pixels" : "a patch");
    const auto stage = [&](int frame) {
      word->SetColor(Color(1, 1, 1, frame % 2 ? 0.8f : 1.0f));
      if (frame != kChanged) return;
      Bitmap changed(20, 20, kRed);
      for (int y = 5; y < 15; ++y) std::fill_n(&changed.At(5, y), 10, kBlue);
      whole ? letters->SetPixels(changed) : letters->Patch(5, 5, Bitmap(10, 10, kBlue));
    };
    const auto inPart = InPartAndWhole(kFrames, [&] { letters->SetPixels(Bitmap(20, 20, kRed)); }, stage).first;
    for (const int frame : {kChanged, kChanged + 1}) {
      EXPECT_TRUE(Noted(inPart[frame].second, "drawn within")) << frame;
    }
    EXPECT_FALSE(inPart[kChanged - 2].first.pixels == inPart[kChanged].first.pixels) << "the change shows";
  }
}

// A page given no picture that patches fill, as letters are drawn onto a page of glyphs, each with a clear rim: a new
// letter patched beside one that a large shape shows, and shown small elsewhere, is drawn within its own box in that
// frame, and the frame after is left as it was, where the whole batch was drawn twice; a shape that shows the whole
// page, the clear pixels where the letter went with it, is drawn again in its box. Every frame looks as drawn whole.
class PatchedBeside : public Drawing, public testing::WithParamInterface<bool> {};

TEST_P(PatchedBeside, ANewLetterIsDrawnWithinItsOwnBox) {
  constexpr int kPage = 64, kLetter = 20;
  const bool pageShown = GetParam();
  StripedBackdrop();
  std::shared_ptr<Texture> page;
  const auto letter = [](Color32 ink) {
    Bitmap picture(kLetter, kLetter);
    for (int y = 1; y < kLetter - 1; ++y) std::fill_n(&picture.At(1, y), kLetter - 2, ink);
    picture.At(kLetter / 2, kLetter / 2) = kWhite;
    return picture;
  };
  // A letter's picture coordinates, from the page's bottom left.
  const auto at = [](int left) {
    constexpr float kTexel = 1.f / kPage;
    return Rect{left * kTexel, 1 - kLetter * kTexel, kLetter * kTexel, kLetter * kTexel};
  };
  constexpr int kFrames = 8, kNew = 4;
  int frameAt = 0;
  const auto shapes = Spawn<Sketch>();
  shapes->SetSortingOrder(1);
  shapes->draw = [&](DrawList& list) {
    list.AddQuad(page.get(), {-0.9f, -0.9f, 1.2f, 1.2f}, at(0), Color::White());
    if (frameAt >= kNew) list.AddQuad(page.get(), {0.5f, 0.5f, 0.2f, 0.2f}, at(kLetter), Color::White());
    if (pageShown) list.AddQuad(page.get(), {0.4f, -0.9f, 0.5f, 0.5f}, {0, 0, 1, 1}, Color(1, 1, 1, 0.8f));
  };
  const auto stage = [&](int frame) {
    frameAt = frame;
    if (frame == 0) page->Patch(0, 0, letter(kRed));
    if (frame == kNew) page->Patch(kLetter, 0, letter(kBlue));
  };
  const auto inPart = InPartAndWhole(kFrames, [&] { page = std::make_shared<Texture>("", kPage, kPage); }, stage).first;
  const auto pixelsDrawn = [&](int frame) {
    const std::vector<int64_t> boxes = NotedPixels(inPart[frame].second, kBoxesNote);
    const int64_t pixels = boxes.empty() ? -1 : boxes.back();
    return pixels;
  };
  // The large letter's square is some 120 pixels a side, the new one's 20.
  if (pageShown) {
    const int64_t drawn = pixelsDrawn(kNew);
    EXPECT_TRUE(drawn < 0 || drawn >= 50 * 50) << drawn << " pixels: the whole page's shape is drawn again";
  } else {
    EXPECT_GE(pixelsDrawn(kNew), 0) << "drawn in part";
    EXPECT_LT(pixelsDrawn(kNew), 40 * 40);
    EXPECT_FALSE(Noted(inPart[kNew + 1].second, "drawn within")) << "left as it was";
  }
  EXPECT_FALSE(inPart[kNew - 1].first.pixels == inPart[kNew].first.pixels) << "the new letter shows";
}

INSTANTIATE_TEST_SUITE_P(Drawing, PatchedBeside, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "PageShown" : "Letters"; });

// A window's dim, a quad over the whole screen, grows and shrinks with the window while a small panel over it grows: a
// plain dim of one colour paints every pixel alike wherever its corners lie, so the frames are drawn within the panel's
// boxes; a dim that samples a picture across it changes its pixels as it grows, and every frame looks as if drawn
// whole.
class GrowingDim : public Drawing, public testing::WithParamInterface<bool> {};

TEST_P(GrowingDim, IsDrawnAgainOnlyWhereItsPixelsChange) {
  const bool plain = GetParam();
  StripedBackdrop();
  Bitmap stripes(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) stripes.At(x, y) = {static_cast<uint8_t>(16 * x), 40, 90, 255};
  }
  const TexturePtr picture = Texture::FromBitmap("", stripes);
  float reach = 1.2f, panel = 0.2f;
  const auto window = Spawn<Sketch>();
  window->SetSortingOrder(1);
  window->draw = [&](DrawList& list) {
    list.AddQuad(plain ? nullptr : picture.get(), {-reach, -reach, 2 * reach, 2 * reach}, {0, 0, 1, 1},
                 Color(0.1f, 0, 0.2f, 0.6f));
    list.AddQuad(nullptr, {-panel, -panel, 2 * panel, 2 * panel}, {}, Color(0.9f, 0.8f, 0.6f, 1));
  };
  // It overshoots and settles, and at last shrinks within the screen, as a window that closes.
  constexpr float kReaches[] = {1.2f, 1.5f, 1.9f, 1.7f, 1.6f, 1.4f, 1.3f, 1.1f, 0.9f, 0.7f};
  constexpr int kFrames = std::size(kReaches), kWithin = 8;
  const auto stage = [&](int frame) {
    reach = kReaches[frame];
    panel = 0.2f + 0.02f * static_cast<float>(frame);
  };
  const auto [inPart, whole] = InPartAndWholeWithNoLayer(kFrames, stage);
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(inPart[frame].first.pixels == whole[frame].first.pixels);
    if (frame == 0 || frame >= kWithin) continue;
    const std::vector<int64_t> boxes = NotedPixels(inPart[frame].second, kBoxesNote);
    const int64_t pixels = boxes.empty() ? -1 : boxes.back();
    if (plain) {
      EXPECT_GE(pixels, 0) << "drawn whole";
      EXPECT_LT(pixels, 200 * 200 / 4) << "the dim is drawn again";
    } else {
      EXPECT_TRUE(pixels < 0 || pixels == 200 * 200) << pixels << " pixels: the dim's pixels changed";
    }
  }
  EXPECT_FALSE(inPart[kWithin - 1].first.pixels == inPart[kWithin].first.pixels) << "the dim shrinks within";
}

INSTANTIATE_TEST_SUITE_P(Drawing, GrowingDim, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Plain" : "Picture"; });

// A page of 64 pixels a side in blocks, one sprite over all of it with a border of 16: opaque blocks within 12 pixels
// of the border, those 4 to 12 pixels beyond it clear if `clearRim`, the outer rim clear.
SpriteAtlas SlicedAtlas(bool clearRim) {
  constexpr int kSide = 64, kBlocks = kSide / 4;
  std::string blocks;
  for (int y = 0; y < kBlocks; ++y) {
    for (int x = 0; x < kBlocks; ++x) {
      const int rim = std::min({x, y, kBlocks - 1 - x, kBlocks - 1 - y});
      blocks += rim >= (clearRim ? 4 : 3) ? Block((x + y) % 2) : UniformBlock(0, 0, 0, 0, 0, 0);
    }
  }
  SheetData sheet;
  sheet.pages.push_back({kSide, kSide, BlockPicture::Write(kSide, kSide, {blocks})});
  sheet.regions.push_back({.name = "Panel", .width = kSide, .height = kSide, .size = Vec2(kSide), .border = Vec4(16)});
  return SpriteAtlas("", std::move(sheet));
}

// A window's dim fades in over a backdrop and a square that moves, beneath a panel that stands, with a small shape over
// the panel that changes: where the panel paints the screen over opaque, the frame is drawn from the panel's batch on
// alone, or, where the panel's batch is as it was, left as it was but where the shape over it reaches, and every frame
// looks as if drawn whole. A panel a little clear, or sliced with a middle that samples clear pixels, hides nothing.
TEST_F(Drawing, DrawsWhatAnOpaqueShapeHidesNoMore) {
  const SpriteAtlas opaqueMiddle = SlicedAtlas(false), clearMiddle = SlicedAtlas(true);
  ASSERT_TRUE(opaqueMiddle.GetSprite("Panel")->opaqueMiddle);
  ASSERT_FALSE(clearMiddle.GetSprite("Panel")->opaqueMiddle);
  const struct {
    const char* name;
    std::function<void(DrawList&)> panel;
    bool hides;
  } cases[] = {
      {"a plain panel",
       [](DrawList& l) { l.AddQuad(nullptr, {-0.6f, -0.5f, 1.2f, 1}, {}, Color(0.9f, 0.8f, 0.6f, 1)); }, true},
      {"a sliced panel, opaque in its middle",
       [&](DrawList& l) {
         l.AddSliced(*opaqueMiddle.GetSprite("Panel"), {-0.7f, -0.6f, 1.4f, 1.2f}, Color::White(), 0.01f, true);
       },
       true},
      {"a plain panel a little clear",
       [](DrawList& l) { l.AddQuad(nullptr, {-0.6f, -0.5f, 1.2f, 1}, {}, Color(0.9f, 0.8f, 0.6f, 0.99f)); }, false},
      {"a sliced panel that samples clear pixels",
       [&](DrawList& l) {
         l.AddSliced(*clearMiddle.GetSprite("Panel"), {-0.7f, -0.6f, 1.4f, 1.2f}, Color::White(), 0.01f, true);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Over the whole screen.
    const auto backdrop = StripedBackdrop();
    backdrop->OwnNode().SetLocalScale(3.2f);
    float moved = 0, dim = 0, shade = 0;
    const auto window = Spawn<Sketch>();
    window->SetSortingOrder(1);
    window->draw = [&](DrawList& list) {
      list.AddQuad(nullptr, {-0.3f + moved, -0.2f, 0.3f, 0.3f}, {}, Color(1, 0, 0, 1));
      list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0.1f, dim));
      c.panel(list);
      list.AddQuad(nullptr, {-0.2f, -0.1f, 0.4f, 0.2f}, {}, Color(0, shade, 0.5f, 0.5f));
    };
    constexpr int kFrames = 10;
    const auto stage = [&](int frame) {
      moved = 0.03f * static_cast<float>(frame);
      dim = 0.05f * static_cast<float>(frame);
      shade = 0.1f * static_cast<float>(frame % 4);
    };
    const auto [inPart, whole] = InPartAndWholeWithNoLayer(kFrames, stage);
    int hidden = 0, left = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(inPart[frame].first.pixels == whole[frame].first.pixels);
      hidden += std::ranges::any_of(inPart[frame].second, [](const std::string& note) {
        return note.find("drawn from a shape that hides all beneath") != std::string::npos;
      });
      const std::vector<int64_t> boxes = NotedPixels(inPart[frame].second, kBoxesNote);
      left += !boxes.empty() && boxes.front() < 200 * 200 * 9 / 10;
    }
    if (c.hides) {
      EXPECT_GE(hidden + left, kFrames - 4) << "drawn over the ground from the panel on, or left as it was";
    } else {
      EXPECT_EQ(hidden + left, 0);
    }
    EXPECT_FALSE(inPart[2].first.pixels == inPart[3].first.pixels) << "it changed";
    backdrop->OwnNode().DestroyNow();
    window->OwnNode().DestroyNow();
  }
}

// A sprite of a page in blocks that is clear in its middle, a frame of 64 pixels a side, breathes and slides over a
// backdrop: each frame is drawn only within boxes around where its pixels show, old and new, which hold far fewer than
// its own square, and looks as if drawn whole.
TEST_F(Drawing, DrawsOnlyWhereTheChangedPixelsOfASpriteShow) {
  // On a screen large enough that boxes around its sides are not joined into one.
  Screen::SetSize(800, 800);
  constexpr int kSide = 64, kBlocks = kSide / 4;
  std::string blocks;
  for (int y = 0; y < kBlocks; ++y) {
    for (int x = 0; x < kBlocks; ++x) {
      const bool rim = x == 0 || y == 0 || x == kBlocks - 1 || y == kBlocks - 1;
      blocks += rim ? Block(0) : UniformBlock(0, 0, 0, 0, 0, 0);
    }
  }
  SheetData sheet;
  sheet.pages.push_back({kSide, kSide, BlockPicture::Write(kSide, kSide, {blocks})});
  sheet.regions.push_back({.name = "Frame", .width = kSide, .height = kSide, .size = Vec2(kSide)});
  const SpriteAtlas atlas("", std::move(sheet));
  ASSERT_TRUE(atlas.GetSprite("Frame")->cover);
  StripedBackdrop();
  const auto frame = Spawn<SpriteRenderer>();
  frame->SetSprite(atlas.GetSprite("Frame"));
  frame->SetSortingOrder(1);
  frame->OwnNode().SetLocalScale(2);
  const auto front = Square(kBlue, {0, 0}, 2);
  front->OwnNode().SetLocalScale(0.3f);
  front->SetColor(Color(1, 1, 1, 0.5f));
  constexpr int kFrames = 12;
  const auto stage = [&](int at) {
    frame->OwnNode().SetLocalScale(2 + 0.01f * static_cast<float>(at % 4));
    frame->OwnNode().SetPosition({0.01f * static_cast<float>(at), 0});
  };
  const auto inPart = InPartAlikeToWhole(kFrames, stage);
  // Its square, 512 pixels a side on the screen.
  const int64_t square = 512 * 512;
  int framesInPart = 0;
  for (int at = 0; at < kFrames; ++at) {
    SCOPED_TRACE(at);
    for (const int64_t pixels : NotedPixels(inPart[at].second, kBoxesNote)) {
      ++framesInPart;
      EXPECT_LT(pixels, square / 2);
    }
  }
  EXPECT_GE(framesInPart, kFrames - 3);
}

// A page of 64 pixels a side in blocks: those that `shows` picks opaque, red or blue, the rest clear.
SpriteAtlas BlocksAtlas(const std::string& name, const std::function<bool(int, int)>& shows) {
  constexpr int kSide = 64, kBlocks = kSide / 4;
  std::string blocks;
  for (int y = 0; y < kBlocks; ++y) {
    for (int x = 0; x < kBlocks; ++x) blocks += shows(x, y) ? Block((x + y) % 2) : UniformBlock(0, 0, 0, 0, 0, 0);
  }
  SheetData sheet;
  sheet.pages.push_back({kSide, kSide, BlockPicture::Write(kSide, kSide, {blocks})});
  sheet.regions.push_back({.name = name, .width = kSide, .height = kSide, .size = Vec2(kSide)});
  return SpriteAtlas("", std::move(sheet));
}

// The boxes where a sprite of a page in blocks shows, worked out as a list is made: a list made again takes those of
// the time before only for a sprite of the same picture at the same place, found past one that came before it, and
// gives each sprite the boxes that a list made afresh gives it.
TEST(DrawList, GivesEachSpriteTheBoxesOfWhereItStandsWhenMadeAgain) {
  const SpriteAtlas rims = BlocksAtlas("Rim", [](int x, int y) { return x < 2 || y < 2; });
  const SpriteAtlas corners = BlocksAtlas("Corner", [](int x, int y) { return x >= 10 && y >= 10; });
  const Sprite& rim = *rims.GetSprite("Rim");
  const Sprite& corner = *corners.GetSprite("Corner");
  ASSERT_TRUE(rim.cover && corner.cover);
  // Each some 256 pixels a side on a target of 800, where the clip space spans 2; mirrored across the middle, a sprite
  // stands in the same square with its clear blocks on the other side.
  struct Placed {
    const Sprite* sprite;
    Vec2 at;
    bool mirrored = false;
  };
  const auto make = [](DrawList& list, const std::vector<Placed>& sprites) {
    list.Begin(Mat4(1), 800, 800);
    for (const auto& [sprite, at, mirrored] : sprites) {
      list.SetTransform(glm::scale(Mat4(1), Vec3(mirrored ? -1 : 1, 1, 1)));
      list.AddSprite(*sprite, {at.x, at.y, 0.64f, 0.64f}, Color::White());
    }
    std::vector<std::vector<DrawList::PixelBox>> boxes;
    for (size_t i = 0; i < sprites.size(); ++i) {
      const auto of = list.SpriteBoxes(4 * i);
      boxes.emplace_back(of.begin(), of.end());
    }
    return boxes;
  };
  const struct {
    const char* name;
    std::vector<Placed> sprites;
  } turns[] = {
      {"first made", {{&rim, {-0.32f, -0.5f}}}},
      {"as it was", {{&rim, {-0.32f, -0.5f}}}},
      {"mirrored in its square", {{&rim, {-0.32f, -0.5f}, true}}},
      {"moved", {{&rim, {-0.245f, -0.5f}}}},
      {"another picture there", {{&corner, {-0.245f, -0.5f}}}},
      {"one come before it", {{&rim, {0.2f, 0.2f}}, {&corner, {-0.245f, -0.5f}}}},
      {"that one gone, and it moved back", {{&corner, {-0.32f, -0.5f}}}},
  };
  DrawList again;
  for (const auto& [name, sprites] : turns) {
    SCOPED_TRACE(name);
    DrawList fresh;
    const auto expected = make(fresh, sprites);
    for (const auto& boxes : expected) EXPECT_FALSE(boxes.empty()) << "each sprite is told by boxes of its own";
    EXPECT_EQ(make(again, sprites), expected);
  }
  // A picture let go, and another of the same size made where it may lie, as a scene's atlas goes and the next one's
  // comes.
  auto gone = std::make_unique<SpriteAtlas>(BlocksAtlas("Rim", [](int x, int y) { return x < 2 || y < 2; }));
  make(again, {{gone->GetSprite("Rim").get(), {-0.32f, -0.5f}}});
  gone.reset();
  const SpriteAtlas come = BlocksAtlas("Rim", [](int x, int y) { return x >= 10 && y >= 10; });
  const std::vector<Placed> there = {{come.GetSprite("Rim").get(), {-0.32f, -0.5f}}};
  DrawList fresh;
  EXPECT_EQ(make(again, there), make(fresh, there)) << "the picture that came";
}

// Boxes joined pair by pair, each time the pair that wastes the fewest pixels, the first of those that waste as few:
// as weighing every pair again after each join does, over boxes apart, overlapping, alike and on a grid, where many
// pairs waste the same, and along a row, where each box wastes the fewest with the next.
TEST(PixelBoxes, JoinsTheCheapestPairFirstAsWeighingEveryPairAgainDoes) {
  const auto everyPair = [](std::vector<DrawList::PixelBox> boxes, size_t most, int64_t wasted) {
    while (boxes.size() > 1) {
      size_t bestA = 0, bestB = 1;
      int64_t bestWaste = std::numeric_limits<int64_t>::max();
      for (size_t a = 0; a < boxes.size(); ++a) {
        for (size_t b = a + 1; b < boxes.size(); ++b) {
          const int64_t waste = Area(Around(boxes[a], boxes[b])) - Area(boxes[a]) - Area(boxes[b]);
          if (waste < bestWaste) {
            bestWaste = waste;
            bestA = a;
            bestB = b;
          }
        }
      }
      if (bestWaste > wasted && boxes.size() <= most) break;
      boxes[bestA] = Around(boxes[bestA], boxes[bestB]);
      boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    return boxes;
  };
  uint32_t seed = 7;
  const auto next = [&](int below) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int count = 2 + next(70);
    const bool grid = round % 3 == 0, row = round % 3 == 1;
    std::vector<DrawList::PixelBox> boxes;
    for (int i = 0, x = 0; i < count; ++i) {
      if (row) {
        x += 10 + next(40);
        boxes.push_back({x, 0, x + 10, 10});
      } else if (grid) {
        const int x = 40 * next(12), y = 40 * next(12);
        boxes.push_back({x, y, x + 20, y + 20});
      } else {
        const int x = next(700), y = next(1300);
        boxes.push_back({x, y, x + 1 + next(120), y + 1 + next(120)});
      }
    }
    const size_t most = 1 + static_cast<size_t>(next(8));
    const int64_t wasted = row || round % 4 == 0 ? std::numeric_limits<int64_t>::min() : next(60000);
    std::vector<DrawList::PixelBox> joined = boxes;
    JoinCheapest(joined, most, wasted);
    EXPECT_EQ(joined, everyPair(boxes, most, wasted));
  }
}

// A grid of red and blue bars at order 1 that turns and grows from frame to frame beneath a plate at order 3, some 510
// pixels a side on a screen of 800 and opaque in its middle, half as wide: as turning rays lie beneath a badge.
struct PlateOverATurningGrid {
  SpriteAtlas grids = BlocksAtlas("Grid", [](int x, int y) { return x % 8 == 0 || y % 8 == 0; });
  SpriteAtlas plates = BlocksAtlas("Plate", [](int x, int y) { return x >= 4 && x < 12 && y >= 4 && y < 12; });
  Ref<SpriteRenderer> grid = Node::Create("Grid")->Add<SpriteRenderer>();
  Ref<SpriteRenderer> plate = Node::Create("Plate")->Add<SpriteRenderer>();

  PlateOverATurningGrid() {
    grid->SetSprite(grids.GetSprite("Grid"));
    grid->SetSortingOrder(1);
    grid->SetColor(Color(1, 1, 1, 0.7f));
    plate->SetSprite(plates.GetSprite("Plate"));
    plate->SetSortingOrder(3);
    plate->OwnNode().SetLocalScale(2);
  }
  void Turn(int at) const {
    grid->OwnNode().SetLocalEulerAngles({0, 0, 5.3f * static_cast<float>(at) + 2});
    grid->OwnNode().SetLocalScale(1.6f * (1 + 0.01f * static_cast<float>(at)));
  }
};

// A large sprite of a page in blocks, a grid of red and blue bars with wide clear squares between them, turns and grows
// over a backdrop beneath a half-clear square: within a frame's boxes it is drawn only within the tiles of the screen
// where its pixels show, which hold far fewer than its square, and every frame looks as if drawn whole. A plate over
// its middle, opaque there and clear around, hides the tiles beneath that opaque part, which it is not drawn within;
// the same plate a little clear, or none, hides none.
TEST_F(Drawing, DrawsALargeSpriteOnlyWithinTheTilesWhereItShowsAndNothingOpaqueHidesIt) {
  Screen::SetSize(800, 800);
  const SpriteAtlas grids = BlocksAtlas("Grid", [](int x, int y) { return x % 8 == 0 || y % 8 == 0; });
  const SpriteAtlas plates = BlocksAtlas("Plate", [](int x, int y) { return x >= 4 && x < 12 && y >= 4 && y < 12; });
  ASSERT_TRUE(grids.GetSprite("Grid")->cover);
  ASSERT_TRUE(plates.GetSprite("Plate")->cover);
  StripedBackdrop();
  const auto grid = Spawn<SpriteRenderer>();
  grid->SetSprite(grids.GetSprite("Grid"));
  grid->SetSortingOrder(1);
  grid->SetColor(Color(1, 1, 1, 0.7f));
  const auto plate = Spawn<SpriteRenderer>();
  plate->SetSprite(plates.GetSprite("Plate"));
  plate->SetSortingOrder(2);
  plate->OwnNode().SetPosition({0.05f, -0.03f});
  // Too small to be drawn in tiles itself, so that each note is the grid's.
  plate->OwnNode().SetLocalScale(0.9f);
  const auto front = Square(kBlue, {0.1f, 0}, 3);
  front->OwnNode().SetLocalScale(0.4f);
  front->SetColor(Color(1, 1, 1, 0.5f));
  constexpr int kFrames = 16;
  constexpr float kScale = 1.6f;
  const auto stage = [&](int at) {
    grid->OwnNode().SetLocalEulerAngles({0, 0, 5.3f * static_cast<float>(at) + 2});
    grid->OwnNode().SetLocalScale(kScale * (1 + 0.01f * static_cast<float>(at)));
  };
  // Its square, some 410 pixels a side on the screen.
  const int64_t square = 410 * 410;
  // The pixels of the grid's tiles in each frame drawn in part, within each of its boxes.
  const auto gridTiles = [&](float plateAlpha) {
    plate->SetActive(plateAlpha > 0);
    plate->SetColor(Color(1, 1, 1, plateAlpha));
    const auto inPart = InPartAlikeToWhole(kFrames, stage);
    std::vector<int64_t> pixelsOf(kFrames, 0);
    for (int at = 0; at < kFrames; ++at) {
      SCOPED_TRACE(at);
      for (const int64_t pixels : NotedPixels(inPart[at].second, kTilesNote)) pixelsOf[at] += pixels;
      // The frames from the third on are drawn in part.
      if (at >= 2) EXPECT_GT(pixelsOf[at], 0) << "drawn in part, within its tiles";
      EXPECT_LT(pixelsOf[at], square * 3 / 4);
    }
    EXPECT_FALSE(inPart[kFrames - 1].first.pixels == inPart[kFrames - 2].first.pixels) << "the frames tell a fault";
    return pixelsOf;
  };
  const std::vector<int64_t> alone = gridTiles(0);
  const std::vector<int64_t> hidden = gridTiles(1);
  const std::vector<int64_t> seenThrough = gridTiles(0.9f);
  // The plate's opaque middle is some 115 pixels a side.
  for (int at = 2; at < kFrames; ++at) {
    SCOPED_TRACE(at);
    EXPECT_LT(hidden[at], alone[at] - 6 * 16 * 16);
    EXPECT_EQ(seenThrough[at], alone[at]);
  }
}

// A large sprite whose only blocks that show are an upright bar, 8 of its 64 pixels wide, slides across a backdrop by
// fractions of a pixel: within a frame's boxes its tiles end within a block of 4 pixels of where its pixels, and those
// that filtering reaches beside them, show, rather than at the side of a tile of 16, and every frame looks as if drawn
// whole.
TEST_F(Drawing, DrawsALargeSpriteWithinItsTilesOnlyAsFarAsItShowsInThem) {
  Screen::SetSize(800, 800);
  const SpriteAtlas bars = BlocksAtlas("Bar", [](int x, int) { return x == 7 || x == 8; });
  ASSERT_TRUE(bars.GetSprite("Bar")->cover);
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  const auto bar = Spawn<SpriteRenderer>();
  bar->SetSprite(bars.GetSprite("Bar"));
  bar->SetSortingOrder(1);
  bar->SetColor(Color(1, 1, 1, 0.7f));
  // 512 pixels a side, 8 to a pixel of its page.
  bar->OwnNode().SetLocalScale(2);
  const auto front = Square(kBlue, {0.6f, 0}, 2);
  front->OwnNode().SetLocalScale(0.2f);
  constexpr int kFrames = 12;
  const auto stage = [&](int at) { bar->OwnNode().SetPosition({0.0037f * static_cast<float>(at), 0.0011f * at}); };
  const auto inPart = InPartAlikeToWhole(kFrames, stage);
  // The page's 10 columns that its pixels sample, 80 pixels, and a block at each side; tiles of 16 take 96 at least.
  constexpr int64_t kMostWide = 80 + 2 * 4, kTall = 512 + 2 * 4;
  int tiled = 0;
  for (int at = 0; at < kFrames; ++at) {
    SCOPED_TRACE(at);
    for (const int64_t pixels : NotedPixels(inPart[at].second, kTilesNote)) {
      ++tiled;
      EXPECT_LE(pixels, kMostWide * kTall);
      EXPECT_GE(pixels, 80 * 500);
    }
  }
  EXPECT_GE(tiled, kFrames - 3);
}

// A picture that fades from its middle, turned and drawn larger than it is in a tint, with a square of plain colour
// over it, as turning rays lie behind a prize: flat before the eye and each of one colour, they are shaded by the
// leaner programs, to the same bits as by the others. A backdrop whose corners differ in colour, and the picture seen
// in perspective, keep the others, whose pixels the lean ones would not give.
TEST_F(Drawing, ShadesFlatShapesOfOneColourLeanerToTheSameBits) {
  Bitmap fading(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const auto alpha = static_cast<uint8_t>(std::clamp(255 - 8 * std::hypot(x - 31.5f, y - 31.5f), 0.0f, 255.0f));
      fading.At(x, y) = {alpha, alpha, alpha, alpha};
    }
  }
  const auto rays = Spawn<SpriteRenderer>();
  rays->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", fading)));
  rays->SetSortingOrder(1);
  rays->SetColor(Color(1, 0.82f, 0.29f, 0.9f));
  rays->OwnNode().SetLocalScale(2.7f);
  rays->OwnNode().SetLocalEulerAngles({0, 0, 17});
  const auto plain = Spawn<Sketch>();
  plain->SetSortingOrder(2);
  plain->draw = [](DrawList& list) {
    list.AddQuad(nullptr, Rect(0.2f, -0.6f, 0.5f, 0.3f), {}, Color(0.3f, 0.6f, 0.1f, 0.7f));
  };
  GradedBackdrop();
  struct Case {
    const char* name;
    bool perspective, rays, evenNoted;
  };
  for (const Case& one : {Case{"flat", false, true, true}, Case{"graded backdrop alone", false, false, false},
                          Case{"in perspective", true, true, false}}) {
    SCOPED_TRACE(one.name);
    _camera->SetOrthographic(!one.perspective);
    _camera->SetFieldOfView(15);
    rays->OwnNode().SetLocalEulerAngles({one.perspective ? 50.0f : 0.0f, 0, 17});
    rays->SetEnabled(one.rays);
    plain->SetEnabled(one.rays && !one.perspective);
    std::vector<std::pair<Bitmap, std::vector<std::string>>> shown;
    for (const bool lean : {true, false}) {
      GpuDevice::Instance().SetShadesEven(lean);
      shown.push_back(std::move(NotedFrames(1, false, [](int) {}).front()));
    }
    GpuDevice::Instance().SetShadesEven(true);
    EXPECT_TRUE(shown[0].first.pixels == shown[1].first.pixels);
    EXPECT_EQ(Noted(shown[0].second, "a batch shaded as even"), one.evenNoted);
    EXPECT_FALSE(Noted(shown[1].second, "a batch shaded as even"));
  }
}

// A large plate, opaque in its middle, stands still over a large grid that turns beneath it: once it has stood for a
// few frames it is drawn into the ground within the whole tiles of its opaque middle, and frames drawn in part draw it
// only around them, every frame as if drawn whole. Moved on, it is drawn whole again and the ground as it was; beneath
// a square that lies over its middle before it is drawn, it is never held so.
TEST_F(Drawing, HoldsALargeStillOpaqueSpriteInTheGroundOverWhatTurnsBeneathIt) {
  Screen::SetSize(800, 800);
  // Over the whole screen, the ground beneath all that changes.
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  const PlateOverATurningGrid turning;
  const auto between = Square(kGreen, {0.05f, 0}, 2);
  between->OwnNode().SetLocalScale(0.2f);
  const auto front = Square(kBlue, {0.1f, 0}, 4);
  front->OwnNode().SetLocalScale(0.4f);
  front->SetColor(Color(1, 1, 1, 0.5f));
  constexpr int kFrames = 20, kMovedFrom = 15;
  struct Case {
    const char* name;
    bool moves, squareBeneath, held;
  };
  const Case cases[] = {{"still", false, false, true},
                        {"moved on", true, false, true},
                        {"beneath a square over its middle", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    between->SetActive(c.squareBeneath);
    // Each case's plate a little apart from the one before's, which the ground held as the case began.
    const float height = -0.03f + 0.01f * static_cast<float>(&c - cases);
    const auto stage = [&](int at) {
      turning.Turn(at);
      const float moved = c.moves && at >= kMovedFrom ? 0.02f * static_cast<float>(at - kMovedFrom + 1) : 0;
      turning.plate->OwnNode().SetPosition({moved, height});
    };
    const auto inPart = InPartAlikeToWhole(kFrames, stage);
    int heldAt = -1;
    // The plate's pixels drawn within its tiles in each frame.
    std::vector<int64_t> platePixels(kFrames, 0);
    for (int at = 0; at < kFrames; ++at) {
      SCOPED_TRACE(at);
      if (Noted(inPart[at].second, "a sprite held in the ground")) heldAt = heldAt < 0 ? at : heldAt;
      // Within each box, the grid's tiles and then the plate's.
      int tiled = 0;
      for (const int64_t pixels : NotedPixels(inPart[at].second, kTilesNote)) {
        if (++tiled % 2 == 0) platePixels[at] += pixels;
      }
    }
    EXPECT_EQ(heldAt >= 0, c.held);
    if (!c.held) continue;
    ASSERT_GT(heldAt, 2);
    ASSERT_LT(heldAt, kMovedFrom);
    // Its opaque middle, over 180 pixels a side of whole tiles, comes from the ground from then on while it stands,
    // and is drawn again once it has moved.
    constexpr int64_t kHeld = 180 * 180;
    for (int at = heldAt; at < kFrames; ++at) {
      SCOPED_TRACE(at);
      if (!c.moves || at < kMovedFrom) {
        EXPECT_LT(platePixels[at], platePixels[2] - kHeld);
      } else {
        EXPECT_GT(platePixels[at], platePixels[kMovedFrom - 1] + kHeld);
      }
    }
  }
}

// A plate held in the ground over a grid that turns beneath it, as a badge is over turning rays, with a half-clear icon
// and a caption standing over its middle: once both have stood for a few frames more they are drawn into the ground
// over the plate within its held tiles, and frames drawn in part draw them only beyond those tiles, every frame as if
// drawn whole. An icon that pulses is let go while it does and held again once it and the caption stand again; a
// square that moves over the caption, drawn before it, leaves both to be drawn in every frame, and one too small to be
// held itself that stands there leaves the caption alone to be drawn.
TEST_F(Drawing, HoldsStillShapesOverAHeldSpriteInTheGroundWithIt) {
  Screen::SetSize(800, 800);
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  const PlateOverATurningGrid turning;
  const auto icon = Square(kBlue, {0, 0.1f}, 4);
  icon->SetColor(Color(1, 1, 1, 0.6f));
  const auto mover = Square(kRed, {0, -0.12f}, 5);
  mover->SetColor(Color(1, 1, 1, 0.5f));
  const auto caption = Square(kGreen, {0.02f, -0.12f}, 6);
  caption->OwnNode().SetLocalScale(0.15f);
  caption->SetColor(Color(1, 1, 1, 0.8f));
  constexpr int kFrames = 48, kPulseFrom = 28, kPulseTo = 32;
  struct Case {
    const char* name;
    bool pulses;
    float moverScale, moverMoves, iconAcross;
    int held;
  };
  const Case cases[] = {{"still", false, 0, 0, 0, 2},
                        {"an icon that pulses", true, 0, 0, 0, 2},
                        {"beneath a square that moves over the caption", false, 0.1f, 0.01f, 0, 0},
                        {"beneath a small square that stands over the caption", false, 0.07f, 0, 0, 1},
                        {"an icon reaching past the plate's middle", false, 0, 0, 0.22f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mover->SetActive(c.moverScale > 0);
    mover->OwnNode().SetLocalScale(c.moverScale);
    // Each case's plate a little apart from the one before's, which the ground held as the case began.
    const float height = -0.03f + 0.01f * static_cast<float>(&c - cases);
    turning.plate->OwnNode().SetPosition({0, height});
    icon->OwnNode().SetPosition({c.iconAcross, 0.1f + height});
    caption->OwnNode().SetPosition({0.02f, -0.12f + height});
    const auto stage = [&](int at) {
      turning.Turn(at);
      const bool pulsing = c.pulses && at >= kPulseFrom && at < kPulseTo;
      icon->OwnNode().SetLocalScale(0.3f * (pulsing ? 1.05f + 0.03f * static_cast<float>(at - kPulseFrom) : 1));
      mover->OwnNode().SetPosition({c.moverMoves * static_cast<float>(at % 5), -0.13f + height});
    };
    const auto inPart = InPartAlikeToWhole(kFrames, stage);
    // The frames that leave shapes to the ground, as many as the case holds, and those that let them go.
    std::vector<int> left, letGo;
    for (int at = 0; at < kFrames; ++at) {
      for (const std::string& note : inPart[at].second) {
        int shapes = 0;
        if (std::sscanf(note.c_str(), "%d shapes over a held sprite left to the ground", &shapes) == 1) {
          EXPECT_EQ(shapes, c.held) << at;
          left.push_back(at);
        }
      }
      if (Noted(inPart[at].second, "shapes over a held sprite let go")) letGo.push_back(at);
    }
    if (c.held == 0) {
      EXPECT_TRUE(left.empty());
      continue;
    }
    ASSERT_FALSE(left.empty());
    // Held a few frames after the plate, from then on while they stand; held again after the pulse.
    EXPECT_GT(left.front(), 8);
    EXPECT_LT(left.front(), kPulseFrom - 2);
    for (int at = left.front(); at < kFrames; ++at) {
      SCOPED_TRACE(at);
      const bool heldThen = std::ranges::find(left, at) != left.end();
      if (!c.pulses) {
        EXPECT_TRUE(heldThen);
      } else if (at >= kPulseFrom && at < kPulseTo + 8) {
        EXPECT_FALSE(heldThen);
      }
    }
    if (c.pulses) {
      EXPECT_EQ(letGo, std::vector<int>{kPulseFrom});
      EXPECT_EQ(left.back(), kFrames - 1);
    } else {
      EXPECT_TRUE(letGo.empty());
    }
  }
}

// Two screens of pictures that stand still beneath a thing that moves, with a masked window between them, are drawn
// once into a kept picture and shown from there, and each frame looks as if drawn whole: drawn within the boxes around
// the thing. A picture beneath it that changes keeps the still part anew once it has stood for a frame.
TEST_F(Drawing, KeepsWhatStandsStillBeneathWhatMovesAsOnePicture) {
  Bitmap stripes(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) stripes.At(x, y) = {static_cast<uint8_t>(4 * x), static_cast<uint8_t>(4 * y), 90, 255};
  }
  const TexturePtr ground = Texture::FromBitmap("", stripes);
  const auto backdrop = Spawn<SpriteRenderer>();
  backdrop->SetSprite(Sprite::FromTexture(ground));
  backdrop->OwnNode().SetLocalScale(2);
  const auto veil = Square(kGreen, {0, 0}, 1);
  veil->OwnNode().SetLocalScale(2);
  veil->SetColor(Color(1, 1, 1, 0.4f));
  const auto window = Spawn<Sketch>();
  window->SetSortingOrder(2);
  window->draw = [&](DrawList& list) {
    list.BeginMask();
    list.AddQuad(nullptr, {-0.6f, -0.6f, 0.8f, 0.8f}, {}, Color::White());
    list.EndMask();
    list.AddQuad(nullptr, {-0.9f, -0.9f, 1.8f, 1.8f}, {}, Color(0.2f, 0.1f, 0.6f, 0.5f));
    list.PopMask();
  };
  const auto mover = Square(kRed, {-0.8f, 0}, 3);
  mover->OwnNode().SetLocalScale(0.2f);
  const auto front = Square(kBlue, {0, 0.1f}, 4);
  front->OwnNode().SetLocalScale(0.3f);
  constexpr int kFrames = 18, kPatched = 10;
  const auto stage = [&](int frame) {
    mover->OwnNode().SetPosition({-0.8f + 0.1f * static_cast<float>(frame), 0.05f * static_cast<float>(frame % 4)});
    if (frame == kPatched) ground->Patch(0, 0, Bitmap(16, 16, kWhite));
  };
  GpuDevice::Instance().SetKeepsStillLayers(false);
  const auto [kept, whole] = InPartAndWhole(kFrames, [&] { ground->SetPixels(stripes); }, stage);
  GpuDevice::Instance().SetKeepsStillLayers(true);
  int shownFromGround = 0, inPart = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_FALSE(Noted(whole[frame].second, "ground")) << "drawn whole";
    shownFromGround += Noted(kept[frame].second, "ground shown");
    inPart += Noted(kept[frame].second, "ground shown") && Noted(kept[frame].second, "drawn within");
  }
  // The first frame hands its pictures over and has no frame before to be told from, and is told once drawn, so that
  // the second keeps the ground; the frame of the patch and the one after it show none, and the frame after those
  // keeps it anew.
  EXPECT_EQ(shownFromGround, kFrames - 5);
  EXPECT_TRUE(Noted(kept[1].second, "ground kept anew"));
  EXPECT_EQ(inPart, shownFromGround);
  for (const int frame : {kPatched, kPatched + 1}) EXPECT_FALSE(Noted(kept[frame].second, "ground")) << frame;
  EXPECT_TRUE(Noted(kept[kPatched + 2].second, "ground kept anew"));
  // The frame's own part, the camera's, the backdrop, the veil and the window's three batches.
  EXPECT_TRUE(Noted(kept[kFrames - 1].second, "ground shown of 7 parts")) << "all but the mover and what lies over it";
  EXPECT_FALSE(kept[kPatched - 1].first.pixels == kept[kPatched].first.pixels);
}

// The window's rows run from its top, and the renderer places a shape's pixels there otherwise than in a texture's
// rows: where a colour changes across a shape, as the screw home's backdrop's does, some rows round to another step.
// The frames that the window keeps and draws in part over the kept picture of what stands still beneath show what the
// same frames drawn whole in the window show, to the bit, while a square moves over the backdrop and comes to rest.
TEST_F(Drawing, FramesDrawnInPartOverTheGroundInTheWindowAreThoseDrawnWholeThere) {
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  // The backdrop is kept as the ground.
  const auto stage = ASquareCrossingTheGradedBackdrop(0.8f);
  constexpr int kFrames = 14;
  const auto run = [&](bool onlyChanges) {
    Rendering::DrawNextFrameWhole();
    return NotedFrames(kFrames, onlyChanges, stage, [] {
      Rendering::DrawToWindow();
      return ScreenSizedWindow::Shown();
    });
  };
  const auto inPart = run(true);
  const auto whole = run(false);
  int overGround = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const auto& [shown, notes] = inPart[frame];
    EXPECT_FALSE(Noted(notes, "kept picture of the screen copied")) << "drawn in the window itself";
    // The ground lies in the window's order of colours, and the window takes its rows as they lie.
    EXPECT_FALSE(Noted(notes, "the window's copy")) << "the ground shown with no copy of it made for the window";
    overGround += Noted(notes, "ground shown") && Noted(notes, "drawn within");
    EXPECT_EQ(shown.LargestColourDifference(whole[frame].first), 0);
  }
  EXPECT_GE(overGround, 8);
}

// A new scene drops the ground, and the next frame keeps one in the same room rather than making it anew; the room goes
// once no ground has been kept for a couple of seconds of frames.
TEST_F(Drawing, KeepsTheGroundsRoomAWhileForTheNextGround) {
  LetTheRoomsOfEarlierScenesGo(*_camera);
  const auto backdrop = StripedBackdrop();
  backdrop->OwnNode().SetLocalScale(3.2f);
  const auto mover = Square(kRed, {-0.5f, 0}, 1);
  mover->OwnNode().SetLocalScale(0.2f);
  // A new scene at frame 8, standing as the mover goes on; from frame 16 the backdrop moves too, and nothing stands.
  constexpr int kNewScene = 8, kAllMoving = 16, kFrames = kAllMoving + 130;
  const auto stage = [&](int frame) {
    mover->OwnNode().SetPosition({-0.5f + 0.01f * static_cast<float>(frame), 0});
    if (frame == kNewScene) _camera->SetBackgroundColor(Color(0.2f, 0.3f, 0.4f, 1));
    if (frame >= kAllMoving) backdrop->OwnNode().SetPosition({0.001f * static_cast<float>(frame - kAllMoving), 0});
  };
  size_t heldBefore = 0, heldAtLast = 0;
  const auto noted = NotedFrames(kFrames, true, [&](int frame) {
    stage(frame);
    if (frame == kAllMoving) heldBefore = GpuDevice::PictureBytes();
  });
  heldAtLast = GpuDevice::PictureBytes();
  int keptAnew = 0;
  for (int frame = kNewScene + 1; frame < kAllMoving; ++frame) {
    SCOPED_TRACE(frame);
    keptAnew += Noted(noted[frame].second, "ground kept anew");
    EXPECT_FALSE(Noted(noted[frame].second, "room for")) << "the ground's room stayed";
  }
  EXPECT_EQ(keptAnew, 1);
  EXPECT_TRUE(Noted(noted[kNewScene - 1].second, "ground shown"));
  EXPECT_FALSE(Noted(noted[kNewScene].second, "ground"));
  EXPECT_FALSE(Noted(noted[kFrames - 1].second, "ground"));
  EXPECT_EQ(heldBefore - heldAtLast, size_t{200} * 200 * 4) << "its room of colours of 8 bits went";
}

// A board over a backdrop that its camera keeps, where a square moves, a screw comes and the whole board twice takes
// another shade, as a level's plates and veils do beneath its bar: each ground kept anew after the first takes the
// backdrop from the picture kept of it then, as does the mend where the screw comes, and every frame looks as drawn
// whole. A camera that does not keep its backdrop keeps no such picture, and the picture's room goes a while after the
// last frame whose camera kept it.
TEST_F(Drawing, AGroundKeptAnewTakesTheBackdropThatItsCameraKeepsFromItsOwnPicture) {
  LetTheRoomsOfEarlierScenesGo(*_camera);
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  const TexturePtr plate = Texture::FromBitmap("", Bitmap(8, 8, Color32{60, 140, 90, 255}));
  float moved = 0, shade = 0.6f;
  bool screwed = false;
  const auto board = Spawn<Sketch>();
  board->SetSortingOrder(1);
  board->draw = [&](DrawList& list) {
    list.AddQuad(plate.get(), {-0.9f, -0.9f, 1.8f, 1.8f}, {0, 0, 1, 1}, Color(1, 1, 1, shade));
    if (screwed) list.AddQuad(plate.get(), {0.5f, 0.5f, 0.1f, 0.1f}, {0, 0, 1, 1}, Color::White());
    list.AddQuad(nullptr, {-0.6f + moved, -0.5f, 0.1f, 0.1f}, {}, Color(1, 0, 0, 1));
  };
  constexpr int kFrames = 40, kScrewed = 8, kShaded = 14, kShadedAgain = 28;
  const auto stage = [&](int frame) {
    moved = 0.02f * static_cast<float>(frame % 20);
    screwed = frame >= kScrewed;
    shade = frame < kShaded ? 0.6f : frame < kShadedAgain ? 0.4f : 0.7f;
  };
  for (const bool keeps : {false, true}) {
    SCOPED_TRACE(keeps ? "kept" : "not kept");
    _camera->SetKeepsItsBackdrop(keeps);
    // Another scene, whose ground is kept anew.
    _camera->SetBackgroundColor(keeps ? Color(0.2f, 0.3f, 0.4f, 1) : Color(0.4f, 0.3f, 0.2f, 1));
    const auto [inPart, whole] = InPartAndWhole(kFrames, [] {}, stage);
    int keptAnew = 0, keptApart = 0, fromKept = 0, keptAnewFromKept = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      const std::vector<std::string>& notes = inPart[frame].second;
      const bool anew = Noted(notes, "ground kept anew"), shown = Noted(notes, "backdrop shown from its kept picture");
      keptAnew += anew;
      keptApart += Noted(notes, "backdrop kept apart");
      fromKept += shown;
      keptAnewFromKept += anew && shown;
    }
    EXPECT_GE(keptAnew, 2);
    EXPECT_EQ(keptApart, keeps ? 1 : 0);
    EXPECT_EQ(keptAnewFromKept, keeps ? keptAnew - 1 : 0);
    EXPECT_EQ(fromKept > keptAnewFromKept, keeps) << "the mends take it too";
    if (keeps) {
      const size_t held = GpuDevice::PictureBytes();
      _camera->SetKeepsItsBackdrop(false);
      NotedFrames(125, true, [&](int frame) { moved = 0.02f * static_cast<float>(frame % 20); });
      EXPECT_EQ(held - GpuDevice::PictureBytes(), size_t{200} * 200 * 4) << "its room went";
    }
  }
}

// A backdrop kept ahead by a camera made out of the frames and fitted as the scene's will be, as a screw level's next
// one is beneath the victory window: its room made in one call and the picture drawn in the next, it is what the
// scene's first ground takes, and the scene looks as drawn whole. Kept for a camera fitted otherwise, it is not taken.
TEST_F(Drawing, ABackdropKeptAheadIsTakenByTheFirstGroundOfItsScene) {
  for (const float fitted : {1.f, 1.25f}) {
    SCOPED_TRACE(fitted);
    // The scene, not shown yet: a square that moves over its backdrop.
    const auto backdrop = StripedBackdrop();
    backdrop->OwnNode().SetLocalScale(3.2f);
    const auto mover = Square(kRed, {-0.5f, 0}, 1);
    mover->OwnNode().SetLocalScale(0.2f);
    backdrop->SetEnabled(false);
    mover->SetEnabled(false);
    Rendering::Screenshot();
    Rendering::Prepare(*backdrop->GetSprite()->texture);
    // Its camera made ahead, each scene with a colour of its own.
    const auto ahead = Spawn<Camera>();
    ahead->SetOrthographicSize(fitted);
    ahead->OwnNode().SetPosition({0, 0, -10});
    ahead->SetKeepsItsBackdrop(true);
    ahead->SetBackgroundColor(fitted == 1 ? Color(0.1f, 0.2f, 0.3f, 1) : Color(0.3f, 0.2f, 0.1f, 1));
    ahead->SetEnabled(false);
    const auto picture = Spawn<SpriteRenderer>();
    picture->SetSprite(backdrop->GetSprite());
    picture->OwnNode().SetLocalScale(3.2f);
    picture->SetEnabled(false);
    int calls = 1;
    while (!Rendering::KeepBackdropAhead(*ahead, *picture) && calls < 3) ++calls;
    if (fitted == 1) EXPECT_EQ(calls, 2) << "its room made first";
    EXPECT_TRUE(Rendering::KeepBackdropAhead(*ahead, *picture)) << "held";
    _camera->SetKeepsItsBackdrop(true);
    _camera->SetBackgroundColor(ahead->BackgroundColor());
    backdrop->SetEnabled(true);
    mover->SetEnabled(true);
    const auto stage = [&](int frame) { mover->OwnNode().SetPosition({-0.5f + 0.02f * static_cast<float>(frame), 0}); };
    const auto [inPart, whole] = InPartAndWhole(6, [] {}, stage);
    int keptAnew = 0, taken = 0;
    for (const auto& [shown, notes] : inPart) {
      keptAnew += Noted(notes, "ground kept anew");
      taken += Noted(notes, "backdrop shown from its kept picture");
    }
    EXPECT_EQ(keptAnew, 1);
    EXPECT_EQ(taken, fitted == 1 ? 1 : 0);
    backdrop->SetEnabled(false);
    mover->SetEnabled(false);
  }
}

// Beneath a square that slides over a backdrop, the ground is copied into each frame's box as its pixels stand, with no
// drawing of its own: each box's one call draws the square, and the frame looks as drawn whole.
TEST_F(Drawing, CopiesTheGroundIntoEachBoxRatherThanDrawingIt) {
  // Over the whole screen.
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  const auto mover = Square(kRed, {-0.5f, 0}, 1);
  mover->OwnNode().SetLocalScale(0.2f);
  const auto frame = [&](int at, bool onlyChanges) {
    mover->OwnNode().SetPosition({-0.5f + 0.03f * static_cast<float>(at), 0.1f});
    Rendering::SetDrawsOnlyChanges(onlyChanges);
    FrameNotes::Listen(true);
    FrameNotes::Take();
    Bitmap shown = Rendering::Screenshot();
    const std::vector<std::string> notes = FrameNotes::Take();
    FrameNotes::Listen(false);
    Rendering::SetDrawsOnlyChanges(true);
    return std::tuple(std::move(shown), notes, Rendering::LastFrameStats().drawCalls);
  };
  for (int at = 0; at < 6; ++at) frame(at, true);
  const auto [shown, notes, calls] = frame(6, true);
  ASSERT_TRUE(Noted(notes, "ground shown")) << "over the ground";
  EXPECT_TRUE(Noted(notes, "drawn within 1 boxes"));
  EXPECT_EQ(calls, 1) << "the square alone";
  EXPECT_TRUE(shown.pixels == std::get<0>(frame(6, false)).pixels);
}

// A dim that fades in over a board where one thing moves a little, and a window over it, as a level's window opens: the
// ground is raised to hold the board, and each frame after draws the board again only within the mover's boxes in it,
// rather than all of the board over the whole screen, and walks past a batch of a picture of its own that comes among
// the board's, as a new letter's page does, the window being another camera's. Each frame looks as if drawn whole.
TEST_F(Drawing, RaisesTheGroundOverWhatChangesLittleBeneathAFadingDim) {
  // Over the whole screen.
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  const TexturePtr spot = Texture::FromBitmap("", Bitmap(8, 8, kBlue));
  float moved = 0, dim = 0;
  bool spotted = false;
  const auto board = Spawn<Sketch>();
  board->SetSortingOrder(1);
  board->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-0.8f, -0.8f, 1.6f, 1.2f}, {}, Color(0.2f, 0.5f, 0.3f, 0.6f));
    if (spotted) list.AddQuad(spot.get(), {-0.7f, -0.6f, 0.5f, 0.3f}, {0, 0, 1, 1}, Color::White());
    list.AddQuad(nullptr, {-0.6f + moved, -0.5f, 0.1f, 0.1f}, {}, Color(1, 0, 0, 1));
  };
  FrontCamera()->SetClear(CameraClear::Depth);
  const auto window = Spawn<Sketch>();
  window->OwnNode().SetLayer(3);
  window->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0, dim));
    list.AddQuad(nullptr, {-0.5f, -0.3f, 1, 0.6f + dim}, {}, Color(0.9f, 0.8f, 0.6f, 0.5f + dim));
  };
  constexpr int kFrames = 18, kSpotted = 10;
  const auto stage = [&](int frame) {
    moved = 0.02f * static_cast<float>(frame);
    dim = frame < 3 ? 0 : 0.03f * static_cast<float>(frame);
    spotted = frame >= kSpotted;
  };
  const auto [kept, whole] = InPartAndWholeWithNoLayer(kFrames, stage);
  int raised = 0, mended = 0, keptAnew = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(kept[frame].first.pixels == whole[frame].first.pixels);
    raised += Noted(kept[frame].second, "ground raised");
    mended +=
        Noted(kept[frame].second, "ground of 5 parts mended") || Noted(kept[frame].second, "ground of 7 parts mended");
    if (raised > 0) keptAnew += Noted(kept[frame].second, "ground kept anew");
  }
  EXPECT_EQ(raised, 1) << "to the board; the spot is mended in";
  EXPECT_EQ(keptAnew, 0);
  EXPECT_GE(mended, kFrames - 8);
  // The frame's own part, the camera's, the backdrop, the board's three batches and the front camera's own part.
  EXPECT_TRUE(Noted(kept[kFrames - 1].second, "ground shown of 7 parts"));
  EXPECT_FALSE(kept[kSpotted - 1].first.pixels == kept[kSpotted].first.pixels) << "the spot shows";
}

// Two windows stand over a backdrop where a small square moves, as the 3D window before a level and its help do over
// the lobby's breathing button: once they have stood a while, the ground is raised in a small frame to hold the lower
// window, so that the frames in which the upper one closes draw only it, and every frame looks as if drawn whole.
TEST_F(Drawing, RaisesTheGroundBeneathAStandingWindowBeforeTheOneAboveItCloses) {
  LetTheRoomsOfEarlierScenesGo(*_camera);
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  float moved = 0, closing = 1;
  const auto scene = Spawn<Sketch>();
  scene->SetSortingOrder(1);
  scene->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-0.9f + moved, -0.9f, 0.1f, 0.1f}, {}, Color(1, 0, 0, 1));
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0.1f, 0.5f));
    list.AddQuad(nullptr, {-0.6f, -0.6f, 1.2f, 1.2f}, {}, Color(0.8f, 0.7f, 0.5f, 0.8f));
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0.1f, 0, 0, 0.4f * closing));
    list.AddQuad(nullptr, {-0.4f, -0.3f, 0.8f, 0.6f}, {}, Color(0.3f, 0.6f, 0.9f, 0.9f * closing));
  };
  constexpr int kFrames = 22, kCloses = 16;
  const auto stage = [&](int frame) {
    moved = 0.01f * static_cast<float>(frame);
    closing = frame < kCloses ? 1 : 1 - 0.1f * static_cast<float>(frame - kCloses + 1);
  };
  const auto [kept, whole] = InPartAndWholeWithNoLayer(kFrames, stage);
  std::vector<int> raised;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(kept[frame].first.pixels == whole[frame].first.pixels);
    if (Noted(kept[frame].second, "ground raised")) raised.push_back(frame);
  }
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_LT(raised.front(), kCloses) << "raised while the windows stood";
  EXPECT_TRUE(Noted(kept[kCloses].second, "ground shown"));
  EXPECT_FALSE(kept[kCloses - 1].first.pixels == kept[kCloses].first.pixels) << "the upper window closes";
}

// A window's dim fades in over a board of batches of pictures of their own and stands, a small icon over it changing:
// the ground holds the board, beneath the dim, and the frames are drawn over it within the icon's boxes. When the
// board's batches change places and the last of them goes, as a level's bar does beneath a window, the ground is
// mended within their boxes rather than kept anew over the whole screen, and each frame looks as if drawn whole.
TEST_F(Drawing, MendsTheGroundWhereTheLastBatchBeneathAStillDimGoes) {
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  const TexturePtr first = Texture::FromBitmap("", Bitmap(8, 8, kBlue));
  const TexturePtr second = Texture::FromBitmap("", Bitmap(8, 8, kGreen));
  const TexturePtr icon = Texture::FromBitmap("", Bitmap(8, 8, kRed));
  bool swapped = false;
  float turned = 0, dim = 0;
  const auto board = Spawn<Sketch>();
  board->SetSortingOrder(1);
  board->draw = [&](DrawList& list) {
    const auto quad = [&](const TexturePtr& picture, float x) {
      list.AddQuad(picture.get(), {x, -0.6f, 0.3f, 0.3f}, {0, 0, 1, 1}, Color::White());
    };
    // Two batches that change places, and then one alone.
    if (swapped) {
      quad(second, -0.2f);
    } else {
      quad(first, -0.7f);
      quad(second, 0.1f);
    }
  };
  const auto window = Spawn<Sketch>();
  window->SetSortingOrder(2);
  window->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0, dim));
    list.AddQuad(icon.get(), {0.2f + turned, 0.4f, 0.1f, 0.1f}, {0, 0, 1, 1}, Color::White());
  };
  constexpr int kFrames = 14, kSwapped = 10;
  const auto stage = [&](int frame) {
    turned = 0.01f * static_cast<float>(frame);
    dim = std::clamp(0.08f * static_cast<float>(frame - 1), 0.f, 0.4f);
    swapped = frame >= kSwapped;
  };
  const auto [kept, whole] = InPartAndWholeWithNoLayer(kFrames, stage);
  int keptAnew = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(kept[frame].first.pixels == whole[frame].first.pixels);
    keptAnew += Noted(kept[frame].second, "ground kept anew");
    if (keptAnew == 1 && Noted(kept[frame].second, "ground kept anew")) {
      EXPECT_TRUE(Noted(kept[frame].second, "ground kept anew of 5 parts")) << "the backdrop and the board's two";
    }
  }
  EXPECT_EQ(keptAnew, 1) << "as the dim fades in, and not again";
  ASSERT_TRUE(Noted(kept[kSwapped - 1].second, "ground shown")) << "over the ground before";
  EXPECT_TRUE(Noted(kept[kSwapped].second, "ground of 4 parts mended within"));
  EXPECT_TRUE(Noted(kept[kFrames - 1].second, "ground shown of 4 parts")) << "the board's one";
  EXPECT_FALSE(kept[kSwapped - 1].first.pixels == kept[kSwapped].first.pixels) << "the board changes";
}

// A board that comes over a backdrop that stands, with a window that opens over both, its dim fading in, as a level
// comes: the ground kept anew in that frame holds the board with the backdrop, and the frame after mends the spot that
// moves on the board and raises the ground to the dim from there, rather than drawing the board again over a ground of
// the backdrop alone first.
TEST_F(Drawing, KeepsTheBoardThatComesWithTheBackdropBeneathIt) {
  StripedBackdrop()->OwnNode().SetLocalScale(3.2f);
  bool shown = false;
  float moved = 0, dim = 0;
  const auto board = Spawn<Sketch>();
  board->SetSortingOrder(1);
  board->draw = [&](DrawList& list) {
    if (!shown) return;
    list.AddQuad(nullptr, {-0.8f, -0.8f, 1.6f, 1.2f}, {}, Color(0.2f, 0.5f, 0.3f, 0.6f));
    list.AddQuad(nullptr, {-0.6f + moved, -0.5f, 0.1f, 0.1f}, {}, Color(1, 0, 0, 1));
  };
  FrontCamera()->SetClear(CameraClear::Depth);
  const auto window = Spawn<Sketch>();
  window->OwnNode().SetLayer(3);
  window->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {0.9f, 0.9f, 0.05f, 0.05f}, {}, Color::White());
    if (!shown) return;
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0, dim));
    list.AddQuad(nullptr, {-0.5f, -0.3f, 1, 0.6f}, {}, Color(0.9f, 0.8f, 0.6f, 0.5f + dim));
  };
  constexpr int kFrames = 12, kComes = 4;
  const auto stage = [&](int frame) {
    shown = frame >= kComes;
    moved = 0.02f * static_cast<float>(frame);
    dim = 0.04f * static_cast<float>(frame - kComes + 1);
  };
  const auto [kept, whole] = InPartAndWholeWithNoLayer(kFrames, stage);
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(kept[frame].first.pixels == whole[frame].first.pixels);
    if (frame > kComes) EXPECT_FALSE(Noted(kept[frame].second, "ground kept anew"));
  }
  const auto notes = [&](int frame) { return fmt::format("{}", fmt::join(kept[frame].second, "; ")); };
  // The frame's own part, the camera's, the backdrop and the board.
  EXPECT_TRUE(Noted(kept[kComes].second, "ground kept anew of 4 parts")) << notes(kComes);
  EXPECT_TRUE(Noted(kept[kComes + 1].second, "ground of 4 parts mended")) << notes(kComes + 1);
  EXPECT_TRUE(Noted(kept[kComes + 1].second, "ground raised from 4 parts")) << notes(kComes + 1);
  EXPECT_FALSE(kept[kComes - 1].first.pixels == kept[kComes].first.pixels) << "the board shows";
}

// A new scene, drawn whole, keeps the ground of its first camera's pictures in its first frame, and the frames after,
// where only the interface's square moves, show it from there rather than keep it anew; a camera that zooms over the
// same pictures, drawn whole frame after frame, keeps none.
TEST_F(Drawing, ANewSceneKeepsTheGroundOfItsFirstCameraInItsFirstFrame) {
  const auto [before, backdrop, board] = StageANewScene();
  FrontCamera()->SetClear(CameraClear::Depth);
  const auto mover = Square(kRed, {-0.5f, 0.5f});
  mover->OwnNode().SetLayer(3);
  mover->OwnNode().SetLocalScale(0.1f);
  // Handed over ahead, as a scene's pictures are.
  GpuDevice::Instance();
  Rendering::Prepare(*backdrop->GetSprite()->texture);
  Rendering::Prepare(*board->GetSprite()->texture);
  constexpr int kFrames = 16, kNew = 4, kZoom = 10;
  const auto stage = [&](int frame) {
    before->SetEnabled(frame < kNew);
    backdrop->SetEnabled(frame >= kNew);
    board->SetEnabled(frame >= kNew);
    _camera->SetBackgroundColor(frame < kNew ? Color::Black() : Color(0.1f, 0.1f, 0.1f, 1));
    _camera->SetOrthographicSize(frame < kZoom ? 1 : 1 - 0.01f * static_cast<float>(frame - kZoom + 1));
    mover->OwnNode().SetPosition({-0.5f + 0.02f * static_cast<float>(frame), 0.5f});
  };
  const auto kept = NotedFrames(kFrames, true, stage);
  const auto whole = NotedFrames(kFrames, false, stage);
  _camera->SetOrthographicSize(1);
  const auto notes = [&](int frame) { return fmt::format("{}", fmt::join(kept[frame].second, "; ")); };
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(kept[frame].first.pixels == whole[frame].first.pixels);
    if (frame > kNew && frame < kZoom)
      EXPECT_TRUE(Noted(kept[frame].second, "ground shown of 4 parts")) << notes(frame);
    if (frame >= kZoom) EXPECT_FALSE(Noted(kept[frame].second, "ground")) << notes(frame);
  }
  // The frame's own part, the camera's, the backdrop and the board.
  EXPECT_TRUE(Noted(kept[kNew].second, "ground kept anew of 4 parts")) << notes(kNew);
  EXPECT_FALSE(kept[kNew - 1].first.pixels == kept[kNew].first.pixels) << "the new scene shows";
}

// A scene built in one frame beneath the screen held for its ground, as a level entered as the window of the one before
// closes: the held frames show the frame before them, and each draws a band of the ground of its board over its
// backdrop, mending the rows drawn before where a piece of the board moved; the frame that ends the hold shows the
// ground from there rather than keeping it anew. Every frame is alike to the bit to it drawn whole, in the
// window and in a texture.
TEST_F(Drawing, AGroundDrawnAheadUnderAHeldScreenIsShownByTheFrameThatEndsTheHold) {
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  const auto [before, backdrop, board] = StageANewScene();
  const auto piece = Square(kRed, {-0.5f, -0.4f}, 2);
  piece->OwnNode().SetLocalScale(0.2f);
  FrontCamera()->SetClear(CameraClear::Depth);
  // A window opening over the board, its dim over the whole screen.
  float dim = 0;
  const auto opening = Spawn<Sketch>();
  opening->OwnNode().SetLayer(3);
  opening->draw = [&](DrawList& list) {
    list.AddQuad(nullptr, {-1, -1, 2, 2}, {}, Color(0, 0, 0, dim));
    list.AddQuad(nullptr, {-0.5f, -0.3f, 1, 0.6f}, {}, Color(0.9f, 0.8f, 0.6f, 0.5f + dim));
  };
  // Handed over ahead, as a scene's pictures are, with the plain colours' picture: a frame that hands one over cannot
  // be told before it is drawn.
  for (const auto& picture : {backdrop, board, piece}) Rendering::Prepare(*picture->GetSprite()->texture);
  Rendering::Screenshot();
  constexpr int kNew = 3, kShown = kNew + Rendering::kGroundBands, kFrames = kShown + 3;
  struct Case {
    const char* name;
    bool inWindow;
    float moves;
  };
  for (const Case& c : {Case{"in the window", true, 0}, Case{"a piece moving, in the window", true, 0.05f},
                        Case{"in a texture", false, 0}, Case{"a piece moving, in a texture", false, 0.05f}}) {
    SCOPED_TRACE(c.name);
    const auto stage = [&](int frame) {
      Time::BeginFrame();
      const bool come = frame >= kNew;
      before->SetEnabled(!come);
      for (const auto& part : {backdrop, board, piece}) part->SetEnabled(come);
      opening->SetEnabled(come);
      _camera->SetBackgroundColor(come ? Color(0.1f, 0.1f, 0.1f, 1) : Color::Black());
      piece->OwnNode().SetPosition({-0.5f + c.moves * static_cast<float>(std::max(frame - kNew, 0)), -0.4f});
      dim = 0.05f * static_cast<float>(frame - kNew + 1);
      if (frame == kNew) Rendering::HoldScreenWhileItsGroundIsDrawn();
    };
    const Draw draw = c.inWindow ? Draw([] {
      Rendering::DrawToWindow();
      return ScreenSizedWindow::Shown();
    })
                                 : Draw([] { return Rendering::Screenshot(); });
    Rendering::DrawNextFrameWhole();
    const auto kept = NotedFrames(kFrames, true, stage, draw);
    Rendering::DrawNextFrameWhole();
    const auto whole = NotedFrames(kFrames, false, stage, draw);
    const auto notes = [&](int frame) { return fmt::format("{}", fmt::join(kept[frame].second, "; ")); };
    int64_t ahead = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(kept[frame].first.pixels == whole[frame].first.pixels);
      if (frame < kNew || frame >= kShown) continue;
      EXPECT_TRUE(kept[frame].first.pixels == kept[kNew - 1].first.pixels) << "held";
      int bands = 0;
      int64_t pixels = 0;
      for (const std::string& note : kept[frame].second) {
        if (std::sscanf(note.c_str(), "ground of 5 parts drawn ahead within %d boxes of %ld pixels", &bands, &pixels) ==
            2) {
          ahead += pixels;
        }
      }
      EXPECT_GT(pixels, 0) << notes(frame);
    }
    // The frame's own part, the camera's, the backdrop, the board and its piece; each band once, and where the piece
    // moved, the rows drawn before it again around it.
    EXPECT_EQ(ahead > 200 * 200, c.moves > 0);
    EXPECT_GE(ahead, 200 * 200);
    EXPECT_TRUE(Noted(kept[kShown].second, "ground shown of 5 parts")) << notes(kShown);
    EXPECT_FALSE(Noted(kept[kShown].second, "ground kept anew")) << notes(kShown);
    EXPECT_FALSE(kept[kShown - 1].first.pixels == kept[kShown].first.pixels) << "the new scene shows";
  }
}

// A game that ends while its screen is held, as a benchmark's run may in a passage, leaves none of the hold to the next
// one started in the same process, whose frames count from the first again: that one shows its own scene from its
// first frame, and within the second that a hold lasts at most.
TEST_F(Drawing, AScreenHeldAsAGameEndsHoldsNothingOfTheNextInTheSameProcess) {
  const struct {
    const char* name;
    void (*hold)();
  } cases[] = {{"held", &Rendering::HoldScreen},
               {"held while its ground is drawn", &Rendering::HoldScreenWhileItsGroundIsDrawn}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    Square(kRed);
    Step(300);
    EXPECT_EQ(Shown(), kRed);
    each.hold();
    Engine::Instance().Reset();
    RegisterEngine();
    const auto camera = Spawn<Camera>();
    camera->SetOrthographicSize(1);
    camera->OwnNode().SetPosition({0, 0, -10});
    Square(kBlue);
    EXPECT_FALSE(Rendering::ScreenHeld());
    EXPECT_EQ(Shown(), kBlue) << "the first frame of the next game";
    Step(60);
    EXPECT_EQ(Shown(), kBlue);
  }
}

// A camera's wipe leaves its colours out beneath an opaque picture over the whole screen that its list begins with,
// whose pixels paint over every one of them, and wipes them beneath one that lets them show through.
TEST_F(Drawing, WipesNoColoursBeneathAnOpaqueBackdrop) {
  struct Case {
    const char* name;
    float alpha;
    int64_t colourWipes;
  };
  for (const Case& c : {Case{"opaque", 1, 0}, Case{"half clear", 0.5f, 1}}) {
    SCOPED_TRACE(c.name);
    const auto backdrop = Square(kRed);
    backdrop->OwnNode().SetLocalScale(2.2f);
    backdrop->SetColor(Color(1, 1, 1, c.alpha));
    _camera->SetClear(CameraClear::Color);
    _camera->SetBackgroundColor(Color(0, 0, 1, 1));
    Rendering::SetDrawsOnlyChanges(false);
    Rendering::Screenshot();
    const int64_t before = GpuDevice::ColourWipes();
    const Bitmap shown = Rendering::Screenshot();
    Rendering::SetDrawsOnlyChanges(true);
    EXPECT_EQ(GpuDevice::ColourWipes() - before, c.colourWipes);
    const Color32 expected = c.alpha == 1 ? kRed : Color32{128, 0, 127, 255};
    for (const auto [x, y] : {std::pair(0, 0), std::pair(100, 100), std::pair(199, 199)}) {
      const Color32 pixel = shown.At(x, y);
      EXPECT_NEAR(pixel.r, expected.r, 1) << x << "," << y;
      EXPECT_NEAR(pixel.b, expected.b, 1) << x << "," << y;
    }
    backdrop->SetEnabled(false);
  }
}

// A sprite of a page in blocks that turns and grows frame after frame over a backdrop, beneath a half-clear square, is
// drawn within its boxes. Large, once it has been so for half a second its page is sampled from a plain copy that the
// device unpacks, and every frame looks as drawn whole from the blocks; small, it earns no copy, but where its page is
// small too, whose copy holds a megabyte and a quarter at most, after a second and a half.
struct Turning {
  float scale;
  int page;
  bool copied;
  const char* name;
};
void PrintTo(const Turning& turning, std::ostream* out) { *out << turning.name; }
class TurningBlocks : public Drawing, public testing::WithParamInterface<Turning> {};

// A page of `side` pixels a side in blocks of every kind, from a simple mixing of their bytes, with a smaller copy
// beneath them, and the regions given.
SheetData MixedBlocksSheet(std::vector<SheetData::Region> regions, int side = 64) {
  const int kSide = side;
  std::string blocks;
  uint32_t mixed = 7;
  for (int i = 0; i < kSide * kSide; ++i) {
    mixed = mixed * 1664525u + 1013904223u;
    blocks.push_back(static_cast<char>(mixed >> 24));
  }
  SheetData sheet;
  sheet.pages.push_back(
      {kSide, kSide, BlockPicture::Write(kSide, kSide, {blocks, blocks.substr(0, blocks.size() / 4)})});
  sheet.regions = std::move(regions);
  return sheet;
}

TEST_P(TurningBlocks, SampledFromAPlainCopyOnlyOverMuchOfTheScreenOrOfASmallPageAndAlikeToTheBit) {
  constexpr int kSide = 64;
  const SpriteAtlas atlas(
      "",
      MixedBlocksSheet({{.name = "Turning", .width = kSide, .height = kSide, .size = Vec2(kSide)}}, GetParam().page));
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  const auto turning = Spawn<SpriteRenderer>();
  turning->SetSprite(atlas.GetSprite("Turning"));
  turning->SetSortingOrder(1);
  turning->SetColor(Color(1, 1, 1, 0.8f));
  const auto front = Square(kBlue, {0.1f, 0}, 2);
  front->OwnNode().SetLocalScale(0.4f);
  front->SetColor(Color(1, 1, 1, 0.5f));
  constexpr int kFrames = 120;
  const float scale = GetParam().scale;
  const auto stage = [&](int at) {
    turning->OwnNode().SetLocalEulerAngles({0, 0, 0.7f * static_cast<float>(at) + 3});
    turning->OwnNode().SetLocalScale(scale * (1 + 0.005f * static_cast<float>(at)));
  };
  const auto copied = NotedFrames(kFrames, true, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(false);
  const auto blocksAlone = NotedFrames(kFrames, false, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(true);
  int copies = 0, sampled = 0, inPart = 0;
  for (int at = 0; at < kFrames; ++at) {
    SCOPED_TRACE(at);
    EXPECT_TRUE(copied[at].first.pixels == blocksAlone[at].first.pixels);
    copies += Noted(copied[at].second, "plain copy of");
    sampled += Noted(copied[at].second, "sampled from plain copies");
    inPart += Noted(copied[at].second, "drawn within");
    EXPECT_FALSE(Noted(blocksAlone[at].second, "sampled from plain copies"));
  }
  // Upright, its square takes some 10 % of the screen at a scale of 1 and 41 % at 2: a quarter or more earns the copy
  // in half a second, and a fiftieth or more that of a page of a megabyte and a quarter at most in a second and a half.
  const bool large = GetParam().copied;
  EXPECT_EQ(copies, large ? 1 : 0);
  EXPECT_GE(sampled, large ? 12 : 0) << "the frames after the copy";
  if (!large) EXPECT_EQ(sampled, 0);
  EXPECT_GE(inPart, kFrames - 3);
  // The frames differ from each other, so that they tell a wrong sampling.
  EXPECT_FALSE(copied[kFrames - 1].first.pixels == copied[kFrames - 2].first.pixels);
}

// Every plain copy that the renderer keeps draws on one budget, whatever kind of copy it is: while other copies hold
// nearly all of it, a page that earns a copy gets none and is sampled from its blocks, and once they give their room
// back it gets its copy.
TEST_F(TurningBlocks, EarnsNoCopyWhereOtherCopiesHoldTheBudget) {
  const SpriteAtlas atlas("", MixedBlocksSheet({{.name = "Turning", .width = 64, .height = 64, .size = Vec2(64)}}));
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  const auto turning = Spawn<SpriteRenderer>();
  turning->SetSprite(atlas.GetSprite("Turning"));
  turning->SetSortingOrder(1);
  int step = 0;
  const auto stage = [&](int) {
    turning->OwnNode().SetLocalEulerAngles({0, 0, 0.7f * static_cast<float>(step++) + 3});
    turning->OwnNode().SetLocalScale(1.6f);
  };
  const auto counted = [](const auto& frames, std::string_view note) {
    return std::ranges::count_if(frames, [&](const auto& frame) { return Noted(frame.second, note); });
  };
  const size_t others = GpuDevice::kMostCopyBytes - 64 * 64 * 4 + 1;
  ASSERT_EQ(GpuDevice::CopyBytes(), 0u);
  ASSERT_TRUE(GpuDevice::TakeCopyRoom(others));
  const auto crowded = NotedFrames(48, true, stage);
  EXPECT_EQ(counted(crowded, "plain copy of"), 0);
  EXPECT_EQ(counted(crowded, "sampled from plain copies"), 0);
  EXPECT_EQ(GpuDevice::CopyBytes(), others);

  GpuDevice::GiveCopyRoom(others);
  const auto roomy = NotedFrames(48, true, stage);
  EXPECT_EQ(counted(roomy, "plain copy of"), 1);
  EXPECT_GE(counted(roomy, "sampled from plain copies"), 12);
  EXPECT_EQ(GpuDevice::CopyBytes(), size_t{64} * 64 * 4);
  EXPECT_FALSE(GpuDevice::TakeCopyRoom(GpuDevice::kMostCopyBytes)) << "past the budget";
}

// Pages of 64 pixels a side, 16 kB as plain pixels, and of 1,024, 4 MB.
INSTANTIATE_TEST_SUITE_P(Drawing, TurningBlocks,
                         testing::Values(Turning{1.6f, 64, true, "Large"}, Turning{0.8f, 1024, false, "Small"},
                                         Turning{0.8f, 64, true, "SmallOfASmallPage"},
                                         Turning{0.8f, 520, true, "SmallOfAPageOfAMegabyteAndAQuarter"},
                                         Turning{0.1f, 64, false, "TinyOfASmallPage"}),
                         [](const testing::TestParamInfo<Turning>& info) { return info.param.name; });

// A window readied ahead, drawn unseen as its stand-in, shows a sprite of a page in blocks as it first opens: large,
// the page earns its plain copy then, keeps it however long the window waits, and the window's first frames sample it,
// each alike to the bit to those drawn from the blocks; small, over a few hundred pixels, it earns none.
class ReadiedBlocks : public Drawing, public testing::WithParamInterface<bool> {};

TEST_P(ReadiedBlocks, AWindowReadiedAheadOpensOverAPlainCopyOfItsLargePages) {
  constexpr int kSide = 64, kCorner = 16;
  const SpriteAtlas atlas("", MixedBlocksSheet({
                                  {.name = "Whole", .width = kSide, .height = kSide, .size = Vec2(kSide)},
                                  {.name = "Corner", .width = kCorner, .height = kCorner, .size = Vec2(kCorner)},
                              }));
  const bool large = GetParam();
  // Upright and unshrunk either way: the whole page over a quarter of the screen, its corner over a fortieth.
  const float scale = large ? 1.6f : 2;
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  const auto moving = Square(kRed, {-0.8f, -0.8f}, 1);
  moving->OwnNode().SetLocalScale(0.1f);
  const auto window = Spawn<SpriteRenderer>();
  window->SetSprite(atlas.GetSprite(large ? "Whole" : "Corner"));
  window->SetSortingOrder(2);
  window->SetColor(Color(1, 1, 1, 0.9f));
  window->OwnNode().SetLocalScale(scale);
  const auto standIn = Spawn<SpriteRenderer>();
  standIn->SetEnabled(false);
  standIn->SetSprite(window->GetSprite());
  standIn->SetSortingOrder(2);
  standIn->SetColor(window->GetColor());
  standIn->OwnNode().SetLocalScale(scale);
  // Readied, then some seconds of a scene in which only a small square moves, then the window opens, growing.
  constexpr int kWaiting = 300, kOpening = 6;
  const auto stage = [&](int at) {
    if (at == 1) {
      Rendering::Prepare(*window->GetSprite()->texture);
      Rendering::DrawUnseen(*standIn, _camera.Get());
    }
    moving->OwnNode().SetPosition({-0.8f + 0.001f * static_cast<float>(at % 2), -0.8f});
    window->SetEnabled(at >= kWaiting);
    window->OwnNode().SetLocalScale(scale * (1 + 0.05f * static_cast<float>(std::max(0, at - kWaiting))));
  };
  const auto copied = NotedFrames(kWaiting + kOpening, true, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(false);
  const auto blocksAlone = NotedFrames(kWaiting + kOpening, true, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(true);
  int copies = 0, sampled = 0;
  for (int at = 0; at < kWaiting + kOpening; ++at) {
    SCOPED_TRACE(at);
    copies += Noted(copied[at].second, "plain copy of");
    sampled += Noted(copied[at].second, "sampled from plain copies");
    if (at >= kWaiting) EXPECT_TRUE(copied[at].first.pixels == blocksAlone[at].first.pixels);
  }
  EXPECT_EQ(copies, large ? 1 : 0);
  EXPECT_EQ(sampled, large ? kOpening : 0) << "each frame of the opening, and none before it";
  EXPECT_FALSE(copied[kWaiting].first.pixels == copied[kWaiting - 1].first.pixels) << "the window shows";
}

INSTANTIATE_TEST_SUITE_P(Drawing, ReadiedBlocks, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Large" : "Small"; });

// A page earned ahead, as a screw level's board's is before the level is built, has its copy made at that frame's end,
// kept while nothing shows it, and sampled from the first frame that draws it whole over much of the screen, alike to
// the bit to that frame drawn from the blocks.
TEST_F(Drawing, APageEarnedAheadIsSampledFromItsCopyInTheFirstFrameThatShowsIt) {
  constexpr int kSide = 64;
  const SpriteAtlas atlas("",
                          MixedBlocksSheet({{.name = "Board", .width = kSide, .height = kSide, .size = Vec2(kSide)}}));
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  const auto moving = Square(kRed, {-0.8f, -0.8f}, 1);
  moving->OwnNode().SetLocalScale(0.1f);
  const auto board = Spawn<SpriteRenderer>();
  board->SetSprite(atlas.GetSprite("Board"));
  board->SetSortingOrder(2);
  board->SetColor(Color(1, 1, 1, 0.9f));
  board->OwnNode().SetLocalScale(2.5f);
  Texture& page = *board->GetSprite()->texture;
  constexpr int kWaiting = 200, kShown = 3;
  bool earns = true;
  const auto stage = [&](int at) {
    if (at == 1) {
      Rendering::Prepare(page);
      if (earns) Rendering::EarnCopyAhead(page);
    }
    moving->OwnNode().SetPosition({-0.8f + 0.001f * static_cast<float>(at % 2), -0.8f});
    board->SetEnabled(at >= kWaiting);
  };
  const auto earned = NotedFrames(kWaiting + kShown, true, stage);
  earns = false;
  GpuDevice::Instance().SetSamplesPlainCopies(false);
  const auto blocksAlone = NotedFrames(kWaiting + kShown, true, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(true);
  int copies = 0;
  for (int at = 0; at < kWaiting + kShown; ++at) {
    SCOPED_TRACE(at);
    copies += Noted(earned[at].second, "plain copy of");
    EXPECT_EQ(Noted(earned[at].second, "sampled from plain copies"), at >= kWaiting);
    EXPECT_TRUE(earned[at].first.pixels == blocksAlone[at].first.pixels);
  }
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(Noted(earned[1].second, "plain copy of")) << "at the end of the frame that earns it";
  EXPECT_FALSE(earned[kWaiting].first.pixels == earned[kWaiting - 1].first.pixels) << "the board shows";
}

// A window readied ahead over two large pages, as the window before a 3D level is over the kit's page and the mode's,
// earns both of their copies, 8.3 and 4 MB, and opens sampling them, each frame alike to the bit to those drawn from
// the blocks.
TEST_F(Drawing, AWindowReadiedAheadOverTwoLargePagesOpensOverCopiesOfBoth) {
  constexpr int kLarger = 1472, kSmaller = 1024, kSide = 64;
  std::vector<std::unique_ptr<SpriteAtlas>> atlases;
  for (const int side : {kLarger, kSmaller}) {
    atlases.push_back(std::make_unique<SpriteAtlas>(
        "", MixedBlocksSheet({{.name = "Corner", .width = kSide, .height = kSide, .size = Vec2(kSide)}}, side)));
  }
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  const auto moving = Square(kRed, {-0.8f, -0.8f}, 1);
  moving->OwnNode().SetLocalScale(0.1f);
  std::vector<Ref<SpriteRenderer>> panels, standIns;
  for (size_t i = 0; i < atlases.size(); ++i) {
    for (auto* shown : {&panels, &standIns}) {
      shown->push_back(Spawn<SpriteRenderer>());
      shown->back()->SetSprite(atlases[i]->GetSprite("Corner"));
      shown->back()->SetSortingOrder(2 + static_cast<int>(i));
      shown->back()->SetColor(Color(1, 1, 1, 0.9f));
      shown->back()->OwnNode().SetPosition({i == 0 ? -0.3f : 0.3f, 0});
    }
    standIns.back()->SetEnabled(false);
  }
  constexpr int kWaiting = 8, kOpening = 6;
  const auto stage = [&](int at) {
    for (size_t i = 0; i < panels.size(); ++i) {
      if (at == 1) {
        Rendering::Prepare(*panels[i]->GetSprite()->texture);
        Rendering::DrawUnseen(*standIns[i], _camera.Get());
      }
      panels[i]->SetEnabled(at >= kWaiting);
      panels[i]->OwnNode().SetLocalScale(1.2f * (1 + 0.05f * static_cast<float>(std::max(0, at - kWaiting))));
    }
    moving->OwnNode().SetPosition({-0.8f + 0.001f * static_cast<float>(at % 2), -0.8f});
  };
  const auto copied = NotedFrames(kWaiting + kOpening, true, stage);
  const size_t held = GpuDevice::CopyBytes();
  GpuDevice::Instance().SetSamplesPlainCopies(false);
  const auto blocksAlone = NotedFrames(kWaiting + kOpening, true, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(true);
  int larger = 0, smaller = 0;
  for (int at = 0; at < kWaiting + kOpening; ++at) {
    SCOPED_TRACE(at);
    larger += Noted(copied[at].second, fmt::format("plain copy of  {}x{}", kLarger, kLarger));
    smaller += Noted(copied[at].second, fmt::format("plain copy of  {}x{}", kSmaller, kSmaller));
    if (at >= kWaiting) {
      EXPECT_TRUE(Noted(copied[at].second, "sampled from plain copies"));
      EXPECT_TRUE(copied[at].first.pixels == blocksAlone[at].first.pixels);
    }
  }
  EXPECT_EQ(larger, 1);
  EXPECT_EQ(smaller, 1);
  EXPECT_EQ(held, size_t{4} * (kLarger * kLarger + kSmaller * kSmaller)) << "both copies, as the window opened";
  EXPECT_FALSE(copied[kWaiting].first.pixels == copied[kWaiting - 1].first.pixels) << "the window shows";
}

// A page readied ahead whose copy fills the copies' room gives way to one that frames drawn within boxes earn: a sprite
// of another page that turns over much of the screen for half a second still earns its copy, and samples it.
TEST_F(Drawing, ACopyMadeAheadGivesWayToOneThatFramesEarn) {
  // Its copy takes 9 MB, and other copies the rest of the room.
  constexpr int kFull = 1536, kSide = 64;
  const size_t others = GpuDevice::kMostCopyBytes - size_t{4} * kFull * kFull;
  ASSERT_TRUE(GpuDevice::TakeCopyRoom(others));
  const SpriteAtlas readied(
      "", MixedBlocksSheet({{.name = "Corner", .width = kSide, .height = kSide, .size = Vec2(kSide)}}, kFull));
  const SpriteAtlas turned(
      "", MixedBlocksSheet({{.name = "Turning", .width = kSide, .height = kSide, .size = Vec2(kSide)}}));
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  const auto standIn = Spawn<SpriteRenderer>();
  standIn->SetEnabled(false);
  standIn->SetSprite(readied.GetSprite("Corner"));
  standIn->OwnNode().SetLocalScale(1.6f);
  const auto turning = Spawn<SpriteRenderer>();
  turning->SetSprite(turned.GetSprite("Turning"));
  turning->SetSortingOrder(1);
  constexpr int kFrames = 48;
  const auto stage = [&](int at) {
    if (at == 1) {
      Rendering::Prepare(*standIn->GetSprite()->texture);
      Rendering::DrawUnseen(*standIn, _camera.Get());
    }
    turning->OwnNode().SetLocalEulerAngles({0, 0, 0.7f * static_cast<float>(at) + 3});
    turning->OwnNode().SetLocalScale(1.6f * (1 + 0.0125f * static_cast<float>(at)));
  };
  const auto frames = NotedFrames(kFrames, true, stage);
  int readiedCopies = 0, turnedCopies = 0, sampled = 0;
  for (int at = 0; at < kFrames; ++at) {
    readiedCopies += Noted(frames[at].second, fmt::format("plain copy of  {}x{}", kFull, kFull));
    turnedCopies += Noted(frames[at].second, fmt::format("plain copy of  {}x{}", kSide, kSide));
    sampled += Noted(frames[at].second, "sampled from plain copies");
  }
  EXPECT_EQ(readiedCopies, 1);
  EXPECT_EQ(turnedCopies, 1);
  EXPECT_GE(sampled, 12) << "the frames after the turning page's copy";
  GpuDevice::GiveCopyRoom(others);
}

// A camera about to zoom over two sprites over half of the screen, each of a page in blocks, and a third over a
// seventh of it earns the plain copies of the two large pages ahead, in the frames drawn in part before it moves, one
// page a frame from the next; every frame of the zoom, drawn whole, samples them, and looks as drawn from the blocks.
TEST_F(Drawing, ACameraAboutToZoomEarnsThePlainCopiesOfItsLargePagesOneAFrame) {
  constexpr int kSide = 64;
  const auto sheet = [] {
    return MixedBlocksSheet({{.name = "Page", .width = kSide, .height = kSide, .size = Vec2(kSide)}});
  };
  const SpriteAtlas back("", sheet()), front("", sheet()), small("", sheet());
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  // Upright and unshrunk: the two large ones over some 55 % of the screen each, the small one over 14 %.
  int order = 1;
  for (const auto& [atlas, x, scale] : {std::tuple{&back, -0.1f, 2.4f}, {&front, 0.1f, 2.4f}, {&small, 0.5f, 1.2f}}) {
    const auto page = Spawn<SpriteRenderer>();
    page->SetSprite(atlas->GetSprite("Page"));
    page->SetSortingOrder(order++);
    page->SetColor(Color(1, 1, 1, 0.9f));
    page->OwnNode().SetLocalScale(scale);
    page->OwnNode().SetPosition({x, 0.2f * x});
  }
  const auto moving = Square(kRed, {-0.8f, -0.8f}, order);
  moving->OwnNode().SetLocalScale(0.1f);
  constexpr int kEarned = 2, kZoom = 6, kFrames = 14;
  bool ahead = true;
  const auto stage = [&](int at) {
    if (at == kEarned && ahead) Rendering::EarnCopiesAhead(*_camera);
    moving->OwnNode().SetPosition({-0.8f + 0.001f * static_cast<float>(at % 2), -0.8f});
    _camera->SetOrthographicSize(1 - 0.03f * static_cast<float>(std::max(0, at - kZoom + 1)));
  };
  const auto copied = NotedFrames(kFrames, true, stage);
  ahead = false;
  GpuDevice::Instance().SetSamplesPlainCopies(false);
  const auto blocksAlone = NotedFrames(kFrames, false, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(true);
  int copies = 0;
  for (int at = 0; at < kFrames; ++at) {
    SCOPED_TRACE(at);
    const std::vector<std::string>& notes = copied[at].second;
    EXPECT_TRUE(copied[at].first.pixels == blocksAlone[at].first.pixels);
    const auto made =
        std::ranges::count_if(notes, [](const std::string& note) { return note.starts_with("plain copy of"); });
    EXPECT_EQ(made, at == kEarned + 1 || at == kEarned + 2 ? 1 : 0) << "one page a frame, from the next";
    copies += static_cast<int>(made);
    if (at >= kEarned && at < kZoom) EXPECT_TRUE(Noted(notes, "drawn within")) << "before the zoom";
    if (at >= kZoom) {
      EXPECT_FALSE(Noted(notes, "drawn within")) << "the zoom's frames are drawn whole";
      EXPECT_TRUE(Noted(notes, "sampled from plain copies"));
    }
  }
  EXPECT_EQ(copies, 2) << "not the small page's";
  EXPECT_EQ(GpuDevice::CopyBytes(), size_t{2} * kSide * kSide * 4);
  EXPECT_FALSE(copied[kFrames - 1].first.pixels == copied[kFrames - 2].first.pixels) << "the camera zooms";
}

// Where the copies' room is taken, a page that a camera about to zoom shows over half of the screen takes the room of
// the copy of a page that frames drawn within boxes have come to draw little of, and the zoom samples its copy.
TEST_F(Drawing, ACameraAboutToZoomTakesTheRoomOfACopyThatFramesDrawLittleOf) {
  constexpr int kSmall = 64, kLarge = 128;
  const SpriteAtlas turned(
      "", MixedBlocksSheet({{.name = "Page", .width = kSmall, .height = kSmall, .size = Vec2(kSmall)}}));
  const SpriteAtlas room(
      "", MixedBlocksSheet({{.name = "Page", .width = kLarge, .height = kLarge, .size = Vec2(kLarge)}}, kLarge));
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  const auto backdrop = Spawn<SpriteRenderer>();
  backdrop->SetSprite(room.GetSprite("Page"));
  backdrop->SetSortingOrder(1);
  backdrop->SetColor(Color(1, 1, 1, 0.9f));
  backdrop->OwnNode().SetLocalScale(1.2f);
  const auto turning = Spawn<SpriteRenderer>();
  turning->SetSprite(turned.GetSprite("Page"));
  turning->SetSortingOrder(2);
  // Large for long enough to earn its copy, then a speck for long enough to draw little of it on average.
  constexpr int kShrunk = 40, kEarned = 250, kZoom = 254, kFrames = 260;
  bool ahead = true;
  const auto stage = [&](int at) {
    turning->OwnNode().SetLocalEulerAngles({0, 0, 0.7f * static_cast<float>(at) + 3});
    turning->OwnNode().SetLocalScale(at < kShrunk ? 1.6f : 0.05f);
    if (at == kEarned && ahead) Rendering::EarnCopiesAhead(*_camera);
    _camera->SetOrthographicSize(1 - 0.03f * static_cast<float>(std::max(0, at - kZoom + 1)));
  };
  // Room for the turning page's copy, and for the other's only without it.
  const size_t others = GpuDevice::kMostCopyBytes - size_t{kSmall} * kSmall * 4 - size_t{kLarge} * kLarge * 4 + 1000;
  ASSERT_TRUE(GpuDevice::TakeCopyRoom(others));
  const auto copied = NotedFrames(kFrames, true, stage);
  const size_t copiedBytes = GpuDevice::CopyBytes() - others;
  ahead = false;
  GpuDevice::Instance().SetSamplesPlainCopies(false);
  const auto blocksAlone = NotedFrames(kFrames, false, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(true);
  GpuDevice::GiveCopyRoom(others);
  int turnedCopies = 0, roomCopies = 0;
  for (int at = 0; at < kFrames; ++at) {
    SCOPED_TRACE(at);
    EXPECT_TRUE(copied[at].first.pixels == blocksAlone[at].first.pixels);
    turnedCopies += Noted(copied[at].second, fmt::format("plain copy of  {}x{}", kSmall, kSmall));
    roomCopies += Noted(copied[at].second, fmt::format("plain copy of  {}x{}", kLarge, kLarge));
    if (at >= kZoom) EXPECT_TRUE(Noted(copied[at].second, "sampled from plain copies"));
  }
  EXPECT_EQ(turnedCopies, 1);
  EXPECT_EQ(roomCopies, 1);
  EXPECT_TRUE(Noted(copied[kEarned + 1].second, fmt::format("plain copy of  {}x{}", kLarge, kLarge)));
  EXPECT_EQ(copiedBytes, size_t{kLarge} * kLarge * 4) << "the turning page's copy gave its room";
}

// A sprite of a page in blocks of 160 a side about to turn over the whole screen in frames drawn whole, as rays over a
// zoom, earns a plain copy ahead of only its own rows and columns, each folded into 64, made in the frame after: the
// frames after it sample that copy and look as drawn from the blocks, to the bit; a second sprite of the page beside
// it, which the copy lacks, samples the blocks.
TEST_F(Drawing, ASpriteAboutToTurnOverTheScreenEarnsACopyOfItsOwnRowsAndColumnsAhead) {
  constexpr int kSide = 160;
  // Columns and rows 100-147 from the top left, which fold into 64 with their spare ones but not into 32.
  const SpriteAtlas atlas(
      "", MixedBlocksSheet({{.name = "Rays", .x = 100, .y = 100, .width = 48, .height = 48, .size = Vec2(48)},
                            {.name = "Beside", .x = 8, .y = 8, .width = 48, .height = 48, .size = Vec2(48)}},
                           kSide));
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  const auto rays = Spawn<SpriteRenderer>();
  rays->SetSprite(atlas.GetSprite("Rays"));
  rays->SetSortingOrder(1);
  rays->SetColor(Color(1, 1, 1, 0.8f));
  // Over a square of another picture, in a batch of its own.
  const auto between = Square(kBlue, {0.3f, 0.3f}, 2);
  between->OwnNode().SetLocalScale(0.3f);
  const auto beside = Spawn<SpriteRenderer>();
  beside->SetSprite(atlas.GetSprite("Beside"));
  beside->SetSortingOrder(3);
  beside->OwnNode().SetPosition({0.3f, 0.3f});
  constexpr int kEarned = 2, kFrames = 12;
  bool ahead = true;
  const auto stage = [&](int at) {
    rays->OwnNode().SetLocalEulerAngles({0, 0, 3.1f * static_cast<float>(at) + 1});
    rays->OwnNode().SetLocalScale(5 + 0.2f * static_cast<float>(at));
    if (at == kEarned && ahead) Rendering::EarnCopyOfSpriteAhead(*atlas.GetSprite("Rays"));
  };
  const auto copied = NotedFrames(kFrames, false, stage);
  const size_t copiedBytes = GpuDevice::CopyBytes();
  ahead = false;
  GpuDevice::Instance().SetSamplesPlainCopies(false);
  const auto blocksAlone = NotedFrames(kFrames, false, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(true);
  int made = 0;
  for (int at = 0; at < kFrames; ++at) {
    SCOPED_TRACE(at);
    EXPECT_TRUE(copied[at].first.pixels == blocksAlone[at].first.pixels);
    made += Noted(copied[at].second,
                  fmt::format("plain copy of  {0}x{0} made on the renderer, 64 rows, 64 columns", kSide));
    EXPECT_EQ(Noted(copied[at].second, "sampled from plain copies"), at > kEarned + 1);
  }
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(Noted(copied[kEarned + 1].second, "plain copy of"));
  EXPECT_EQ(copiedBytes, size_t{64} * 64 * 4);
  EXPECT_FALSE(copied[kFrames - 1].first.pixels == copied[kFrames - 2].first.pixels) << "the rays turn";
}

// A page that earned a copy ahead of a sprite's turn, or of a camera's move, and is let go before the frame that would
// make it, as a window closed in the frame that readied its rays: the frames after it copy nothing, and read nothing of
// the page that is gone.
TEST_F(Drawing, LetsGoOfAPageThatEarnedACopyAheadBeforeItIsMade) {
  for (const bool ofSprite : {true, false}) {
    SCOPED_TRACE(ofSprite ? "ahead of a sprite's turn" : "ahead of a camera's move");
    StripedBackdrop()->OwnNode().SetLocalScale(4);
    auto atlas = std::make_unique<SpriteAtlas>(
        "", MixedBlocksSheet({{.name = "Rays", .width = 64, .height = 64, .size = Vec2(64)}}));
    const auto rays = Spawn<SpriteRenderer>();
    rays->SetSprite(atlas->GetSprite("Rays"));
    rays->SetSortingOrder(1);
    rays->SetColor(Color(1, 1, 1, 0.8f));
    rays->OwnNode().SetLocalScale(3);
    Rendering::SetDrawsOnlyChanges(false);
    Rendering::Screenshot();
    if (ofSprite) {
      Rendering::EarnCopyOfSpriteAhead(*atlas->GetSprite("Rays"));
    } else {
      Rendering::EarnCopiesAhead(*_camera);
    }
    rays->SetSprite(nullptr);
    atlas.reset();
    FrameNotes::Listen(true);
    for (int frame = 0; frame < 3; ++frame) {
      Rendering::Screenshot();
      EXPECT_FALSE(Noted(FrameNotes::Take(), "plain copy of")) << "frame " << frame;
    }
    FrameNotes::Listen(false);
    Rendering::SetDrawsOnlyChanges(true);
    EXPECT_EQ(GpuDevice::CopyBytes(), 0u);
  }
}

// Two sprites far apart on a page in blocks, one batch, that turn and grow over a tenth of the screen and more
// within their boxes: the page is sampled from a plain copy of only their rows, folded into half of the page's rows,
// and every frame looks as drawn whole from the blocks. A third sprite of rows that the copy lacks, come into the same
// batch, has the batch sample the blocks again, until a copy of the whole page is earned.
TEST_F(Drawing, SamplesAPlainCopyOfOnlyTheRowsThatItsSpritesShow) {
  constexpr int kWide = 64, kHigh = 128;
  // Of a page of 128 a side, rows 8-31 and 100-123 from the top, which fold into 64 rows but not 32; rows 40-63 meet
  // the second there.
  std::vector<SheetData::Region> regions;
  for (const auto& [name, top] : {std::pair{"High", 8}, {"Low", 100}, {"Middle", 40}})
    regions.push_back({.name = name, .y = top, .width = kWide, .height = 24, .size = Vec2(kWide, 24)});
  const SpriteAtlas atlas("", MixedBlocksSheet(std::move(regions), kHigh));
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  std::vector<Ref<SpriteRenderer>> turning;
  for (const char* name : {"High", "Low", "Middle"}) {
    turning.push_back(Spawn<SpriteRenderer>());
    turning.back()->SetSprite(atlas.GetSprite(name));
    turning.back()->SetSortingOrder(1);
    turning.back()->SetColor(Color(1, 1, 1, 0.9f));
  }
  turning[2]->OwnNode().SetActive(false);
  constexpr int kFrames = 56, kThird = 44;
  const auto stage = [&](int at) {
    for (size_t i = 0; i < turning.size(); ++i) {
      Node& node = turning[i]->OwnNode();
      const float side = i == 1 ? -1.f : 1.f;
      node.SetLocalEulerAngles({0, 0, side * (0.03f * static_cast<float>(at) + 0.2f)});
      node.SetLocalScale(1.2f * (1 + 0.005f * static_cast<float>(at)));
      node.SetPosition({0.05f * side, 0.4f * side - (i == 2 ? 0.4f : 0)});
    }
    turning[2]->OwnNode().SetActive(at >= kThird);
  };
  const auto copied = NotedFrames(kFrames, true, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(false);
  const auto blocksAlone = NotedFrames(kFrames, false, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(true);
  int folded = 0, sampled = 0;
  bool whole = false;
  for (int at = 0; at < kFrames; ++at) {
    SCOPED_TRACE(at);
    const std::vector<std::string>& notes = copied[at].second;
    EXPECT_TRUE(copied[at].first.pixels == blocksAlone[at].first.pixels);
    folded += NotedWithin(notes, "made on the renderer, 64 rows");
    sampled += at < kThird && Noted(notes, "sampled from plain copies");
    if (at >= kThird && !whole) EXPECT_FALSE(Noted(notes, "sampled from plain copies")) << "rows it lacks";
    whole = whole || (at >= kThird && Noted(notes, "plain copy of") && !NotedWithin(notes, " rows"));
    EXPECT_FALSE(Noted(blocksAlone[at].second, "sampled from plain copies"));
  }
  EXPECT_EQ(folded, 1);
  EXPECT_GE(sampled, 8) << "the frames after the copy";
  EXPECT_FALSE(copied[kFrames - 1].first.pixels == copied[kFrames - 2].first.pixels);
  EXPECT_FALSE(copied[kThird - 1].first.pixels == copied[kThird].first.pixels) << "the third shows";
}

// Sprites of a large page in blocks whose rows meet when folded into any power of two below the page's, but whose
// columns lie apart, one batch turning over a tenth of the screen within its boxes: the page is sampled from a copy of
// only their areas, folded into 32 rows, each in its own columns, and every frame looks as drawn whole from the blocks.
// A sprite that passed through the boxes in the first frames, in rows that meet one's own in every fold, is forgotten
// once two seconds have gone without it. A sprite come into the batch in the columns of one of them and in rows that
// meet its own has the batch sample the blocks, until a copy that holds it too is earned.
TEST_F(Drawing, SamplesAPlainCopyOfOnlyTheAreasOfItsSpritesWhoseRowsMeetInColumnsApart) {
  constexpr int kSide = 1024;
  // From the page's top: Left at rows 8-31 and Right at rows 72-95, 64 apart, in columns 4-59 and 72-127; Under in
  // Left's columns and Right's rows; Passing in Left's columns, 512 rows below it.
  std::vector<SheetData::Region> regions;
  for (const auto& [name, left, top] :
       {std::tuple{"Left", 4, 8}, {"Right", 72, 72}, {"Under", 8, 72}, {"Passing", 4, 520}})
    regions.push_back({.name = name, .x = left, .y = top, .width = 56, .height = 24, .size = Vec2(56, 24)});
  const SpriteAtlas atlas("", MixedBlocksSheet(std::move(regions), kSide));
  StripedBackdrop()->OwnNode().SetLocalScale(4);
  std::vector<Ref<SpriteRenderer>> turning;
  for (const char* name : {"Left", "Right", "Under", "Passing"}) {
    turning.push_back(Spawn<SpriteRenderer>());
    turning.back()->SetSprite(atlas.GetSprite(name));
    turning.back()->SetSortingOrder(1);
    turning.back()->SetColor(Color(1, 1, 1, 0.9f));
  }
  constexpr int kPassing = 5, kThird = 150, kFrames = 160;
  const auto stage = [&](int at) {
    for (size_t i = 0; i < turning.size(); ++i) {
      Node& node = turning[i]->OwnNode();
      const float side = i % 2 ? -1.f : 1.f;
      node.SetLocalEulerAngles({0, 0, side * (0.02f * static_cast<float>(at) + 0.2f)});
      node.SetLocalScale(1.4f * (1 + 0.002f * static_cast<float>(at)));
      node.SetPosition({0.5f * side, 0.45f * side - (i >= 2 ? 0.5f : 0)});
    }
    turning[2]->OwnNode().SetActive(at >= kThird);
    turning[3]->OwnNode().SetActive(at < kPassing);
  };
  const auto copied = NotedFrames(kFrames, true, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(false);
  const auto blocksAlone = NotedFrames(kFrames, false, stage);
  GpuDevice::Instance().SetSamplesPlainCopies(true);
  int folded = 0, heldUnder = 0, firstFolded = -1;
  std::vector<int> sampled;
  for (int at = 0; at < kFrames; ++at) {
    SCOPED_TRACE(at);
    const std::vector<std::string>& notes = copied[at].second;
    EXPECT_TRUE(copied[at].first.pixels == blocksAlone[at].first.pixels);
    if (NotedWithin(notes, "made on the renderer, 32 rows")) {
      ++folded;
      firstFolded = firstFolded < 0 ? at : firstFolded;
    }
    heldUnder += NotedWithin(notes, "made on the renderer, 128 rows");
    EXPECT_FALSE(NotedWithin(notes, "plain copy of") && !NotedWithin(notes, " rows")) << "no whole copy";
    if (Noted(notes, "sampled from plain copies")) sampled.push_back(at);
    EXPECT_FALSE(Noted(blocksAlone[at].second, "sampled from plain copies"));
  }
  EXPECT_EQ(folded, 1);
  EXPECT_GE(firstFolded, kPassing + 120) << "the passing sprite is forgotten first";
  EXPECT_LT(firstFolded, kThird - 8);
  EXPECT_EQ(heldUnder, 1);
  EXPECT_TRUE(std::ranges::find(sampled, firstFolded + 1) != sampled.end());
  EXPECT_TRUE(std::ranges::find(sampled, kThird) == sampled.end()) << "Under lies outside the areas held";
  EXPECT_TRUE(std::ranges::find(sampled, kFrames - 1) != sampled.end());
  EXPECT_FALSE(copied[kFrames - 1].first.pixels == copied[kFrames - 2].first.pixels);
  EXPECT_FALSE(copied[kThird - 1].first.pixels == copied[kThird].first.pixels) << "Under shows";
}

// An opaque sprite of a page in blocks over the whole screen, a sprite's or a canvas image's, hides what lies beneath
// it, so that a thing moving there draws nothing, and it is kept with what stands still while a sprite of its own page
// moves over it.
class OpaqueCover : public Drawing, public testing::WithParamInterface<bool> {};

TEST_P(OpaqueCover, HidesWhatMovesBeneathIt) {
  SheetData sheet;
  sheet.pages.push_back({8, 4, RedAndBlueBlocks()});
  sheet.regions.push_back({.name = "Cover", .width = 4, .height = 4, .size = Vec2(4)});
  sheet.regions.push_back({.name = "Mover", .x = 4, .width = 4, .height = 4, .size = Vec2(4)});
  const SpriteAtlas atlas("", std::move(sheet));
  ASSERT_TRUE(atlas.GetSprite("Cover")->opaque);
  const auto hidden = Square(kGreen);
  if (GetParam()) {
    const auto canvas = Spawn<Canvas>("Canvas");
    canvas->SetCamera(_camera.Get());
    const Ref<Node> node = Node::Create("Cover", canvas->GetNode());
    node->GetRect()->SetSizeDelta(Vec2(2000));
    node->GetOrAdd<Image>()->SetSprite(atlas.GetSprite("Cover"));
  } else {
    const auto cover = Spawn<SpriteRenderer>();
    cover->SetSprite(atlas.GetSprite("Cover"));
    cover->SetSortingOrder(1);
    cover->OwnNode().SetLocalScale(60);
  }
  const auto mover = Spawn<SpriteRenderer>();
  mover->SetSprite(atlas.GetSprite("Mover"));
  mover->SetSortingOrder(2);
  mover->OwnNode().SetLocalScale(10);
  // The mover stands still from frame 9 on, while the hidden square goes on moving.
  constexpr int kFrames = 13, kStill = 9;
  const auto stage = [&](int frame) {
    hidden->OwnNode().SetPosition({-0.5f + 0.1f * static_cast<float>(frame), 0});
    mover->OwnNode().SetPosition({-0.6f + 0.1f * static_cast<float>(std::min(frame, kStill)), 0.2f});
  };
  const int64_t leftBefore = Rendering::FramesLeftAsTheyWere();
  const auto kept = NotedFrames(kFrames, true, stage);
  const int64_t left = Rendering::FramesLeftAsTheyWere() - leftBefore;
  const auto whole = NotedFrames(kFrames, false, stage);
  int overGround = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(kept[frame].first.pixels == whole[frame].first.pixels);
    overGround += Noted(kept[frame].second, "ground shown of 3 parts");
  }
  EXPECT_EQ(Shown(0.3f, 0.2f), kBlue);
  EXPECT_EQ(Shown(0.8f, -0.8f), kRed);
  // The frame's own part, the camera's and the cover; the first frames hand the page over and keep the ground.
  EXPECT_GE(overGround, kStill - 4);
  EXPECT_EQ(left, kFrames - kStill - 1) << "the frames in which only the hidden square moved";
}

INSTANTIATE_TEST_SUITE_P(Drawing, OpaqueCover, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Image" : "Sprite"; });

// A window's surface as drivers swap it: one buffer that keeps its picture, two or three that take turns, each holding
// what was drawn into it last, or one wiped at each swap. Each frame drawn in part there draws only its boxes; the
// picture shown must be the frame's wherever what the surface held before was another frame's. The square may also
// stand still for its first frames while its box is told as changed, as a sprite whose colour moves by less than a
// step does: the frame then shows the same pixels there as the one before it, which two buffers in turn hand back.
TEST(KeptBackBuffer, DrawsInPartOnlyOverTheFrameBefore) {
  using PixelBox = DrawList::PixelBox;
  constexpr int kSize = 40, kFrames = 20, kBottom = 28;
  // A backdrop of colours that change across and up, and a square that moves a pixel to the right each frame from
  // `still` on, far from the rows that change nothing.
  const auto scene = [](int shift) {
    Bitmap picture(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x)
        picture.At(x, y) = {static_cast<uint8_t>(6 * x), static_cast<uint8_t>(6 * y), 90, 255};
    }
    for (int y = kBottom; y < kBottom + 4; ++y) {
      for (int x = 2 + shift; x < 6 + shift; ++x) picture.At(x, y) = kRed;
    }
    return picture;
  };
  const PixelBox whole{0, 0, kSize, kSize};
  const auto within = [](const Bitmap& picture, const PixelBox& box) {
    std::vector<Color32> pixels;
    for (int y = box.bottom; y < box.top; ++y) {
      for (int x = box.left; x < box.right; ++x) pixels.push_back(picture.At(x, y));
    }
    return pixels;
  };
  const struct {
    const char* surface;
    int buffers;
    bool wiped;
    int still;
    bool drawsInPart;
  } surfaces[] = {
      {"one buffer that keeps its picture", 1, false, 0, true},
      {"two buffers in turn", 2, false, 0, false},
      {"three buffers in turn", 3, false, 0, false},
      {"one buffer wiped at each swap", 1, true, 0, false},
      {"one buffer that keeps its picture, the square still at first", 1, false, 2, true},
      {"two buffers in turn, the square still at first", 2, false, 2, false},
  };
  for (const auto& [surface, buffers, wiped, still, drawsInPart] : surfaces) {
    SCOPED_TRACE(surface);
    std::vector<Bitmap> chain(buffers, Bitmap(kSize, kSize, kBlack));
    size_t back = 0;
    const KeptBackBuffer::Reader read = [&](const PixelBox& box) { return within(chain[back], box); };
    KeptBackBuffer teller;
    int framesInPart = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      const int shift = std::max(frame - still, 0);
      const Bitmap picture = scene(shift);
      // The square where it was and where it is.
      const PixelBox changed{1 + shift, kBottom, 6 + shift, kBottom + 4};
      const bool inPart = frame > 0 && teller.MayDrawInPart(std::span(&changed, 1), {kSize, kSize}, read);
      if (frame == 0) teller.Pass();
      Bitmap& drawn = chain[back];
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          const PixelBox& box = inPart ? changed : whole;
          if (x >= box.left && x < box.right && y >= box.bottom && y < box.top) drawn.At(x, y) = picture.At(x, y);
        }
      }
      teller.Drawn(read);
      framesInPart += inPart;
      ASSERT_TRUE(drawn.pixels == picture.pixels) << "a pixel of another frame stayed";
      back = (back + 1) % chain.size();
      if (wiped) chain[back] = Bitmap(kSize, kSize, kBlack);
    }
    EXPECT_EQ(teller.Keeps(), drawsInPart);
    if (drawsInPart) EXPECT_GE(framesInPart, kFrames - 3 - still);
    if (!drawsInPart) EXPECT_EQ(framesInPart, 0);
  }
}

// A window whose surface is wiped at each swap, as one of the surfaces above is, is given its frames through a picture
// of the screen that the game keeps: each frame that changed is drawn there within its boxes and copied whole into the
// surface, so that the window shows what a frame drawn whole shows. A frame the same as the one before is neither
// drawn nor copied, and one after the window was uncovered is copied again; a resized window's is drawn whole.
TEST_F(Drawing, AWindowThatLosesItsPictureAtEachSwapIsDrawnInPartThroughAKeptOne) {
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  StripedBackdrop();
  const auto mover = SmallRedMover();
  // It moves up to frame 8 and from 12 on; the window is uncovered at 11 and resized at 13.
  constexpr int kFrames = 16, kUncovered = 11, kResized = 13;
  const auto stage = [&](int frame) {
    const int step = frame < 9 ? frame : frame < 12 ? 8 : frame - 3;
    mover->OwnNode().SetPosition({-0.7f + 0.05f * static_cast<float>(step), 0.7f});
    if (frame == kUncovered) Rendering::DrawNextFrameWhole();
    Screen::SetSize(frame < kResized ? 200 : 160, 200);
  };
  struct Frame {
    bool drawn = false;
    Bitmap shown;
    std::vector<std::string> notes;
  };
  std::vector<Frame> frames;
  FrameNotes::Listen(true);
  for (int frame = 0; frame < kFrames; ++frame) {
    stage(frame);
    FrameNotes::Take();
    Rendering::DrawToWindow();
    std::vector<std::string> notes = FrameNotes::Take();
    frames.push_back({Rendering::WindowFrameDrawn(), ScreenSizedWindow::Shown(), std::move(notes)});
    ScreenSizedWindow::Wipe();
  }
  FrameNotes::Listen(false);
  const auto whole = NotedFrames(kFrames, false, stage);
  constexpr std::string_view kCopied = "kept picture of the screen copied";
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const auto& [drawn, shown, notes] = frames[frame];
    if (drawn) {
      EXPECT_TRUE(shown.pixels == whole[frame].first.pixels) << "as drawn whole";
    } else {
      EXPECT_TRUE(std::ranges::all_of(shown.pixels, [&](Color32 pixel) { return pixel == ScreenSizedWindow::kWiped; }))
          << "no copy";
      EXPECT_FALSE(Noted(notes, kCopied));
    }
  }
  // Once the surface is found to lose its picture, frames that changed little are drawn in part.
  for (const int frame : {5, 6, 7, 8, 12, 14, 15}) {
    EXPECT_TRUE(Noted(frames[frame].notes, "drawn within")) << frame;
    EXPECT_TRUE(Noted(frames[frame].notes, kCopied)) << frame;
  }
  for (const int frame : {9, 10}) EXPECT_FALSE(frames[frame].drawn) << frame;
  EXPECT_TRUE(frames[kUncovered].drawn && Noted(frames[kUncovered].notes, kCopied));
  EXPECT_FALSE(Noted(frames[kUncovered].notes, "drawn within")) << "the kept picture shown again as it stands";
  EXPECT_TRUE(frames[kResized].drawn && !Noted(frames[kResized].notes, "drawn within"));
  ScreenSizedWindow::LeaveTheNextSurfaceToBeTold();
}

// A window resized while the screen is held, as a passage holds it, shows its frame at its new size at once, whether
// its surface keeps its picture or is given its frames through the one kept for it, which is of the old size.
TEST_F(Drawing, AWindowResizedUnderAHeldScreenIsDrawnAtItsNewSize) {
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  StripedBackdrop();
  const auto mover = SmallRedMover();
  constexpr std::string_view kCopied = "kept picture of the screen copied";
  for (const bool wiped : {false, true}) {
    SCOPED_TRACE(wiped ? "wiped at each swap" : "keeping its picture");
    Screen::SetSize(200, 200);
    Rendering::DrawNextFrameWhole();
    FrameNotes::Listen(true);
    std::vector<std::string> notes;
    for (int frame = 0; frame < 8; ++frame) {
      mover->OwnNode().SetPosition({-0.7f + 0.05f * static_cast<float>(frame), 0.7f});
      FrameNotes::Take();
      Rendering::DrawToWindow();
      notes = FrameNotes::Take();
      if (wiped) ScreenSizedWindow::Wipe();
    }
    FrameNotes::Listen(false);
    ASSERT_EQ(Noted(notes, kCopied), wiped) << "given its frames through the kept picture";
    Rendering::HoldScreen();
    Rendering::DrawToWindow();
    ASSERT_TRUE(Rendering::ScreenHeld());
    // As the window's events tell it.
    Rendering::DrawNextFrameWhole();
    Screen::SetSize(160, 200);
    Rendering::DrawToWindow();
    EXPECT_TRUE(Rendering::WindowFrameDrawn());
    EXPECT_FALSE(Rendering::ScreenHeld());
    const Bitmap shown = ScreenSizedWindow::Shown();
    Rendering::EndScreenHold();
    Rendering::SetDrawsOnlyChanges(false);
    Rendering::DrawToWindow();
    Rendering::SetDrawsOnlyChanges(true);
    EXPECT_EQ(shown.LargestColourDifference(ScreenSizedWindow::Shown()), 0) << "as drawn whole at the new size";
    if (wiped) ScreenSizedWindow::LeaveTheNextSurfaceToBeTold();
  }
}

// The picture of the screen kept for such a window is drawn as the window is, from its top, and so is the ground kept
// for it: over a colour that changes across the screen, each frame that the window shows through it, drawn in part
// over the ground, is what drawing it whole in the window itself gives, to the bit.
TEST_F(Drawing, AWindowThatLosesItsPictureShowsThroughTheKeptOneWhatDrawingItWholeThereGives) {
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  const auto stage = ASquareCrossingTheGradedBackdrop(0.4f);
  constexpr int kFrames = 14;
  const auto run = [&](bool onlyChanges) {
    return NotedFrames(kFrames, onlyChanges, stage, [] {
      Rendering::DrawToWindow();
      Bitmap shown = Rendering::WindowFrameDrawn() ? ScreenSizedWindow::Shown() : Bitmap();
      ScreenSizedWindow::Wipe();
      return shown;
    });
  };
  const auto kept = run(true);
  Rendering::DrawNextFrameWhole();
  const auto whole = run(false);
  int throughPicture = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const auto& [shown, notes] = kept[frame];
    if (shown.pixels.empty()) continue;
    throughPicture += Noted(notes, "kept picture of the screen copied") && Noted(notes, "drawn within");
    EXPECT_EQ(shown.LargestColourDifference(whole[frame].first), 0);
  }
  EXPECT_GE(throughPicture, 7);
  ScreenSizedWindow::LeaveTheNextSurfaceToBeTold();
}

// With no display the device opens at the first drawing, while the loaders read the environment on their threads (the
// time zone, for a file's date). A variable added then can move the environment from under them.
TEST(GpuDevice, OpensWithoutAddingToTheEnvironment) {
  if (GpuDevice::IsOpen()) GTEST_SKIP() << "an earlier test of this process opened the device";
  const auto names = [] {
    std::set<std::string> names;
    for (char** entry = environ; *entry; ++entry)
      names.emplace(std::string_view(*entry).substr(0, std::string_view(*entry).find('=')));
    return names;
  };
  const std::set<std::string> before = names();
  GpuDevice::Instance();
  std::vector<std::string> added;
  std::ranges::set_difference(names(), before, std::back_inserter(added));
  EXPECT_THAT(added, testing::IsEmpty());
}

// The device hands a frame's shapes over only where they differ from those it holds: shapes that differ from the frame
// before's only in their last bytes, the tint of the last sprite drawn, are handed over all the same.
TEST_F(Drawing, ShapesThatChangeOnlyInTheirLastBytesAreHandedOverAgain) {
  Square(kGreen, {-0.6f, 0}, 0)->OwnNode().SetLocalScale(0.5f);
  Square(kGreen, {0, 0.6f}, 1)->OwnNode().SetLocalScale(0.5f);
  const auto last = Square(kWhite, {0.6f, 0}, 2);
  last->OwnNode().SetLocalScale(0.5f);
  for (const auto& [tint, shown] : {std::pair(Color::Red(), kRed), std::pair(Color::Blue(), kBlue),
                                    std::pair(Color::Red(), kRed), std::pair(Color::Blue(), kBlue)}) {
    last->SetColor(tint);
    EXPECT_EQ(Shown(0.6f, 0), shown);
    EXPECT_EQ(Shown(-0.6f, 0), kGreen);
  }
}

}  // namespace
}  // namespace velmora
