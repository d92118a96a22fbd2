#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "account/email/email_entrance.h"
#include "account/email/email_model.h"
#include "app/ports.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/game_config_manager.h"
#include "economy/items/item_model.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/data/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/solid_renderer.h"
#include "engine/timing/time.h"
#include "framework/events/event_enum.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/screens_port.h"
#include "modes/triplematch/meta/chests/chests.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/meta/ctlcenter/entrance_area.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/buy_windows.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/lobby/prepare_windows.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

constexpr int kWeeklyCollectType = 214, kWeeklyBuffType = 215;
// The island's scene, its camera and its pieces.
constexpr std::string_view kIslandCamera = "LobbyCamera", kIslandPieces = "Pieces";
// Between the island's pieces and the gate above them, the plate below them or the entrances beside them.
constexpr float kIslandRoomPixels = 12;

Camera* FindIslandCamera() {
  for (Camera* camera : Camera::All()) {
    if (camera->OwnNode().Name() == kIslandCamera) return camera;
  }
  return nullptr;
}

// The band of the screen that the island was last framed for, and the island made ahead on the way home from a level,
// framed for that band before its picture is drawn ahead: its camera as its scene placed it, which the lobby frames it
// from again once its page is in sight.
std::optional<std::array<float, 6>> lastBand;
struct IslandFramedAhead {
  Ref<Node> eye;
  float size = 0;
  Vec3 localPosition{0};
};
IslandFramedAhead framedAhead;

Ref<Node> IslandPieces(const Node& eye) { return eye.Parent() ? eye.Parent()->Child(kIslandPieces) : nullptr; }

// Frames the island from the camera as its scene placed it (size and world position) for a band of the screen: its
// floor, ceiling, left and right, and the screen's width and height, in pixels.
void FitIsland(Camera& camera, const Node& pieces, const std::array<float, 6>& band, float homeSize,
               Vec3 homePosition) {
  const auto [floor, ceiling, left, right, width, height] = band;
  Node& eye = camera.OwnNode();
  camera.SetOrthographicSize(homeSize);
  eye.SetPosition(homePosition);
  float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
  float leftmost = std::numeric_limits<float>::max(), rightmost = std::numeric_limits<float>::lowest();
  for (Node* piece : pieces.ChildSpan()) {
    const auto renderer = piece->Get<SolidRenderer>();
    if (!renderer || !piece->ActiveInHierarchy()) continue;
    const Rect area = renderer->ScreenArea(camera);
    low = std::min(low, area.y);
    high = std::max(high, area.YMax());
    leftmost = std::min(leftmost, area.x);
    rightmost = std::max(rightmost, area.XMax());
  }
  if (low > high || ceiling <= floor || right <= left) return;
  if (low >= floor && high <= ceiling && leftmost >= left && rightmost <= right) return;

  // A pixel of the screen is 2 * size / height world units, across as well as up.
  const float size =
      homeSize * std::max({1.f, (high - low) / (ceiling - floor), (rightmost - leftmost) / (right - left)});
  const float homeUnits = 2 * homeSize / height, units = 2 * size / height;
  const float piecesAbove = ((low + high) / 2 - height / 2) * homeUnits;
  const float bandAbove = ((floor + ceiling) / 2 - height / 2) * units;
  const float piecesRight = ((leftmost + rightmost) / 2 - width / 2) * homeUnits;
  const float bandRight = ((left + right) / 2 - width / 2) * units;
  camera.SetOrthographicSize(size);
  eye.SetPosition(homePosition + eye.Up() * (piecesAbove - bandAbove) + eye.Right() * (piecesRight - bandRight));
}

}  // namespace

// The level button.

