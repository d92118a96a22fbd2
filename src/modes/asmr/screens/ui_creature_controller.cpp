/*
 * Runs the lobby window of the mode: a character page and a level list side by side, with an intro
 * before the first play and an ending once the creature levels are finished. PrivateAwake finds
 * the nodes, binds the buttons and reads the unlocked level id; OnOpenWindow then derives the
 * visible level node, the character's skin and the play buttons from that id and the stored
 * records. Both ways into a level close this window first and then enter through the Model. The
 * intro, the ending and the page slide run as routines across frames.
 */
#include "modes/asmr/screens/ui_creature_controller.h"

#include "app/guide/guide_sub_system.h"
#include "configs/rows/global_rows.h"
#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/canvas/text.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ASMR {
namespace {

constexpr auto kGirl = "Root/Content/Creature/SkeletonGraphic (Girl_ASMR)";
constexpr auto kLevelGroup = "Root/Content/Creature/LevelGroup";
constexpr float kSkipShowsAfter = 3;
constexpr float kPageSeconds = 0.1f;
constexpr float kSecondSkinAfter = 0.7f;

StorageASMR& Profile() { return StorageManager::GetStorage<StorageM3Game>()->Asmr(); }

// A level without a record counts as unfinished.
bool IsFinished(int levelId) {
  const LevelInfoPtr record = Model::Instance().FindLevelStorage(levelId);
  return record && record->IsFinished();
}

}  // namespace

// ---- character

int AsmrGril::StageOf(int unLockId) {
  // The stage is the number of finished levels: with level 3 unlocked it is 3 once that level is
  // finished and 2 before. The clamp keeps an id of 0 from giving -1.
  const int stage = IsFinished(unLockId) ? unLockId : unLockId - 1;
  return std::clamp(stage, 0, Model::CREATURE_LEVELS);
}

void AsmrGril::Awake() { _spineGirl = Get<Figure>(); }

void AsmrGril::ShowSpineGirlState(int unLockId) { ShowSkin(SkinName(StageOf(unLockId))); }

void AsmrGril::ShowSkin(const std::string& name) {
  // A skin may be asked for before Awake has run, so the figure is fetched here when it is still
  // missing.
  if (!_spineGirl) _spineGirl = Get<Figure>();
  if (_spineGirl) _spineGirl->SetSkin(name);
}

const std::string& AsmrGril::ShownSkin() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  return _spineGirl ? _spineGirl->Skin() : kNone;
}

// ---- lobby window

void UICreatureController::PrivateAwake() {
  _uiLevelList = GetItem("Root/Content/UIMain");
  _content = GetItem("Root/Content");
  _spineGroup = GetItem("Root/SpineGroup");
  _spineAnimator = GetItem<Animator>("Root/SpineGroup/VideoAnim");
  _btnLeft = GetItem("Root/LeftButton");
  _btnRight = GetItem("Root/RightButton");
  _btnSkip = GetItem("Root/SpineGroup/SkipButton");
  _quickPlayAsmr = GetItem("Root/Content/Creature/Button");
  _quickPlayAsmrGray = GetItem("Root/Content/Creature/ButtonGray");
  _decUnlockText = GetItem<Text>("Root/Content/Creature/ButtonGray/Dec");
  _animator = Get<Animator>();
  for (const Ref<Node>& hidden : {_spineGroup, _btnSkip, _quickPlayAsmrGray}) {
    if (hidden) hidden->SetActive(false);
  }
  if (const Ref<Node> girl = GetItem(kGirl)) _spineGirl = girl->GetOrAdd<AsmrGril>();

  OnClick("Root/Content/Creature/ButtonGray", [this] { LockedFeedback(); });
  OnClick("Root/LeftButton", [this] { ShowPage(0); });
  OnClick("Root/RightButton", [this] { ShowPage(1); });
  OnClick("Root/CloseButton", Bind(this, &UICreatureController::OnCloseClick));
  OnClick("Root/SpineGroup/SkipButton", Bind(this, &UICreatureController::OnSkip));
  OnClick("Root/Content/Creature/Button", Bind(this, &UICreatureController::OnQuickPlay));
  SetArrows();

  Model& model = Model::Instance();
  // The level records are created before the unlocked id is read and before the checks in
  // OnOpenWindow look at them.
  model.PreCreateLevelStorage();
  _unLockId = model.GetCurrentUnlockLevelId();
  if (_uiLevelList) mc = _uiLevelList->GetOrAdd<UIMainController>();
  // Registered so that the guide triggered at the end of the intro can point at this button.
  if (_quickPlayAsmr) GuideSubSystem::Instance().RegisterTarget(GuideTargetType::AsmrPlay, _quickPlayAsmr);
}

