#include "liveops/contests/contest_entrance.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"

namespace velmora {

void ContestEntrance::StartTicking() {
  StopRoutine(_ticking);
  _ticking = StartRoutine(Tick());
}

Routine ContestEntrance::Tick() {
  while (OnSecond()) co_await Seconds(1);
}

Ref<Node> ContestEntrance::Instantiate(Node* parent, std::string_view layout) {
  const auto asset = ResourcesManager::Instance().LoadResource<Layout>(layout);
  return asset ? asset->Instantiate(parent) : nullptr;
}

}  // namespace velmora