void IFRcRootLevelButton::Awake() {
  _topView = GetNode();
  const Ref<Node> parent = OwnNode().Parent();
  LevelText = parent->Child<Text>("LevelShow/LevelText");
  TagIcon = OwnNode().Child<Image>("TagIcon");
  PullIcon = OwnNode().Child<Image>("PullIcon");
  OwnNode().Child<Text>("CountText")->SetText(fmt::format("x{0}", RcModel::Instance().GetTicketNumToStart()));
  const Ref<Button> button = OwnNode().Require<Button>();
  button->onClick.Clear();
  button->onClick.Add(Bind(this, &IFRcRootLevelButton::OnClick));
  _listening.Add(kRefreshEvent, Bind(this, &IFRcRootLevelButton::OnRefreshEvent));
  Refresh();
}

void IFRcRootLevelButton::OnDestroy() { _listening.Clear(); }

void IFRcRootLevelButton::Refresh() {
  if (MatchGuideSubSystemTM::HasInstance())
    MatchGuideSubSystemTM::Instance().RegisterTarget(GuideTargetTypeTM::LobbyLevelButton, GetNode());
  PullIcon->OwnNode().SetActive(false);
  RcModel& model = RcModel::Instance();
  const int level = model.GetMainLevel();
  if (level > MaxLevel) {
    LevelText->SetText(Localized("UI_weekchallenge_5"));
    return;
  }
  const int difficulty = model.GetDifficulty(level);
  TagIcon->OwnNode().SetActive(difficulty == 2 || difficulty == 3);
  if (difficulty == 2 || difficulty == 3) {
    const bool hard = difficulty == 2;
    if (const auto sprite = ResourcesManager::Instance().GetSpriteVariant(
            "RcCommon", hard ? "ui_common_level_tag_1" : "ui_common_level_tag_2"))
      TagIcon->SetSprite(sprite);
    TagIcon->OwnNode().Child<LocalizeTextMeshProUGUI>("Text")->SetTerm(hard ? "UI_levelstart_level_empty1"
                                                                            : "UI_levelstart_level_empty2");
  }
  LevelText->SetText(std::to_string(level));
}

void IFRcRootLevelButton::OnClick() {
  if (const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened(); lobby && lobby->IsNeedCloseClick()) return;
  RcModel& model = RcModel::Instance();
  if (model.GetMainLevel() > MaxLevel) return;
  model.PlayBtnTap();
  IFRcLevelPrepareView::TryToOpen();
  StorageGoldenHatter& hatter = RcModel::StorageTMatch().GoldenHatter();
  if (!hatter.GoldenHatterGuide() && model.GoldenHatterUnlock()) {
    IFRcYwllowHatHelp::Open();
    hatter.SetGoldenHatterGuide(true);
  }
  if (MatchGuideSubSystemTM::HasInstance())
    MatchGuideSubSystemTM::Instance().FinishCurrent(GuideTargetTypeTM::LobbyLevelButton);
}

bool IFRcRootLevelButton::TryShowGoldenHatter() {
  const int streak = RcModel::StorageTMatch().GoldenHatter().WinningStreakCnt();
  const int previous = Preferences::GetInt(kStreakKey, 0);
  Preferences::SetInt(kStreakKey, streak);
  if (streak < 1) return false;
  const bool animate = previous < streak && streak < 4;
  StartRoutine(PlayBadge(animate));
  return animate;
}

Routine IFRcRootLevelButton::PlayBadge(bool animate) {
  const int n = std::min(RcModel::StorageTMatch().GoldenHatter().WinningStreakCnt(), 3);
  if (const auto sprite =
          ResourcesManager::Instance().GetSpriteVariant("RcCommon", fmt::format("ui_main_level_pull_{0}", n)))
    PullIcon->SetSprite(sprite);
  PullIcon->OwnNode().SetActive(true);
  if (!animate) co_return;
  if (const Ref<Animator> animator = PullIcon->OwnNode().Get<Animator>()) {
    animator->Play("appear");
    if (animator->CurrentClip()) co_await RealSeconds(static_cast<int>(animator->CurrentLength() * 1000) / 1000.f);
  }
  co_await NextFrame();
  tripleMatchScreens->FinishCurrentLobbyTask();
}

