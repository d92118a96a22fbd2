/*
 * Gives canvas tests a fixed screen with a root canvas, and helpers to place nodes, feed touches
 * and look at the result. Touches go through the input system and a step of the engine, while hits
 * and drawing are asked for directly. Helpers convert centred points to screen points by adding
 * half the screen.
 */
#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "support/engine_test.h"

namespace velmora {

// An overlay canvas on a screen of 1000 by 1000 pixels. Points are given from the screen's centre.
class CanvasFixture : public EngineTest {
 protected:
  static constexpr float kHalfScreen = 500;

  CanvasFixture() {
    Screen::SetSize(2 * kHalfScreen, 2 * kHalfScreen);
    canvas = Spawn<Canvas>("Canvas");
    canvas->SetMode(CanvasMode::Overlay);
    root = canvas->GetNode();
    root->Add<GraphicRaycaster>();
  }
  // The screen's size is shared state, so it is put back for the tests that follow.
  ~CanvasFixture() override { Screen::Reset(); }

  template <class T = Image>
  static Ref<T> Put(Node* parent, std::string name, Vec2 at = Vec2(0), Vec2 size = Vec2(100)) {
    const Ref<Node> node = Node::Create(std::move(name), parent);
    node->GetRect()->SetSizeDelta(size);
    node->GetRect()->SetAnchoredPosition(at);
    // A node already has its rectangle here, so asking for a RectTransform has to return that one.
    return node->GetOrAdd<T>();
  }

  static void Press(Vec2 at) { Feed(&Input::InjectPointerDown, at); }
  static void MoveTo(Vec2 at) { Feed(&Input::InjectPointerMove, at); }
  static void Lift(Vec2 at) { Feed(&Input::InjectPointerUp, at); }
  static void Tap(Vec2 at) {
    Press(at);
    Lift(at);
  }

  // The names of the nodes under a point, topmost first.
  static std::string HitsAt(Vec2 at) {
    std::string names;
    for (const RaycastHit& hit : EventSystem::RaycastAll(at + kHalfScreen)) names += hit.node->Name();
    return names;
  }

  // The rectangle around everything that the canvas draws.
  Rect DrawnArea() {
    // Maps 0 to 1000 pixels onto -1 to 1, so multiplying a vertex by 500 gives units from the
    // centre again.
    Mat4 toClip(1);
    toClip[0][0] = toClip[1][1] = 1 / kHalfScreen;
    toClip[3] = Vec4(-1, -1, 0, 1);
    list.Begin(toClip, Screen::Width(), Screen::Height());
    canvas->Draw(list, nullptr);
    Vec2 min(kInfinity), max(-kInfinity);
    for (const auto& vertex : list.Vertices()) {
      min = glm::min(min, glm::round(Vec2(vertex.position) * kHalfScreen));
      max = glm::max(max, glm::round(Vec2(vertex.position) * kHalfScreen));
    }
    // With no vertices the bounds are still infinite, so an empty rectangle is returned instead.
    return list.Vertices().empty() ? Rect() : Rect::FromMinMax(min, max);
  }

  Ref<Canvas> canvas;
  Ref<Node> root;
  // Filled by DrawnArea, which has to run before a test reads the vertices.
  DrawList list;

 private:
  static void Feed(void (*inject)(Vec2, int), Vec2 at) {
    inject(at + kHalfScreen, 0);
    // Each event gets a step of its own, so a press is handled before the move or lift after it.
    Step();
  }
};

}  // namespace velmora
