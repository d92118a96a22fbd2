#include "engine/render/solid_renderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include "engine/assets/asset_kinds.h"
#include "engine/core/frame_notes.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu/gl_context.h"
#include "engine/render/gpu_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/solid_pass.h"
#include "engine/render/sprite_renderer.h"
#include "support/earlier_rooms.h"
#include "support/engine_test.h"
#include "support/graded_glass.h"
#include "support/screen_sized_window.h"

namespace velmora {
namespace {

// A cube of one unit, each face clockwise seen from outside.
SolidMeshPtr Cube(Color32 color) {
  auto mesh = std::make_shared<SolidMesh>();
  for (const Vec3 n : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
    const Vec3 up = n.y != 0 ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 right = glm::cross(up, -n);
    const auto first = static_cast<uint16_t>(mesh->vertices.size());
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
      mesh->vertices.push_back({.position = 0.5f * (n + right * corner.x + up * corner.y),
                                .normal = n,
                                .uv = corner * 0.5f + 0.5f,
                                .color = color});
    }
    for (const int i : {0, 1, 2, 0, 2, 3}) mesh->indices.push_back(first + i);
  }
  mesh->Complete();
  return mesh;
}

// A cube of one unit whose faces are each made of `tiles` × `tiles` squares, each face's triangles after the last
// face's: a thing of many triangles, some of them turned toward the camera and some away.
SolidMeshPtr TiledCube(Color32 color, int tiles) {
  auto mesh = std::make_shared<SolidMesh>();
  for (const Vec3 n : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
    const Vec3 up = n.y != 0 ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 right = glm::cross(up, -n);
    for (int row = 0; row < tiles; ++row) {
      for (int column = 0; column < tiles; ++column) {
        const auto first = static_cast<uint16_t>(mesh->vertices.size());
        for (const Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
          const Vec2 at = (Vec2(column, row) + corner) * 2.f / static_cast<float>(tiles) - 1.f;
          mesh->vertices.push_back(
              {.position = 0.5f * (n + right * at.x + up * at.y), .normal = n, .uv = at * 0.5f + 0.5f, .color = color});
        }
        for (const int i : {0, 1, 2, 0, 2, 3}) mesh->indices.push_back(first + i);
      }
    }
  }
  mesh->Complete();
  return mesh;
}

// A shape of one unit with its six corners on the axes, each face clockwise seen from outside: turned askew, the
// corners of its box stand out far past its sides.
SolidMeshPtr Octahedron(Color32 color) {
  auto mesh = std::make_shared<SolidMesh>();
  for (int signs = 0; signs < 8; ++signs) {
    Vec3 corners[3];
    for (int axis = 0; axis < 3; ++axis) {
      corners[axis] = Vec3(0);
      corners[axis][axis] = signs & (1 << axis) ? -0.5f : 0.5f;
    }
    const Vec3 out = corners[0] + corners[1] + corners[2];
    if (glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), out) < 0) {
      std::swap(corners[1], corners[2]);
    }
    for (const Vec3 corner : corners) {
      mesh->indices.push_back(static_cast<uint16_t>(mesh->vertices.size()));
      mesh->vertices.push_back({.position = corner, .normal = glm::normalize(out), .uv = Vec2(0.5f), .color = color});
    }
  }
  mesh->Complete();
  return mesh;
}

// A quad a little askew over the whole of its camera's view, its colour changing from its bottom to its top.
class Gradient : public Renderer {
 protected:
  void DrawShapes(DrawList& list, const Camera&) override {
    const Color low(0.1f, 0.3f, 0.9f, 1), high(0.9f, 0.5f, 0.2f, 1);
    list.AddQuad(nullptr, {Vertex{{-1.137f, -1.0913f, 0}, {}, low}, Vertex{{-1.071f, 1.1291f, 0}, {}, high},
                           Vertex{{1.113f, 1.0177f, 0}, {}, high}, Vertex{{1.0391f, -1.173f, 0}, {}, low}});
  }
};

// A screen of 200 pixels a side that shows the world from -1 to 1, looking along +z.
class SolidDrawing : public EngineTest {
 protected:
  // What the device keeps is kept between frames that are drawn: a frame the same as the one before, which the screen
  // would be left showing, is drawn too.
  SolidDrawing() {
    Screen::SetSize(200, 200);
    _camera->SetOrthographicSize(1);
    _camera->SetBackgroundColor(Color::Black());
    _camera->OwnNode().SetPosition({0, 0, -10});
    Rendering::SetDrawsOnlyChanges(false);
  }
  ~SolidDrawing() override {
    Rendering::SetDrawsOnlyChanges(true);
    Screen::Reset();
  }

  static Ref<SolidRenderer> Place(const SolidMeshPtr& mesh, Vec3 at, std::string_view shader = "Lit") {
    const auto renderer = Spawn<SolidRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetMaterial(Material::Create(shader));
    renderer->SetCastsShadow(false);
    renderer->OwnNode().SetPosition(at);
    return renderer;
  }

  // A flat green rectangle between those corners at depth 0.5, drawn with the flat lists after the lit things.
  static Ref<MeshRenderer> SpawnGreenFlat(Vec2 low, Vec2 high) {
    const auto flat = std::make_shared<Mesh>();
    for (const Vec2 corner : {low, Vec2(low.x, high.y), high, Vec2(high.x, low.y)}) {
      flat->vertices.push_back({ToVec3(corner, 0.5f), Vec2(0), Color::Green()});
    }
    flat->indices = {0, 1, 2, 0, 2, 3};
    const auto renderer = Spawn<MeshRenderer>();
    renderer->SetMesh(flat);
    renderer->SetMaterial(Material::Shared("Solid"));
    return renderer;
  }

  // `count` frames drawn with the still things kept or all drawn afresh, each screenshot and its draw calls: `begin`
  // sets the scene back first, and `step` moves things before each frame.
  static std::pair<std::vector<Bitmap>, std::vector<int>> DrawFrames(bool keeps, int count,
                                                                     const std::function<void()>& begin,
                                                                     const std::function<void(int)>& step) {
    GpuDevice& device = GpuDevice::Instance();
    device.SetKeepsStillSolids(keeps);
    begin();
    std::vector<Bitmap> pictures;
    std::vector<int> calls;
    for (int frame = 0; frame < count; ++frame) {
      step(frame);
      pictures.push_back(Rendering::Screenshot());
      calls.push_back(Rendering::LastFrameStats().drawCalls);
    }
    device.SetKeepsStillSolids(true);
    return {pictures, calls};
  }

  struct NotedFrame {
    Bitmap picture;
    std::vector<std::string> notes;
    int64_t depthWipes = 0;
    bool Noted(std::string_view note) const { return std::ranges::find(notes, note) != notes.end(); }
    // What the notes of `format` ("... %dx%d") covered, in pixels, and how many there were: a note made more than once
    // in a frame ends in " xN".
    std::pair<int64_t, int> Covered(const char* format) const {
      std::pair<int64_t, int> covered;
      for (const std::string& note : notes) {
        int width = 0, height = 0, times = 1;
        if (std::sscanf(note.c_str(), format, &width, &height) != 2) continue;
        if (const size_t mark = note.rfind(" x"); mark != std::string::npos) std::sscanf(&note[mark], " x%d", &times);
        covered.first += int64_t{width} * height * times;
        covered.second += times;
      }
      return covered;
    }
  };
  // `count` frames drawn with the still things kept and again all drawn afresh, each frame's picture (what `draw`
  // draws and gives) expected alike both ways, with the notes that each frame made: `begin` sets the scene back before
  // each way, and `step` moves things before each frame. Gives the kept frames, then those drawn afresh.
  static std::pair<std::vector<NotedFrame>, std::vector<NotedFrame>> DrawKeptAndAfresh(
      int count, const std::function<void()>& begin, const std::function<void(int)>& step,
      const std::function<Bitmap()>& draw = [] { return Rendering::Screenshot(); }) {
    const auto run = [&](bool keeps) {
      GpuDevice& device = GpuDevice::Instance();
      device.SetKeepsStillSolids(keeps);
      begin();
      FrameNotes::Listen(true);
      std::vector<NotedFrame> frames;
      for (int frame = 0; frame < count; ++frame) {
        step(frame);
        FrameNotes::Take();
        Bitmap picture = draw();
        frames.push_back({std::move(picture), FrameNotes::Take()});
      }
      FrameNotes::Listen(false);
      device.SetKeepsStillSolids(true);
      return frames;
    };
    auto kept = run(true);
    auto fresh = run(false);
    for (int frame = 0; frame < count; ++frame) {
      EXPECT_TRUE(kept[frame].picture.pixels == fresh[frame].picture.pixels) << "frame " << frame;
    }
    return {std::move(kept), std::move(fresh)};
  }

  static Color32 Shown(const Bitmap& picture, float x, float y) { return picture.At(100 + x * 100, 100 - y * 100); }

  // A light that shadows things on a floor just below them, and `_camera` looking down on them at a slant.
  void LightTheFloorSeenAtASlant() {
    const auto light = Spawn<SolidLighting>();
    light->floorHeight = -0.6f;
    light->shadowDarkness = 0.8f;
    _camera->OwnNode().SetPosition({0, 3, -6});
    _camera->OwnNode().LookAt({0, 0, 0});
  }

  struct OverALawn {
    Bitmap stripes;
    TexturePtr lawn;
    Ref<SpriteRenderer> backdrop;
    std::vector<Ref<SolidRenderer>> things;
  };
  // A striped lawn that a camera of its own draws before `_camera`, which then wipes only the depth, as a 3D level
  // draws its board; and six things over it seen from above at a slant, every other one casting a shadow.
  OverALawn StageOverALawn() {
    constexpr int kBackdropLayer = 13;
    LightTheFloorSeenAtASlant();
    const auto behind = Spawn<Camera>("BackdropCamera");
    behind->SetDepth(-1);
    behind->SetOrthographicSize(1);
    behind->SetCullingMask(1u << kBackdropLayer);
    behind->OwnNode().SetPosition({0, -50, -10});
    OverALawn staged{.stripes = Bitmap(8, 8, {40, 160, 60, 255})};
    for (int x = 0; x < 8; ++x) staged.stripes.At(x, 2) = staged.stripes.At(x, 3) = {200, 220, 120, 255};
    staged.lawn = Texture::FromBitmap("lawn", staged.stripes);
    staged.backdrop = Spawn<SpriteRenderer>("Backdrop");
    staged.backdrop->SetSprite(Sprite::FromTexture(staged.lawn));
    staged.backdrop->SetDrawMode(SpriteDrawMode::Sliced);
    staged.backdrop->SetSize({2.2f, 2.2f});
    staged.backdrop->OwnNode().SetLayer(kBackdropLayer);
    staged.backdrop->OwnNode().SetPosition({0, -50, 0});
    _camera->SetClear(CameraClear::Depth);
    _camera->SetCullingMask(~(1u << kBackdropLayer));
    for (int i = 0; i < 6; ++i) {
      staged.things.push_back(
          Place(i % 2 ? _white : _red, {-0.7f + 0.28f * i, 0.2f * (i % 3) - 0.2f, 0.15f * i - 0.4f}));
      staged.things.back()->OwnNode().SetLocalScale(0.3f);
      staged.things.back()->SetCastsShadow(i % 2 == 0);
    }
    return staged;
  }

  // A waiting screen drawn before the lawn's cameras, and those cameras (`_camera` and the lawn's own), which a test
  // holds ahead of the frames, as the wait before a 3D level shows its screen while the level's views are drawn ahead.
  struct ViewAhead {
    Ref<Camera> waiting;
    std::vector<Camera*> held;
  };
  ViewAhead StageAViewAhead() {
    ViewAhead ahead{.waiting = Spawn<Camera>("WaitingCamera"), .held = {_camera.Get()}};
    ahead.waiting->SetDepth(-2);
    ahead.waiting->SetCullingMask(0);
    ahead.waiting->SetBackgroundColor(Color(0.1f, 0.1f, 0.2f, 1));
    for (Camera* camera : Camera::All()) {
      if (camera->OwnNode().Name() == "BackdropCamera") ahead.held.push_back(camera);
    }
    EXPECT_EQ(ahead.held.size(), 2u) << "the lawn's camera and the things'";
    return ahead;
  }

  // The lawn and its things, a view of them held ahead, and a window open over them, to which the lawn is handed over
  // ahead of the level as the game does once the window is open.
  struct AViewAheadInAWindow {
    explicit AViewAheadInAWindow(SolidDrawing& test) : staged(test.StageOverALawn()), view(test.StageAViewAhead()) {
      if (window.Open()) Rendering::Prepare(*staged.lawn);
    }
    // A frame drawn to the window, and what it showed.
    Bitmap Draw() const {
      Rendering::DrawToWindow();
      return window.Shown();
    }
    OverALawn staged;
    ViewAhead view;
    ScreenSizedWindow window;
  };

  // The pixels of the view drawn ahead in the first `frames` of `kept`.
  static int64_t DrawnAhead(const std::vector<NotedFrame>& kept, int frames) {
    int64_t ahead = 0;
    for (int frame = 0; frame < frames; ++frame) ahead += kept[frame].Covered("view drawn ahead in %dx%d").first;
    return ahead;
  }

  // A camera drawn after `_camera`, at `depth`, that wipes the depth and draws only `layer`, which `_camera` no longer
  // draws, looking at the world's strip at height `y`: as the bar and the interface over a 3D level's things do.
  Ref<Camera> SpawnCameraOver(const char* name, int depth, int layer, float y) {
    _camera->SetCullingMask(_camera->CullingMask() & ~(1u << layer));
    const auto over = Spawn<Camera>(name);
    over->SetDepth(static_cast<float>(depth));
    over->SetClear(CameraClear::Depth);
    over->SetOrthographicSize(1);
    over->SetCullingMask(1u << layer);
    over->OwnNode().SetPosition({0, y, -10});
    return over;
  }

  struct AWindow {
    Ref<SpriteRenderer> dim, panel;
  };
  // A window over `_camera`'s things, as one over a level: a dim over the whole screen and a panel of `glass`, both
  // sliced, on a layer that a camera of its own draws after `_camera`.
  AWindow SpawnAWindow(const Bitmap& glass) {
    constexpr int kWindowLayer = 5;
    SpawnCameraOver("WindowCamera", 5, kWindowLayer, 80);
    const auto dim = Spawn<SpriteRenderer>("Dim");
    dim->SetSprite(Sprite::FromTexture(Texture::FromBitmap("dim", Bitmap(4, 4, {20, 15, 46, 255}))));
    dim->SetSize({4, 4});
    const auto panel = Spawn<SpriteRenderer>("Panel");
    panel->SetSprite(Sprite::FromTexture(Texture::FromBitmap("glass", glass)));
    panel->SetSortingOrder(1);
    for (const Ref<SpriteRenderer>& part : {dim, panel}) {
      part->SetDrawMode(SpriteDrawMode::Sliced);
      part->OwnNode().SetLayer(kWindowLayer);
      part->OwnNode().SetPosition({0, 80, 0});
    }
    return {dim, panel};
  }

  // A yellow sprite 20 pixels a side on `layer`, there: a flat part that never tests depth.
  static Ref<SpriteRenderer> SpawnYellowSquare(int layer, Vec3 at) {
    const auto square = Spawn<SpriteRenderer>();
    square->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", Bitmap(20, 20, {250, 200, 40, 255}))));
    square->OwnNode().SetLayer(layer);
    square->OwnNode().SetPosition(at);
    return square;
  }

  // SpawnGreenFlat's mesh on `layer`, at height `y` and far off in its camera: behind where the things' depth would
  // be, were it not wiped.
  static Ref<MeshRenderer> SpawnFarGreenFlat(int layer, float y, Vec2 low, Vec2 high) {
    const auto flat = SpawnGreenFlat(low, high);
    flat->OwnNode().SetLayer(layer);
    flat->OwnNode().SetPosition({0, y, 60});
    return flat;
  }

  // SpawnAWindow's window over the lawn's things, opening over frames 1 to kWindowOpens and standing after, with a
  // yellow square beneath its dim that breathes throughout, as the window before a level opens over the 3D lobby: the
  // step for each frame, the square blown up six times in frame `blownUp`.
  static constexpr int kWindowOpens = 12;
  std::function<void(int)> OpenAWindowOverABreathingSquare(int blownUp = -1) {
    const auto [dim, panel] = SpawnAWindow(Bitmap(16, 16, {200, 200, 90, 160}));
    const auto square = SpawnYellowSquare(5, {0.5f, 79.4f, 0});
    square->SetSortingOrder(-1);
    return [dim, panel, square, blownUp](int frame) {
      const float open = std::clamp(static_cast<float>(frame) / kWindowOpens, 0.f, 1.f);
      dim->SetAlpha(0.74f * open);
      panel->SetSize({1.4f * open, open});
      square->OwnNode().SetLocalScale(frame == blownUp ? 6 : 1 + 0.05f * static_cast<float>(frame % 3));
    };
  }

  // `count` frames drawn within the boxes of what changed over the kept picture, or drawn whole with nothing kept, the
  // first of them whole either way: `step` moves things before each frame and `draw` draws it and gives its picture.
  // Each frame's picture, notes and depth wipes.
  static std::vector<NotedFrame> DrawInPartOrWhole(bool inPart, int count, const std::function<void(int)>& step,
                                                   const std::function<Bitmap()>& draw) {
    Rendering::SetDrawsOnlyChanges(inPart);
    GpuDevice::Instance().SetKeepsStillSolids(inPart);
    Rendering::DrawNextFrameWhole();
    FrameNotes::Listen(true);
    std::vector<NotedFrame> frames;
    for (int frame = 0; frame < count; ++frame) {
      step(frame);
      FrameNotes::Take();
      const int64_t wipes = GpuDevice::DepthWipes();
      Bitmap picture = draw();
      frames.push_back({std::move(picture), FrameNotes::Take(), GpuDevice::DepthWipes() - wipes});
    }
    FrameNotes::Listen(false);
    Rendering::SetDrawsOnlyChanges(false);
    GpuDevice::Instance().SetKeepsStillSolids(true);
    return frames;
  }

