#pragma once

#include <string>
#include <string_view>

#include "engine/data/format.h"
#include "engine/scene/node.h"

namespace velmora {

// Odds and ends that any screen may need.
namespace Global {

// The spinner that blocks the interface. At the time-out it calls back and closes itself.
void ShowUIWaiting(float timeout = 30, Action<> onTimeout = nullptr);
void HideUIWaiting();
bool IsUIWaiting();
void ShowHint(std::string_view text);
void LogError(std::string content, const std::vector<FormatArgument>& args = {});

// The sprite of a "prize" or "new" badge; empty for any other.
std::string GetSignResName(std::string_view typeStr);
// Reads every plain text below the node as a key, and replaces it.
void SetLocal(Node* node);
bool isPadSize();
// Of two children, shows and gives the one for this screen's shape, and hides the other.
Ref<Node> GetParObjByPlatform(Node* node, std::string_view objNamePad, std::string_view objName);
constexpr Vec3 GetFullScreenIOSBias() { return {50, 0, 0}; }
constexpr Vec3 BottomMargin() { return {0, 50, 0}; }

void OpenAppStore();
void OpenReview();

}  // namespace Global

namespace CommonUtils {

// The game has these two switched off; Global::ShowUIWaiting shows the spinner.
inline void OpenWaitingWindow(float /*timeOut*/ = 0, float /*delayTime*/ = 0) {}
inline void CloseWaitingWindow() {}

}  // namespace CommonUtils
}  // namespace velmora
