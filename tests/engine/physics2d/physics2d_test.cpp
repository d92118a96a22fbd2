/*
 * Builds small 2D scenes, runs them for a set time and compares where bodies end up with positions
 * worked out by hand. The fixture owns a camera and a fixed screen size, so Box and Pin can lay
 * out nodes in world units and Shown can turn a world point into a pixel of a screenshot. The
 * tests of the swinging board and of the layers check the drawn picture as well as the poses. The
 * convex pieces test needs no scene and calls the splitting function directly. The last test plays
 * one scene twice, with an engine reset between, and expects exactly equal poses.
 */
#include "engine/physics2d/physics_2d.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/input/collider_2d.h"
#include "engine/physics2d/convex_pieces.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

// Layers are bit positions in a mask: layer 8 is 1u << 8, or 256. The tests pass such masks to
// queries and to SetLayerCollisionMask.
constexpr int kBoards = 8;
constexpr int kOtherBoards = 9;
constexpr Color32 kWood{214, 150, 80, 255};
constexpr Color32 kBlue{80, 150, 230, 255};
constexpr Color32 kPin{60, 60, 70, 255};

float AngleOf(const Node& node) { return node.EulerAngles().z; }

// A screen of 400 by 400 pixels that shows the world from -5 to 5.
class Physics2DTest : public EngineTest {
 protected:
  Physics2DTest() {
    // An orthographic size of 5 is half the view's height, so 10 units fill 400 pixels, at 40
    // pixels to a unit. Shown has these numbers built in and must change with them.
    Screen::SetSize(400, 400);
    _camera->SetOrthographicSize(5);
    _camera->SetBackgroundColor(Color::Bytes(245, 240, 228));
    _camera->OwnNode().SetPosition({0, 0, -10});
  }
  // The screen size is static state that outlives the fixture, so it is put back for the tests
  // that follow.
  ~Physics2DTest() override { Screen::Reset(); }

  // A flat box on a layer, drawn in its colour. Without a body it stands still.
  static Ref<Node> Box(Vec2 at, Vec2 size, int layer, Color32 color, bool body = true) {
    const Ref<Node> node = Node::Create("Board");
    node->SetPosition(ToVec3(at));
    node->SetLayer(layer);
    node->Add<BoxCollider2D>()->SetSize(size);
    if (body) node->Add<Rigidbody2D>();
    // The scale goes on a child, not on the board. The board keeps a scale of 1, so its collider
    // size and hinge anchors stay in world units.
    const Ref<Node> look = Node::Create("Look", node.Get());
    look->SetLocalScale(ToVec3(size, 1));
    look->Add<SpriteRenderer>()->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", Bitmap(100, 100, color))));
    return node;
  }

  // A pin of the board to the world at a point of its own.
  static Ref<HingeJoint2D> Pin(Node& board, Vec2 anchor) {
    // No connected body is set, so the hinge holds the board to the world.
    const Ref<HingeJoint2D> joint = board.Add<HingeJoint2D>();
    joint->SetAnchor(anchor);
    const Ref<Node> head = Node::Create("Pin");
    // The head is placed from the board's pose at this moment and is not its child, so it stays
    // put while the board swings. The anchor's z of -1 brings it nearer to the camera at z -10.
    head->SetPosition(board.TransformPoint(ToVec3(anchor, -1)));
    head->SetLocalScale(Vec3(0.25f));
    head->Add<SpriteRenderer>()->SetSprite(Sprite::FromTexture(Texture::FromBitmap("", Bitmap(100, 100, kPin))));
    return joint;
  }

  static Color32 Shown(const Bitmap& picture, Vec2 world) {
    // The picture's y runs downwards, so world {0, 1} is pixel (200, 160). The point must lie in
    // view: x from -5 to just under 5, y from 5 to just above -5.
    return picture.At(static_cast<int>(200 + world.x * 40), static_cast<int>(200 - world.y * 40));
  }

