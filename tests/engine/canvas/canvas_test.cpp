/*
 * Checks how a canvas fits its screen, finds its parts, orders touches and draws groups, images
 * and text. Most tests build a few nodes under the root, then read back the hit names or the drawn
 * area after each change. Changes build on one another within a test, so the expectations hold
 * only in the order written. Sorting, grouping and masking are tested mainly through touches,
 * where the order of names tells which node lies on top.
 */
#include "canvas_fixture.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_element.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/text.h"
#include "engine/render/camera.h"

namespace velmora {
namespace {

using CanvasTest = CanvasFixture;

// The nested canvas gets a raycaster of its own, as the one on the root doesn't find the nodes
// under it.
Ref<Canvas> GiveOwnOrder(Node& node, int order) {
  const Ref<Canvas> nested = node.Add<Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(order);
  node.Add<GraphicRaycaster>();
  return nested;
}

TEST_F(CanvasTest, FillsItsCameraAtAnyScreenSize) {
  const auto camera = Spawn<Camera>();
  // Away from the origin, so that the canvas has to follow its camera to fill the screen.
  camera->OwnNode().SetPosition({3, 4, -10});
  canvas->SetMode(CanvasMode::Camera);
  canvas->SetCamera(camera);
  const auto scaler = root->Add<CanvasScaler>();
  const auto safe = Put<SafeAreaFitter>(root, "Safe");
  Put(root, "a");

  // With match 0 the canvas is 768 wide, so 384 pixels make 768 units; with match 1 it is 1366
  // high, so 1000 by 2732 gives 500 by 1366. The least height at match 0 is 768 × 4 / 3 = 1024.
  const struct {
    Vec2 screen;
    float match;
    Vec2 units;
  } cases[] = {{{384, 683}, 0, {768, 1366}},
               {{600, 800}, 0, {768, 1024}},
               {{1000, 2732}, 1, {500, 1366}},
               {{1024, 1366}, 1, {1024, 1366}},
               // Wider for their height than 3:4, a square and a landscape window: as high as a 3:4 screen, and wider.
               {{900, 900}, 0, {1024, 1024}},
               {{1280, 720}, 0, {1024 * 16 / 9.f, 1024}},
               {{900, 900}, 1, {1366, 1366}}};
  for (const auto& [screen, match, units] : cases) {
    Screen::SetSize(screen.x, screen.y);
    Screen::SetSafeInsets(0, 0, 0, 40);
    scaler->SetMatchWidthOrHeight(match);
    Step();
    EXPECT_LT(Distance(root->GetRect()->Size(), units), 0.01f);
    EXPECT_LT(Distance(ScreenRectOf(*root).Max(), screen), 0.1f);
    EXPECT_NEAR(ScreenRectOf(safe->OwnNode()).YMax(), screen.y - 40, 0.1f);
    // HitsAt adds half of the usual screen, so that is taken off first to reach the middle of this
    // one.
    EXPECT_EQ(HitsAt(screen / 2.f - kHalfScreen), "a");
  }
}

// A component of no canvas's kind, beside those of a canvas.
class Tag : public Component {};

// What a node holds for its canvas is told by its components' classes, each told once: every node gives its own parts,
// whatever the order of its components, whichever classes came before it, and however often it is asked.
TEST_F(CanvasTest, TellsTheCanvasPartsOfEachNodeByItsComponentsClasses) {
  // These nodes have no parent and are destroyed by hand at the end.
  const Ref<Node> tagged = Node::Create("Tagged");
  tagged->Add<Tag>();
  const Ref<Node> imaged = Node::Create("Imaged");
  imaged->Add<Tag>();
  const auto image = imaged->Add<Image>();
  const auto group = imaged->Add<CanvasGroup>();
  const Ref<Node> pressed = Node::Create("Pressed");
  const auto button = pressed->Add<Button>();
  pressed->Add<Tag>();
  const auto mask = pressed->Add<RectMask>();
  // The first round meets the classes for the first time, and the later ones have to give the same
  // answers.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const CanvasParts none = CanvasParts::Of(*tagged);
    EXPECT_FALSE(none.graphic || none.group || none.selectable || none.rectMask || none.canvas);
    const CanvasParts ofImage = CanvasParts::Of(*imaged);
    EXPECT_EQ(ofImage.graphic, image.Get());
    EXPECT_EQ(ofImage.group, group.Get());
    EXPECT_FALSE(ofImage.selectable || ofImage.rectMask);
    const CanvasParts ofButton = CanvasParts::Of(*pressed);
    // The cast makes the comparison with the button's Selectable base explicit.
    EXPECT_EQ(ofButton.selectable, static_cast<Selectable*>(button.Get()));
    EXPECT_EQ(ofButton.rectMask, mask.Get());
    EXPECT_FALSE(ofButton.graphic || ofButton.group);
  }
  tagged->Destroy();
  imaged->Destroy();
  pressed->Destroy();
}

TEST_F(CanvasTest, HitsComeInReverseDrawingOrder) {
  const auto a = Put(root, "a");
  Put<Graphic>(a->GetNode(), "b");
  const auto c = Put(root, "c");
  // A fully transparent image still catches touches, and so does the bare graphic "b"; the text
  // doesn't.
  c->SetAlpha(0);
  Put<Text>(root, "text");
  EXPECT_EQ(HitsAt({0, 0}), "cba");
  // The nodes are 100 wide, so their edge is at 50 and 51 misses.
  EXPECT_EQ(HitsAt({51, 0}), "");

  // Order 5 lifts "a" together with its child above "c", though "c" comes later in the tree.
  const auto nested = GiveOwnOrder(a->OwnNode(), 5);
  EXPECT_EQ(HitsAt({0, 0}), "bac");
  nested->SetOverrideSorting(false);
  EXPECT_EQ(HitsAt({0, 0}), "cba");
  // Takes out "b" as well, since it belongs to the same nested canvas.
  a->Get<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(HitsAt({0, 0}), "c");
  c->OwnNode().SetLocalScale(0);
  EXPECT_EQ(HitsAt({0, 0}), "");
}

TEST_F(CanvasTest, MasksAndFiltersLetTouchesThrough) {
  struct RightHalfOnly : Component, HitFilter {
    // The point is in screen pixels, so the middle is at 500 and not at 0.
    bool CatchesTouch(Vec2 point, Camera*) override { return point.x > kHalfScreen; }
  };
  Put(Put<RectMask>(root, "mask")->GetNode(), "a", {0, 0}, {400, 400});
  Put(root, "b", {0, 0}, {400, 400})->OwnNode().Add<RightHalfOnly>();

  // The mask keeps its default 100 by 100, so it cuts "a" off at 50, and the filter takes "b" away
  // left of the middle. At 100 only "b" is left.
  EXPECT_EQ(HitsAt({10, 0}), "ba");
  EXPECT_EQ(HitsAt({-10, 0}), "a");
  EXPECT_EQ(HitsAt({100, 0}), "b");
}

TEST_F(CanvasTest, GroupsReachIntoNestedCanvases) {
  const auto outer = root->Add<CanvasGroup>();
  const auto image = Put(root, "a");
  const auto inner = image->OwnNode().Add<CanvasGroup>();
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);
  DrawnArea();
  // 0.5 × 0.5 of 255 is about 64.
  EXPECT_NEAR(list.Vertices()[0].color.a, 64, 1);