  // Each frame drawn in part checked alike to the bit with the same frame drawn whole; answers how many of those drawn
  // in part `counted` holds for.
  static int AlikeCounting(const std::vector<NotedFrame>& inPart, const std::vector<NotedFrame>& whole,
                           const std::function<bool(const NotedFrame&)>& counted) {
    int count = 0;
    for (size_t frame = 0; frame < inPart.size(); ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(inPart[frame].picture.LargestColourDifference(whole[frame].picture), 0);
      count += counted(inPart[frame]) ? 1 : 0;
    }
    return count;
  }

  // Whether one of the frame's notes starts so.
  static bool Noted(const NotedFrame& frame, std::string_view start) {
    return std::ranges::any_of(frame.notes, [&](const std::string& note) { return note.starts_with(start); });
  }

  // The screen in `count` frames drawn in part and then the same frames drawn whole, each frame of the one alike to
  // the other's to the bit: the frames drawn in part.
  static std::vector<NotedFrame> ScreensInPartAsWhole(int count, const std::function<void(int)>& step) {
    const auto screenshot = [] { return Rendering::Screenshot(); };
    auto inPart = DrawInPartOrWhole(true, count, step, screenshot);
    const auto whole = DrawInPartOrWhole(false, count, step, screenshot);
    for (int frame = 0; frame < count; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(inPart[frame].picture.pixels == whole[frame].picture.pixels);
    }
    return inPart;
  }

  // Six things over a lawn, one moving, one of them leaving in frame 5 and another joining in frame 8: each of those
  // two frames drawn within its boxes, and alike to the bit to the same frame drawn whole.
  void LeaveAndJoinWithinTheirBoxes() {
    const auto staged = StageOverALawn();
    const auto joining = Place(_white, {0.5f, -0.5f, 0.3f});
    joining->OwnNode().SetLocalScale(0.3f);
    constexpr int kFrames = 12, kLeaves = 5, kJoins = 8;
    const auto stage = [&](int frame) {
      staged.things[1]->OwnNode().SetPosition({-0.45f + 0.02f * static_cast<float>(frame), -0.05f, -0.25f});
      staged.things[4]->SetEnabled(frame < kLeaves);
      joining->SetEnabled(frame >= kJoins);
    };
    const auto inPart = ScreensInPartAsWhole(kFrames, stage);
    for (const int frame : {kLeaves, kJoins}) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(std::ranges::any_of(inPart[frame].notes,
                                      [](const std::string& note) { return note.starts_with("drawn within"); }));
      EXPECT_FALSE(inPart[frame].Noted("drawn whole after all"));
      EXPECT_FALSE(inPart[frame - 1].picture.pixels == inPart[frame].picture.pixels);
    }
  }

  Ref<Camera> _camera = Spawn<Camera>();
  SolidMeshPtr _white = Cube({230, 230, 230, 255});
  SolidMeshPtr _red = Cube({220, 40, 40, 255});
};

TEST_F(SolidDrawing, ShowsTheNearerOuterSideLitAndNothingBehindIt) {
  Place(_red, {0, 0, 0});
  Place(_white, {0.3f, 0, 2});
  const Bitmap picture = Rendering::Screenshot();
  const Color32 front = Shown(picture, 0, 0);
  EXPECT_GT(front.r, 60);
  EXPECT_LT(front.g, front.r / 2) << "the red cube hides the white one behind it";
  EXPECT_GT(Shown(picture, 0.7f, 0).g, 60) << "the white one shows beside it";
  EXPECT_EQ(Shown(picture, -0.8f, 0), (Color32{0, 0, 0, 255}));

  // From inside, a cube shows nothing: only outer sides are drawn.
  _camera->OwnNode().SetPosition({0, 0, 0});
  _camera->SetNearClip(0.01f);
  _camera->SetCullingMask(1);
  EXPECT_LT(Shown(Rendering::Screenshot(), -0.4f, 0).r, 40);
}

TEST_F(SolidDrawing, TheKeyLightBrightensTheSidesItFaces) {
  const auto cube = Place(_white, {0, 0, 0});
  cube->OwnNode().SetEulerAngles({30, 40, 0});
  const auto light = Spawn<SolidLighting>();
  light->keyDirection = {0, 0, 1};
  const Color32 facing = Shown(Rendering::Screenshot(), 0, 0);
  light->keyDirection = {0, 0, -1};
  const Color32 away = Shown(Rendering::Screenshot(), 0, 0);
  EXPECT_GT(facing.r, away.r + 40);
}

TEST_F(SolidDrawing, TintSaturationAndContrastChangeThePicture) {
  // Even light from all around shows the colours as they are.
  const auto light = Spawn<SolidLighting>();
  light->keyColor = light->fillColor = Color::Black();
  light->skyColor = light->groundColor = Color::White();
  light->contactDarkness = 0;
  const auto cube = Place(_red, {0, 0, 0});
  const struct {
    const char* name;
    Color tint;
    float saturation, contrast;
    Color32 shown;
  } cases[] = {
      {"plain", Color::White(), 1, 1, {220, 40, 40, 255}},
      {"grey tint", Color{0.5f, 0.5f, 0.5f, 1}, 1, 1, {110, 20, 20, 255}},
      {"no saturation", Color::White(), 0, 1, {94, 94, 94, 255}},
      {"half saturation", Color::White(), 0.5f, 1, {157, 67, 67, 255}},
      {"contrast", Color::White(), 1, 1.5f, {255, 0, 0, 255}},
      {"the game's look", Color::White(), 0.92f, 1.12f, {220, 34, 34, 255}},
  };
  for (const auto& [name, tint, saturation, contrast, shown] : cases) {
    cube->OwnMaterial()->SetColor("_Color", tint);
    cube->OwnMaterial()->SetFloat("_Saturation", saturation);
    cube->OwnMaterial()->SetFloat("_Contrast", contrast);
    const Color32 pixel = Shown(Rendering::Screenshot(), 0, 0);
    EXPECT_NEAR(pixel.r, shown.r, 3) << name;
    EXPECT_NEAR(pixel.g, shown.g, 3) << name;
    EXPECT_NEAR(pixel.b, shown.b, 3) << name;
  }
}

TEST_F(SolidDrawing, ThingsThatCastAShadowDarkenWhereTheyComeDownToTheFloor) {
  const auto light = Spawn<SolidLighting>();
  light->keyColor = light->fillColor = Color::Black();
  light->skyColor = light->groundColor = Color::White();
  light->floorHeight = -1;
  light->contactHeight = 1;
  light->contactDarkness = 0.5f;
  // Two columns standing on the floor, seen from the front.
  const auto casting = Place(_white, {-0.5f, 0, 0}), plain = Place(_white, {0.5f, 0, 0});
  for (const auto& column : {casting, plain}) column->OwnNode().SetLocalScale({0.4f, 2, 0.4f});
  casting->SetCastsShadow(true);
  const Bitmap picture = Rendering::Screenshot();
  const struct {
    const char* name;
    float x, y;
    uint8_t shown;
  } cases[] = {
      {"at its foot, darkened by half", -0.5f, -0.95f, 116},
      {"half the contact height up, eased", -0.5f, -0.5f, 172},
      {"above the contact height", -0.5f, 0.5f, 230},
      {"a thing that casts no shadow", 0.5f, -0.95f, 230},
  };
  for (const auto& [name, x, y, shown] : cases) {
    const Color32 pixel = Shown(picture, x, y);
    EXPECT_NEAR(pixel.r, shown, 3) << name;
    EXPECT_NEAR(pixel.b, shown, 3) << name;
  }
}

TEST_F(SolidDrawing, AnOutlinedThingHasARimOfItsOutlineColour) {
  const auto cube = Place(_red, {0, 0, 0});
  const Color32 outside = Shown(Rendering::Screenshot(), 0.54f, 0);
  cube->OwnMaterial()->SetShader("LitOutline");
  cube->OwnMaterial()->SetColor("_OutlineColor", Color{1, 1, 0.33f, 1});
  cube->OwnMaterial()->SetFloat("_OutlineSize", 0.1f);
  const Bitmap picture = Rendering::Screenshot();
  EXPECT_EQ(outside, (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Shown(picture, 0.54f, 0), (Color32{255, 255, 84, 255}));
  EXPECT_GT(Shown(picture, 0, 0).r, 60) << "the thing itself still shows";
  EXPECT_LT(Shown(picture, 0, 0).g, 60);
}

TEST_F(SolidDrawing, ThingsOfEveryMeshAreLitInOneCall) {
  for (int i = 0; i < 30; ++i) Place(_white, {-0.9f + 0.06f * i, 0, 0})->OwnNode().SetLocalScale(0.05f);
  Place(_red, {0, 0.5f, 0})->OwnNode().SetLocalScale(0.2f);
  const auto outlined = Place(_red, {0, -0.5f, 0}, "LitOutline");
  outlined->OwnNode().SetLocalScale(0.2f);
  const auto shaded = Place(_red, {0.5f, -0.5f, 0});
  shaded->SetCastsShadow(true);
  // Drawn as they are, not kept as a picture, as things that come into sight after frames of none are.
  GpuDevice::Instance().SetKeepsStillSolids(false);
  Rendering::Screenshot();
  GpuDevice::Instance().SetKeepsStillSolids(true);
  // Every lit thing, the outlined one's hull and one shadow.
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 3);

  SolidPass pass;
  pass.Collect(*_camera);
  ASSERT_EQ(pass.batches.size(), 3u);
  EXPECT_EQ(pass.batches[0].kind, SolidPass::Kind::Lit);
  EXPECT_EQ(pass.batches[0].count, 33);
  EXPECT_EQ(pass.TriangleCount(pass.batches[0]), 33 * 12);
  EXPECT_EQ(pass.batches[1].kind, SolidPass::Kind::Outline);
  EXPECT_EQ(pass.batches[1].mesh, _red.get());
  EXPECT_EQ(pass.batches[2].kind, SolidPass::Kind::Shadow);
  outlined->OwnNode().SetLayer(4);
  _camera->SetCullingMask(1);
  pass.Collect(*_camera);
  EXPECT_EQ(pass.batches[0].count, 32) << "a camera sees only its layers";
}

TEST_F(SolidDrawing, ThingsDrawnTogetherKeepTheirOwnPrintPlaceAndTint) {
  const auto light = Spawn<SolidLighting>();
  light->keyColor = light->fillColor = Color::Black();
  light->skyColor = light->groundColor = Color::White();
  light->contactDarkness = 0;
  // More things than one call takes, far to the side, so that the printed ones come in a later call.
  for (int i = 0; i < 300; ++i) Place(i % 2 ? _white : _red, {5 + 0.01f * i, 0, 0})->OwnNode().SetLocalScale(0.01f);
  const auto printed = [](Color32 colour) {
    SolidMeshPtr mesh = Cube({255, 255, 255, 255});
    mesh->texture = Texture::FromBitmap("print", Bitmap(4, 4, colour));
    return mesh;
  };
  const SolidMeshPtr blue = printed({0, 0, 255, 255}), green = printed({0, 255, 0, 255});
  Place(blue, {-0.5f, 0, 0})->OwnNode().SetLocalScale(0.4f);
  const auto tinted = Place(green, {0.5f, 0, 0});
  tinted->OwnNode().SetLocalScale(0.4f);
  tinted->OwnMaterial()->SetColor("_Color", Color{0.5f, 0.5f, 0.5f, 1});
  const auto plain = Place(_white, {0, 0.6f, 0});
  plain->OwnNode().SetLocalScale(0.2f);

  Bitmap picture = Rendering::Screenshot();
  // The first call's things, then the second's: those with nothing printed, and the printed ones apart.
  EXPECT_EQ(Rendering::LastFrameStats().drawCalls, 3);
  const auto near = [](Color32 shown, Color32 wanted, const char* what) {
    EXPECT_NEAR(shown.r, wanted.r, 3) << what;
    EXPECT_NEAR(shown.g, wanted.g, 3) << what;
    EXPECT_NEAR(shown.b, wanted.b, 3) << what;
  };
  near(Shown(picture, -0.5f, 0), {0, 0, 255, 255}, "the blue print");
  near(Shown(picture, 0.5f, 0), {0, 128, 0, 255}, "the green print, tinted grey");
  near(Shown(picture, 0, 0.6f), {230, 230, 230, 255}, "the unprinted cube");
  near(Shown(picture, 0, 0), {0, 0, 0, 255}, "nothing between them");

  // Moving one thing and giving another a new mesh shows both changes.
  tinted->OwnNode().SetPosition({0.5f, -0.5f, 0});
  plain->SetMesh(blue);
  picture = Rendering::Screenshot();
  near(Shown(picture, 0.5f, 0), {0, 0, 0, 255}, "where the green one was");
  near(Shown(picture, 0.5f, -0.5f), {0, 128, 0, 255}, "where it went");
  near(Shown(picture, 0, 0.6f), {0, 0, 255, 255}, "the cube given the blue print");
}

TEST_F(SolidDrawing, StillThingsKeptBetweenFramesLookAsIfDrawnAfresh) {
  // Seen from above at a slant, so that the shadows on the floor show.
  const auto light = Spawn<SolidLighting>();
  light->floorHeight = -0.6f;
  light->shadowDarkness = 0.8f;
  const auto floor = Place(_white, {0, -0.7f, 0});
  floor->OwnNode().SetLocalScale(Vec3(3, 0.2f, 3));
  std::vector<Ref<SolidRenderer>> still;
  for (int i = 0; i < 12; ++i) {
    still.push_back(Place(i % 2 ? _white : _red, {-0.8f + 0.14f * i, 0.3f * (i % 3) - 0.3f, 0.1f * i - 0.5f}));
    still.back()->OwnNode().SetLocalScale(0.25f);
    still.back()->SetCastsShadow(i % 4 == 0);
  }
  const auto moving = Place(_red, {0, 0, 0}, "LitOutline");
  moving->OwnNode().SetLocalScale(0.3f);
  moving->SetCastsShadow(true);
  // The moving cube passes through the still ones, in front of some and behind others, its shadow over theirs, and
  // stops at frame 10; at frame 14 a still one moves, and at frame 22 the camera does.
  const auto run = [&](bool keeps) {
    return DrawFrames(
        keeps, 30,
        [&] {
          still[5]->OwnNode().SetPosition({0, 0.6f, 0});
          _camera->OwnNode().SetPosition({0, 4, -6});
          _camera->OwnNode().LookAt({0, 0, 0});
        },
        [&](int frame) {
          const float t = static_cast<float>(std::min(frame, 10));
          moving->OwnNode().SetPosition({-0.9f + 0.15f * t, 0.1f - 0.05f * t, 0.9f - 0.12f * t});
          if (frame == 14) still[5]->OwnNode().SetPosition({0.2f, -0.4f, 0.3f});
          if (frame == 22) _camera->OwnNode().SetPosition({0.1f, 4.05f, -6});
        });
  };
  const auto [kept, keptCalls] = run(true);
  const auto [fresh, freshCalls] = run(false);
  for (size_t frame = 0; frame < kept.size(); ++frame) {
    EXPECT_TRUE(kept[frame].pixels == fresh[frame].pixels) << "frame " << frame;
  }
  // Once all are still, the lit things and their shadows are drawn only when kept anew; the outline in every frame,
  // and the kept shadows again where it lies.
  EXPECT_EQ(freshCalls.back(), 3);
  EXPECT_EQ(keptCalls.back(), 2);
  EXPECT_EQ(keptCalls[20], 2) << "kept again after the still one moved";
  EXPECT_EQ(keptCalls[12], 4) << "while the shadows change, nothing is kept";
  // The shadows are in the pictures compared.
  moving->SetCastsShadow(false);
  for (const auto& renderer : still) renderer->SetCastsShadow(false);
  EXPECT_FALSE(Rendering::Screenshot().pixels == fresh.back().pixels);
}

// Kept things that cover only part of the screen, one at its edge and one reaching behind a camera in perspective, with
// their shadows, and a thing that moves past them and stops.
TEST_F(SolidDrawing, StillThingsInPartOfTheScreenKeptAsIfDrawnAfresh) {
  // The shadows fall on the backdrop.
  _camera->SetBackgroundColor(Color(0.6f, 0.7f, 0.8f, 1));
  const auto light = Spawn<SolidLighting>();
  light->floorHeight = -0.6f;
  light->shadowDarkness = 0.8f;
  const auto edge = Place(_white, {1.1f, 0.4f, 0.5f});
  edge->OwnNode().SetLocalScale(0.4f);
  // Its shadow, far below it on the floor, lies lower on the screen than any thing.
  const auto small = Place(_red, {-0.5f, 0.3f, -0.3f});
  small->OwnNode().SetLocalScale(0.15f);
  small->SetCastsShadow(true);
  const auto through = Place(_white, {-0.6f, 0.3f, 0});
  const auto moving = Place(_red, {0, 0, 0});
  moving->OwnNode().SetLocalScale(0.2f);
  moving->SetCastsShadow(true);
  GpuDevice& device = GpuDevice::Instance();
  const auto run = [&](bool keeps) {
    device.SetKeepsStillSolids(keeps);
    std::vector<Bitmap> pictures;
    std::vector<int> calls;
    for (int frame = 0; frame < 16; ++frame) {
      const float t = static_cast<float>(std::min(frame, 8));
      moving->OwnNode().SetPosition({-0.8f + 0.2f * t, 0.5f - 0.12f * t, 0.2f});
      pictures.push_back(Rendering::Screenshot());
      calls.push_back(Rendering::LastFrameStats().drawCalls);
    }
    device.SetKeepsStillSolids(true);
    return std::pair(pictures, calls);
  };
  for (const bool perspective : {false, true}) {
    SCOPED_TRACE(perspective ? "in perspective" : "straight");
    _camera->SetOrthographic(!perspective);
    _camera->OwnNode().SetPosition({0, 3, -6});
    _camera->OwnNode().LookAt({0, 0, 0});
    // In perspective a long one reaches from before the camera to behind it.
    through->OwnNode().SetLocalScale(perspective ? Vec3(0.1f, 0.1f, 4) : Vec3(0.1f));
    through->OwnNode().SetPosition(perspective ? _camera->OwnNode().Position() + Vec3(-0.3f, -0.2f, 0)
                                               : Vec3(-0.6f, 0.3f, 0));
    const auto [kept, keptCalls] = run(true);
    const auto [fresh, freshCalls] = run(false);
    for (size_t frame = 0; frame < kept.size(); ++frame) {
      EXPECT_TRUE(kept[frame].pixels == fresh[frame].pixels) << "frame " << frame;
    }
    EXPECT_EQ(keptCalls.back(), 0) << "everything comes from the kept picture";
    EXPECT_GT(freshCalls.back(), 0);
  }
}

