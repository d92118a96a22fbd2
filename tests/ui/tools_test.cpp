/*
 * Drives touch and render helpers through a live interface: injected pointer presses, windows that
 * change order, pooled render textures and a camera capture. Each test compares state before and
 * after, because the helpers must also leave things as they should be: no stray taps, no texture
 * made needlessly, no camera left on.
 */
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/rect_transform.h"
#include "support/interface_test.h"
#include "ui/render/photographs.h"
#include "ui/render/texture_factories.h"
#include "ui/tools/effect_tools.h"
#include "ui/tools/touch_tools.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class ToolsTest : public InterfaceTest {
 protected:
  // Stretched over its parent, so panels under one parent overlap and a single point hits them
  // all.
  static Ref<Node> Panel(Node* parent) {
    const auto node = Node::Create("Panel", parent);
    node->GetRect()->Stretch();
    return node;
  }
};

TEST_F(ToolsTest, AScrollViewHandsATapToEveryButtonUnderIt) {
  const auto view = Panel(UIRoot::Instance().mRoot);
  const auto content = Panel(view);
  view->Add<CKScrollView>()->SetContent(content->GetRect());
  int taps = 0;
  for (int i = 0; i < 2; ++i) Panel(content)->Add<CKEmptyButton>()->OnPointClick += [&] { ++taps; };

  // A tap that counts adds 2, one for each overlapping button. A press of 2 frames is too short, a
  // long one of 62 still counts, and a drag stops being a tap at 120 pixels: 119 passes, 120 does
  // not.
  const struct {
    int frames;
    float distance;
    int taps;
  } cases[] = {{2, 0, 0}, {5, 119, 2}, {5, 120, 0}, {62, 0, 2}};
  for (const auto& [frames, distance, expected] : cases) {
    taps = 0;
    Input::InjectPointerDown({300, 300});
    Step(frames);
    Input::InjectPointerUp({300 + distance, 300});
    Step(2);
    EXPECT_EQ(taps, expected) << frames << " frames, " << distance << " pixels";
  }
}

TEST_F(ToolsTest, AnEffectKeepsItsDistanceFromItsWindowsOrder) {
  const auto window = Windows().OpenWindow(UINameConst::UIPopupComingSoon);
  const auto effect = Node::Create("Effect", window->GetNode())->Add<SpriteRenderer>();
  effect->SetSortingOrder(2);
  effect->OwnNode().Add<ParticalOrderInLayer>();
  // The window's order 5 plus the effect's own 2, applied as soon as the component is added.
  EXPECT_EQ(effect->SortingOrder(), 7);
  Windows().OpenWindow(UINameConst::UIMsgBox);
  Windows().OpenWindow(UINameConst::UIPopupComingSoon);
  Step();
  // Reopening lifts the window above the message box to 15. The effect follows after a step and
  // keeps its 2, rather than adding to the earlier 7.
  EXPECT_EQ(effect->SortingOrder(), 17);
}

TEST_F(ToolsTest, TheFactoryKeepsTwoIdleTexturesOfASize) {
  RenderTextureFactory factory;
  std::set<RenderTexturePtr> made;
  for (int i = 0; i < 3; ++i) made.insert(factory.Create("lent", 8, 8, 24));
  // The second round gives back the same textures again, which must not make more of them
  // available.
  for (int round = 0; round < 2; ++round) {
    for (const auto& texture : made) factory.Destroy(texture);
  }
  EXPECT_FALSE(made.contains(factory.Create("other", 8, 8, 0)));
  for (int i = 0; i < 3; ++i) made.insert(factory.Create("lent", 8, 8, 24));
  // Two of the three requests are met from the idle textures and one needs a new one: 3 + 1 = 4
  // distinct pointers.
  EXPECT_EQ(made.size(), 4);
}

TEST_F(ToolsTest, APhotographShowsWhatAnIdleCameraSeesAndLeavesItIdle) {
  const auto camera = Spawn<Camera>();
  camera->SetBackgroundColor(Color::Red());
  // The capture has to work from a camera that is off, then leave it off and without a target
  // texture.
  camera->SetActive(false);
  const auto png = PhotoGraphBuilder(camera, PhotoGraphBuilder::ImageFormat::PNG).CamCapture();
  const Bitmap picture = Bitmap::Decode(png.value()).value();
  EXPECT_EQ(picture.width, 768);
  EXPECT_EQ(picture.At(5, 5), (Color32{255, 0, 0, 255}));
  EXPECT_FALSE(camera->OwnNode().ActiveSelf());
  EXPECT_FALSE(camera->TargetTexture());
}

}  // namespace
}  // namespace velmora
