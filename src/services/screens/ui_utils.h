#pragma once

#include <string_view>

#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

class Image;

namespace UIUtils {

// These ignore a null image. An empty name clears the sprite; one that is not found leaves it.
void SetImage(Image* image, SpritePtr sprite);
void SetImage(Image* image, std::string_view path);
void SetImage(Node* node, SpritePtr sprite);
void SetImage(Node* node, std::string_view path);
void SetAtlasImage(Image* image, std::string_view atlasName, std::string_view name);

// Says that there is no network, if so or if forced. True when it did.
bool ShowNetErrorCommonTips(bool force = false);
// Says why a request to the server came to nothing: that there is no connection, or, with one, that no answer came.
void ShowRequestFailedTips();

}  // namespace UIUtils

namespace CommonUtils {

// Into the parent's own space, through the interface's camera.
Vec2 ScreenToCanvasPos(RectTransform* parent, Point screenPos);
Vec2 WorldToCanvasPos(RectTransform* parent, Point world);

}  // namespace CommonUtils
}  // namespace velmora
