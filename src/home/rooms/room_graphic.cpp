#include "home/rooms/room_graphic.h"

#include <cmath>
#include <utility>
#include <vector>

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "framework/core/debug_util.h"
#include "home/rooms/room_camera.h"

namespace velmora {
namespace {

constexpr float kStageWidth = RoomCamera::DESIGN_WIDTH / 100;

// Marks a picture that repeats another beside the room.
class BesideTheRoom : public Component {};

// A room is painted on a stage as wide as a phone. On a screen wider than that shows, what spans the stage from side to
// side, its walls and its floor, goes on beside it, mirrored at each edge so that it meets itself, as far as the
// camera sees with the whole room in view. Each copy takes its picture, colour and order from the one that it repeats
// in every frame, so that it fades and changes style with it. Over the copies on each side lies a shade that deepens
// outwards from the room's edge, so that the eye stays on the room and no step of light marks where it ends.
class RoomSpread : public Component {
 private:
  void LateUpdate() override {
    const float halfView = RoomCamera::HomeSize() * static_cast<float>(Screen::Width()) / Screen::Height();
    // A phone's screen shows the stage's width or less: nothing goes beside it.
    constexpr float kSpare = 0.01f;
    const int eachSide = std::max(0, static_cast<int>(std::ceil((halfView - kStageWidth / 2) / kStageWidth - kSpare)));
    const float middle = OwnNode().Position().x;
    const SpriteRenderer* front = nullptr;
    float low = 0, high = 0;
    for (const Ref<SpriteRenderer>& picture : OwnNode().GetAllInChildren<SpriteRenderer>(true)) {
      if (picture->OwnNode().Get<BesideTheRoom>() || !SpansTheStage(*picture)) continue;
      Spread(*picture, eachSide, middle);
      const float y = picture->OwnNode().Position().y, half = HeightOf(*picture) / 2;
      low = front ? std::min(low, y - half) : y - half;
      high = front ? std::max(high, y + half) : y + half;
      if (!front || std::pair(picture->SortingLayer(), picture->SortingOrder()) >=
                        std::pair(front->SortingLayer(), front->SortingOrder()))
        front = picture.Get();
    }
    Shade(front, eachSide > 0 ? halfView - kStageWidth / 2 : 0, middle, low, high);
  }

  static float HeightOf(const SpriteRenderer& picture) {
    return std::abs(picture.Size().y * picture.OwnNode().WorldScale().y);
  }

  // The shade on each side, as wide as the view shows beside the stage and as high as the pictures spread; over the
  // frontmost of them.
  void Shade(const SpriteRenderer* front, float width, float middle, float low, float high) {
    if (_shades.empty() && (!front || width <= 0)) return;
    if (_shades.empty()) {
      const SpritePtr sprite = ResourcesManager::Instance().GetSpriteVariant("CoomonAtlas", "home_beside_shade");
      if (!sprite) return;
      for (const float side : {-1.f, 1.f}) {
        const Ref<Node> shade = Node::Create(side < 0 ? "ShadeLeft" : "ShadeRight", &OwnNode());
        shade->Add<BesideTheRoom>();
        const Ref<SpriteRenderer> drawn = shade->Add<SpriteRenderer>();
        drawn->SetSprite(sprite);
        drawn->SetDrawMode(SpriteDrawMode::Sliced);
        drawn->SetFlipX(side < 0);
        _shades.push_back(drawn);
      }
    }
    for (size_t i = 0; i < _shades.size(); ++i) {
      SpriteRenderer& drawn = *_shades[i];
      drawn.SetEnabled(front && width > 0);
      if (!front || width <= 0) continue;
      const float side = i == 0 ? -1.f : 1.f;
      const Node& beneath = front->OwnNode();
      drawn.OwnNode().SetLayer(beneath.Layer());
      drawn.OwnNode().SetPosition(
          Vec3(middle + side * (kStageWidth + width) / 2, (low + high) / 2, beneath.Position().z));
      drawn.OwnNode().SetLocalScale(Vec3(1));
      const Vec3 scale = drawn.OwnNode().WorldScale();
      drawn.SetSize(Vec2(width / std::abs(scale.x), (high - low) / std::abs(scale.y)));
      drawn.SetSortingLayer(front->SortingLayer());
      drawn.SetSortingOrder(front->SortingOrder() + 1);
      drawn.SetMaskInteraction(front->GetMaskInteraction());
    }
  }