// A thing that moves and then leaves, ahead of the still things in the pass, leaves their kept picture serving, though
// each of them then lies a slot sooner; when one of them leaves, they are drawn as if afresh without it.
TEST_F(SolidDrawing, ThingsLeavingThePassKeepThePictureOfTheRest) {
  const auto light = Spawn<SolidLighting>();
  light->floorHeight = -0.6f;
  light->shadowDarkness = 0.8f;
  _camera->OwnNode().SetPosition({0, 3, -6});
  _camera->OwnNode().LookAt({0, 0, 0});
  const auto moving = Place(_red, {0, 0, 0});
  moving->OwnNode().SetLocalScale(0.2f);
  std::vector<Ref<SolidRenderer>> still;
  for (int i = 0; i < 6; ++i) {
    still.push_back(Place(i % 2 ? _white : _red, {-0.7f + 0.28f * i, 0.3f * (i % 2) - 0.15f, 0}));
    still.back()->OwnNode().SetLocalScale(0.2f);
    still.back()->SetCastsShadow(i % 2 == 0);
  }
  // The moving one leaves at frame 8, a still one without a shadow at frame 12.
  const auto run = [&](bool keeps) {
    return DrawFrames(
        keeps, 18,
        [&] {
          moving->SetEnabled(true);
          still[3]->SetEnabled(true);
        },
        [&](int frame) {
          moving->OwnNode().SetPosition({-0.8f + 0.2f * static_cast<float>(frame), 0.5f, -0.2f});
          if (frame == 8) moving->SetEnabled(false);
          if (frame == 12) still[3]->SetEnabled(false);
        });
  };
  const auto [kept, keptCalls] = run(true);
  const auto [fresh, freshCalls] = run(false);
  for (size_t frame = 0; frame < kept.size(); ++frame) {
    EXPECT_TRUE(kept[frame].pixels == fresh[frame].pixels) << "frame " << frame;
  }
  EXPECT_GT(keptCalls[7], 0) << "the moving one is drawn over the picture";
  EXPECT_EQ(keptCalls[8], 0) << "the rest come from the kept picture";
  // The picture held the one that left, and is mended where it stood, which no other thing nor shadow reaches.
  EXPECT_EQ(keptCalls[12], 0);
  EXPECT_EQ(keptCalls.back(), 0);
  EXPECT_FALSE(fresh[12].pixels == fresh[11].pixels);
}

// Over a lawn, a thing that covers most of the screen leaves, and the picture kept anew of the rest shows the lawn
// where it stood, though the rest cover less of the screen than the picture before.
TEST_F(SolidDrawing, APictureKeptAnewShowsNothingOfAThingThatLeft) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  const auto large = Place(_white, {0, 0, 0.8f});
  large->OwnNode().SetLocalScale(1.4f);
  const auto run = [&](bool keeps) {
    return DrawFrames(
        keeps, 12, [&] { large->SetEnabled(true); },
        [&](int frame) {
          if (frame == 5) large->SetEnabled(false);
        });
  };
  const auto [kept, keptCalls] = run(true);
  const auto [fresh, freshCalls] = run(false);
  for (size_t frame = 0; frame < kept.size(); ++frame) {
    EXPECT_TRUE(kept[frame].pixels == fresh[frame].pixels) << "frame " << frame;
  }
  EXPECT_FALSE(fresh[5].pixels == fresh[4].pixels);
  EXPECT_EQ(keptCalls[4], 1) << "the lawn's call; the things come from the kept picture";
  EXPECT_EQ(keptCalls.back(), 1);
}

// A backdrop drawn by a camera of its own before the things' camera, which wipes only the depth: the still things are
// kept over it, and drawn over it anew when its picture changes or it moves.
TEST_F(SolidDrawing, StillThingsKeptOverABackdropDrawnBeforeThem) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  GpuDevice& device = GpuDevice::Instance();
  // One thing moves and stops at frame 6; at frame 14 the lawn's picture is patched, at 20 the lawn moves and at 26 it
  // is tinted.
  const auto run = [&](bool keeps) {
    device.SetKeepsStillSolids(keeps);
    lawn->SetPixels(stripes);
    backdrop->OwnNode().SetPosition({0, -50, 0});
    backdrop->SetColor(Color::White());
    std::vector<Bitmap> pictures;
    std::vector<int> calls;
    for (int frame = 0; frame < 32; ++frame) {
      const float t = static_cast<float>(std::min(frame, 6));
      things[1]->OwnNode().SetPosition({-0.8f + 0.2f * t, 0.4f - 0.1f * t, 0});
      if (frame == 14) lawn->Patch(0, 0, Bitmap(8, 2, {90, 60, 200, 255}));
      if (frame == 20) backdrop->OwnNode().SetPosition({0.3f, -50.2f, 0});
      if (frame == 26) backdrop->SetColor(Color(1, 0.5f, 0.5f, 1));
      pictures.push_back(Rendering::Screenshot());
      calls.push_back(Rendering::LastFrameStats().drawCalls);
    }
    device.SetKeepsStillSolids(true);
    return std::pair(pictures, calls);
  };
  const auto [kept, keptCalls] = run(true);
  // With the things' camera gone the lawn still shows whole, though the kept picture held it.
  _camera->SetEnabled(false);
  const Bitmap lawnAlone = Rendering::Screenshot();
  device.SetKeepsStillSolids(false);
  EXPECT_TRUE(lawnAlone.pixels == Rendering::Screenshot().pixels);
  EXPECT_FALSE(lawnAlone.pixels == kept.back().pixels);
  _camera->SetEnabled(true);
  const auto [fresh, freshCalls] = run(false);
  for (size_t frame = 0; frame < kept.size(); ++frame) {
    EXPECT_TRUE(kept[frame].pixels == fresh[frame].pixels) << "frame " << frame;
  }
  // The lawn shows where nothing stands, and each change of it shows too.
  EXPECT_EQ(Shown(fresh[13], -0.95f, 0.95f), (Color32{40, 160, 60, 255}));
  for (const int change : {14, 20, 26}) {
    EXPECT_FALSE(fresh[change].pixels == fresh[change - 1].pixels) << "frame " << change;
  }
  // The backdrop's one call, and the things' call and their shadows' only while they are not kept.
  EXPECT_EQ(freshCalls[13], 3);
  for (const int frame : {13, 19, 25, 31}) EXPECT_EQ(keptCalls[frame], 1) << "frame " << frame;
}

// Runs `body` once drawing into a texture and once into a window of the screen's size, traced by which: `draw` draws a
// frame there and gives its picture.
void InTextureAndWindow(const std::function<void(bool inWindow, const std::function<Bitmap()>& draw)>& body) {
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  for (const bool inWindow : {false, true}) {
    SCOPED_TRACE(inWindow ? "in the window" : "in a texture");
    body(inWindow, [&] { return inWindow ? (Rendering::DrawToWindow(), window.Shown()) : Rendering::Screenshot(); });
  }
}

// The game's window keeps the still things as a texture does: its frames equal those drawn afresh into it, while the
// things come from the kept picture once they stand.
TEST_F(SolidDrawing, StillThingsKeptInTheWindowAsIfDrawnAfresh) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  GpuDevice& device = GpuDevice::Instance();
  // One thing moves and stops at frame 6; at frame 12 the lawn's picture is patched, at 18 a shadowless thing turns.
  const auto run = [&](bool keeps) {
    device.SetKeepsStillSolids(keeps);
    lawn->SetPixels(stripes);
    things[3]->OwnNode().SetEulerAngles({0, 0, 0});
    std::vector<Bitmap> pictures;
    std::vector<int> calls;
    for (int frame = 0; frame < 28; ++frame) {
      const float t = static_cast<float>(std::min(frame, 6));
      things[1]->OwnNode().SetPosition({-0.8f + 0.2f * t, 0.4f - 0.1f * t, 0});
      if (frame == 12) lawn->Patch(0, 0, Bitmap(8, 2, {90, 60, 200, 255}));
      if (frame == 18) things[3]->OwnNode().SetEulerAngles({0, 30, 0});
      Rendering::DrawToWindow();
      pictures.push_back(window.Shown());
      calls.push_back(Rendering::LastFrameStats().drawCalls);
    }
    device.SetKeepsStillSolids(true);
    return std::pair(pictures, calls);
  };
  const auto [kept, keptCalls] = run(true);
  const auto [fresh, freshCalls] = run(false);
  for (size_t frame = 0; frame < kept.size(); ++frame) {
    EXPECT_TRUE(kept[frame].pixels == fresh[frame].pixels) << "frame " << frame;
  }
  EXPECT_EQ(Shown(fresh[11], -0.95f, 0.95f), (Color32{40, 160, 60, 255})) << "the lawn shows where nothing stands";
  for (const int change : {12, 18}) {
    EXPECT_FALSE(fresh[change].pixels == fresh[change - 1].pixels) << "frame " << change;
  }
  EXPECT_EQ(freshCalls[11], 3);
  for (const int frame : {13, 17, 27}) EXPECT_EQ(keptCalls[frame], 1) << "frame " << frame;
  // What the window shows is what a screenshot shows.
  EXPECT_TRUE(fresh.back().pixels == Rendering::Screenshot().pixels);
}

// In the window the kept picture lies as the window's rows do, in its order of colours, and a frame drawn within the
// boxes of a moving thing takes the picture's rows there as memory, its colours and the depth that the moving thing
// is tested against: only within those boxes, and the right way up. The moving thing passes in front of a still one,
// a green flat over a still thing far from it lies outside every box, and frames drawn in part match those drawn whole
// to the bit. The screen has a width of its own, so that the picture is first made for the window here.
TEST_F(SolidDrawing, TheKeptPictureGoesIntoTheWindowAsRowsWithinTheBoxesOfWhatMoved) {
  Screen::SetSize(216, 200);
  const auto staged = StageOverALawn();
  SpawnGreenFlat({0.45f, 0.2f}, {0.7f, 0.45f});
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  constexpr int kFrames = 14;
  const auto stage = [&](int frame) {
    staged.things[0]->OwnNode().SetPosition({-0.7f + 0.015f * static_cast<float>(frame), -0.2f, -0.4f});
  };
  const auto draw = [&] {
    Rendering::DrawToWindow();
    return window.Shown();
  };
  const auto inPart = DrawInPartOrWhole(true, kFrames, stage, draw);
  const auto whole = DrawInPartOrWhole(false, kFrames, stage, draw);
  const int moved = AlikeCounting(inPart, whole, [](const NotedFrame& frame) {
    return Noted(frame, "drawn within") && Noted(frame, "kept colours moved in as rows") &&
           Noted(frame, "kept depth moved in as rows");
  });
  EXPECT_GE(moved, kFrames / 2);
  EXPECT_FALSE(whole[4].picture.pixels == whole[5].picture.pixels) << "a thing moves";
}

// The window's rows run from its top, and the renderer places shapes there otherwise than in a texture's rows: where a
// colour or a light changes across a shape, some pixels round to another step. The kept picture of the things, with
// the backdrop beneath them whose colours change from row to row, is drawn for the window as the window is, so that
// every frame that shows it, while a thing moves and after it stops, is the frame drawn afresh there, to the bit.
TEST_F(SolidDrawing, TheWindowsKeptPictureOfTheThingsIsDrawnAsTheWindowIs) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  // A colour that changes from the bottom to the top of the whole screen, beneath the things.
  const auto gradient = Spawn<Gradient>();
  gradient->OwnNode().SetLayer(backdrop->OwnNode().Layer());
  gradient->OwnNode().SetPosition({0, -50, 0});
  gradient->SetSortingOrder(1);
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  GpuDevice& device = GpuDevice::Instance();
  constexpr int kFrames = 16, kStops = 8;
  const auto run = [&](bool keeps) {
    device.SetKeepsStillSolids(keeps);
    FrameNotes::Listen(true);
    std::vector<std::pair<Bitmap, bool>> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
      const float t = static_cast<float>(std::min(frame, kStops));
      things[1]->OwnNode().SetPosition({-0.8f + 0.13f * t, 0.4f - 0.07f * t, 0});
      things[2]->OwnNode().SetEulerAngles({0, 11.f * t, 0});
      FrameNotes::Take();
      Rendering::DrawToWindow();
      const std::vector<std::string> notes = FrameNotes::Take();
      frames.emplace_back(window.Shown(), std::ranges::any_of(notes, [](const std::string& note) {
                            return note.starts_with("lit things shown from the kept picture");
                          }));
    }
    FrameNotes::Listen(false);
    device.SetKeepsStillSolids(true);
    return frames;
  };
  const auto kept = run(true);
  const auto fresh = run(false);
  int shown = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(kept[frame].first.LargestColourDifference(fresh[frame].first), 0);
    shown += kept[frame].second;
  }
  EXPECT_GE(shown, kFrames / 2);
  EXPECT_FALSE(fresh[3].first.pixels == fresh[4].first.pixels) << "a thing moves";
}

// Where the window loses its picture at each swap, it is given its frames through a picture of the screen that the
// game keeps, drawn as the window is, from its top: the 3D things too, with their kept picture, and the ground kept
// beneath a window that fades in over them. Over a backdrop whose colour changes from row to row, while a thing creeps
// beneath the window's dim, each frame shown through that picture is the frame drawn whole in the window itself.
TEST_F(SolidDrawing, AWindowThatLosesItsPictureShowsTheThingsAsDrawingThemWholeThereGives) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  const auto gradient = Spawn<Gradient>();
  gradient->OwnNode().SetLayer(backdrop->OwnNode().Layer());
  gradient->OwnNode().SetPosition({0, -50, 0});
  gradient->SetSortingOrder(1);
  const auto [dim, panel] = SpawnAWindow(Bitmap(16, 16, {200, 200, 90, 160}));
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  // The window fades in once the game has found that the window loses its picture.
  constexpr int kFrames = 28, kFadesFrom = 12;
  const auto stage = [&](int frame) {
    const float open = std::clamp(static_cast<float>(frame - kFadesFrom) / kWindowOpens, 0.f, 1.f);
    dim->SetAlpha(0.74f * open);
    panel->SetSize({1.4f * open, open});
    things[1]->OwnNode().SetPosition({-0.42f + 0.01f * static_cast<float>(frame), 0, -0.25f});
  };
  const auto draw = [] {
    Rendering::DrawToWindow();
    Bitmap shown = Rendering::WindowFrameDrawn() ? ScreenSizedWindow::Shown() : Bitmap();
    ScreenSizedWindow::Wipe();
    return shown;
  };
  const auto inPart = DrawInPartOrWhole(true, kFrames, stage, draw);
  const auto whole = DrawInPartOrWhole(false, kFrames, stage, draw);
  int overThings = 0, overGround = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    if (inPart[frame].picture.pixels.empty()) continue;
    EXPECT_EQ(inPart[frame].picture.LargestColourDifference(whole[frame].picture), 0);
    if (!Noted(inPart[frame], "kept picture of the screen copied")) continue;
    overThings += Noted(inPart[frame], "lit things shown from the kept picture");
    overGround += Noted(inPart[frame], "ground of") && Noted(inPart[frame], "ground shown");
  }
  EXPECT_GE(overThings, 4);
  EXPECT_GE(overGround, 8);
  // The last frames, drawn whole in the window, let go of the picture kept for it: the next surface is told afresh
  // rather than taken for this one.
  Rendering::DrawNextFrameWhole();
}

