/*
 * Sets sprites on images, shows the hints for network trouble, and turns screen or world points
 * into a canvas element's space. The image setters that take a name look the sprite up first and
 * touch the image only once they know the outcome. Both conversions end in the same step through
 * the interface's camera.
 */
#include "services/screens/ui_utils.h"

#include "assets/resources_manager.h"
#include "engine/canvas/image.h"
#include "platform/device.h"
#include "services/scene/camera_manager.h"
#include "ui/dialogs/tips.h"

namespace velmora {
namespace UIUtils {

void SetImage(Image* image, SpritePtr sprite) {
  if (image) image->SetSprite(std::move(sprite));
}

void SetImage(Image* image, std::string_view path) {
  if (!image) return;
  if (path.empty()) return image->SetSprite(nullptr);
  if (const SpritePtr sprite = ResourcesManager::Instance().LoadResource<Sprite>(path)) image->SetSprite(sprite);
}

// Unlike the overload with a path, this one has no check for a null node and requires the image to
// be there.
void SetImage(Node* node, SpritePtr sprite) { Ref(node)->Require<Image>()->SetSprite(std::move(sprite)); }

void SetImage(Node* node, std::string_view path) {
  if (node) SetImage(node->Get<Image>(), path);
}

void SetAtlasImage(Image* image, std::string_view atlasName, std::string_view name) {
  if (!image) return;
  if (atlasName.empty() || name.empty()) return image->SetSprite(nullptr);
  if (const SpritePtr sprite = ResourcesManager::Instance().GetSpriteVariant(atlasName, name)) image->SetSprite(sprite);
}

bool ShowNetErrorCommonTips(bool force) {
  // Offline the hint shows in any case; online it shows only when forced, and with the same text.
  if (thisDevice->IsOnline() && !force) return false;
  CommonHintController::Open("UI_no_internet_tips");
  return true;
}

void ShowRequestFailedTips() {
  CommonHintController::Open(thisDevice->IsOnline() ? "UI_answer_not_received" : "UI_no_internet_tips");
}

}  // namespace UIUtils

namespace CommonUtils {

Vec2 ScreenToCanvasPos(RectTransform* parent, Point screenPos) {
  const Ref<Camera> camera = CameraManager::UICamera();
  // A screen point has no depth. Taking the parent's distance from the camera puts the world point
  // at the parent's depth, before it is brought into the parent's space.
  const float distance = camera->DistanceTo(parent->OwnNode().Position());
  return parent->OwnNode().InverseTransformPoint(camera->ScreenToWorldPoint(WithZ(screenPos, distance)));
}

Vec2 WorldToCanvasPos(RectTransform* parent, Point world) {
  // The depth that comes with the projected point is not used: the other conversion puts the
  // parent's distance in its place.
  return ScreenToCanvasPos(parent, CameraManager::UICamera()->WorldToScreenPoint(world));
}

}  // namespace CommonUtils
}  // namespace velmora