  // Written where $VELMORA_PHYSICS_SHOTS names a folder.
  static Bitmap Picture(const std::string& name) {
    Bitmap picture = Rendering::Screenshot();
    // The screenshot is taken and returned whether or not the variable is set; the variable
    // decides only about saving it.
    if (const char* folder = std::getenv("VELMORA_PHYSICS_SHOTS")) {
      std::filesystem::create_directories(folder);
      picture.Save(std::string(folder) + "/" + name + ".png");
    }
    return picture;
  }

  // This initialiser runs before the constructor's body, which already uses the camera.
  Ref<Camera> _camera = Spawn<Camera>();
};

TEST_F(Physics2DTest, ABoardOnTwoPinsSwingsOnOneAndFallsOnNone) {
  const Ref<Node> board = Box({0, 1}, {4, 0.6f}, kBoards, kWood);
  const Ref<HingeJoint2D> left = Pin(*board, {-1.6f, 0});
  const Ref<HingeJoint2D> right = Pin(*board, {1.6f, 0});
  StepSeconds(1);
  EXPECT_NEAR(board->Position().y, 1, 0.01f);
  EXPECT_NEAR(AngleOf(*board), 0, 0.5f);
  EXPECT_EQ(Shown(Picture("1-two-pins"), {0, 1}), kWood);

  left->SetEnabled(false);
  StepSeconds(0.6);
  const Vec2 pin(1.6f, 1);
  // The board's middle starts at {0, 1}, 1.6 from the right pin, and a rigid board must keep that
  // distance at whatever angle it has reached.
  EXPECT_NEAR(Length(Vec2(board->Position()) - pin), 1.6f, 0.02f) << "it turns about the pin that holds";
  EXPECT_LT(board->Position().y, 0.5f);
  EXPECT_GT(right->JointAngle(), 20) << "its free end swings down, anticlockwise about the right pin";
  const Bitmap swinging = Picture("2-one-pin");
  // At 20 degrees the old middle is already 1.6 * sin(20), about 0.55, from the board's centre
  // line. That is more than half its thickness of 0.3, so the background shows there.
  EXPECT_NE(Shown(swinging, {0, 1}), kWood);
  EXPECT_EQ(Shown(swinging, Vec2(board->Position())), kWood);

  right->SetEnabled(false);
  // Read after the last pin goes but before the next step, so the fall is measured from the moment
  // of release.
  const float before = board->Position().y;
  StepSeconds(0.5);
  EXPECT_LT(board->Position().y, before - 1) << "nothing holds it";
  EXPECT_EQ(Shown(Picture("3-no-pin"), Vec2(board->Position())), kWood);
}

TEST_F(Physics2DTest, ABoardOfAnotherLayerPassesThroughAndOneOfTheSameLayerRests) {
  Physics2D::IgnoreLayerCollision(kBoards, kOtherBoards);
  Box({0, -3}, {9, 1}, kBoards, kPin, /*body=*/false);
  const Ref<Node> same = Box({-2, 2}, {3, 0.6f}, kBoards, kWood);
  const Ref<Node> other = Box({2, 2}, {3, 0.6f}, kOtherBoards, kBlue);
  StepSeconds(0.5);
  // Taken early, while the blue board is still in view. By the end it is below -6, outside the
  // picture, and can be checked only by its position.
  const Bitmap falling = Picture("4-layers-falling");
  EXPECT_EQ(Shown(falling, Vec2(other->Position())), kBlue);
  StepSeconds(2);
  // The floor's middle is at -3 and its top 0.5 higher; the board's middle rests another 0.3 above
  // that, at -2.2.
  EXPECT_NEAR(same->Position().y, -3 + 0.5f + 0.3f, 0.05f);
  EXPECT_LT(other->Position().y, -6);
  EXPECT_EQ(Shown(Picture("5-layers-after"), Vec2(same->Position())), kWood);
  // The layers are asked for in the opposite order to the call that set them, since the rule
  // belongs to the pair.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kOtherBoards, kBoards));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kBoards, kBoards));
}