// In the game's window, a row of kept things at rest on the floor, each casting a shadow; the second, whose shadow
// comes early among them, rises and leaves with the third, as tapped things do, and then one apart from them, whose
// shadow comes first, starts bobbing. Each frame looks as if drawn afresh; the picture is mended, and its depth drawn,
// only around the rising things and their shadows, not over the shadows after them, and not at all for the bobbing
// one's shadow once it has left the picture.
TEST_F(SolidDrawing, AThingRisingFromKeptShadowsMendsOnlyAroundIt) {
  _camera->SetBackgroundColor(Color(0.6f, 0.7f, 0.8f, 1));
  LightTheFloorSeenAtASlant();
  const auto apart = Place(_red, {0.75f, -0.48f, -0.6f});
  apart->OwnNode().SetLocalScale(0.2f);
  apart->SetCastsShadow(true);
  std::vector<Ref<SolidRenderer>> row;
  for (int i = 0; i < 8; ++i) {
    row.push_back(Place(_red, {-0.8f + 0.23f * i, -0.48f, 0.1f * (i % 2)}));
    row.back()->OwnNode().SetLocalScale(0.2f);
    row.back()->SetCastsShadow(true);
  }
  const Ref<SolidRenderer>& rising = row[1];
  // A camera over them that wipes the depth, as the level's interface has, so that only what moves needs theirs.
  const auto front = Spawn<Camera>("FrontCamera");
  front->SetDepth(5);
  front->SetClear(CameraClear::Depth);
  front->SetCullingMask(1u << 5);
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  // At rest to frame 5, rising from 6, gone at 12 with the one beside it; the one apart bobs from 13.
  const auto [kept, fresh] = DrawKeptAndAfresh(
      18,
      [&] {
        rising->SetEnabled(true);
        row[2]->SetEnabled(true);
      },
      [&](int frame) {
        rising->OwnNode().SetPosition({-0.57f, -0.48f + 0.12f * static_cast<float>(std::max(frame - 5, 0)), 0.1f});
        apart->OwnNode().SetPosition({0.75f, frame > 12 && frame % 2 ? -0.45f : -0.48f, -0.6f});
        if (frame == 12) {
          rising->SetEnabled(false);
          row[2]->SetEnabled(false);
        }
      },
      [&] {
        Rendering::DrawToWindow();
        return window.Shown();
      });
  const auto mended = [&](int frame) { return kept[frame].Covered("kept picture mended in %dx%d").first; };
  EXPECT_FALSE(fresh[8].picture.pixels == fresh[7].picture.pixels) << "it rises";
  // Eight things with their shadows span most of the screen's width; one of them and its shadow, little of it.
  constexpr int64_t kOneThing = 200 * 200 / 10;
  for (int frame = 6; frame <= 12; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_GT(mended(frame), 0) << "the picture is mended";
    EXPECT_LT(mended(frame), frame < 12 ? kOneThing : 2 * kOneThing);
    EXPECT_LT(kept[frame].Covered("kept depth drawn in %dx%d").first, kOneThing);
  }
  EXPECT_FALSE(fresh[15].picture.pixels == fresh[14].picture.pixels) << "the one apart bobs";
  for (int frame = 14; frame < 18; ++frame) EXPECT_EQ(mended(frame), 0) << "frame " << frame;
}

// Over a lawn, a thing rises beside another that its shadow overlaps and moves away while one far from them leaves: the
// kept picture is mended in two boxes apart in one frame, and the lawn shows in each as if drawn afresh, in a texture
// and in the window.
TEST_F(SolidDrawing, TheLawnShowsInEveryBoxOfAMendedPicture) {
  const OverALawn staged = StageOverALawn();
  for (const auto& thing : staged.things) thing->SetEnabled(false);
  std::vector<Ref<SolidRenderer>> row;
  for (const Vec3 at : {Vec3(-0.35f, -0.45f, 0), Vec3(-0.6f, -0.45f, 0.1f), Vec3(0.7f, -0.45f, 0)}) {
    row.push_back(Place(_red, at));
    row.back()->OwnNode().SetLocalScale(0.3f);
    row.back()->SetCastsShadow(true);
  }
  // At rest to frame 4; the first rises from 5 and moves away from 6, when the last leaves.
  InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
    const auto [kept, fresh] = DrawKeptAndAfresh(
        10, [&] { row[2]->SetEnabled(true); },
        [&](int frame) {
          const float rise = static_cast<float>(std::max(frame - 4, 0));
          const float away = static_cast<float>(std::max(frame - 5, 0));
          row[0]->OwnNode().SetPosition({-0.35f + 0.25f * away, -0.45f + 0.08f * rise, 0});
          if (frame == 6) row[2]->SetEnabled(false);
        },
        draw);
    EXPECT_GE(kept[6].Covered("kept picture mended in %dx%d").second, 2) << "mended in boxes apart";
    EXPECT_FALSE(fresh[6].picture.pixels == fresh[5].picture.pixels) << "the last one leaves";
  });
}

// Over a lawn, a large thing slides in behind the still things, one of which is nudged before the first picture, and
// comes to rest, too large to be mended into the picture; then the camera shifts, and then a small thing passes among
// the kept things, in front of some and behind others. Each frame looks as if drawn afresh, in a texture and in the
// window; in the window no picture kept anew copies the window's colours out, and the passing thing tests the depth
// drawn with the picture.
TEST_F(SolidDrawing, APictureKeptAnewOverALawnLooksAsIfDrawnAfresh) {
  const OverALawn staged = StageOverALawn();
  const auto large = Place(_white, {0, 0.15f, 0.8f});
  large->OwnNode().SetLocalScale(1.4f);
  const auto passing = Place(_red, {0, 0, 0});
  passing->OwnNode().SetLocalScale(0.2f);
  constexpr int kStops = 4, kShifts = 10, kPasses = 12, kFrames = 18;
  InTextureAndWindow([&](bool inWindow, const std::function<Bitmap()>& draw) {
    const auto [kept, fresh] = DrawKeptAndAfresh(
        kFrames,
        [&] {
          _camera->OwnNode().SetPosition({0, 3, -6});
          _camera->OwnNode().LookAt({0, 0, 0});
        },
        [&](int frame) {
          staged.things[0]->OwnNode().SetPosition({frame < 2 ? -0.7f : -0.65f, -0.2f, -0.4f});
          // Above the floor, which the kept shadows lie on.
          large->OwnNode().SetPosition({-0.8f + 0.2f * static_cast<float>(std::min(frame, kStops)), 0.15f, 0.8f});
          if (frame == kShifts) {
            _camera->OwnNode().SetPosition({0.05f, 3, -6});
            _camera->OwnNode().LookAt({0, 0, 0});
          }
          passing->SetEnabled(frame >= kPasses);
          passing->OwnNode().SetPosition({-0.9f + 0.2f * static_cast<float>(frame - kPasses), 0, -0.17f});
        },
        draw);
    std::vector<int> keptAnew;
    for (int frame = 0; frame < kFrames; ++frame) {
      if (kept[frame].Noted("lit things kept anew")) keptAnew.push_back(frame);
    }
    // The first picture, the large thing at rest and the camera shifted.
    ASSERT_GE(keptAnew.size(), 3u);
    if (inWindow) {
      for (const int frame : keptAnew) {
        EXPECT_EQ(kept[frame].Covered("colours copied out %dx%d").second, 0) << "frame " << frame;
      }
      for (int frame = keptAnew[0]; frame < kFrames; ++frame) {
        EXPECT_EQ(kept[frame].Covered("kept depth drawn in %dx%d").second, 0) << "frame " << frame;
      }
    }
    for (const int change : {kStops, kShifts, kPasses + 1}) {
      EXPECT_FALSE(fresh[change].picture.pixels == fresh[change - 1].picture.pixels) << "frame " << change;
    }
  });
}

// Things that come into sight over the lawn after frames with none, as a level's box comes in beneath the window that
// closes over it, keep their picture in their first frame, and the frames after show them from there; in the window
// the lawn beneath waits for them, drawn once, into the picture, which then goes in whole.
TEST_F(SolidDrawing, ThingsComeIntoSightKeepTheirPictureInTheirFirstFrame) {
  const OverALawn staged = StageOverALawn();
  constexpr int kComes = 2, kFrames = 6;
  InTextureAndWindow([&](bool inWindow, const std::function<Bitmap()>& draw) {
    const auto [kept, fresh] = DrawKeptAndAfresh(
        kFrames, [] {},
        [&](int frame) {
          for (const Ref<SolidRenderer>& thing : staged.things) thing->SetEnabled(frame >= kComes);
        },
        draw);
    EXPECT_FALSE(fresh[kComes].picture.pixels == fresh[kComes - 1].picture.pixels);
    EXPECT_TRUE(kept[kComes].Noted("lit things kept anew"));
    for (int frame = kComes + 1; frame < kFrames; ++frame) {
      EXPECT_TRUE(kept[frame].Noted("lit things shown from the kept picture")) << "frame " << frame;
    }
    if (inWindow) {
      EXPECT_EQ(kept[kComes].Covered("kept colours copied in %dx%d"), std::pair(int64_t{200 * 200}, 1));
    }
  });
}

// The first lit things that the device draws, come into the window's sight after a frame with none, as the first 3D
// level of a game comes in beneath the window that closes over it: the lawn waits for them as beneath any view that has
// just come, and goes into their picture, rather than being drawn before a device that had no place for them yet, and
// lost from the picture and the frames after it. Each test's process is its own, so these are the device's first.
TEST_F(SolidDrawing, TheFirstThingsThatTheWindowShowsKeepTheLawnBeneathThem) {
  const OverALawn staged = StageOverALawn();
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  constexpr int kComes = 1, kFrames = 4;
  const auto [kept, fresh] = DrawKeptAndAfresh(
      kFrames, [] {},
      [&](int frame) {
        for (const Ref<SolidRenderer>& thing : staged.things) thing->SetEnabled(frame >= kComes);
      },
      [&] {
        Rendering::DrawToWindow();
        return window.Shown();
      });
  EXPECT_TRUE(kept[kComes].Noted("lit things kept anew"));
  EXPECT_EQ(Shown(kept.back().picture, -0.95f, 0.95f), (Color32{40, 160, 60, 255})) << "the lawn";
}

// A view whose cameras are held ahead in the frames before it comes into sight, as a level's box made in the wait
// before the level: those frames draw its picture a band each, and its first frame copies the picture in as it
// stands, where a view that has just come would keep it anew. Where a thing moves as the view comes, the picture is
// mended there. Every frame is alike to the bit to it drawn afresh.
TEST_F(SolidDrawing, AViewDrawnAheadIsCopiedInByItsFirstFrame) {
  const AViewAheadInAWindow scene(*this);
  const auto& [staged, view, window] = scene;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  constexpr int kComes = GpuDevice::kBandsAhead + 1, kFrames = kComes + 2;
  struct Case {
    const char* name;
    bool moves;
    const char* first;
  };
  for (const Case& c : {Case{"as drawn ahead", false, "lit things shown from the kept picture"},
                        Case{"a thing moved as it comes", true, "lit things shown from the kept picture mended"}}) {
    SCOPED_TRACE(c.name);
    const auto [kept, fresh] = DrawKeptAndAfresh(
        kFrames, [&] { staged.things[1]->OwnNode().SetPosition({-0.42f, 0, 0.15f}); },
        [&](int frame) {
          for (Camera* camera : view.held) camera->SetHeldAhead(frame < kComes);
          if (c.moves && frame == kComes) staged.things[1]->OwnNode().SetPosition({-0.3f, 0.1f, 0.15f});
        },
        [&] {
          Rendering::DrawToWindow();
          return window.Shown();
        });
    int64_t ahead = 0;
    for (int frame = 0; frame < kComes; ++frame) {
      EXPECT_FALSE(kept[frame].Noted("lit things kept anew")) << "frame " << frame;
      ahead += kept[frame].Covered("view drawn ahead in %dx%d").first;
    }
    EXPECT_EQ(ahead, 200 * 200) << "every band once";
    EXPECT_TRUE(kept[kComes].Noted(c.first));
    EXPECT_FALSE(kept[kComes].Noted("lit things kept anew"));
    EXPECT_FALSE(fresh[kComes].picture.pixels == fresh[kComes - 1].picture.pixels) << "the view comes";
    EXPECT_TRUE(kept[kComes + 1].Noted("lit things shown from the kept picture"));
  }
}

// A view held ahead without its shadows, as a pile come to rest unseen in its box: the bands draw its things alone,
// the frame that shows it copies them in and draws every shadow over them, and a thing amid the others that then moves
// mends the picture once, where it lay, rather than in each frame for its shadow, which the picture would hold before
// others that it holds. Every frame is alike to the bit to it drawn afresh.
TEST_F(SolidDrawing, AViewDrawnAheadWithoutItsShadowsDrawsThemOverItsPicture) {
  const AViewAheadInAWindow scene(*this);
  const auto& [staged, view, window] = scene;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  constexpr int kComes = GpuDevice::kBandsAhead + 1, kMoves = kComes + 1, kFrames = kMoves + 5;
  const Vec3 from(0.32f, 0.2f, 0.12f);
  const auto [kept, fresh] = DrawKeptAndAfresh(
      kFrames, [&] { staged.things[2]->OwnNode().SetPosition(from); },
      [&](int frame) {
        for (Camera* camera : view.held) camera->SetHeldAhead(frame < kComes, false);
        if (frame >= kMoves)
          staged.things[2]->OwnNode().SetPosition(from + Vec3(0, 0.04f, 0) * static_cast<float>(frame - kComes));
      },
      [&] { return scene.Draw(); });
  EXPECT_EQ(DrawnAhead(kept, kComes), 200 * 200) << "every band once";
  EXPECT_TRUE(kept[kComes].Noted("lit things shown from the kept picture"));
  EXPECT_FALSE(kept[kComes].Noted("lit things kept anew"));
  EXPECT_GT(kept[kMoves].Covered("kept picture mended in %dx%d").second, 0) << "where the thing lay";
  for (int frame = kMoves + 1; frame < kFrames; ++frame) {
    EXPECT_EQ(kept[frame].Covered("kept picture mended in %dx%d").second, 0) << "frame " << frame;
  }
  for (Camera* camera : view.held) camera->SetHeldAhead(false);
}

// A view drawn ahead while the screen is held, as a passage keeps the world that it leaves on the screen while it is
// taken down beneath: the held frames show the frame before them, yet each draws a band of the view's picture, and
// the frame that ends the hold copies the picture in as it stands.
TEST_F(SolidDrawing, AViewDrawnAheadUnderAHeldScreenIsCopiedInByTheFrameThatEndsTheHold) {
  const AViewAheadInAWindow scene(*this);
  const auto& [staged, view, window] = scene;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  // The first frame shows the waiting screen; the bands of the held frames after it draw the view ahead.
  constexpr int kComes = GpuDevice::kBandsAhead + 1, kFrames = kComes + 2;
  const auto [kept, fresh] = DrawKeptAndAfresh(
      kFrames, [&] { view.waiting->SetBackgroundColor(Color(0.1f, 0.1f, 0.2f, 1)); },
      [&](int frame) {
        for (Camera* camera : view.held) camera->SetHeldAhead(frame < kComes);
        if (frame == 1) {
          Rendering::HoldScreen();
          view.waiting->SetBackgroundColor(Color(0.6f, 0.2f, 0.1f, 1));
        }
        if (frame == kComes) Rendering::EndScreenHold();
      },
      [&] { return scene.Draw(); });
  EXPECT_EQ(DrawnAhead(kept, kComes), 200 * 200) << "every band once";
  for (int frame = 1; frame < kComes; ++frame) {
    EXPECT_TRUE(kept[frame].picture.pixels == kept[0].picture.pixels) << "held frame " << frame;
  }
  EXPECT_TRUE(kept[kComes].Noted("lit things shown from the kept picture"));
  EXPECT_FALSE(kept[kComes].Noted("lit things kept anew"));
  EXPECT_FALSE(fresh[kComes].picture.pixels == fresh[0].picture.pixels) << "the view comes";
}

// A held frame is swapped for nothing, so nothing waits there for its band of a view drawn ahead: at a phone's size,
// each held frame has the renderer draw its band to the end before it returns, as a swap would, rather than leave it
// to be drawn through the frame after, the one that ends the hold.
TEST_F(SolidDrawing, AHeldFrameIsDrawnToItsEndBeforeTheNextBegins) {
  Screen::SetSize(768, 1366);
  const AViewAheadInAWindow scene(*this);
  const auto& [staged, view, window] = scene;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  Rendering::DrawToWindow();
  Rendering::HoldScreen();
  for (Camera* camera : view.held) camera->SetHeldAhead(true);
  FrameNotes::Listen(true);
  int bands = 0;
  for (int frame = 0; frame < GpuDevice::kBandsAhead; ++frame) {
    SCOPED_TRACE(frame);
    FrameNotes::Take();
    Rendering::DrawToWindow();
    const std::vector<std::string> notes = FrameNotes::Take();
    bands += std::ranges::count_if(notes, [](const std::string& note) { return note.starts_with("view drawn ahead"); });
    EXPECT_TRUE(GpuDevice::Instance().FramesEndedDrawn());
  }
  FrameNotes::Listen(false);
  Rendering::EndScreenHold();
  EXPECT_EQ(bands, GpuDevice::kBandsAhead) << "each held frame drew a band";
}

// The lawn beneath the things paints every pixel, so the camera that draws it wipes no colours beneath it, kept or
// drawn afresh, in the window and in a texture; half clear, it is wiped in every frame.
TEST_F(SolidDrawing, AnOpaqueLawnBeneathThingsTakesNoWipeOfColours) {
  const OverALawn staged = StageOverALawn();
  constexpr int kFrames = 4;
  struct Case {
    const char* name;
    float alpha;
    int64_t wipes;
  };
  for (const Case& c : {Case{"opaque", 1, 0}, Case{"half clear", 0.5f, 2 * kFrames}}) {
    SCOPED_TRACE(c.name);
    staged.backdrop->SetColor(Color(1, 1, 1, c.alpha));
    InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
      const int64_t before = GpuDevice::ColourWipes();
      const auto [kept, fresh] = DrawKeptAndAfresh(
          kFrames, [] {},
          [&](int frame) {
            staged.things[1]->OwnNode().SetPosition({-0.8f + 0.2f * static_cast<float>(frame), 0.4f, 0});
          },
          draw);
      EXPECT_EQ(GpuDevice::ColourWipes() - before, c.wipes);
      const Color32 corner = Shown(fresh.back().picture, -0.95f, 0.95f);
      EXPECT_EQ(corner == (Color32{40, 160, 60, 255}), c.alpha == 1) << int{corner.g};
    });
  }
}

