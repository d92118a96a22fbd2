#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tweens/tween.h"
#include "framework/scene/node_extensions.h"
#include "framework/utils/common_screen.h"
#include "framework/utils/common_tweens.h"
#include "ui/windows/common_animation.h"

namespace velmora {
class LocalizeTextMeshProUGUI;
class Slider;
class Text;
}  // namespace velmora

namespace velmora::CommonUtils3 {

using CommonUtils::AddChild;
using CommonUtils::DelayedCall;
using CommonUtils::DelayWork;
using CommonUtils::DestroyAllChildren;
using CommonUtils::GetAnimTime;
using CommonUtils::IsAtMost16By10;
using CommonUtils::IsWideScreenDevice;
using GameObject_Component::GetOrCreateComponent;

// Pops in to the scale that the node has, and calls back at the peak.
void TweenOpen(Node* node, Action<> callback = {});
// A pulse, after which the caller closes the window.
void TweenClose(Node* node, Action<> callback);
// Both run evenly; the second rounds down.
Tween ScoreTo(float from, float to, float seconds, Action<float> onUpdate, Action<> onFinish = {});
Tween ScoreTo(int from, int to, float seconds, Action<int> onUpdate, Action<> onFinish = {});
// Unlike DelayWork, it does not wait at all for a delay of 0.
Routine DelayCall(float delay, Action<> callback);
Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName = {},
                      Action<> action = {});
// The time of the clip's first event if that has the name, else 0.
float GetAnimEventTime(Animator* animator, std::string_view clipName, std::string_view eventName);
// Both move in thirty steps a second. The first calls back with its last step, the second one step later.
Routine DoProgressJump(Ref<Slider> slider, float from, float to, float time, Action<> callBack = {});
Routine DoNumberJump(Ref<LocalizeTextMeshProUGUI> text, int from, int to, float time, std::string suffix = {},
                     Action<> action = {});
// Waits for the end of the frame.
Routine SetActivityLayoutVertical();

Vec3 Bezier(Vec3 startPos, Vec3 controlPos, Vec3 endPos, float t);
// Leaves out the start, and finishes on the end.
std::vector<Vec3> Bezier2Path(Vec3 startPos, Vec3 controlPos, Vec3 endPos, int count);
// Without a control point the curve is nearly straight.
Tween FlyObj(Node* flyObj, Vec3 destPos, float timer, std::optional<Vec2> controlPos = {}, bool isBezier = true,
             Action<> onFinish = {});

void AddChildTo(Node* parent, Node* obj);
// Shows only the child "Icon1" for index 0, and so on.
void SetGuildBoxStatus(Node* box, int index);
// Tints the sprites below the node, and the parts of its figures.
void markColor(Node* node, Color color);
// Calls a method that the component lists; false when it has none of that name.
inline bool GetMethod(Component& target, std::string_view methodName, const Args& args = {}) {
  return target.CallMethod(methodName, args);
}

// Whether the pointer is over the interface.
bool IsTouchUGUI();
bool IsAtMost16By9();
// Turns the screen on its side, or upright.
void SetScreenOrientation(bool horizontal);

// This layer converts no points, and its fonts need no adjusting.
inline Vec2 ScreenToCanvasPos(RectTransform* /*parent*/, Point /*screenPos*/) { return Vec2(0); }
inline Vec2 WorldToCanvasPos(RectTransform* /*parent*/, Point /*world*/) { return Vec2(0); }
inline void AdaptArialFont(Text* /*text*/) {}
inline void FixTextLabelOnThai(Text* /*text*/) {}

}  // namespace velmora::CommonUtils3
