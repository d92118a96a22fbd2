/*
 * Lists playbacks as they are enabled and moves the active ones on once a frame. A second pass
 * gives zero seconds to those still marked as unshown.
 */
#include "engine/animation/playback.h"

#include "engine/core/log.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

std::vector<Ref<Playback>>& Listed() {
  static auto* listed = new std::vector<Ref<Playback>>;
  return *listed;
}

}  // namespace

void Playback::OnEnable() {
  if (!std::exchange(_listed, true)) Listed().emplace_back(this);
}

void Playback::Advance(float seconds) {
  // Cleared first, since Run may begin another clip and set the mark anew.
  _unshown = false;
  Run(seconds * _speed);
}

void Playback::AdvanceContained(float seconds) {
  try {
    Advance(seconds);
  } catch (...) {
    EngineErrors::ReportCaught(fmt::format("{} on {}", Class().name, OwnNode().Path()));
  }
}

void Playback::AdvanceAll() {
  auto& listed = Listed();
  // Disabling does not unlist, so idle and destroyed ones are dropped here; clearing _listed lets
  // OnEnable add a playback again.
  std::erase_if(listed, [](Playback* playback) {
    if (playback) playback->_listed = playback->IsActiveAndEnabled();
    return !playback || !playback->_listed;
  });
  // Run may list more playbacks, which can move the array; hence an index, and a count that leaves
  // newcomers out.
  for (size_t i = 0, count = listed.size(); i < count; ++i) {
    Playback* playback = listed[i];
    if (!playback || !playback->IsActiveAndEnabled()) continue;
    playback->AdvanceContained(playback->_unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  }
}

void Playback::ShowLateStarters() {
  for (size_t i = 0; i < Listed().size(); ++i) {
    Playback* playback = Listed()[i];
    if (playback && playback->_unshown && playback->IsActiveAndEnabled()) playback->AdvanceContained(0);
  }
}

}  // namespace velmora