// Over the camera's own colour, a kept thing moves at once to the far side of the one beside it, so that its shadow,
// which comes before that one's, is mended into the picture and reaches past the box that the picture held: in the
// frame after, which shows the kept picture as it stands, the shadow still shows whole, as drawn afresh.
TEST_F(SolidDrawing, AShadowMendedInPastThePicturesBoxShowsWholeInTheFramesAfter) {
  _camera->SetBackgroundColor(Color(0.6f, 0.7f, 0.8f, 1));
  LightTheFloorSeenAtASlant();
  std::vector<Ref<SolidRenderer>> row;
  for (const Vec3 at : {Vec3(-0.2f, -0.45f, 0), Vec3(-0.45f, -0.45f, 0.05f), Vec3(0.5f, -0.45f, 0)}) {
    row.push_back(Place(_red, at));
    row.back()->OwnNode().SetLocalScale(0.3f);
    row.back()->SetCastsShadow(true);
  }
  // At rest to frame 4; from frame 5 the first stands on the far side of the second.
  const auto [kept, fresh] = DrawKeptAndAfresh(
      10, [] {}, [&](int frame) { row[0]->OwnNode().SetPosition({frame < 5 ? -0.2f : -0.75f, -0.45f, 0}); });
  EXPECT_TRUE(kept[5].Noted("lit things shown from the kept picture mended"));
  EXPECT_TRUE(kept[6].Noted("lit things shown from the kept picture")) << "the picture serves as it stands";
  EXPECT_FALSE(fresh[5].picture.pixels == fresh[4].picture.pixels);
}

// A row of kept things at rest, while one apart bobs and so has the kept depth drawn about it; then one of the row
// starts to slide, a pixel a frame. The frame that mends the picture where it stood takes neither the picture's colours
// nor its depth into the target there, where the mend has drawn both: the depth goes in only outside the mended box,
// where the frame after, which mends nothing, takes it in the mended box too. Each frame looks as if drawn afresh, in a
// texture and in the window.
TEST_F(SolidDrawing, AMendedPictureIsNotCopiedInWhereItWasMended) {
  std::vector<Ref<SolidRenderer>> row;
  for (const float x : {-0.6f, -0.3f, 0.f, 0.3f}) {
    row.push_back(Place(_red, {x, 0, 0}));
    row.back()->OwnNode().SetLocalScale(0.2f);
  }
  const auto bobbing = Place(_white, {0.7f, 0, 0});
  bobbing->OwnNode().SetLocalScale(0.2f);
  constexpr int kSlides = 6;
  InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
    const auto [kept, fresh] = DrawKeptAndAfresh(
        9, [] {},
        [&](int frame) {
          bobbing->OwnNode().SetPosition({0.7f, frame % 2 ? 0.02f : 0.f, 0});
          row[1]->OwnNode().SetPosition({-0.3f + 0.01f * static_cast<float>(std::max(frame - kSlides + 1, 0)), 0, 0});
        },
        draw);
    const NotedFrame& mended = kept[kSlides];
    const NotedFrame& after = kept[kSlides + 1];
    ASSERT_TRUE(mended.Noted("lit things shown from the kept picture mended"));
    ASSERT_TRUE(after.Noted("lit things shown from the kept picture"));
    const int64_t mendedIn = mended.Covered("kept picture mended in %dx%d").first;
    EXPECT_GT(mendedIn, 0);
    // The same moving things need the same depth in both frames, but for the slide's pixel.
    EXPECT_LE(mended.Covered("kept depth copied in %dx%d").first + mendedIn * 3 / 4,
              after.Covered("kept depth copied in %dx%d").first);
    EXPECT_LE(mended.Covered("kept colours copied in %dx%d").first + mendedIn,
              kept[kSlides - 1].Covered("kept colours copied in %dx%d").first);
    EXPECT_FALSE(fresh[kSlides].picture.pixels == fresh[kSlides - 1].picture.pixels) << "it slides";
  });
}

// A row of kept things at rest on the floor, each casting a shadow, and one more, whose shadow comes last, that comes
// down beside them and stops, as a thing thrown onto a heap does. Once it has stood a frame it joins the picture,
// mended with its shadow around it alone rather than the whole picture kept anew, and from then on every lit thing and
// shadow comes from the picture. Each frame looks as if drawn afresh, in a texture and in the window.
TEST_F(SolidDrawing, AThingComeToRestJoinsThePictureMendedAroundIt) {
  _camera->SetBackgroundColor(Color(0.6f, 0.7f, 0.8f, 1));
  LightTheFloorSeenAtASlant();
  std::vector<Ref<SolidRenderer>> row;
  for (int i = 0; i < 8; ++i) {
    row.push_back(Place(_red, {-0.8f + 0.2f * i, -0.48f, 0.1f * (i % 2)}));
    row.back()->OwnNode().SetLocalScale(0.2f);
    row.back()->SetCastsShadow(true);
  }
  const auto arriving = Place(_white, {0.75f, 0.12f, -0.6f});
  arriving->OwnNode().SetLocalScale(0.2f);
  arriving->SetCastsShadow(true);
  // It stops at frame 6, is still but not steady at 7 and joins at 8.
  constexpr int kStops = 6, kJoins = kStops + 2;
  constexpr int64_t kOneThing = 200 * 200 / 10;
  InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
    std::vector<std::vector<int>> calls;
    const auto [kept, fresh] = DrawKeptAndAfresh(
        12, [&] { calls.emplace_back(); },
        [&](int frame) {
          arriving->OwnNode().SetPosition({0.75f, 0.12f - 0.1f * static_cast<float>(std::min(frame, kStops)), -0.6f});
        },
        [&] {
          Bitmap picture = draw();
          calls.back().push_back(Rendering::LastFrameStats().drawCalls);
          return picture;
        });
    EXPECT_FALSE(fresh[kStops].picture.pixels == fresh[kStops - 1].picture.pixels) << "it comes down";
    EXPECT_TRUE(kept[kJoins].Noted("lit things shown from the kept picture mended"));
    EXPECT_FALSE(kept[kJoins].Noted("lit things kept anew"));
    EXPECT_GT(kept[kJoins].Covered("kept picture mended in %dx%d").first, 0);
    EXPECT_LT(kept[kJoins].Covered("kept picture mended in %dx%d").first, 2 * kOneThing);
    for (int frame = kJoins + 1; frame < 12; ++frame) EXPECT_EQ(calls[0][frame], 0) << "frame " << frame;
  });
}

// A thing turned askew, among kept ones, leaves the picture in one case and comes to rest and joins it in the other:
// the picture is mended within what its corners reach on the screen, rather than its box's corners, which stand out far
// past them. Each frame looks as if drawn afresh.
TEST_F(SolidDrawing, AThingTurnedAskewIsMendedWithinWhatItReaches) {
  constexpr float kScale = 0.6f;
  const auto askew = Place(Octahedron({230, 230, 230, 255}), {0.3f, 0, 0});
  askew->OwnNode().SetLocalScale(kScale);
  askew->OwnNode().SetLocalEulerAngles({45, 45, 0});
  Place(_red, {-0.6f, 0.2f, 0})->OwnNode().SetLocalScale(0.3f);
  // Its corners lie half its scale from its centre, at 100 pixels a unit: within a square of that radius and the
  // pixel spared around it. Its box's corners reach some 1.7 times as far across.
  constexpr int kSide = static_cast<int>(2 * 50 * kScale) + 4;
  struct Case {
    const char* name;
    // The last frame that changes the picture, the frame that mends it, and where the thing stands in each frame, or
    // nowhere.
    int changes, mends;
    std::function<std::optional<float>(int)> at;
  };
  const Case cases[] = {
      {"it leaves", 5, 5, [](int frame) { return frame < 5 ? std::optional(0.3f) : std::nullopt; }},
      {"it comes to rest", 4, 6,
       [](int frame) { return std::optional(0.1f * static_cast<float>(std::min(frame, 4))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [kept, fresh] = DrawKeptAndAfresh(
        8, [] {},
        [&](int frame) {
          const std::optional<float> x = c.at(frame);
          askew->SetEnabled(x.has_value());
          if (x) askew->OwnNode().SetPosition({*x, 0, 0});
        });
    const NotedFrame& mended = kept[c.mends];
    ASSERT_TRUE(mended.Noted("lit things shown from the kept picture mended"));
    EXPECT_GT(mended.Covered("kept picture mended in %dx%d").first, 0);
    EXPECT_LE(mended.Covered("kept picture mended in %dx%d").first, kSide * kSide);
    EXPECT_FALSE(fresh[c.changes].picture.pixels == fresh[c.changes - 1].picture.pixels);
  }
}

// A kept thing out of the camera's sight moves, so that the picture is mended in no box at all, while another moves in
// sight: it still shows where it is, as drawn afresh, in a texture and in the window.
TEST_F(SolidDrawing, AMendInNoBoxLeavesWhatMovesInSightShown) {
  const auto unseen = Place(_red, {5, 0, 0});
  unseen->OwnNode().SetLocalScale(0.2f);
  const auto moving = Place(_white, {0, 0, 0});
  moving->OwnNode().SetLocalScale(0.3f);
  constexpr int kMoves = 4;
  InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
    const auto [kept, fresh] = DrawKeptAndAfresh(
        8, [] {},
        [&](int frame) {
          moving->OwnNode().SetPosition({0.1f * static_cast<float>(frame) - 0.4f, 0, 0});
          unseen->OwnNode().SetPosition({frame < kMoves ? 5.f : 5.5f, 0, 0});
        },
        draw);
    ASSERT_TRUE(kept[kMoves].Noted("lit things shown from the kept picture mended"));
    EXPECT_EQ(kept[kMoves].Covered("kept picture mended in %dx%d").second, 0);
    EXPECT_FALSE(fresh[kMoves].picture.pixels == fresh[kMoves - 1].picture.pixels) << "the one in sight moves";
  });
}

// A row of kept things casting shadows, and two kept ones that cast none: one beside the row, whose box takes in some
// of the row's shadows, and one far from it. Whichever leaves, the picture is mended where it stood with only the
// shadows that reach there drawn again, and each frame looks as if drawn afresh.
TEST_F(SolidDrawing, AMendedBoxDrawsAgainOnlyTheShadowsThatReachIt) {
  _camera->SetBackgroundColor(Color(0.6f, 0.7f, 0.8f, 1));
  LightTheFloorSeenAtASlant();
  for (int i = 0; i < 4; ++i) {
    const auto thing = Place(_red, {-0.8f + 0.2f * i, -0.45f, 0});
    thing->OwnNode().SetLocalScale(0.2f);
    thing->SetCastsShadow(true);
  }
  const auto beside = Place(_white, {-0.5f, -0.45f, -0.3f});
  beside->OwnNode().SetLocalScale(0.2f);
  const auto apart = Place(_white, {0.75f, -0.45f, 0});
  apart->OwnNode().SetLocalScale(0.2f);
  struct Case {
    const char* name;
    Ref<SolidRenderer> leaving;
    // The draw calls of the frame that mends it: the kept things and the shadows reaching its box, or nothing.
    bool drawsShadows;
  };
  const Case cases[] = {{"beside the row", beside, true}, {"apart from it", apart, false}};
  constexpr int kLeaves = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The kept frames' calls, then those drawn afresh.
    std::vector<std::vector<int>> calls;
    const auto [kept, fresh] = DrawKeptAndAfresh(
        8,
        [&] {
          calls.emplace_back();
          c.leaving->SetEnabled(true);
        },
        [&](int frame) { c.leaving->SetEnabled(frame < kLeaves); },
        [&] {
          Bitmap picture = Rendering::Screenshot();
          calls.back().push_back(Rendering::LastFrameStats().drawCalls);
          return picture;
        });
    ASSERT_TRUE(kept[kLeaves].Noted("lit things shown from the kept picture mended"));
    EXPECT_FALSE(fresh[kLeaves].picture.pixels == fresh[kLeaves - 1].picture.pixels);
    EXPECT_EQ(calls[0][kLeaves], c.drawsShadows ? 2 : 0);
  }
}

// Two small things bob in front of four large kept ones, at opposite corners of the screen: the kept depth goes into
// the target around each of them, not over the box between them. Each frame looks as if drawn afresh, in a texture and
// in the window.
TEST_F(SolidDrawing, TheKeptDepthGoesInAroundEachThingDrawnOverThePicture) {
  for (const Vec2 at : {Vec2(-0.5f, -0.5f), Vec2(-0.5f, 0.5f), Vec2(0.5f, -0.5f), Vec2(0.5f, 0.5f)}) {
    Place(_red, ToVec3(at, 0))->OwnNode().SetLocalScale(0.5f);
  }
  // A camera over them that wipes the depth, as the level's interface has, so that only what moves needs theirs.
  const auto front = Spawn<Camera>("FrontCamera");
  front->SetDepth(5);
  front->SetClear(CameraClear::Depth);
  front->SetCullingMask(1u << 5);
  const Vec2 corners[] = {{-0.5f, 0.5f}, {0.5f, -0.5f}};
  std::vector<Ref<SolidRenderer>> bobbing;
  for (const Vec2 at : corners) {
    bobbing.push_back(Place(_white, ToVec3(at, -1)));
    bobbing.back()->OwnNode().SetLocalScale(0.15f);
  }
  InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
    const auto [kept, fresh] = DrawKeptAndAfresh(
        6, [] {},
        [&](int frame) {
          for (size_t i = 0; i < bobbing.size(); ++i) {
            bobbing[i]->OwnNode().SetPosition(ToVec3(corners[i] * (frame % 2 ? 0.96f : 1.f), -1));
          }
        },
        draw);
    for (int frame = 3; frame < 6; ++frame) {
      SCOPED_TRACE(frame);
      ASSERT_TRUE(kept[frame].Noted("lit things shown from the kept picture"));
      // The box around both is some 115 pixels a side; each of them, some 19.
      const int64_t copied = kept[frame].Covered("kept depth copied in %dx%d").first;
      EXPECT_GT(copied, 0);
      EXPECT_LT(copied, 115 * 115 / 10);
    }
    EXPECT_FALSE(fresh[4].picture.pixels == fresh[3].picture.pixels) << "they bob";
  });
}

// Two things whose faces toward the camera lie at exactly one depth, one kept at rest and one sliding over it, as tiles
// meet in the slot bar: where they overlap, the one enabled later shows in every frame, kept or drawn afresh, whichever
// of them is drawn first.
TEST_F(SolidDrawing, ThingsMeetingAtOneDepthShowTheLaterEnabledKeptOrAfresh) {
  const struct {
    const char* name;
    bool movingFirst;
  } cases[] = {{"the moving one enabled first", true}, {"the moving one enabled last", false}};
  for (const auto& [name, movingFirst] : cases) {
    SCOPED_TRACE(name);
    Ref<SolidRenderer> moving, still;
    if (movingFirst) moving = Place(_red, {0, 0, 0});
    still = Place(_white, {0.3f, 0, 0});
    if (!movingFirst) moving = Place(_red, {0, 0, 0});
    for (const auto& thing : {moving, still}) thing->OwnNode().SetLocalScale(0.6f);
    const auto [kept, fresh] = DrawKeptAndAfresh(
        10, [] {},
        [&](int frame) { moving->OwnNode().SetPosition({-0.8f + 0.08f * static_cast<float>(frame), 0, 0}); });
    EXPECT_TRUE(kept[9].Noted("lit things shown from the kept picture"));
    for (const int frame : {7, 9}) {
      const Color32 overlap = Shown(fresh[frame].picture, 0.02f, 0);
      EXPECT_EQ(overlap.g > 150, movingFirst) << "frame " << frame << ": the white one shows only if enabled later";
    }
    moving->SetEnabled(false);
    still->SetEnabled(false);
  }
}

// A kept slab and two slabs a hair askew sliding over it, the one's middle a little nearer than the kept one's and the
// other's a little farther, their faces toward the camera crossing the kept one's: along each crossing some pixels lie
// at exactly one depth, where a frame drawn afresh shows whichever of the two it draws later, the nearer middle first.
// Kept or afresh, whole or within boxes, in a texture and in the window, with the kept one's shadow held in the kept
// picture or none, every frame is alike to the bit. Their faces are of many triangles, some of them turned away.
TEST_F(SolidDrawing, ThingsCrossingAKeptOneAtOneDepthShowAsInAFrameDrawnAfresh) {
  const auto light = Spawn<SolidLighting>();
  light->floorHeight = -0.6f;
  const auto still = Place(TiledCube({230, 230, 230, 255}, 4), {0, 0, 0});
  still->OwnNode().SetLocalScale(Vec3(1.2f, 1.2f, 0.2f));
  const struct {
    float x, middle, turn;
  } crossing[] = {{-0.3f, -0.0002f, 0.2f}, {0.3f, 0.0002f, -0.2f}};
  std::vector<Ref<SolidRenderer>> sliding;
  for (const auto& [x, middle, turn] : crossing) {
    sliding.push_back(
        Place(TiledCube(sliding.empty() ? Color32{220, 40, 40, 255} : Color32{40, 60, 220, 255}, 4), {x, 0, middle}));
    sliding.back()->OwnNode().SetLocalScale(Vec3(0.5f, 0.5f, 0.2f));
    sliding.back()->OwnNode().SetLocalEulerAngles({0, turn, 0});
  }
  const auto slide = [&](int frame) {
    for (size_t i = 0; i < sliding.size(); ++i) {
      sliding[i]->OwnNode().SetPosition({crossing[i].x, -0.3f + 0.03f * static_cast<float>(frame), crossing[i].middle});
    }
  };
  for (const bool shadowed : {false, true}) {
    SCOPED_TRACE(shadowed ? "its shadow kept" : "no shadow");
    still->SetCastsShadow(shadowed);
    InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
      const auto [kept, fresh] = DrawKeptAndAfresh(10, [] {}, slide, draw);
      EXPECT_TRUE(kept[9].Noted("lit things shown from the kept picture"));
      EXPECT_TRUE(Noted(kept[9], "things drawn again at ties over the kept picture"));
      const auto inPart = DrawInPartOrWhole(true, 10, slide, draw);
      const auto whole = DrawInPartOrWhole(false, 10, slide, draw);
      for (int frame = 0; frame < 10; ++frame) {
        EXPECT_TRUE(inPart[frame].picture.pixels == whole[frame].picture.pixels) << "frame " << frame;
      }
      EXPECT_TRUE(inPart[9].Noted("lit things shown from the kept picture within the boxes"));
    });
  }
}

