// The lessons that start at fixed level numbers.

#include "app/guide/guide_sub_system.h"
#include "framework/events/game_events.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "game/tile/tiles/m3_item_view.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace Game::M3GameEvent;

// Compared with the running level number, not with level ids such as 10001. The numbers 3, 5, 7
// and 9 teach props and the others teach special tiles; no number is in both switches.
enum LessonLevel {
  kBackLevel = 3,
  kShuffleLevel = 5,
  kTwinsLevel = 6,
  kSuperBackLevel = 7,
  kAddSeatLevel = 9,
  kCurtainLevel = 14,
  kWrapLevel = 30,
  kGiftBoxLevel = 51,
};

GuideSubSystem& Guides() { return GuideSubSystem::Instance(); }
int LevelNumber() { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }
bool IsScreenFree() { return !Guides().IsShowingGuide() && !UIManager::Instance().HavePopUpWindow(); }

// The event makes the prop's button ready to be pointed at.
void TeachProp(GuideTrigger guide, std::string_view event) {
  // A finished lesson sends no event either, so the button is left alone when the level is played
  // again.
  if (Guides().isFinished(guide)) return;
  Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(event);
  Guides().Trigger(guide);
}

// There has to be something in the tray to take back.
void TeachBackProp() {
  M3GameManager& board = M3GameManager::Instance();
  const M3ItemPtr tile = board.GetRandomTopWhiteCard();
  // Checked before the tray is touched, or every later visit to this level would begin with tiles
  // already taken.
  if (!tile || Guides().isFinished(GuideTrigger::ClickBack)) return;
  // A twin goes into the tray together with its tile; a tile without one gives null here and is
  // skipped.
  for (const M3ItemPtr& taken : {tile, tile->TwinsM3Item()}) {
    if (!taken) continue;
    board.CollectionBanner()->Add(taken, false, taken != tile);
    taken->itemView->FinishFlight();
  }
  TeachProp(GuideTrigger::ClickBack, M3_PROPS_BACK_GUIDE);
}

}  // namespace

void LevelDataModel::TriggerLevelSkillsGuide() {
  // Cleared before the early return, so a lesson still waiting from an earlier level cannot appear
  // in this one.
  _superBackLessonDue = false;
  if (!IsScreenFree()) return;
  switch (LevelNumber()) {
    case kBackLevel: TeachBackProp(); break;
    case kShuffleLevel: TeachProp(GuideTrigger::Shuffle, M3_PROPS_SHUFFLE_GUIDE); break;
    // This lesson needs a tile in the tray, so it is only marked as due; Update then tries it
    // through WatchForSuperBackLesson a little over every 0.1 seconds.
    case kSuperBackLevel: _superBackLessonDue = !Guides().isFinished(GuideTrigger::SuperBack); break;
    case kAddSeatLevel:
      if (M3GameHelper::ShowAddSeat()) TeachProp(GuideTrigger::AddSeat, M3_PROPS_ADD_SEAT_GUIDE);
      break;
  }
}

void LevelDataModel::WatchForSuperBackLesson() {
  if (!_superBackLessonDue || !LevelRuntime || !M3GameManager::HasInstance()) return;
  const M3GameCollectionBanner* tray = M3GameManager::Instance().CollectionBanner();
  // Returning here leaves the lesson due, so the next check tries again once a tile has landed and
  // no guide or window is showing.
  if (!tray || !tray->M3ItemCountExcludeFlying || !IsScreenFree()) return;
  // Cleared before teaching, so later checks do not start the lesson twice.
  _superBackLessonDue = false;
  TeachProp(GuideTrigger::SuperBack, M3_PROPS_SUPER_BACK_GUIDE);
}

void LevelDataModel::TriggerLevelSpBlockGuide() {
  // Only a window holds these back; unlike the prop lessons, they do not wait for a running guide
  // to end.
  if (UIManager::Instance().HavePopUpWindow()) return;
  switch (LevelNumber()) {
    case kTwinsLevel: Guides().Trigger(GuideTrigger::TeachTwins); break;
    case kCurtainLevel: Guides().Trigger(GuideTrigger::TeachCurtain); break;
    case kWrapLevel: Guides().Trigger(GuideTrigger::TeachBox); break;
    case kGiftBoxLevel: Guides().Trigger(GuideTrigger::TeachGiftBox); break;
  }
}

}  // namespace velmora
