#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace velmora {

class Button;
class Image;

// Small things that the screens of the home share.
namespace Lobby {

// These throw MissingObject when the path leads to no text, or to no button.
void SetText(const Node& root, std::string_view path, std::string_view text);
Ref<Button> OnClick(const Node& root, std::string_view path, const Action<>& action);

// "12%" for 0.125.
std::string Percent(float rate);
// Hides the image while there is no blurred picture of the room.
void ShowBlurredRoom(Image& background);

void OpenShop(bool withBackground, std::string_view source);
// Ignored while a guide shows.
void OpenSettings();

}  // namespace Lobby
}  // namespace velmora