void UICreatureController::OnOpenWindow(const Args&) {
  // The guide to this window steps aside with its opening, and the next points inside it. It counts as done only with
  // the first level begun (quick play): a game ended before that leads the player here again at its next start.
  GuideSubSystem& guides = GuideSubSystem::Instance();
  if (const auto& shown = guides.Current(); shown && !shown->targetTypes.empty() &&
                                            shown->targetTypes.front() == static_cast<int>(GuideTargetType::AsmrEnter))
    guides.CancelCurrent();
  // The flag is set by quick play, not by the intro's end, so a player who skips the intro and
  // closes the window sees it again next time.
  if (!Profile().IsBeginAniEnd()) StartRoutine(Intro());
  if (const Ref<Node> group = GetItem(kLevelGroup)) {
    // All level nodes are cleared first; SetLevelNodes then shows at most one.
    for (const Ref<Node>& child : group->Children()) child->SetActive(false);
  }
  SetLevelNodes();
  SetQuickPlayState();
  // Has to follow SetLevelNodes, which sets the skin of the stage and would replace the skin of
  // the ending.
  CheckEndEffect();
  PlacePages();
}

void UICreatureController::Update() {
  if (mc) mc->RefreshDownloads();
}

// Page 0 is the character and offers only the right arrow; page 1 is the level list and offers
// only the left one.
void UICreatureController::SetArrows() {
  if (_btnLeft) _btnLeft->SetActive(_nowPage == 1);
  if (_btnRight) _btnRight->SetActive(_nowPage == 0);
}

float UICreatureController::PageWidth() const { return GetRect()->Width(); }

void UICreatureController::OnRectChanged() {
  UIWindowController::OnRectChanged();
  PlacePages();
}

// The list lies inside the content, one page width to its right, and the content moves left by a
// width per page. At a width of 1080 the list sits at 1080, and page 1 puts the content at -1080,
// which brings the list to 0. Repeated on every size change, as both offsets depend on the width.
void UICreatureController::PlacePages() {
  if (_uiLevelList) _uiLevelList->GetRect()->SetAnchoredX(PageWidth());
  if (_content) _content->GetRect()->SetAnchoredX(static_cast<float>(_nowPage) * -PageWidth());
}

void UICreatureController::ShowPage(int page) {
  _nowPage = page;
  // Both arrows stay hidden during the slide, so they cannot start a second one. Without content
  // there is nothing to slide, and the arrow of the new page shows at once.
  if (_btnLeft) _btnLeft->SetActive(false);
  if (_btnRight) _btnRight->SetActive(false);
  if (!_content) return SetArrows();
  const Vec3 from = _content->LocalPosition();
  const Vec3 to(static_cast<float>(page) * -PageWidth(), from.y, from.z);
  // The routine takes its values as parameters because they are copied into the coroutine, while
  // captures would be gone with the temporary lambda at the first wait.
  StartRoutine([](Ref<Node> content, Vec3 start, Vec3 end, Ref<UICreatureController> self) -> Routine {
    float elapsed = 0;
    while (elapsed < kPageSeconds && content) {
      co_await NextFrame();
      elapsed += Time::DeltaTime();
      content->SetLocalPosition(start + (end - start) * std::min(1.0f, elapsed / kPageSeconds));
    }
    // The window may have gone during the slide. If not, PlacePages sets the exact end position,
    // using the width as it is now.
    if (!self) co_return;
    self->PlacePages();
    self->SetArrows();
    // The player has seen the list's reminders: they rest until tomorrow.
    if (self->_nowPage == 1 && self->mc) self->mc->SetReminder();
  }(_content, from, to, this));
}

void UICreatureController::SetLevelNodes() {
  _levelNodes.clear();
  for (int i = 1; i <= Model::CREATURE_LEVELS; ++i) {
    const Ref<Node> node = GetItem(std::string(kLevelGroup) + "/Level" + std::to_string(i));
    // A missing node is stored as empty, so that index i always stands for level i + 1.
    _levelNodes.push_back(node);
    if (!node) continue;
    node->SetActive(false);
    BindEvent("Button", node, [this] { OnNodeClick(); });
  }
  // With level 2 unlocked and unfinished the index is 1, which is node Level2; once it is finished
  // the index is 2, which is Level3. After the last level the index is past the list and no node
  // shows.
  const int index = IsFinished(_unLockId) ? _unLockId : _unLockId - 1;
  if (index >= 0 && index < static_cast<int>(_levelNodes.size()) && _levelNodes[index])
    _levelNodes[index]->SetActive(true);
  if (_spineGirl) _spineGirl->ShowSpineGirlState(_unLockId);
}