// Two things whose faces toward the camera lie six steps of the depth buffer apart, between one tie's bringing nearer
// and two, the nearer enabled first and a third, away from both, enabled between them: where the two overlap, the one
// enabled last shows, kept or drawn afresh, before and after the third leaves.
TEST_F(SolidDrawing, AThingLeavingLeavesTheTiesOfTheRestAsTheyWere) {
  const float apart = 6 * (_camera->FarClip() - _camera->NearClip()) / (1 << 24);
  const auto nearer = Place(_white, {-0.2f, 0, 0});
  const auto between = Place(_white, {0.7f, 0.7f, 0});
  const auto later = Place(_red, {0.2f, 0, apart});
  nearer->OwnNode().SetLocalScale(0.6f);
  later->OwnNode().SetLocalScale(0.6f);
  between->OwnNode().SetLocalScale(0.2f);
  const auto [kept, fresh] = DrawKeptAndAfresh(
      10,
      [&] {
        for (const auto& thing : {nearer, between, later}) thing->SetEnabled(false);
        for (const auto& thing : {nearer, between, later}) thing->SetEnabled(true);
      },
      [&](int frame) {
        if (frame == 5) between->SetEnabled(false);
      });
  EXPECT_TRUE(kept[9].Noted("lit things shown from the kept picture"));
  for (const int frame : {4, 9}) {
    EXPECT_LT(Shown(fresh[frame].picture, 0, 0).g, 100) << "frame " << frame << ": the red one shows";
  }
  EXPECT_GT(Shown(fresh[9].picture, -0.3f, 0).g, 150) << "the white one beside it";
}

// What is drawn over the kept picture below the floor where a kept shadow falls, as a thing's foot or an outline's hull
// shows through a gap between the boards, is darkened by that shadow as in a frame drawn afresh, where every shadow
// comes after the things and the outlines.
TEST_F(SolidDrawing, KeptShadowsDarkenWhatIsDrawnOverThePictureBelowTheFloor) {
  LightTheFloorSeenAtASlant();
  const auto casting = Place(_white, {0, 0, 0});
  casting->OwnNode().SetLocalScale(0.3f);
  casting->SetCastsShadow(true);
  const struct {
    const char* name;
    bool moves;
  } cases[] = {{"a thing moving half below the floor", true}, {"the hull of an outlined thing at rest on it", false}};
  for (const auto& [name, moves] : cases) {
    SCOPED_TRACE(name);
    const auto below = Place(_red, {0, moves ? -0.6f : -0.5f, 0}, moves ? "Lit" : "LitOutline");
    below->OwnNode().SetLocalScale(0.2f);
    if (!moves) {
      below->OwnMaterial()->SetColor("_OutlineColor", Color{1, 1, 0.33f, 1});
      below->OwnMaterial()->SetFloat("_OutlineSize", 0.05f);
    }
    const auto [kept, fresh] = DrawKeptAndAfresh(
        10, [] {},
        [&](int frame) {
          if (moves) below->OwnNode().SetPosition({-0.1f + 0.02f * static_cast<float>(frame), -0.6f, 0});
        });
    EXPECT_TRUE(kept[9].Noted("lit things shown from the kept picture"));
    below->SetEnabled(false);
  }
}

// A flat mesh that tests the depth, drawn after the kept things and partly behind them, is hidden there as if they had
// been drawn afresh.
TEST_F(SolidDrawing, AFlatMeshBehindKeptThingsStaysHidden) {
  const auto front = Place(_white, {0, 0, 0});
  front->OwnNode().SetLocalScale(0.6f);
  SpawnGreenFlat({-0.8f, -0.2f}, {0.8f, 0.2f});

  const auto [kept, keptCalls] = DrawFrames(true, 8, [] {}, [](int) {});
  const auto [fresh, freshCalls] = DrawFrames(false, 8, [] {}, [](int) {});
  ASSERT_EQ(Shown(fresh.back(), 0.7f, 0), (Color32{0, 255, 0, 255})) << "the flat mesh shows beside the thing";
  EXPECT_LT(keptCalls.back(), freshCalls.back()) << "the thing comes from the kept picture";
  for (size_t frame = 0; frame < kept.size(); ++frame) {
    EXPECT_TRUE(kept[frame].pixels == fresh[frame].pixels) << "frame " << frame;
  }
}

// The kept depth goes in first where the moving things are drawn, and the rest later: what tests depth after them
// finds theirs.
TEST_F(SolidDrawing, AFlatMeshBehindAMovingThingStaysHiddenByIt) {
  // Far behind the moving thing, and larger: its kept depth lies under the moving thing's.
  const auto still = Place(_white, {0.3f, -0.2f, 1.2f});
  still->OwnNode().SetLocalScale(0.5f);
  const auto moving = Place(_red, {0.3f, -0.2f, 0});
  moving->OwnNode().SetLocalScale(0.2f);
  SpawnGreenFlat({-0.2f, -0.6f}, {0.8f, 0.2f});

  const auto move = [&](int frame) {
    moving->OwnNode().SetPosition({0.2f + 0.02f * static_cast<float>(frame), -0.2f, 0});
  };
  const auto kept = DrawFrames(true, 10, [] {}, move).first;
  const auto fresh = DrawFrames(false, 10, [] {}, move).first;
  ASSERT_NE(Shown(fresh.back(), 0.38f, -0.2f), (Color32{0, 255, 0, 255})) << "the moving thing hides the flat mesh";
  for (size_t frame = 0; frame < kept.size(); ++frame) {
    EXPECT_TRUE(kept[frame].pixels == fresh[frame].pixels) << "frame " << frame;
  }
}

// A 3D level's frame: a lawn wiped with its colours, things over it whose camera wipes the depth, and a bar over them
// whose camera wipes the depth again for its flat parts. The things' wipe finds the depth as the lawn's left it, and
// the bar's is made only in the frames in which one of its parts tests depth, a flat mesh that then shows whole over
// the things, the others being sprites that never test it. In the window and in a texture, each frame is the one drawn
// with every wipe made where it is asked for.
TEST_F(SolidDrawing, DepthIsWipedOnlyWhereSomethingTestsItAfter) {
  constexpr int kBarLayer = 14;
  const auto staged = StageOverALawn();
  SpawnCameraOver("BarCamera", 10, kBarLayer, 50);
  SpawnYellowSquare(kBarLayer, {-0.8f, 50.8f, 0});
  const auto flat = SpawnFarGreenFlat(kBarLayer, 50, {-0.5f, -0.3f}, {0.5f, 0.3f});
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  GpuDevice& device = GpuDevice::Instance();
  constexpr int kFrames = 12, kFlatFrom = 8, kFlatTo = 9;
  // The things have stood in the window for a few frames, whatever was drawn before them, as they stand between the
  // runs below.
  staged.things[1]->OwnNode().SetPosition({-0.8f, 0.4f, 0});
  flat->SetEnabled(false);
  for (int frame = 0; frame < 3; ++frame) Rendering::DrawToWindow();
  // With the things kept, their depth goes into the target only where something moving tests it; drawn afresh, they
  // leave theirs everywhere, which the bar's flat mesh must not be tested against.
  for (const auto& [inWindow, keeps] : {std::pair(true, true), std::pair(true, false), std::pair(false, false)}) {
    SCOPED_TRACE(fmt::format("{}, things {}", inWindow ? "in the window" : "in a texture", keeps ? "kept" : "afresh"));
    device.SetKeepsStillSolids(keeps);
    std::vector<Bitmap> runs[2];
    std::vector<int64_t> wipes[2];
    for (const bool defers : {true, false}) {
      device.SetDefersDepthWipes(defers);
      for (int frame = 0; frame < kFrames; ++frame) {
        const float t = static_cast<float>(std::min(frame, 5));
        staged.things[1]->OwnNode().SetPosition({-0.8f + 0.2f * t, 0.4f - 0.1f * t, 0});
        flat->SetEnabled(frame >= kFlatFrom && frame <= kFlatTo);
        const int64_t before = GpuDevice::DepthWipes();
        runs[defers].push_back(inWindow ? (Rendering::DrawToWindow(), window.Shown()) : Rendering::Screenshot());
        wipes[defers].push_back(GpuDevice::DepthWipes() - before);
      }
    }
    device.SetDefersDepthWipes(true);
    device.SetKeepsStillSolids(true);
    for (int frame = 0; frame < kFrames; ++frame) {
      EXPECT_TRUE(runs[1][frame].pixels == runs[0][frame].pixels) << "frame " << frame;
      EXPECT_EQ(wipes[0][frame], 3) << "frame " << frame;
      EXPECT_EQ(wipes[1][frame], frame >= kFlatFrom && frame <= kFlatTo ? 2 : 1) << "frame " << frame;
    }
    // The flat mesh hides the things behind it; without it they show there.
    for (const float x : {-0.4f, -0.1f, 0.2f, 0.4f}) {
      for (const float y : {-0.2f, 0.f, 0.2f}) {
        EXPECT_EQ(Shown(runs[1][kFlatFrom], x, y), (Color32{0, 255, 0, 255})) << x << ", " << y;
      }
    }
    EXPECT_FALSE(runs[1][kFlatFrom - 1].pixels == runs[1][kFlatFrom].pixels);
  }
}

// Two cameras over the 3D things each wipe depth, the first drawing only a sprite: the wipes are put off, and the
// second camera's flat mesh, far behind where the things stood, shows whole as it does with every wipe made at once.
TEST_F(SolidDrawing, DepthWipedTwiceOverTheThingsIsWipedBeforeSomethingTestsIt) {
  constexpr int kHudLayer = 15, kBarLayer = 14;
  const auto staged = StageOverALawn();
  const Ref<Camera> cameras[] = {SpawnCameraOver("HudCamera", 5, kHudLayer, 80),
                                 SpawnCameraOver("BarCamera", 10, kBarLayer, 50)};
  SpawnYellowSquare(kHudLayer, {-0.8f, 80.8f, 0});
  SpawnFarGreenFlat(kBarLayer, 50, {-0.8f, -0.3f}, {0.8f, 0.3f});
  GpuDevice& device = GpuDevice::Instance();
  Bitmap pictures[2];
  for (const bool defers : {false, true}) {
    device.SetDefersDepthWipes(defers);
    pictures[defers] = Rendering::Screenshot();
  }
  device.SetDefersDepthWipes(true);
  ASSERT_TRUE(cameras[0] && cameras[1]);
  EXPECT_TRUE(pictures[1].pixels == pictures[0].pixels);
  for (const float x : {-0.6f, -0.3f, 0.f, 0.3f, 0.6f}) {
    EXPECT_EQ(Shown(pictures[1], x, 0.f), (Color32{0, 255, 0, 255})) << x;
  }
}

// A thing that hangs below the pile, as a ring does under the play box's edge, creeps a little away from the camera in
// every frame: it never joins the kept picture and is drawn over it, partly below the picture's box, where the pass
// takes the target's depth to be as wiped. The frames drawn within the boxes of what moved leave its depth within them,
// the last box of each drawing the bar over the things; then a faint veil over the bar has one frame drawn whole. Its
// wipe of depth, put off until the pass needs it, is made over the whole target, whatever box the frame before left the
// scissor at, and the thing shows whole there, as in the same frames drawn whole.
TEST_F(SolidDrawing, AThingCreepingBelowThePicturesBoxShowsWholeInAFrameDrawnWholeAfterFramesInPart) {
  constexpr int kBarLayer = 14;
  const auto staged = StageOverALawn();
  SpawnCameraOver("BarCamera", 10, kBarLayer, 50);
  // Within the boxes of the thing that moves over the pile, the frame's last.
  SpawnYellowSquare(kBarLayer, {-0.25f, 49.85f, 0});
  const auto veil = SpawnYellowSquare(kBarLayer, {-0.7f, 50.8f, 0});
  const auto hanging = Place(_red, {0, -0.62f, -0.6f});
  hanging->OwnNode().SetLocalScale(0.25f);
  constexpr int kFrames = 14, kWhole = 12;
  const auto stage = [&](int frame) {
    const auto t = static_cast<float>(frame);
    hanging->OwnNode().SetPosition({0, -0.62f, -0.6f + 0.01f * t});
    staged.things[1]->OwnNode().SetPosition({-0.45f + 0.02f * t, -0.05f, -0.25f});
    veil->OwnNode().SetLocalScale(frame == kWhole ? 20.f : 1.f);
    veil->SetAlpha(frame == kWhole ? 0.1f : 1.f);
  };
  InTextureAndWindow([&](bool inWindow, const std::function<Bitmap()>& draw) {
    const auto inPart = DrawInPartOrWhole(true, kFrames, stage, draw);
    const auto whole = DrawInPartOrWhole(false, kFrames, stage, draw);
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(inPart[frame].picture.pixels == whole[frame].picture.pixels);
      if (frame >= kWhole - 8 && frame < kWhole) {
        EXPECT_TRUE(inPart[frame].Noted("lit things shown from the kept picture within the boxes"));
        EXPECT_GT(inPart[frame].Covered("kept depth copied in %dx%d").second, 0);
      }
    }
    // In a texture the veil's frame is drawn whole over the picture as it stands; the window takes its ground from the
    // screen there instead.
    if (!inWindow) {
      EXPECT_TRUE(inPart[kWhole].Noted("lit things shown from the kept picture"));
      EXPECT_FALSE(Noted(inPart[kWhole], "drawn within"));
    }
    // The thing's lower part, below the picture's box.
    const Color32 below = Shown(whole[kWhole].picture, 0, -0.88f);
    EXPECT_GT(below.r, below.g + 60) << "the thing shows there";
  });
}

// A frame whose 3D things are as they were, while a flat sprite moves over them and a flat mesh that tests their depth
// blinks behind one, is drawn only within the boxes around what changed, and looks as if drawn whole with nothing
// kept: the lawn beneath, the things, their shadows and the flat parts over them. A kept thing that moves has the
// picture kept of the things mended, and it serves the frames after it as before.
TEST_F(SolidDrawing, FramesWhoseThingsStayAreDrawnOnlyWhereTheFlatPartsChanged) {
  const auto staged = StageOverALawn();
  const auto mover = SpawnYellowSquare(0, {});
  mover->SetSortingOrder(5);
  const auto blinker = SpawnGreenFlat({-0.1f, -0.35f}, {0.45f, 0.05f});
  constexpr int kFrames = 20, kThingMoves = 9;
  const auto stage = [&](int frame) {
    mover->OwnNode().SetPosition({-0.8f + 0.08f * static_cast<float>(frame), 0.1f, 0});
    blinker->SetEnabled(frame % 3 != 0);
    staged.things[2]->OwnNode().SetPosition({-0.14f, frame < kThingMoves ? 0.f : 0.1f, -0.1f});
  };
  const auto noted = [](const std::vector<std::string>& notes, std::string_view start) {
    return std::ranges::any_of(notes, [&](const std::string& note) { return note.starts_with(start); });
  };
  InTextureAndWindow([&](bool inWindow, const std::function<Bitmap()>& draw) {
    const auto inPart = DrawInPartOrWhole(true, kFrames, stage, draw);
    const auto whole = DrawInPartOrWhole(false, kFrames, stage, draw);
    int framesInPart = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(inPart[frame].picture.pixels == whole[frame].picture.pixels);
      const bool part =
          noted(inPart[frame].notes, "drawn within") && !noted(inPart[frame].notes, "drawn whole after all");
      framesInPart += part;
      if (frame == kThingMoves) {
        // Drawn within the boxes, it mends the kept picture where the kept thing was and is; where the frames before
        // kept no picture, it is drawn whole.
        if (part)
          EXPECT_TRUE(noted(inPart[frame].notes, "lit things shown from the kept picture mended within the boxes"));
      } else if (part) {
        EXPECT_FALSE(noted(inPart[frame].notes, "lit things")) << "the kept picture is left as it was";
      }
    }
    // The window is told to keep its picture through a swap at the first frame that could be drawn in part.
    EXPECT_GE(framesInPart, kFrames - (inWindow ? 5 : 4));
    EXPECT_TRUE(noted(inPart[kFrames - 1].notes, "drawn within"));
    EXPECT_FALSE(inPart[4].picture.pixels == inPart[5].picture.pixels) << "the frames differ";
    EXPECT_FALSE(inPart[kThingMoves - 1].picture.pixels == inPart[kThingMoves].picture.pixels) << "the thing moved";
  });
}

// While a thing moves over the kept picture, one of the things at rest leaves the pass, as a tapped thing does once it
// reaches the tray, and later another joins it: each of those frames is drawn within the boxes of what moved, left
// and came, rather than whole, and looks as if drawn whole with nothing kept.
TEST_F(SolidDrawing, AThingLeavingOrJoiningThePassIsDrawnWithinItsBox) { LeaveAndJoinWithinTheirBoxes(); }

// So too after an earlier level's things, as many as this one's, were drawn and are all gone: the ranks that broke
// the ties among them are none of this level's.
TEST_F(SolidDrawing, AThingJoiningAfterAnEarlierLevelsThingsAreGoneIsDrawnWithinItsBox) {
  std::vector<Ref<SolidRenderer>> earlier;
  for (int i = 0; i < 6; ++i) {
    earlier.push_back(Place(_red, {-0.6f + 0.24f * static_cast<float>(i), 0.3f, 0}));
    earlier.back()->OwnNode().SetLocalScale(0.2f);
  }
  Rendering::Screenshot();
  for (const Ref<SolidRenderer>& thing : earlier) thing->OwnNode().DestroyNow();
  LeaveAndJoinWithinTheirBoxes();
}