TEST_F(Physics2DTest, ALayerSetToMeetOnlyItselfDropsWhatRestedOnIt) {
  Box({0, -3}, {9, 1}, kBoards, kPin, /*body=*/false);
  const Ref<Node> resting = Box({0, 0}, {3, 0.6f}, kOtherBoards, kBlue);
  StepSeconds(1.5);
  // Landing first proves that the two layers do collide before the mask changes. An ASSERT is used
  // because the fall below would mean nothing otherwise.
  ASSERT_NEAR(resting->Position().y, -3 + 0.5f + 0.3f, 0.05f);
  // The mask replaces the layer's whole set of partners. With bit 8 alone left in it, layer 9 is
  // cut off, and the check from layer 9's side must see that too.
  Physics2D::SetLayerCollisionMask(kBoards, 1u << kBoards);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kOtherBoards, kBoards));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kBoards, kBoards));
  StepSeconds(1.5);
  EXPECT_LT(resting->Position().y, -5) << "the pair already touching is judged again";
}

TEST_F(Physics2DTest, GravityScaleDragKindsAndSimulationShapeTheMotion) {
  // The four boxes are one unit wide and two apart, so they never touch and each shows one setting
  // by itself.
  const Ref<Node> floating = Box({-3, 0}, {1, 1}, kBoards, kWood);
  floating->Get<Rigidbody2D>()->SetGravityScale(0);
  const Ref<Node> parked = Box({-1, 0}, {1, 1}, kBoards, kWood);
  parked->Get<Rigidbody2D>()->SetSimulated(false);
  const Ref<Node> stone = Box({1, 0}, {1, 1}, kBoards, kWood);
  stone->Get<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  const Ref<Node> lift = Box({3, 0}, {1, 1}, kBoards, kWood);
  lift->Get<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  lift->Get<Rigidbody2D>()->SetVelocity({0, 1});
  StepSeconds(1);
  EXPECT_NEAR(floating->Position().y, 0, 1e-4f);
  // Exact equality is meant here: a body that is parked or static is not moved at all, whereas the
  // floating one is simulated and gets a small tolerance.
  EXPECT_EQ(parked->Position().y, 0);
  EXPECT_EQ(stone->Position().y, 0);
  EXPECT_NEAR(lift->Position().y, 1, 0.02f) << "a kinematic body keeps its speed and ignores gravity";

  // Spinning about a pin at its middle, a draggy board slows down sooner.
  float spin[2];
  for (const float drag : {0.05f, 5.f}) {
    const Ref<Node> wheel = Box({0, 3}, {2, 0.4f}, kBoards, kWood);
    wheel->Get<Rigidbody2D>()->SetAngularDrag(drag);
    // With the pin at the centre of mass gravity has no lever, so drag alone changes the spin.
    Pin(*wheel, {0, 0});
    wheel->Get<Rigidbody2D>()->SetAngularVelocity(360);
    StepSeconds(1);
    // The comparison serves as the index: a drag of 0.05 gives false and fills spin[0], 5 gives
    // true and fills spin[1]. Exponential decay over one second would leave about 342 and 2.4 of
    // the 360 degrees per second.
    spin[drag > 1] = wheel->Get<Rigidbody2D>()->AngularVelocity();
    // The next wheel is made in the same place and layer, so this one has to be gone at once or
    // the two would collide.
    DestroyNow(wheel.Get());
  }
  EXPECT_GT(spin[0], 300);
  EXPECT_LT(spin[1], 10);
}

TEST_F(Physics2DTest, AHingeKeepsWithinItsLimitsAndHoldsAnotherBody) {
  const Ref<Node> arm = Box({1, 0}, {2, 0.4f}, kBoards, kWood);
  // The arm's middle is at x 1 and the anchor one unit to its left, so the shoulder sits at the
  // world's origin and the free end at {2, 0}.
  const Ref<HingeJoint2D> shoulder = Pin(*arm, {-1, 0});
  shoulder->SetUseLimits(true);
  shoulder->SetLimits(-30, 30);
  // A second board hangs from the arm's free end, and they do not push each other apart.
  const Ref<Node> hand = Box({2.5f, 0}, {1, 0.3f}, kBoards, kBlue);
  const Ref<HingeJoint2D> wrist = hand->Add<HingeJoint2D>();
  wrist->SetAnchor({-0.5f, 0});
  // The anchor is at world {2, 0}, and the matching point on the arm is derived from the current
  // poses: {2, 0} less the arm's middle {1, 0} gives {1, 0}, as checked below.
  wrist->SetConnectedBody(arm->Get<Rigidbody2D>());
  StepSeconds(2);
  // The arm hangs to the right of its pin, so its weight turns it clockwise, towards the negative
  // limit.
  EXPECT_NEAR(shoulder->JointAngle(), -30, 2.5f) << "within the solver's slop";
  EXPECT_NEAR(Length(wrist->WorldAnchor() - Vec2(arm->TransformPoint({1, 0, 0}))), 0, 0.02f);
  EXPECT_NEAR(Length(wrist->ConnectedAnchor() - Vec2(1, 0)), 0, 1e-4f) << "in the arm's own units";
  Picture("6-limits");
}