// `lock` is the same index as in SetLevelNodes. While the unlocked level is unfinished the buttons
// keep their state from PrivateAwake, with the grey one hidden. Once it is finished the grey
// button takes over and tells what opens the next level. When no level is left, both are hidden.
void UICreatureController::SetQuickPlayState() {
  int lock = _unLockId - 1;
  if (IsFinished(_unLockId)) {
    lock = _unLockId;
    if (const RowPtr<Level> next = Model::Instance().GetLevelConfig(_unLockId + 1); next && _decUnlockText)
      _decUnlockText->SetText(Localized("UI_ASMR_level_unlocktips", Model::TileLevelsToOpen(*next)));
    if (_quickPlayAsmrGray) _quickPlayAsmrGray->SetActive(true);
    if (_quickPlayAsmr) _quickPlayAsmr->SetActive(false);
  }
  if (lock >= static_cast<int>(_levelNodes.size())) {
    if (_quickPlayAsmr) _quickPlayAsmr->SetActive(false);
    if (_quickPlayAsmrGray) _quickPlayAsmrGray->SetActive(false);
  }
}

void UICreatureController::CheckEndEffect() {
  const auto& records = Profile().LevelInfos();
  // The count is checked before the loop, which indexes the records without a check of its own.
  if (records.Count() < Model::CREATURE_LEVELS || Profile().IsShowEndEffect()) return;
  for (int i = 0; i < Model::CREATURE_LEVELS; ++i) {
    if (!records[i]->IsFinished()) return;
  }
  // Stored before the routine starts, so the ending plays once even if the window closes in the
  // middle of it.
  Profile().SetIsShowEndEffect(true);
  StartRoutine(EndEffect());
}

Routine UICreatureController::EndEffect() {
  if (_spineGirl) _spineGirl->ShowSkin(AsmrGril::SkinName(8));
  if (_animator) _animator->Play("Finish");
  // The first skin stays for 0.7 seconds of the "Finish" animation before the second replaces it.
  co_await Seconds(kSecondSkinAfter);
  if (_spineGirl) _spineGirl->ShowSkin(AsmrGril::SkinName(9));
}

void UICreatureController::LockedFeedback() {
  AudioManager::Instance().PlaySound("sfx_button_m");
  // The popup is held back while a guide is showing; the sound plays either way.
  if (!GuideSubSystem::Instance().IsShowingGuide()) UIManager::Instance().OpenWindow(UINameConst::UIPopupUnlock);
}

void UICreatureController::OnNodeClick() {
  // If the unlocked level is finished, the node on show belongs to the next level, which is still
  // locked.
  if (IsFinished(_unLockId)) return LockedFeedback();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventAsmrEnterMainui, "tap");
  const int level = _unLockId;
  OnCloseClick();
  Model::Instance().EnterAsmrGame(level);
}

void UICreatureController::OnQuickPlay() {
  // The id is copied before the window closes, and nothing after OnCloseClick touches a member of
  // this object.
  const int level = _unLockId;
  OnCloseClick();
  GuideSubSystem& guides = GuideSubSystem::Instance();
  // The guide that led here was only cancelled when the window opened. It is marked finished now,
  // along with the one that points at the play button.
  guides.FinishCurrent(GuideTargetType::AsmrEnter);
  guides.SetGuideFinish(GuideTrigger::AsmrEnter);
  guides.FinishCurrent(GuideTargetType::AsmrPlay);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventAsmrCompletedGuide);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventAsmrEnterMainui, "tap");
  Model::Instance().EnterAsmrGame(level);
  // From here on, opening the window no longer starts the intro.
  Profile().SetIsBeginAniEnd(true);
}

Routine UICreatureController::Intro() {
  _introRunning = true;
  // The length comes from the clip, less the 3 seconds already waited: a 10 second clip goes on
  // for 7 more. A shorter clip, or a missing animator with its length of 0, ends the intro right
  // after the skip button appears.
  const float total = _spineAnimator ? CommonUtils::GetAnimTime(_spineAnimator.Get(), "normal") : 0;
  if (_spineGroup) _spineGroup->SetActive(true);
  if (_spineAnimator) _spineAnimator->Play("normal");
  co_await Seconds(kSkipShowsAfter);
  if (_btnSkip) _btnSkip->SetActive(true);
  co_await Seconds(std::max(0.0f, total - kSkipShowsAfter));
  // A press on the skip button has already cleared the flag, so the intro is not ended a second
  // time.
  if (_introRunning) OnSkip();
}

// Serves both the button and the natural end of the intro, and starts the play guide unless that
// is already finished.
void UICreatureController::OnSkip() {
  _introRunning = false;
  if (_spineGroup) _spineGroup->SetActive(false);
  GuideSubSystem& guides = GuideSubSystem::Instance();
  if (!guides.isFinished(GuideTrigger::AsmrPlay)) guides.Trigger(GuideTrigger::AsmrPlay);
}

void UICreatureController::OnCloseClick() {
  if (mc) mc->CloseBI();
  CloseWindowWithinUIMgr(true);
}

}  // namespace velmora::ASMR