  GiveOwnOrder(image->OwnNode(), 1);
  // The root canvas no longer draws the image once it belongs to a canvas with its own order.
  EXPECT_TRUE(DrawnArea().Empty());
  // The outer group still reaches across the nested canvas, until the inner one ignores its
  // parents and only its own 0.5 counts.
  outer->SetBlocksTouches(false);
  EXPECT_EQ(HitsAt({0, 0}), "");
  inner->SetIgnoresParents(true);
  EXPECT_EQ(HitsAt({0, 0}), "a");
  EXPECT_FLOAT_EQ(ShownAlphaOf(image->OwnNode()), 0.5f);
}

TEST_F(CanvasTest, ImageDrawsOnlyItsFilledPart) {
  const auto sprite = Sprite::FromRegion("bar", std::make_shared<Texture>("page", 40, 20), 0, 0, 40, 20);
  sprite->border = Vec4(5);
  const auto image = Put(root, "a");
  image->SetSprite(sprite);

  // The picture is twice as wide as high, so fitted into 100 by 100 it is 100 by 50. A fill of 0.3
  // from the left keeps 30 units, and one of 0.02 from the top keeps 2. A quarter clockwise is the
  // upper right corner; half anticlockwise is the left side.
  const struct {
    ImageFill from;
    float amount;
    ImageAspect aspect;
    Rect drawn;
  } cases[] = {
      {ImageFill::Left, 0.3f, ImageAspect::Stretch, {-50, -50, 30, 100}},
      {ImageFill::Top, 0.02f, ImageAspect::Stretch, {-50, 48, 100, 2}},
      {ImageFill::Clockwise, 0.25f, ImageAspect::Stretch, {0, 0, 50, 50}},
      {ImageFill::Anticlockwise, 0.5f, ImageAspect::Stretch, {-50, -50, 50, 100}},
      {ImageFill::Left, 1, ImageAspect::Fit, {-50, -25, 100, 50}},
      {ImageFill::Left, 1, ImageAspect::Cover, {-50, -50, 100, 100}},
      {ImageFill::Left, 0, ImageAspect::Stretch, {}},
  };
  for (const auto& [from, amount, aspect, drawn] : cases) {
    image->SetFillFrom(from);
    image->SetFillAmount(amount);
    image->SetAspect(aspect);
    EXPECT_EQ(DrawnArea(), drawn) << EnumName(from) << " " << amount << " " << EnumName(aspect);
  }

  // A picture kept to its shape sits where the pivot says: here on the rectangle's foot.
  image->SetFillAmount(1);
  image->SetAspect(ImageAspect::Fit);
  // Moves the rectangle up to between 0 and 100, with the picture in its lower half.
  image->GetRect()->SetPivot({0.5f, 0});
  EXPECT_EQ(DrawnArea(), Rect(-50, 0, 100, 50));
}