TEST_F(Physics2DTest, BodiesWithNoShapeFallAndHangAsAStringBetweenTwoPins) {
  const Ref<Node> loose = Node::Create("Loose");
  loose->Add<Rigidbody2D>();
  // Five links of a cord, each hung on the one before at its near end; the first and the last on the world.
  std::vector<Ref<Node>> links;
  for (int i = 0; i < 5; ++i) {
    const Ref<Node> link = Node::Create("Link");
    // Link i stands at x -1.5 + i and its anchor is one unit to the left. Link 0 is thus pinned to
    // the world at -2.5, and each later anchor falls on the origin of the link before.
    link->SetPosition({-2.5f + static_cast<float>(i + 1), 2, 0});
    link->Add<Rigidbody2D>()->SetMass(0.1f);
    const Ref<HingeJoint2D> joint = link->Add<HingeJoint2D>();
    joint->SetAnchor({-1, 0});
    if (i > 0) joint->SetConnectedBody(links.back()->Get<Rigidbody2D>());
    links.push_back(link);
  }
  // Five units of cord between pins four apart.
  const Ref<HingeJoint2D> end = links.back()->Add<HingeJoint2D>();
  // Deriving the anchor from the pose would pin the last link where it stands, at x 2.5. Given by
  // hand, the anchor at 1.5 makes the solver pull the end in by a unit and leaves the cord slack.
  end->SetAutoConfigureConnectedAnchor(false);
  end->SetConnectedAnchor({1.5f, 2});
  StepSeconds(2);
  EXPECT_LT(loose->Position().y, -10) << "it falls as a body of its mass";
  EXPECT_LT(links[2]->Position().y, 1) << "the cord sags between its pins";
  EXPECT_NEAR(links.back()->Position().x, 1.5f, 0.05f);
  EXPECT_NEAR(links.back()->Position().y, 2, 0.05f) << "and keeps to its ends";
}

TEST_F(Physics2DTest, APathWithAHoleHoldsABallInTheHoleAndAnotherOnTheLand) {
  const Ref<Node> frame = Node::Create("Frame");
  frame->SetLayer(kBoards);
  frame->Add<PolygonCollider2D>()->SetPath(0, {{-3, -1}, {3, -1}, {3, 1}, {-3, 1}});
  // Both paths run anticlockwise, so the second is a hole because it lies inside the first, not
  // because of its direction.
  frame->Get<PolygonCollider2D>()->SetPath(1, {{-0.6f, -0.6f}, {0.6f, -0.6f}, {0.6f, 0.6f}, {-0.6f, 0.6f}});
  const auto ball = [](Vec2 at) {
    const Ref<Node> node = Node::Create("Ball");
    node->SetPosition(ToVec3(at));
    node->SetLayer(kBoards);
    node->Add<CircleCollider2D>()->SetRadius(0.3f);
    node->Add<Rigidbody2D>();
    return node;
  };
  // No step has run yet: a query must see a collider as soon as its paths are set.
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 0u) << "the hole is empty";
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0.8f}).size(), 1u);
  const Ref<Node> inside = ball({0, 0.2f});
  const Ref<Node> held = ball({2, 3});
  StepSeconds(2);
  EXPECT_NEAR(inside->Position().y, -0.6f + 0.3f, 0.05f) << "it rests on the hole's floor";
  EXPECT_NEAR(inside->Position().x, 0, 0.01f);
  // The land's top is at 1 and the ball's radius is 0.3.
  EXPECT_NEAR(held->Position().y, 1.3f, 0.05f);

  // A concave outline: the notch of a U is empty, its arms are not.
  frame->Get<PolygonCollider2D>()->SetPathCount(1);
  frame->Get<PolygonCollider2D>()->SetPath(0, {{-3, -4}, {3, -4}, {3, 0}, {1, 0}, {1, -3}, {-1, -3}, {-1, 0}, {-3, 0}});
  EXPECT_EQ(Physics2D::OverlapPointAll({0, -1}).size(), 0u);
  EXPECT_EQ(Physics2D::OverlapPointAll({2, -1}).size(), 1u);
}