  static bool SpansTheStage(const SpriteRenderer& picture) {
    constexpr float kShare = 0.98f;
    return picture.GetSprite() && std::abs(picture.Size().x * picture.OwnNode().WorldScale().x) >= kShare * kStageWidth;
  }

  static void Spread(SpriteRenderer& picture, int eachSide, float middle) {
    Node& node = picture.OwnNode();
    std::vector<Ref<Node>> copies;
    for (const Ref<Node>& child : node.Children()) {
      if (child->Get<BesideTheRoom>()) copies.push_back(child);
    }
    const size_t wanted = 2 * static_cast<size_t>(eachSide);
    for (size_t i = wanted; i < copies.size(); ++i) Destroy(copies[i]);
    copies.resize(std::min(copies.size(), wanted));
    const Vec3 at = node.Position();
    for (size_t i = 0; i < wanted; ++i) {
      if (i == copies.size()) {
        copies.push_back(Node::Create("Beside", &node));
        copies.back()->Add<BesideTheRoom>();
        copies.back()->Add<SpriteRenderer>();
      }
      // The k-th stage out on a side: an odd one is the room seen in a mirror at the edge between, an even one the
      // room again.
      const int k = static_cast<int>(i / 2) + 1;
      const float side = i % 2 == 0 ? -1.f : 1.f;
      const bool mirrored = k % 2 == 1;
      const float offset = at.x - middle;
      const float x = middle + (mirrored ? side * kStageWidth * static_cast<float>(k) - offset
                                         : side * kStageWidth * static_cast<float>(k) + offset);
      Node& copy = *copies[i];
      copy.SetLayer(node.Layer());
      copy.SetPosition(Vec3(x, at.y, at.z));
      const Ref<SpriteRenderer> drawn = copy.Require<SpriteRenderer>();
      drawn->SetEnabled(picture.Enabled());
      drawn->SetSprite(picture.GetSprite());
      drawn->SetColor(picture.GetColor());
      drawn->SetFlipX(picture.FlipX() != mirrored);
      drawn->SetFlipY(picture.FlipY());
      drawn->SetDrawMode(picture.DrawMode());
      drawn->SetSize(picture.Size());
      drawn->SetMaterial(picture.SharedMaterial());
      drawn->SetSortingLayer(picture.SortingLayer());
      drawn->SetSortingOrder(picture.SortingOrder());
      drawn->SetMaskInteraction(picture.GetMaskInteraction());
    }
  }

  std::vector<Ref<SpriteRenderer>> _shades;
};

}  // namespace

RoomGraphic::RoomGraphic(int roomId, int resId) : _root(Node::Create(fmt::format("Room_{}", roomId))) {
  const std::string path = fmt::format("RoomRes/Prefabs/Room/Room{0}/room2d_Room{0}", resId);
  const auto background = ResourcesManager::Instance().LoadResource<Layout>(path);
  if (!background) {
    DebugUtil::LogError("{0}.RoomGraphic, load resource error, path = {1}", "RoomGraphic", path);
    return;
  }
  background->Instantiate(_root)->SetLayerRecursively(NodeLayerOf(RoomResLayer::Room));
  _hasBackground = true;
  _root->Add<RoomSpread>();
}

void RoomGraphic::Dispose() {
  // Out of sight at once, since the next room is built in the same frame.
  Hide();
  Destroy(std::exchange(_root, nullptr));
}

void RoomGraphic::Show() {
  if (_root) _root->SetLocalPosition(Vec3(0));
}

void RoomGraphic::Hide() {
  if (_root) _root->SetLocalPosition(kRoomParkingPlace);
}

}  // namespace velmora