// The lobby window.

Ref<IfRcRootCtl> IfRcRootCtl::Open(Node* parent) {
  return UIManagerForRcOnly::Instance().OpenWindow<IfRcRootCtl>(kPath, {}, {.parent = parent});
}

Ref<IfRcRootCtl> IfRcRootCtl::Opened() {
  if (!UIManagerForRcOnly::HasInstance()) return nullptr;
  const Ref<IfRcRootCtl> lobby = UIManagerForRcOnly::Instance().GetOpenedWindow<IfRcRootCtl>();
  return lobby && lobby->IsWindowOpened() ? lobby : nullptr;
}

void IfRcRootCtl::PrivateAwake() {
  SetClickListener("Root/ButtonBack", Bind(this, &IfRcRootCtl::OnBackClick));
  _levelButton = Child("Root/LevelButton")->GetOrAdd<IFRcRootLevelButton>();
  if (const Ref<Node> stars = Child("Root/ButtonStars")) _chests.push_back(stars->GetOrAdd<RcGiftBoxLobbyUI>());
  if (const Ref<Node> levels = Child("Root/ButtonGradeBox")) _chests.push_back(levels->GetOrAdd<RcLevelGiftBoxLob>());
  // The e-mail binding stands first in the left column, above the activities placed there.
  if (const Ref<Node> entrance = EmailAccount::Model::CreateEntrance(Child("Root/Left/LeftArea/Viewport/Content").Get(),
                                                                     EmailAccount::EmGameTab::TM))
    entrance->GetOrAdd<EntranceEmailBindForTM>();
  // The two columns where the control centre places the activities' entrances.
  if (CtlCenterModel::HasInstance()) {
    CtlCenterModel::CreateUIEntranceArea<IfEntranceArea>(Child("Root/Left/LeftArea").Get(),
                                                         std::string(AreaName(AreaType::TMLeft)));
    CtlCenterModel::CreateUIEntranceArea<IfEntranceArea>(Child("Root/Right/RightArea").Get(),
                                                         std::string(AreaName(AreaType::TMRight)));
  }
  _noAdsBtn = Child("Root/Right/RightArea/Viewport/Content/Entrance_TMAds/");
  SetClickListener("Root/Right/RightArea/Viewport/Content/Entrance_TMAds", [] { IFRcADSController::Open(); });
  ItemModel& items = ItemModel::Instance();
  ResFlyFunc& fly = ResFlyFunc::Instance();
  const Ref<Node> weekly = Child("Root/WeekChallengeGroup");
  // The gate runs on the mode's weekly subsystem, which a lobby shown by itself lacks.
  weekly->SetActive(WeeklyChallengeController::HasInstance());
  if (WeeklyChallengeController::HasInstance()) weekly->GetOrAdd<RcWeeklyChallengeGate>();
  for (const auto& row : GameConfigManager::Instance().ItemConfigList()) {
    if (!items.IsTMatchItem(row->Id)) continue;
    const bool toWeekly = row->Type == kWeeklyCollectType || row->Type == kWeeklyBuffType;
    const Ref<Node> to = toWeekly ? weekly : _levelButton->GetNode();
    fly.RegisterFlyTo(row->Id, to.Get());
    _flyTargets.emplace_back(row->Id, to);
  }
  if (const Ref<Animator> animator = OwnNode().Get<Animator>()) animator->SetEnabled(false);
  _listening.Add(EventEnum::OnIAPItemPaid, Bind(this, &IfRcRootCtl::RefreshNoAds));
}