TEST(ConvexPieces, CoverTheOutlineWithSmallConvexPieces) {
  const struct {
    const char* name;
    std::vector<Contour> outline;
    // The area expected is that of the land, with holes taken off and islands added back: the
    // frame is 16 - 4 = 12, the island in a hole 36 - 16 + 4 = 24.
    float area;
  } cases[] = {
      {"L", {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}}, 7},
      {"frame", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}}, 12},
      {"clockwise", {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}}, 4},
      {"island in a hole",
       {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{1, 1}, {5, 1}, {5, 5}, {1, 5}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}},
       24},
      {"star", {{{0, 3}, {1, 1}, {3, 0}, {1, -1}, {0, -3}, {-1, -1}, {-3, 0}, {-1, 1}}}, 12},
      {"wide frame",
       {{{-3, -1}, {3, -1}, {3, 1}, {-3, 1}}, {{-0.6f, -0.6f}, {0.6f, -0.6f}, {0.6f, 0.6f}, {-0.6f, 0.6f}}},
       10.56f},
      {"repeated corners", {{{0, 0}, {0, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}}}, 4},
  };
  for (const auto& c : cases) {
    const std::vector<Contour> pieces = ConvexPieces(c.outline, 8);
    float area = 0;
    for (const Contour& piece : pieces) {
      ASSERT_LE(piece.size(), 8u) << c.name;
      // Pieces must come out anticlockwise whatever way the outline ran; the clockwise square and
      // the star are given the other way round.
      ASSERT_GT(SignedArea(piece), 0) << c.name;
      for (size_t i = 0; i < piece.size(); ++i) {
        const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], d = piece[(i + 2) % piece.size()];
        // The cross product of two edges in a row is positive for a left turn. Corners {0, 0}, {2,
        // 0}, {2, 2} give 2 * 2 - 0 * 0 = 4. The small negative bound lets straight corners pass
        // despite rounding.
        EXPECT_GE((b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x), -1e-5f) << c.name << " is not convex";
      }
      area += SignedArea(piece);
    }
    // The sum alone could hide an overlap that makes up for a gap, so the grid of points below
    // checks the cover as well.
    EXPECT_NEAR(area, c.area, 1e-4f) << c.name;
    // Inside the outline exactly where inside a piece, away from the edges.
    for (float x = -3.93f; x < 6; x += 0.37f) {
      for (float y = -3.91f; y < 6; y += 0.41f) {
        const bool inPiece =
            std::ranges::any_of(pieces, [&](const Contour& p) { return ContoursContain({&p, 1}, {x, y}); });
        EXPECT_EQ(inPiece, ContoursContain(c.outline, {x, y})) << c.name << " at " << x << " " << y;
      }
    }
  }
}

