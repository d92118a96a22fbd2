#pragma once

#include <functional>

#include "engine/scene/component.h"

// The tester's tools: the options panel, the overlays and the windows that a tester's build shows once it was started
// with --tester. Nothing below the features knows them; the game reaches them through its ports alone.
namespace velmora::DebugTools {

// A tester's start enables the tools. Until then, and in every run that does not ask for them, they make nothing.
void Enable();
// Back to a player's run, for a program that starts the game again in the same process after a tester's start.
void Disable();
bool Enabled();

// The node that holds the trigger, the panel and the overlays: kept across scenes and drawn above every layer. Null
// until the tools have started.
Ref<Node> Overlay();
// Called with the overlay once it stands, at once if it does already. The tools' other parts hang from here.
void WhenStarted(std::function<void(Node& overlay)> start);

// Makes the overlay below `app` when the tools are enabled: what the app's start-up calls.
void Start(Node& app);

}  // namespace velmora::DebugTools