// A pile of things of meshes that no frame has drawn shows at once over a board that showed none, as a level's pile
// does once it has settled unseen: that frame is told and drawn within the pile's boxes where a kept picture of things
// stands to show it over, and the one after it, in which a thing of the pile moves a little, within that thing's
// boxes. Each frame looks as if drawn whole.
TEST_F(SolidDrawing, APileOfNewMeshesShowingOverABoardOfNoneIsDrawnWithinItsBoxes) {
  const auto staged = StageOverALawn();
  std::vector<SolidMeshPtr> fresh;
  std::vector<Ref<SolidRenderer>> pile;
  constexpr int kFrames = 8, kShows = 4;
  const auto stage = [&](int frame) {
    if (frame == 0) {
      for (const Ref<SolidRenderer>& thing : pile) thing->OwnNode().DestroyNow();
      fresh = {Cube({40, 160, 220, 255}), Cube({240, 200, 40, 255})};
      pile = {Place(fresh[0], {0.3f, -0.4f, 0.3f}), Place(fresh[1], {-0.2f, -0.5f, 0.1f})};
      for (const Ref<SolidRenderer>& thing : pile) {
        thing->OwnNode().SetLocalScale(0.3f);
        thing->SetCastsShadow(true);
      }
    }
    for (const Ref<SolidRenderer>& thing : staged.things) thing->SetEnabled(frame >= kShows);
    for (const Ref<SolidRenderer>& thing : pile) thing->SetEnabled(frame >= kShows);
    staged.things[1]->OwnNode().SetPosition({-0.45f + 0.02f * static_cast<float>(frame), -0.05f, -0.25f});
  };
  const auto inPart = ScreensInPartAsWhole(kFrames, stage);
  // With no kept picture of things to show it over here, the pile's frame is then drawn whole after all.
  EXPECT_TRUE(Noted(inPart[kShows], "drawn within")) << "told, though its meshes are new";
  EXPECT_TRUE(Noted(inPart[kShows + 1], "drawn within"));
  EXPECT_FALSE(inPart[kShows + 1].Noted("drawn whole after all"));
  EXPECT_FALSE(inPart[kShows - 1].picture.pixels == inPart[kShows].picture.pixels) << "the pile shows";
}

// As a tapped thing flies over a pile at rest, a frame is drawn only within the boxes of what moved, where it was and
// is: the things that stand still come from their kept picture there, and the moving ones, one with its shadow, are
// lit over it. A kept thing that moves has the picture mended once, where it was and is, and its frame drawn within
// the boxes over it too. Each frame, in the window and in a texture, looks as if drawn whole with nothing kept.
TEST_F(SolidDrawing, FramesInWhichSomeThingsMoveAreDrawnWithinTheirBoxesOverTheKeptPicture) {
  constexpr int kBarLayer = 14;
  const auto staged = StageOverALawn();
  // The bar's camera wipes depth over the things, as a level's does.
  SpawnCameraOver("BarCamera", 10, kBarLayer, 50);
  SpawnYellowSquare(kBarLayer, {-0.7f, 50.8f, 0});
  // A flat mesh of the bar's that tests depth, where a moving thing passes beneath it.
  SpawnFarGreenFlat(kBarLayer, 50, {-0.5f, 0.05f}, {-0.2f, 0.1f});
  constexpr int kFrames = 20, kKeptMoves = 16;
  const auto stage = [&](int frame) {
    const auto t = static_cast<float>(frame);
    staged.things[1]->OwnNode().SetPosition({-0.45f + 0.02f * t, 0.05f * t - 0.05f, -0.25f});
    staged.things[4]->OwnNode().SetPosition({0.42f, 0.1f + 0.03f * t, 0.2f});
    staged.things[3]->OwnNode().SetPosition({0.14f, frame < kKeptMoves ? 0.f : 0.1f, 0.05f});
  };
  InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
    const auto inPart = DrawInPartOrWhole(true, kFrames, stage, draw);
    const auto whole = DrawInPartOrWhole(false, kFrames, stage, draw);
    EXPECT_TRUE(std::ranges::any_of(whole, [&](const NotedFrame& frame) {
      return Shown(frame.picture, -0.4f, 0.075f) == Color32{0, 255, 0, 255};
    })) << "the bar's flat mesh shows over the things";
    int overKept = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(inPart[frame].picture.pixels == whole[frame].picture.pixels);
      const bool kept = inPart[frame].Noted("lit things shown from the kept picture within the boxes");
      overKept += kept;
      if (kept) {
        EXPECT_FALSE(inPart[frame].Noted("drawn whole after all"));
        // The boxes of the two moving things and the shadow, old and new, hold far less than the screen.
        const int64_t colours = inPart[frame].Covered("kept colours copied in %dx%d").first;
        EXPECT_LT(colours, 200 * 200 / 2);
        // The kept depth goes in only around what is drawn over the picture, not over the rest of the boxes, which
        // the bar's camera wipes.
        EXPECT_LT(inPart[frame].Covered("kept depth copied in %dx%d").first, colours);
        // Each box wipes depth with its colours, and again only for the bar's flat mesh, which tests it: the things'
        // camera finds it as the box's wipe left it.
        int boxes = 0;
        for (const std::string& note : inPart[frame].notes) std::sscanf(note.c_str(), "drawn within %d boxes", &boxes);
        EXPECT_EQ(inPart[frame].depthWipes, 2 * boxes);
      }
    }
    EXPECT_GE(overKept, kKeptMoves - 6);
    // A kept thing that moves has the picture mended once, and the frame drawn within the boxes over it.
    EXPECT_TRUE(inPart[kKeptMoves].Noted("lit things shown from the kept picture mended within the boxes"));
    EXPECT_FALSE(inPart[kKeptMoves].Noted("drawn whole after all"));
    EXPECT_GT(inPart[kKeptMoves].Covered("kept picture mended in %dx%d").second, 0);
    EXPECT_FALSE(inPart[kKeptMoves - 1].picture.pixels == inPart[kKeptMoves].picture.pixels);
  });
}

// Two things that move, in boxes far apart and in boxes that overlap, beneath the bar's blended veil and its flat mesh
// that tests depth: the kept picture goes into every piece of the frame, cut apart
// where the boxes overlap, before any is drawn, and each piece is then drawn over it unwiped. Every frame is the frame
// drawn whole, to the bit, in a texture and in the window.
TEST_F(SolidDrawing, TheKeptPictureGoesIntoEveryPieceBeforeAnyIsDrawn) {
  constexpr int kBarLayer = 14;
  const auto staged = StageOverALawn();
  SpawnCameraOver("BarCamera", 10, kBarLayer, 50);
  SpawnFarGreenFlat(kBarLayer, 50, {-0.5f, 0.05f}, {-0.2f, 0.1f});
  // A veil of the bar's over the middle, blended: a pixel drawn twice where pieces meet would show darker.
  const auto veil = Spawn<SpriteRenderer>("Veil");
  veil->SetSprite(Sprite::FromTexture(Texture::FromBitmap("veil", Bitmap(4, 4, {30, 40, 200, 110}))));
  veil->SetDrawMode(SpriteDrawMode::Sliced);
  veil->SetSize({1.2f, 1.2f});
  veil->OwnNode().SetLayer(kBarLayer);
  veil->OwnNode().SetPosition({0, 50, 0});
  struct Way {
    const char* name;
    Vec3 from, by, otherFrom, otherBy;
    float scale;
    int pieces;
  };
  // Far apart, one piece a box; overlapping, the later box cut into pieces around the first.
  const Way ways[] = {
      {"far apart", {-0.6f, 0.3f, -0.25f}, {0.01f, 0, 0}, {0.5f, -0.4f, 0.2f}, {0, 0.01f, 0}, 0.3f, 2},
      {"overlapping", {-0.2f, 0.2f, -0.25f}, {0.004f, 0, 0}, {0.2f, -0.2f, -0.25f}, {0, 0.004f, 0}, 0.45f, 3},
  };
  constexpr int kFrames = 10;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const auto stage = [&](int frame) {
      const auto t = static_cast<float>(frame);
      staged.things[1]->OwnNode().SetPosition(way.from + way.by * t);
      staged.things[3]->OwnNode().SetPosition(way.otherFrom + way.otherBy * t);
      staged.things[1]->OwnNode().SetLocalScale(way.scale);
      staged.things[3]->OwnNode().SetLocalScale(way.scale);
    };
    InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
      const auto inPart = DrawInPartOrWhole(true, kFrames, stage, draw);
      const auto whole = DrawInPartOrWhole(false, kFrames, stage, draw);
      const std::string shownAhead =
          fmt::format("the kept picture shown within {} pieces before any was drawn", way.pieces);
      const int ahead = AlikeCounting(inPart, whole, [&](const NotedFrame& frame) { return frame.Noted(shownAhead); });
      EXPECT_GE(ahead, kFrames / 2);
      EXPECT_FALSE(whole[3].picture.pixels == whole[4].picture.pixels) << "the things move";
    });
  }
}

// The heap keeps the larger free top from the first frame that draws lit things to the first that draws none.
TEST_F(SolidDrawing, TheHeapKeepsALargerFreeTopOnlyWhileLitThingsAreDrawn) {
  const auto staged = StageOverALawn();
  std::vector<bool> kept;
  for (int frame = 0; frame < 6; ++frame) {
    for (const Ref<SolidRenderer>& thing : staged.things) thing->SetEnabled(frame < 3);
    Rendering::Screenshot();
    kept.push_back(GlContext::KeepsLargerFreeTop());
  }
  EXPECT_EQ(kept, (std::vector<bool>{true, true, true, false, false, false}));
}

// A large thing that creeps over a pile at rest, as a settling pile's things do, takes boxes old and new of some two
// thirds or three quarters of the screen: its frames are drawn within them over the kept picture, and look as if drawn
// whole.
TEST_F(SolidDrawing, AThingCreepingOverMostOfTheScreenIsDrawnWithinItsBoxes) {
  const auto staged = StageOverALawn();
  const auto large = Place(_white, {0, 0, -0.5f});
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  constexpr int kFrames = 12;
  const auto creep = [&](int frame) { large->OwnNode().SetPosition({0.004f * static_cast<float>(frame), 0, -0.5f}); };
  const auto draw = [&] {
    Rendering::DrawToWindow();
    return window.Shown();
  };
  struct Case {
    const char* name;
    float scale;
    // The least share of the screen, in hundredths, that its boxes take.
    int least;
  };
  for (const Case& c : {Case{"two thirds", 1.42f, 60}, Case{"three quarters", 1.6f, 75}}) {
    SCOPED_TRACE(c.name);
    large->OwnNode().SetLocalScale(c.scale);
    const auto inPart = DrawInPartOrWhole(true, kFrames, creep, draw);
    const auto whole = DrawInPartOrWhole(false, kFrames, creep, draw);
    int overKept = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_TRUE(inPart[frame].picture.pixels == whole[frame].picture.pixels);
      if (!inPart[frame].Noted("lit things shown from the kept picture within the boxes")) continue;
      ++overKept;
      int boxes = 0, pixels = 0;
      for (const std::string& note : inPart[frame].notes) {
        std::sscanf(note.c_str(), "drawn within %d boxes of %d pixels", &boxes, &pixels);
      }
      EXPECT_GT(pixels, 200 * 200 * c.least / 100);
    }
    EXPECT_GE(overKept, kFrames / 2);
  }
}

// In the game's window as in a texture, the flat pictures that stand still beneath a sprite that moves are shown from
// the picture kept of them, and each frame looks as if drawn whole.
TEST_F(SolidDrawing, WhatStandsStillBeneathIsKeptInTheWindowAsInATexture) {
  Bitmap stripes(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) stripes.At(x, y) = {static_cast<uint8_t>(8 * x), static_cast<uint8_t>(8 * y), 60, 255};
  }
  const auto layer = [&](Color32 color, int order, float scale) {
    const auto sprite = Spawn<SpriteRenderer>();
    sprite->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", color.a ? Bitmap(20, 20, color) : stripes)));
    sprite->SetSortingOrder(order);
    sprite->OwnNode().SetLocalScale(scale);
    return sprite;
  };
  layer({0, 0, 0, 0}, 0, 10);
  layer({30, 200, 90, 120}, 1, 10);
  const auto mover = layer({250, 60, 40, 255}, 2, 1);
  InTextureAndWindow([&](bool, const std::function<Bitmap()>& draw) {
    std::vector<Bitmap> runs[2];
    int fromGround = 0;
    for (const bool kept : {true, false}) {
      Rendering::SetDrawsOnlyChanges(kept);
      Rendering::DrawNextFrameWhole();
      FrameNotes::Listen(true);
      for (int frame = 0; frame < 10; ++frame) {
        mover->OwnNode().SetPosition({-0.8f + 0.15f * static_cast<float>(frame), 0.3f});
        FrameNotes::Take();
        runs[kept].push_back(draw());
        const std::vector<std::string> notes = FrameNotes::Take();
        fromGround += std::ranges::any_of(notes, [](const std::string& note) { return note.starts_with("ground"); });
      }
      FrameNotes::Listen(false);
    }
    Rendering::SetDrawsOnlyChanges(false);
    EXPECT_GE(fromGround, 7);
    for (int frame = 0; frame < 10; ++frame) EXPECT_TRUE(runs[1][frame].pixels == runs[0][frame].pixels) << frame;
    EXPECT_FALSE(runs[1][3].pixels == runs[1][4].pixels) << "the sprite moved";
  });
}

TEST_F(SolidDrawing, AMeshComesBackFromItsBytes) {
  SolidMeshPtr mesh = Cube({10, 20, 30, 255});
  mesh->hull = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  mesh->texture = Texture::FromBitmap("face", Bitmap(4, 2, {1, 2, 3, 255}));
  const SolidMeshPtr back = SolidMesh::Decode({"cube", mesh->Encode()});
  EXPECT_EQ(back->vertices.size(), 24u);
  EXPECT_EQ(back->indices, mesh->indices);
  EXPECT_EQ(back->hull, mesh->hull);
  EXPECT_EQ(back->vertices[5].color, (Color32{10, 20, 30, 255}));
  EXPECT_EQ(back->bounds.size, Vec3(1));
  ASSERT_TRUE(back->texture);
  EXPECT_EQ(back->texture->Width(), 4);

  // One with no hull and no picture.
  mesh->hull.clear();
  mesh->texture = nullptr;
  const SolidMeshPtr bare = SolidMesh::Decode({"bare", mesh->Encode()});
  EXPECT_TRUE(bare->hull.empty());
  EXPECT_EQ(bare->indices, mesh->indices);
  EXPECT_FALSE(bare->texture);

  std::string broken = mesh->Encode();
  EXPECT_THROW(SolidMesh::Decode({"cut", broken.substr(0, broken.size() / 2)}), std::exception);
  EXPECT_THROW(SolidMesh::Decode({"text", "hello"}), std::exception);
}

// A window of a dim and a translucent panel, drawn by a camera of its own over the lawn's moving things in the game's
// window, which has no alpha of its own: with its still part kept as a layer, each frame is what drawing it afresh
// gives, to the bit, while it opens, stands and closes.
TEST_F(SolidDrawing, AStillWindowOverMovingThingsKeptAsALayerInTheWindow) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  const auto [dim, panel] = SpawnAWindow(GradedGlass());
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  GpuDevice& device = GpuDevice::Instance();
  // Opens over frames 0 to 4, stands to 15, closes to 19; a thing moves throughout.
  constexpr int kFrames = 22;
  const auto run = [&](bool keeps) {
    device.SetKeepsStillLayers(keeps);
    FrameNotes::Listen(true);
    std::vector<std::pair<Bitmap, bool>> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
      const float open = std::clamp((frame + 1) / 5.f, 0.f, 1.f) * std::clamp((19 - frame) / 4.f, 0.f, 1.f);
      things[1]->OwnNode().SetPosition({-0.8f + 0.07f * frame, 0.4f - 0.03f * frame, 0});
      dim->SetAlpha(0.74f * open);
      panel->SetSize({1.4f * open, open});
      FrameNotes::Take();
      Rendering::DrawToWindow();
      const std::vector<std::string> notes = FrameNotes::Take();
      frames.emplace_back(window.Shown(), std::ranges::find(notes, "layer shown") != notes.end());
    }
    FrameNotes::Listen(false);
    device.SetKeepsStillLayers(true);
    return frames;
  };
  const auto kept = run(true);
  const auto fresh = run(false);
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const Bitmap &got = kept[frame].first, &want = fresh[frame].first;
    EXPECT_EQ(got.LargestColourDifference(want), 0);
  }
  for (const int frame : {9, 12, 15}) EXPECT_TRUE(kept[frame].second) << "frame " << frame;
  for (const int frame : {2, 17, 21}) EXPECT_FALSE(kept[frame].second) << "frame " << frame;
  EXPECT_FALSE(fresh[10].first.pixels == fresh[11].first.pixels) << "the thing moves beneath";
}