TEST_F(Physics2DTest, QueriesFindEveryColliderOnTheLayersOnceInAStableOrder) {
  const auto circle = [](Vec2 at, int layer, bool trigger) {
    const Ref<Node> node = Node::Create("Screw");
    node->SetPosition(ToVec3(at));
    node->SetLayer(layer);
    const Ref<CircleCollider2D> collider = node->Add<CircleCollider2D>();
    collider->SetRadius(0.5f);
    collider->SetTrigger(trigger);
    return collider;
  };
  const Ref<Node> board = Box({0, 0}, {6, 1}, kBoards, kWood);
  board->Get<Rigidbody2D>()->SetGravityScale(0);
  const auto first = circle({1, 0}, kOtherBoards, true);
  const auto second = circle({1.6f, 0}, kOtherBoards, false);
  const auto apart = circle({4, 3}, kOtherBoards, true);
  const auto boardCollider = board->Get<BoxCollider2D>();

  using Found = std::vector<Ref<Collider2D>>;
  // The probe spans x 1.2 to 1.4, inside the board, the first circle (0.5 to 1.5) and the second
  // (1.1 to 2.1). The vectors are compared in order, here the order of creation, and triggers
  // count like solid colliders.
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.3f, 0}, 0.1f), (Found{boardCollider, first, second}));
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.3f, 0}, 0.1f, 1u << kOtherBoards), (Found{first, second}));
  EXPECT_EQ(Physics2D::OverlapPointAll({1, 0}, 1u << kOtherBoards), (Found{first}));
  // The circle's lowest point is at y 2.5 and the probe reaches 2.6, so they overlap by 0.1.
  EXPECT_EQ(Physics2D::OverlapCircleAll({4, 2}, 0.6f), (Found{apart}));

  // Along a ray: what it starts in at once, then the rest by distance.
  const std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({-2, 0}, {1, 0}, 10);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, boardCollider);
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].rigidbody, board->Get<Rigidbody2D>());
  EXPECT_EQ(hits[1].collider, first);
  // The ray starts at x -2 and the first circle's near side is at 1 - 0.5 = 0.5.
  EXPECT_NEAR(hits[1].distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-3f);
  EXPECT_EQ(hits[2].collider, second);
  // A ray with no direction has to act as a query of its starting point, even with an infinite
  // length.
  EXPECT_EQ(Physics2D::RaycastAll({1.3f, 0}, {0, 0}, kInfinity, 1u << kOtherBoards).size(), 2u);

  // A collider that is switched off leaves the answers at once.
  first->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.3f, 0}, 0.1f, 1u << kOtherBoards), (Found{second}));
}

// What a scene of boards looks like after a while, to the last bit.
std::vector<float> PosesAfterAWhile() {
  std::vector<Ref<Node>> boards;
  for (int i = 0; i < 6; ++i) {
    const Ref<Node> board = Node::Create("Board");
    // Boards 1.8 wide stand one unit apart, so they crowd each other and the solver has many
    // contacts whose order could change the result.
    board->SetPosition({-2.5f + i, 2 - 0.3f * i, 0});
    board->SetEulerAngles({0, 0, 17.f * i});
    board->SetLayer(kBoards);
    board->Add<BoxCollider2D>()->SetSize({1.8f, 0.5f});
    board->Add<Rigidbody2D>()->SetAngularDrag(0.05f);
    if (i % 2 == 0) board->Add<HingeJoint2D>()->SetAnchor({0.7f, 0});
    boards.push_back(board);
  }
  Node::Create("Floor")->Add<BoxCollider2D>()->SetSize({12, 1});
  std::vector<float> poses;
  for (int frame = 0; frame < 240; ++frame) {
    Engine::Instance().Step();
    // Hinges are on boards 0, 2 and 4, so the index must be even. Letting one go midway puts a
    // change of joints into the run being compared.
    if (frame == 100) boards[2]->Get<HingeJoint2D>()->SetEnabled(false);
  }
  for (const Ref<Node>& board : boards) {
    poses.push_back(board->Position().x);
    poses.push_back(board->Position().y);
    poses.push_back(AngleOf(*board));
  }
  return poses;
}

using Physics2DRuns = EngineTest;

TEST_F(Physics2DRuns, RepeatExactlyForTheSameScene) {
  const std::vector<float> first = PosesAfterAWhile();
  // The second run must start from the same state as the first; boards left over from it would
  // join the scene.
  Engine::Instance().Reset();
  const std::vector<float> second = PosesAfterAWhile();
  EXPECT_EQ(first, second);
  // Each board gives three numbers, so index 10 is the y of board 3, which has no hinge and starts
  // at 1.1. This rules out two runs that agree because nothing happened.
  EXPECT_NE(first[3 * 3 + 1], 2 - 0.3f * 3) << "the boards moved";
}

}  // namespace
}  // namespace velmora
