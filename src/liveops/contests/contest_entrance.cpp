/*
 * Gives lobby entries a once-a-second tick, a back-home listener and a layout loader.
 */
#include "liveops/contests/contest_entrance.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "framework/events/game_events.h"

namespace velmora {

void ContestEntrance::StartTicking() {
  // Stopping the earlier loop lets UpdateUI call this repeatedly without doubling the ticks.
  StopRoutine(_ticking);
  _ticking = StartRoutine(Tick());
}

void ContestEntrance::ListenForBackHome() {
  Game::EventManager::Instance().M3GameDispatcher().AddEvent(Game::M3GameEvent::M3_GAME_BACKHOMED,
                                                             Bind(this, &ContestEntrance::OnBackHome));
}

void ContestEntrance::OnDestroy() {
  // Names the same event and method as ListenForBackHome; change both together.
  Game::EventManager::Instance().M3GameDispatcher().RemoveEvent(Game::M3GameEvent::M3_GAME_BACKHOMED,
                                                                Bind(this, &ContestEntrance::OnBackHome));
}

// OnSecond runs before the first wait, so the entry's text is current at once.
Routine ContestEntrance::Tick() {
  while (OnSecond()) co_await Seconds(1);
}

Ref<Node> ContestEntrance::Instantiate(Node* parent, std::string_view layout) {
  const auto asset = ResourcesManager::Instance().LoadResource<Layout>(layout);
  return asset ? asset->Instantiate(parent) : nullptr;
}

}  // namespace velmora