TEST_F(CanvasTest, TextShrinksBeforeItOverflowsAndKeepsItsStyleInACopy) {
  const auto text = Put<Text>(root, "text", {0, 0}, {200, 50});
  text->SetFontSize(40);
  text->SetText("Continue playing");
  EXPECT_FALSE(text->Overflows());
  EXPECT_LT(text->Layout().FontSize(), 40);

  const auto copy = text->OwnNode().Clone(root)->Get<Text>();
  EXPECT_EQ(copy->Style(), text->Style());
  // Too small for the text even at the least size it may shrink to.
  copy->GetRect()->SetSize({30, 10});
  EXPECT_TRUE(copy->Overflows());
}

TEST_F(CanvasTest, ReportsTheLinkThatWasTapped) {
  const auto text = Put<Text>(root, "text", {0, 0}, {600, 80});
  text->SetText("see <link=rules>the rules</link>");
  std::string tapped;
  text->OwnNode().Add<TextLinks>()->onLinkClick += [&](const std::string& id) { tapped += id; };
  Step();

  // Characters are counted without the tags: 0 is the "s" of "see", outside the link, and 5 is the
  // "h" of "the", inside it. Only the second tap may report.
  for (const int index : {0, 5}) {
    // Corners 0 and 2 lie opposite each other, so their mean is the character's middle.
    const auto quad = text->Layout().Characters()[index].quad;
    Tap((quad[0] + quad[2]) / 2.f);
  }
  EXPECT_EQ(tapped, "rules");
}

}  // namespace
}  // namespace velmora
