/*
 * Marks one of five bull's-eye rates and, when the player gives up, fades from it to the lowest.
 * PlayAnim relies on the mark that SetVisible(true) stored.
 */
#include "game/tile/screens/loss/archery_popup_view.h"

#include "engine/canvas/image.h"
#include "engine/tweens/tween.h"
#include "game/tile/screens/base/ports.h"

namespace velmora {

Ref<Image> ArcheryPopupView::RateMark(int rate) const { return Child<Image>(fmt::format("Table/{0}/e_On{0}", rate)); }

void ArcheryPopupView::SetVisible(bool visible) {
  SetActive(visible);
  if (visible) SetRateInfo();
}

void ArcheryPopupView::SetRateInfo() {
  constexpr int kRates = 5;

  // One past the passes so far, held to 1..5: 0 passes mark 1, 3 mark 4, and 5 or more mark 5.
  const int current = std::clamp(bullsEyeScreens->PassCount() + 1, 1, kRates);
  for (int rate = 1; rate <= kRates; ++rate) RateMark(rate)->SetActive(rate == current);
  _curRateSprite = RateMark(current);
}

void ArcheryPopupView::PlayAnim(Action<> then) {
  constexpr float kFadeSeconds = 0.5f;

  // A hidden view has nothing to fade, so the callback runs at once, inside this call.
  if (!OwnNode().ActiveSelf()) return then();
  const auto lowest = RateMark(1);
  lowest->SetActive(true);
  lowest->SetColor(lowest->GetColor().WithAlpha(0));
  Tweens::Fade(_curRateSprite, 0, kFadeSeconds);
  Tweens::Fade(lowest, 1, kFadeSeconds).OnComplete(Guard(this, [this, then = std::move(then)] {
    SetVisible(false);
    then();
  }));
}

}  // namespace velmora