// A window of a dim and a translucent panel stands over the lawn's things while one of them moves beneath it, as the
// window before a level stands over the lobby's breathing button: those frames are drawn within the thing's boxes, the
// window drawn in place there, rather than whole from its kept layer, and each is the frame drawn afresh, to the bit;
// a move past a quarter of the screen has its frame drawn whole again.
TEST_F(SolidDrawing, FramesUnderAStandingWindowAreDrawnWithinTheirBoxes) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  const auto [dim, panel] = SpawnAWindow(Bitmap(16, 16, {200, 200, 90, 160}));
  dim->SetAlpha(0.74f);
  panel->SetSize({1.4f, 1});
  // The thing creeps from frame 3 on, and grows across most of the screen at frame 9.
  constexpr int kFrames = 11, kGrows = 9;
  const auto stage = [&](int frame) {
    things[1]->OwnNode().SetPosition({-0.45f + 0.01f * std::max(frame - 2, 0), -0.05f, -0.25f});
    things[1]->OwnNode().SetLocalScale(frame < kGrows ? 0.3f : 1.6f);
  };
  const auto screenshot = [] { return Rendering::Screenshot(); };
  const auto inPart = DrawInPartOrWhole(true, kFrames, stage, screenshot);
  const auto fresh = DrawInPartOrWhole(false, kFrames, stage, screenshot);
  const auto drawnWithin = [](const NotedFrame& frame) {
    return std::ranges::any_of(frame.notes, [](const std::string& note) { return note.starts_with("drawn within"); });
  };
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(inPart[frame].picture.LargestColourDifference(fresh[frame].picture), 0);
  }
  for (int frame = 4; frame < kGrows; ++frame) EXPECT_TRUE(drawnWithin(inPart[frame])) << frame;
  EXPECT_FALSE(drawnWithin(inPart[kGrows])) << "past a quarter of the screen";
  EXPECT_FALSE(inPart[5].picture.pixels == inPart[6].picture.pixels) << "the thing moves beneath";
}

// A window opens over the lawn's still things while a flat square breathes beneath its dim, as the window before a
// level opens over the 3D lobby: what lies beneath the dim, things and all, is kept as the ground, copied from the
// screen as a frame draws it, the square mended there, and each frame, in a texture and in the game's window, is the
// frame drawn afresh, to the bit. Frames in which the square is all that changes are drawn within its boxes.
class GroundOverThings : public SolidDrawing, public testing::WithParamInterface<bool> {
 protected:
  // `count` frames drawn in part, each checked against the same frame drawn whole, into a texture or, where the
  // parameter says so, into the game's window; the frames drawn in part, with their notes.
  std::vector<NotedFrame> DrawnInPartAlikeToWhole(int count, const std::function<void(int)>& stage) {
    std::optional<ScreenSizedWindow> window;
    if (GetParam()) {
      window.emplace();
      if (!window->Open()) {
        ADD_FAILURE() << SDL_GetError();
        return {};
      }
    }
    const auto draw = [&] {
      if (!window) return Rendering::Screenshot();
      Rendering::DrawToWindow();
      return window->Shown();
    };
    auto kept = DrawInPartOrWhole(true, count, stage, draw);
    const auto fresh = DrawInPartOrWhole(false, count, stage, draw);
    if (kept.size() != static_cast<size_t>(count) || fresh.size() != kept.size()) {
      ADD_FAILURE() << kept.size() << " and " << fresh.size() << " frames drawn of " << count;
      return {};
    }
    for (int frame = 0; frame < count; ++frame) {
      EXPECT_EQ(kept[frame].picture.LargestColourDifference(fresh[frame].picture), 0) << "frame " << frame;
    }
    return kept;
  }
};

TEST_P(GroundOverThings, KeptBeneathAWindowOpeningOverStillThings) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  const auto stage = OpenAWindowOverABreathingSquare();
  constexpr int kFrames = 18;
  const auto kept = DrawnInPartAlikeToWhole(kFrames, stage);
  ASSERT_EQ(kept.size(), static_cast<size_t>(kFrames));
  int made = 0, shown = 0, within = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    made += Noted(kept[frame], "ground kept anew");
    shown += Noted(kept[frame], "ground shown");
    if (frame > kWindowOpens) within += Noted(kept[frame], "drawn within");
  }
  EXPECT_EQ(made, 1);
  EXPECT_GE(shown, kFrames - 7) << "from a few frames into the opening";
  EXPECT_EQ(within, kFrames - kWindowOpens - 1);
  EXPECT_FALSE(kept[kFrames - 1].picture.pixels == kept[kFrames - 2].picture.pixels) << "the square breathes";
}

// The ground beneath the window opening over the lawn's still things is copied out of the screen half of its rows in
// the calm frame before the one that keeps it, drawn whole, and the rest in that one, the square that breathes beneath
// the dim copied again where it changed in the rows copied before: no frame copies the whole screen, and what the
// ground holds is what a copy of the whole gives, each frame over it the frame drawn afresh, to the bit.
TEST_P(GroundOverThings, CopiedOutOfTheScreenABandAFrame) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  const auto stage = OpenAWindowOverABreathingSquare();
  // A second square breathes in the top rows, copied first.
  const auto high = SpawnYellowSquare(5, {-0.5f, 79.85f, 0});
  high->SetSortingOrder(-1);
  const auto both = [&](int frame) {
    stage(frame);
    high->OwnNode().SetLocalScale(1 + 0.04f * static_cast<float>((frame + 1) % 3));
  };
  constexpr int kFrames = 16;
  const auto kept = DrawnInPartAlikeToWhole(kFrames, both);
  ASSERT_EQ(kept.size(), static_cast<size_t>(kFrames));
  const Vec2 size = Screen::Size();
  const auto screen = static_cast<int64_t>(size.x * size.y);
  int ahead = 0, firstAhead = -1, made = -1, shown = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    for (const std::string& note : kept[frame].notes) {
      int boxes = 0;
      long long pixels = 0;
      if (std::sscanf(note.c_str(), "ground copied out of the screen within %d boxes of %lld", &boxes, &pixels) == 2) {
        EXPECT_LT(pixels, screen * 3 / 5) << note;
      }
    }
    if (std::ranges::any_of(kept[frame].notes,
                            [](const std::string& note) { return note.find("copied ahead") != std::string::npos; })) {
      ++ahead;
      if (firstAhead < 0) firstAhead = frame;
    }
    if (Noted(kept[frame], "ground kept anew")) made = made < 0 ? frame : made;
    if (made >= 0 && frame > made) shown += Noted(kept[frame], "ground shown");
  }
  EXPECT_EQ(ahead, 1) << "half of the rows in the calm frame before";
  ASSERT_GE(made, 0);
  EXPECT_EQ(made, firstAhead + 1) << "kept in the second calm frame";
  EXPECT_TRUE(Noted(kept[made], "ground copied out")) << "the rest, in the frame that keeps it";
  EXPECT_EQ(shown, kFrames - made - 1);
  EXPECT_FALSE(kept[8].picture.pixels == kept[9].picture.pixels) << "the squares breathe";
}

// A window comes over the lawn's still things where the frame before showed none, while a square breathes beneath
// where its dim will lie, as the window of a won 3D level comes over its things: the screen holds what lies beneath
// the dim as the frame before left it, and the window's first frame takes that as the ground, the square mended there,
// rather than being drawn whole with the frames after it copying the ground out of the screen. Each frame, in a
// texture and in the game's window, is the frame drawn afresh, to the bit.
TEST_P(GroundOverThings, TakenFromTheScreenAsAWindowComes) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  const auto [dim, panel] = SpawnAWindow(Bitmap(16, 16, {200, 200, 90, 160}));
  const auto square = SpawnYellowSquare(5, {0.5f, 79.4f, 0});
  square->SetSortingOrder(-1);
  // The square sweeps over the whole screen in the first frames, which show the things from their kept picture once
  // it is kept, and then breathes.
  constexpr int kFrames = 20, kSweeps = 6, kComes = 11, kFadeFrames = 6;
  const auto stage = [&](int frame) {
    // The window's pictures are the renderer's before it comes, as those of a window readied ahead are.
    if (frame == 1) {
      for (const Ref<SpriteRenderer>& part : {dim, panel}) Rendering::Prepare(*part->GetSprite()->texture);
    }
    const float open = std::clamp(static_cast<float>(frame - kComes + 1) / kFadeFrames, 0.f, 1.f);
    for (const Ref<SpriteRenderer>& part : {dim, panel}) part->OwnNode().SetActive(frame >= kComes);
    dim->SetAlpha(0.74f * open);
    panel->SetSize({1.4f * open, open});
    const float breath = 0.05f * static_cast<float>(frame % 3);
    square->OwnNode().SetLocalScale(frame < kSweeps ? 14 + breath : 1 + breath);
  };
  const auto kept = DrawnInPartAlikeToWhole(kFrames, stage);
  ASSERT_EQ(kept.size(), static_cast<size_t>(kFrames));
  int taken = 0, copiedOut = 0, shown = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    taken += Noted(kept[frame], "ground of") && std::ranges::any_of(kept[frame].notes, [](const std::string& note) {
               return note.find("taken from the screen") != std::string::npos;
             });
    copiedOut += Noted(kept[frame], "ground copied out");
    if (frame >= kComes) shown += Noted(kept[frame], "ground shown");
  }
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(copiedOut, 0) << "nothing copied out of the screen after the window's first frame";
  EXPECT_EQ(shown, kFrames - kComes) << "from the window's first frame";
  EXPECT_FALSE(kept[kComes - 1].picture.pixels == kept[kComes].picture.pixels) << "the window comes";
  EXPECT_FALSE(kept[kComes + 1].picture.pixels == kept[kComes + 2].picture.pixels) << "it fades in";
}

// A window fades in over the lawn's things while one of them creeps beneath its dim, as the window of a won 3D level
// fades in over the things that still move: what lies beneath the dim, things and all, is kept as the ground, the
// moving thing mended there within its boxes, old and new, and each frame, in a texture and in the game's window, is
// the frame drawn afresh, to the bit. Where the thing's move takes much of the screen, the ground is dropped.
TEST_P(GroundOverThings, KeptBeneathAWindowFadingInOverAMovingThing) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  const auto [dim, panel] = SpawnAWindow(Bitmap(16, 16, {200, 200, 90, 160}));
  constexpr int kFrames = 18, kLeaps = 15;
  const auto stage = [&](int frame) {
    const float open = std::clamp(static_cast<float>(frame) / kWindowOpens, 0.f, 1.f);
    dim->SetAlpha(0.74f * open);
    panel->SetSize({1.4f * open, open});
    things[1]->OwnNode().SetPosition({-0.42f + 0.01f * static_cast<float>(frame), 0, -0.25f});
    things[1]->OwnNode().SetLocalScale(frame == kLeaps ? 1.8f : 0.3f);
  };
  const auto kept = DrawnInPartAlikeToWhole(kFrames, stage);
  ASSERT_EQ(kept.size(), static_cast<size_t>(kFrames));
  int made = 0, madeAt = kFrames, mended = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    if (frame >= kLeaps) continue;
    if (Noted(kept[frame], "ground kept anew")) {
      ++made;
      madeAt = std::min(madeAt, frame);
    }
    mended += Noted(kept[frame], "ground of") && Noted(kept[frame], "ground shown");
  }
  EXPECT_EQ(made, 1);
  EXPECT_LE(madeAt, kWindowOpens / 2) << "a few frames into the fading";
  EXPECT_EQ(mended, kLeaps - madeAt - 1) << "the thing mended in the ground in every frame after, to the leap";
  EXPECT_FALSE(Noted(kept[kLeaps], "ground shown")) << "dropped where the thing takes much of the screen";
  EXPECT_FALSE(kept[4].picture.pixels == kept[5].picture.pixels) << "the thing moves beneath";
}

// Beneath the window opening over the lawn's still things stands another, shown from its kept layer in the frames drawn
// whole while the upper one opens. The ground kept beneath the opening window holds the lower one drawn in place, as
// a frame drawn afresh draws it, not through its layer, whose pixels round otherwise: each frame over the ground is the
// one drawn whole with nothing kept, to the bit.
TEST_F(SolidDrawing, TheGroundBeneathAWindowHoldsTheWindowsBelowItDrawnInPlace) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  constexpr int kLowerLayer = 6;
  SpawnCameraOver("LowerWindowCamera", 4, kLowerLayer, 120);
  const auto lowerDim = Spawn<SpriteRenderer>("LowerDim");
  lowerDim->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", Bitmap(4, 4, {30, 20, 60, 255}))));
  lowerDim->SetSize({4, 4});
  lowerDim->SetAlpha(0.5f);
  const auto lowerPanel = Spawn<SpriteRenderer>("LowerPanel");
  lowerPanel->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", Bitmap(16, 16, {90, 200, 200, 170}))));
  lowerPanel->SetSize({1.2f, 0.8f});
  lowerPanel->SetSortingOrder(1);
  for (const Ref<SpriteRenderer>& part : {lowerDim, lowerPanel}) {
    part->SetDrawMode(SpriteDrawMode::Sliced);
    part->OwnNode().SetLayer(kLowerLayer);
    part->OwnNode().SetPosition({0, 120, 0});
  }
  const auto stage = OpenAWindowOverABreathingSquare();
  constexpr int kFrames = 18;
  const auto screenshot = [] { return Rendering::Screenshot(); };
  // The lower window has stood over the things for a few frames drawn whole, and shows from its layer, before the
  // upper one opens, wherever the frames drawn before them were drawn.
  stage(0);
  for (int frame = 0; frame < 4; ++frame) Rendering::Screenshot();
  const auto kept = DrawInPartOrWhole(true, kFrames, stage, screenshot);
  GpuDevice::Instance().SetKeepsStillLayers(false);
  const auto fresh = DrawInPartOrWhole(false, kFrames, stage, screenshot);
  GpuDevice::Instance().SetKeepsStillLayers(true);
  int layered = 0, overGround = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    layered += Noted(kept[frame], "layer shown");
    if (!Noted(kept[frame], "ground shown")) continue;
    ++overGround;
    EXPECT_EQ(kept[frame].picture.LargestColourDifference(fresh[frame].picture), 0);
  }
  EXPECT_GE(layered, 1) << "the lower window stood as a layer";
  EXPECT_GE(overGround, kFrames - 7);
}

// Over 3D things, what the ground holds is mended by drawing it on the screen and copying it in, which costs more than
// it spares over much of the screen: where the square beneath the fading dim blows up for a frame, the ground is
// dropped rather than mended there, and the frame still looks as if drawn afresh.
TEST_F(SolidDrawing, AGroundOverThingsIsNotMendedOverMuchOfTheScreen) {
  const auto [stripes, lawn, backdrop, things] = StageOverALawn();
  constexpr int kFrames = 11, kBlownUp = 9;
  const auto stage = OpenAWindowOverABreathingSquare(kBlownUp);
  const auto screenshot = [] { return Rendering::Screenshot(); };
  const auto kept = DrawInPartOrWhole(true, kFrames, stage, screenshot);
  const auto fresh = DrawInPartOrWhole(false, kFrames, stage, screenshot);
  int mended = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(kept[frame].picture.LargestColourDifference(fresh[frame].picture), 0);
    if (frame < kBlownUp) mended += Noted(kept[frame], "ground of");
  }
  EXPECT_GE(mended, 2) << "the breathing square, before it blows up";
  EXPECT_FALSE(Noted(kept[kBlownUp], "ground")) << "dropped";
}

INSTANTIATE_TEST_SUITE_P(SolidDrawing, GroundOverThings, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return info.param ? "InTheWindow" : "InATexture";
});

// The window's first list drawn unseen brings a picture shown small, drawn unseen with it so that the renderer's way of
// sampling smaller copies is made ahead: it shows nowhere, and the frame after is as the frame before.
TEST_F(SolidDrawing, TheWindowsFirstListDrawnUnseenShowsNothingOfItsOwn) {
  _camera->SetBackgroundColor(Color(0.6f, 0.7f, 0.8f, 1));
  Place(_red, {0, 0, 0});
  const ScreenSizedWindow window;
  ASSERT_TRUE(window.Open()) << SDL_GetError();
  const TexturePtr picture = Texture::FromBitmap("", Bitmap(16, 16, {20, 40, 220, 255}));
  Rendering::Prepare(*picture);
  const auto standIn = Spawn<SpriteRenderer>();
  standIn->SetSprite(Sprite::FromTexture(picture));
  standIn->SetSize({0.5f, 0.5f});
  standIn->SetEnabled(false);
  Rendering::DrawToWindow();
  const Bitmap before = window.Shown();
  Rendering::DrawUnseen(*standIn, _camera.Get());
  EXPECT_TRUE(window.Shown().pixels == before.pixels);
  Rendering::DrawToWindow();
  EXPECT_TRUE(window.Shown().pixels == before.pixels);
}

// The first shadows and the first outlines drawn bring their programs' drawing with each attribute from a buffer of its
// own, unseen: the frame shows them as the frame after does, and shows them.
TEST_F(SolidDrawing, TheFirstShadowsAndOutlinesShowAsInTheFramesAfter) {
  _camera->SetBackgroundColor(Color(0.6f, 0.7f, 0.8f, 1));
  LightTheFloorSeenAtASlant();
  GpuDevice::Instance().SetKeepsStillSolids(false);
  const auto shaded = Place(_white, {-0.4f, -0.45f, 0});
  shaded->OwnNode().SetLocalScale(0.3f);
  shaded->SetCastsShadow(true);
  const auto outlined = Place(_red, {0.4f, -0.45f, 0}, "LitOutline");
  outlined->OwnNode().SetLocalScale(0.3f);
  outlined->OwnMaterial()->SetColor("_OutlineColor", Color{1, 1, 0.33f, 1});
  outlined->OwnMaterial()->SetFloat("_OutlineSize", 0.1f);
  const Bitmap first = Rendering::Screenshot();
  const Bitmap after = Rendering::Screenshot();
  shaded->SetCastsShadow(false);
  const Bitmap unshaded = Rendering::Screenshot();
  outlined->OwnMaterial()->SetShader("Lit");
  const Bitmap plain = Rendering::Screenshot();
  GpuDevice::Instance().SetKeepsStillSolids(true);
  EXPECT_TRUE(first.pixels == after.pixels);
  EXPECT_FALSE(after.pixels == unshaded.pixels) << "the shadow shows";
  EXPECT_FALSE(unshaded.pixels == plain.pixels) << "the outline shows";
}

}  // namespace
}  // namespace velmora
