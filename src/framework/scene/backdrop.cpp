/*
 * Scales a picture until it fills an orthographic view and keeps a black child sprite behind it,
 * made on the first call and reused later.
 */
#include "framework/scene/backdrop.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace velmora {

void ShowBackdrop(SpriteRenderer& backdrop, const Camera& camera, SpritePtr picture) {
  if (!picture) return;
  // OrthographicSize is half the view's height: size 5 with aspect 1.5 gives 15 by 10.
  const Vec2 view(2 * camera.OrthographicSize() * camera.Aspect(), 2 * camera.OrthographicSize());
  // The lower bound prevents a division by zero for an empty picture.
  const Vec2 size = glm::max(picture->Bounds().Size(), Vec2(0.01f));
  // The larger ratio covers both directions: a 3 by 4 picture in a 15 by 10 view gets max(5, 2.5)
  // = 5 and becomes 15 by 20, cropped in height.
  const float scale = std::max(view.x / size.x, view.y / size.y);
  backdrop.SetSprite(std::move(picture));
  Node& node = backdrop.OwnNode();
  node.SetLocalScale(scale);

  constexpr const char* kCover = "Cover";
  constexpr float kBeyondTheEdges = 1.05f;
  Ref<Node> cover = node.Find(kCover);
  if (!cover) {
    cover = Node::Create(kCover, &node);
    cover->SetLayer(node.Layer());
    const Ref<SpriteRenderer> plain = cover->Add<SpriteRenderer>();
    plain->SetSprite(Sprite::FromTexture(Texture::White()));
    plain->SetDrawMode(SpriteDrawMode::Sliced);
    plain->SetColor(Color::Black());
    plain->SetSortingOrder(backdrop.SortingOrder() - 1);
  }
  cover->SetLocalPosition(Vec3(0, 0, 1));
  // The child inherits the backdrop's scale, so it is divided out: 15 * 1.05 / 5 = 3.15. Set on
  // each call, as view and scale may have changed.
  cover->Get<SpriteRenderer>()->SetSize(view * kBeyondTheEdges / scale);
}

}  // namespace velmora
