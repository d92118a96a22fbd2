#pragma once

#include <string>
#include <string_view>

#include "engine/core/callback.h"

namespace velmora {

class Node;

// What a phone or an outside service would draw over the game. The layouts lie in Prefabs/Simulated; they run by real
// time, since the game may be paused beneath them.
namespace SystemScreens {

// Whether content and texts have loaded. Without it they are taken to be there.
inline Callback<bool()> canShow;

// Empty while nothing can be shown.
Ref<Node> Open(std::string_view name);
// Fades it out. Null is fine.
void Dismiss(Node* screen);
// Opens a dialog as soon as it can be shown. The answer is the name of the button below "Root/Answers" that is tapped.
void Ask(std::string name, Action<const std::string&> onAnswer, Action<Node&> prepare = {});

}  // namespace SystemScreens

// A stand-in never answers inside the call. These are real seconds.
void AnswerLater(Action<> answer, float seconds = 0);

// Calls a method of the root node with that name, as a phone's own code does.
void SendToReceiver(std::string_view receiverName, std::string_view method, const std::string& message);

}  // namespace velmora