void IfRcRootCtl::OnOpenWindow(const UIWindowDataPtr&) {
  if (Store::Model::HasInstance()) Store::Model::Instance().FetchSalesIfOwed();
  ShowItemBar({.left1 = ResBarData{.Id = RcModel::kTMTicket},
               .left2 = ResBarData{.Id = RcModel::kTMCash},
               .style = ItemBarStyle::TMatchRoot});
  StartRoutine(ReadyHatterHelp());
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchEnterMainUi, RcModel::Instance().GetMainLevel(),
                                          RcModel::StorageTMatch().StarChestTM().TotalStars());
  RefreshNoAds();
  StartRoutine(IFRcLevelPrepareView::PrepareWhenReady());
}

void IfRcRootCtl::RefreshNoAds(const BaseEvent&) {
  const int unlock = GlobalConfigManager::Instance().GetNumValue("TMNoadUnlockLevel");
  const bool bought = StorageManager::GetStorage<StorageHome>()->ShopData().GotNoAds();
  _noAdsBtn->SetActive(RcModel::Instance().GetMainLevel() >= unlock && !bought);
}

// The golden hatter's help, where the level button's next tap brings it over the prepare window, is readied once the
// lobby's own first frames are past: the renderer's ways of drawing it, in place and with the prepare window as a
// layer, made now rather than in the frames that first show it, where it has none of them made yet. Its letters are
// left to its first frame, which shows them as it would have.
Routine IfRcRootCtl::ReadyHatterHelp() {
  constexpr int kFramesFirst = 10;
  for (int frame = 0; frame < kFramesFirst; ++frame) co_await NextFrame();
  RcModel& model = RcModel::Instance();
  if (!RcModel::StorageTMatch().GoldenHatter().GoldenHatterGuide() && model.GoldenHatterUnlock()) {
    IFRcYwllowHatHelp::Prepare();
  }
}

void IfRcRootCtl::Update() {
  if (time < CloseTime) time = std::min(CloseTime, time + Time::DeltaTime());
}

// After the frame's routines, which bring the home's page into sight on the way back from a level, and after the
// window is fitted to the screen: the island is framed for the page as this frame shows it.
void IfRcRootCtl::LateUpdate() {
  UIWindowForRcOnlyController::LateUpdate();
  FrameIsland();
}

// The island's pieces stand between the weekly gate and the level's plate, and between the two columns of entrances,
// clear of all of them and of the screen's edges. Where the screen is too short or too narrow for them there, as a
// tablet's is short and a phone's narrow, the camera draws back and moves until they fit in that band; where they fit
// as the scene places them, the camera keeps its place. The entrances arrive as their activities open, so the band is
// measured anew each frame.
void IfRcRootCtl::FrameIsland() {
  Camera* camera = FindIslandCamera();
  const Ref<Node> gate = Child("Root/WeekChallengeGroup"), plate = Child("Root/LevelShow");
  if (!camera || !camera->Orthographic() || !gate || !plate || camera->PixelHeight() <= 0) return;
  Node& eye = camera->OwnNode();
  const Ref<Node> pieces = IslandPieces(eye);
  if (!pieces) return;
  if (_islandCamera.Get() != &eye) {
    _islandCamera = &eye;
    // An island framed ahead stands as its scene placed it until the lobby frames it, as any other does.
    if (framedAhead.eye.Get() == &eye) {
      camera->SetOrthographicSize(framedAhead.size);
      eye.SetLocalPosition(framedAhead.localPosition);
    }
    framedAhead = {};
    _homeSize = camera->OrthographicSize();
    _homePosition = eye.Position();
    _framedFor = {};
  }
  // Screen pixels, y up: the band runs from the plate's top to the gate's foot, and from the left column's shown
  // entrances to the right column's, or to the screen's edge where a column shows none.
  const auto width = static_cast<float>(camera->PixelWidth());
  const auto height = static_cast<float>(camera->PixelHeight());
  // The home parks a page that it does not show beside the screen, as it does this one until the way back from a level
  // has passed: framed for the band there, the island would be drawn out of view.
  const Rect screen{0, 0, width, height}, plateArea = ScreenRectOf(*plate), gateArea = ScreenRectOf(*gate);
  if (!screen.Overlaps(plateArea) || !screen.Overlaps(gateArea)) return;
  const float floor = plateArea.YMax() + kIslandRoomPixels;
  const float ceiling = gateArea.y - kIslandRoomPixels;
  float left = 0, right = width;
  const auto shown = [this](std::string_view column, auto&& take) {
    if (const Ref<Node> content = Child(column)) {
      for (const Ref<Node>& entrance : content->Children()) {
        if (entrance->ActiveInHierarchy() && entrance->RectOrNull()) take(ScreenRectOf(*entrance));
      }
    }
  };
  shown("Root/Left/LeftArea/Viewport/Content", [&](const Rect& area) { left = std::max(left, area.XMax()); });
  shown("Root/Right/RightArea/Viewport/Content", [&](const Rect& area) { right = std::min(right, area.x); });
  left += kIslandRoomPixels;
  right -= kIslandRoomPixels;
  const std::array band{floor, ceiling, left, right, width, height};
  if (std::exchange(_framedFor, band) == band) return;
  lastBand = band;
  FitIsland(*camera, *pieces, band, _homeSize, _homePosition);
}

