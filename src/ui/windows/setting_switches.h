#pragma once

#include <string_view>

#include "ui/windows/ui_window_base.h"

namespace velmora {

// The music, sound and vibration switches of a pause window: the buttons "MusicButton", "SoundButton" and
// "ShakeButton" under one node, each showing "OpenIcon" while its setting is on and "CloseIcon" while it is off.
namespace SettingSwitches {

// A tap flips the setting, stored at once, and redraws the switches. Buttons that the window lacks are left out.
void Bind(UIWindowBase& window, std::string_view group);
void Show(const UIWindowBase& window, std::string_view group);

}  // namespace SettingSwitches
}  // namespace velmora
