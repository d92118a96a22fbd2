#include "drive/guides.h"

#include "app/guide/guide_sub_system.h"
#include "app/guide/tutorial_mask.h"
#include "configs/rows/global_rows.h"
#include "drive/asmr_play.h"
#include "drive/driver.h"
#include "engine/render/screen.h"

namespace velmora {

bool SeesGuide(const Driver& game) { return GuideSubSystem::Instance().Current() && game.Sees("UIGuidePortrait"); }

bool FollowGuide(Driver& game) {
  // The spotlight closes in on its target, and the hand starts to point, before a tap is heard.
  constexpr double kSettleSeconds = 1;

  GuideSubSystem& guides = GuideSubSystem::Instance();
  const GuideSubSystem::Row row = guides.Current();
  if (!SeesGuide(game)) return false;
  game.Wait(kSettleSeconds);
  const Ref<Node> target = guides.GetTarget(*row, 0);
  if (!row->blockAll && !target) throw DriveError("the guide " + row->guideId + " points at nothing");
  // A target that bobs is never at rest, so the tap goes where the guide shows it.
  const Vec2 point = target ? TutorialMask::ScreenPointOf(*row, *target) : Screen::Size() / 2.0f;
  game.TapAt({point.x, Screen::Size().y - point.y});
  game.WaitUntil(row->guideId + " to end", [&] { return guides.Current() != row; }, 5);
  // The care levels' guides lead through the mode's intro and its first level, and back home.
  if (row->triggerPosition == static_cast<int>(GuideTrigger::AsmrEnter)) PassAsmrIntro(game);
  if (row->triggerPosition == static_cast<int>(GuideTrigger::AsmrPlay)) PlayAsmrLevelHome(game);
  return true;
}

}  // namespace velmora