// On the way home from a level the lobby's page comes into sight only once the island's picture is drawn ahead, and the
// lobby frames the island there: framed then for another band than the picture's, its first frame would draw the island
// anew. So the island is framed ahead for the band that the lobby last framed it for, the screen's size the same; the
// lobby frames it again from where its scene placed it, and where the band and the pieces are as they were, the camera
// comes out where the picture was drawn.
void IfRcRootCtl::FrameIslandAhead(Node& lobby) {
  framedAhead = {};
  const Ref<Camera> camera = lobby.Child<Camera>(kIslandCamera);
  if (!lastBand || !camera || !camera->Orthographic()) return;
  const auto& band = *lastBand;
  if (static_cast<float>(camera->PixelWidth()) != band[4] || static_cast<float>(camera->PixelHeight()) != band[5])
    return;
  Node& eye = camera->OwnNode();
  const Ref<Node> pieces = IslandPieces(eye);
  if (!pieces) return;
  framedAhead = {.eye = &eye, .size = camera->OrthographicSize(), .localPosition = eye.LocalPosition()};
  FitIsland(*camera, *pieces, band, camera->OrthographicSize(), eye.Position());
}

bool IfRcRootCtl::IsNeedCloseClick() const {
  const bool chestsBusy =
      std::ranges::any_of(_chests, [](const Ref<RcChestLobby>& chest) { return chest && chest->InAction(); });
  return time < CloseTime && (chestsBusy || tripleMatchLevelOffers->LobbyViewsBusy());
}

// Home to the tiles, as the bar's tile tab goes: closed by itself, the lobby left the island bare under the bar.
void IfRcRootCtl::OnBackClick() {
  if (IsNeedCloseClick()) return;
  lobby->OpenTheTileHome();
}

void IfRcRootCtl::OnDestroy() {
  if (ResFlyFunc::HasInstance()) {
    for (const auto& [id, to] : _flyTargets) ResFlyFunc::Instance().UnregisterFlyTo(id, to.Get());
  }
  _listening.Clear();
  UIWindowForRcOnlyController::OnDestroy();
}

// The bare lobby.

Ref<IFRcRootForHomeCtl> IFRcRootForHomeCtl::Open() {
  return UIManagerForRcOnly::Instance().OpenWindow<IFRcRootForHomeCtl>(kPath);
}

void IFRcRootForHomeCtl::OnOpenWindow(const UIWindowDataPtr&) {
  ShowItemBar({.left1 = ResBarData{.Id = RcModel::kTMTicket},
               .left2 = ResBarData{.Id = RcModel::kTMCash},
               .style = ItemBarStyle::TMatchRoot});
}

}  // namespace velmora
