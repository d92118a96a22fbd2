/*
 * Builds a scrolling list with one cell for each level row past the creature levels, and lets a
 * cell start its level or first fetch the bundles it needs. RefreshUI walks the rows in order,
 * creates the storage records that have come due, hands each cell its row and record through
 * InitData, and only then lets InitDownload settle the buttons. Download progress lives in the
 * shared Model under the row's ResLevelId: -1 offers the download, 0 is running, 1 is ready.
 * Callbacks that may outlast a cell hold a Ref to it and test that before they touch it.
 */
#include <cmath>
#include <string>

#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "economy/wallet/res_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/data/format.h"
#include "engine/scene/node.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/utils.h"
#include "modes/asmr/screens/ui_creature_controller.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "platform/device.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ASMR {
namespace {

constexpr auto kCell = "Asmr/Prefabs/UIMainSelect";
constexpr auto kAtlas = "AsmrCommon";
constexpr float kScrollSeconds = 0.5f;

bool Online() { return thisDevice->IsOnline(); }

void ShowIcon(const Ref<Node>& node, std::string_view sprite) {
  if (!node) return;
  const Ref<Image> image = node->Get<Image>();
  if (!image) return;
  if (const SpritePtr found = ResourcesManager::Instance().GetSpriteVariant(kAtlas, sprite)) image->SetSprite(found);
}

}  // namespace

// ---- the list

void UIMainController::Awake() {
  _rootNode = OwnNode().Find("Root");
  _content = _rootNode ? _rootNode->Find("Scroll View/Viewport/Content") : nullptr;
  if (_content && _content->Parent()) {
    if (const Ref<RectTransform> viewport = _content->Parent()->GetRect()) viewPortHeight = viewport->Size().y;
  }
  _levelItem_prefab = ResourcesManager::Instance().LoadResource<Layout>(kCell);
  RefreshUI();
}

void UIMainController::Update() {}

// One pass makes the cells, carrying prev, the record of the row before, because a level's record
// and play button depend on it. The download pass and the scroll to the focus cell follow once all
// cells exist.
void UIMainController::RefreshUI() {
  Model& model = Model::Instance();
  const Rows<Level> levels = model.GetLevels();
  if (levels.empty() || !_content || !_levelItem_prefab) return;
  // Has to come before the InitDownload pass, whose entries it would otherwise wipe.
  model.ClearDownloadState();
  LevelInfoPtr prev;
  int focus = 0;
  const int played = StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount();
  for (const RowPtr<Level>& row : levels) {
    if (row->Id >= 1 && row->Id <= Model::CREATURE_LEVELS) continue;
    // Positions count the cells made, the creature levels have none.
    const int p = static_cast<int>(_mainCells.size());
    const Ref<Node> node = _levelItem_prefab->Instantiate(_content);
    Ref<MainCell> cell = node->GetOrAdd<MainCell>();
    LevelInfoPtr record = model.FindLevelStorage(row->Id);
    const bool first = row->Id == 1;
    bool preEntered = false;
    bool skipped = false;
    // With UnlockLevelID 20, 19 played levels make no record and 20 make one. A row with a value
    // below 1 gets none here.
    const auto createIfUnlocked = [&] {
      if (played >= row->UnlockLevelID && row->UnlockLevelID >= 1) record = model.AddLevelStorage(row->Id);
    };
    // An existing record is taken as it is. Without one, the level before must be finished; if
    // that has no record either, the row is skipped unless its Id is 1, and prev turns null again
    // for the next row.
    if (!record) {
      if (prev) {
        if (first || prev->IsFinished()) createIfUnlocked();
      } else if (first) {
        createIfUnlocked();
      } else {
        skipped = true;
      }
    }
    if (!skipped) {
      if (prev) {
        if (prev->Entered()) {
          // A MaxComplete of 1 or more proves that the level before was entered though its flag is
          // unset, so the flag is written now and the stored record agrees from here on.
          preEntered = true;
        } else if (prev->MaxComplete() >= 1) {
          prev->SetEntered(true);
          preEntered = true;
        }
      } else {
        preEntered = first;
      }
      if (record) {
        currentCanPlayID = row->Id;
        // The last row with a record wins. At p = 2 an entered level gives 2 and one not yet
        // entered gives 1, the cell before it; at p = 0 this can be -1, which ScrollToIndex raises
        // to 0.
        focus = p + (record->Entered() ? 1 : 0) - 1;
      }
    }
    // The creature levels have no cell and so never become prev; the first level after them asks
    // the storage of the last one directly.
    if (row->Id == Model::CREATURE_LEVELS + 1) {
      if (const LevelInfoPtr last = model.FindLevelStorage(Model::CREATURE_LEVELS); last && last->IsFinished())
        preEntered = true;
    }
    cell->InitData(row, record, preEntered);
    if (cell->IsUnlock()) currentMaxUnlockID = row->Id;
    if (p == 0) {
      GuideLevel2Script = cell;
      GuideLevel2 = cell->GuidePlayButton();
      if (const Ref<RectTransform> rect = node->GetRect()) itemHeight = rect->Size().y + kCellGap;
    }
    _mainCells.push_back(cell);
    prev = record;
  }
  for (const Ref<MainCell>& cell : _mainCells) cell->InitDownload();
  ScrollToIndex(focus);
}

// Polls only cells whose download is running; one at -1 or 1 has nothing to count.
void UIMainController::RefreshDownloads() {
  for (const Ref<MainCell>& cell : _mainCells) {
    if (cell && cell->Row() && Model::Instance().GetDownloadState(cell->Row()->ResLevelId) == 0)
      cell->RefreshDownloadCount();
  }
}

void UIMainController::ScrollToIndex(int index) { StartRoutine(Scroll(std::max(index, 0), true)); }
void UIMainController::ScrollToIndexQuick(int index) { StartRoutine(Scroll(std::max(index, 0), false)); }

// An animated scroll starts from the cell of lastShowIndex, not from where the content happens to
// be, and stores the new index before it moves. The first wait puts the work into the next frame,
// after the caller has finished.
Routine UIMainController::Scroll(int index, bool animate) {
  co_await NextFrame();
  const Ref<RectTransform> content = _content ? _content->GetRect() : nullptr;
  if (!content) co_return;
  // The scroll view would otherwise go on coasting or springing from where a finger left it.
  const Ref<ScrollView> scroll = _content->GetInParent<ScrollView>();
  const auto place = [&](float y) {
    if (scroll) scroll->StopMovement();
    content->SetAnchoredY(y);
  };
  if (!animate) {
    place(PositionOf(index));
    co_return;
  }
  place(PositionOf(lastShowIndex));
  if (index == lastShowIndex) co_return;
  const float from = PositionOf(lastShowIndex);
  const float to = PositionOf(index);
  lastShowIndex = index;
  float elapsed = 0;
  // The content may go away during a wait, so it is tested again after each. After 0.25 s the
  // content is halfway; the min keeps a long last frame from carrying it past its goal.
  while (elapsed < kScrollSeconds && content) {
    co_await NextFrame();
    if (!content) co_return;
    elapsed += Time::DeltaTime();
    place(from + (to - from) * std::min(1.0f, elapsed / kScrollSeconds));
  }
}

void UIMainController::CloseBI() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventAsmrExit, std::to_string(currentCanPlayID),
                                          std::to_string(currentMaxUnlockID));
}

void UIMainController::RefreshReminder() {
  for (const Ref<MainCell>& cell : _mainCells) cell->RefreshReminder();
}

void UIMainController::SetReminder() {
  for (const Ref<MainCell>& cell : _mainCells) cell->SetReminder();
}

// ---- a cell

Ref<Node> MainCell::Part(std::string_view path) { return OwnNode().Find(path); }

void MainCell::SetActive(const Ref<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

// Hides what depends on the level until InitData decides about it. The lock nodes and the play
// button keep the prefab's state until then, and a part missing from the prefab is passed over by
// SetActive.
void MainCell::Awake() {
  _tileText = OwnNode().Find<Text>("Image/Title");
  _bg = Part("Image");
  _reward_obj = Part("GameObject");
  _rewardIcon = Part("GameObject/GameObject1/Image (1)");
  _rewardCount = OwnNode().Find<Text>("GameObject/GameObject1/Title");
  _rewardIcon1 = Part("GameObject/GameObject2/Image (1)");
  _rewardCount1 = OwnNode().Find<Text>("GameObject/GameObject2/Title");
  _levelClear_obj = Part("BlockTitle1");
  _iconImage = Part("IconImage");
  _playButton = Part("Button");
  _replayButton = Part("ReplayButton");
  _downloadButton = Part("DownloadButton");
  _download_count_txt = OwnNode().Find<Text>("DownloadCount");
  _decGroup = Part("DecGroup");
  _decUnlockText = OwnNode().Find<Text>("DecGroup/Text");
  _lock_obj = Part("BlackImage");
  _lock_desc_obj = Part("BlockTitle");
  _targ_pass_obj = Part("Sign/LockImage");
  _targ_getReward_obj = Part("Sign");
  _redPoint_obj = Part("Button/Reminder");
  _download_redPoint_obj = Part("DownloadButton/Reminder");
  SetActive(_replayButton, false);
  SetActive(_downloadButton, false);
  if (_download_count_txt) _download_count_txt->OwnNode().SetActive(false);
  SetActive(_decGroup, false);
  SetActive(_targ_pass_obj, false);
  SetActive(_targ_getReward_obj, false);
  SetActive(_redPoint_obj, false);
  SetActive(_download_redPoint_obj, false);
  SetActive(_levelClear_obj, false);
  for (const Ref<Node>& button : {_playButton, _replayButton}) {
    if (const Ref<Button> widget = button ? button->Get<Button>() : nullptr)
      widget->onClick += Bind(this, &MainCell::OnClickPlay);
  }
  if (const Ref<Button> download = _downloadButton ? _downloadButton->Get<Button>() : nullptr)
    download->onClick += Bind(this, &MainCell::OnClickDownLoad);
}

// The order matters: rewards, then the lock state, then the finished state, which overrules the
// buttons chosen before it. A null sleveInfo means that the level has no record yet. InitDownload
// relies on the unlock and _isPreEntered set here.
void MainCell::InitData(RowPtr<Level> levelConfig, LevelInfoPtr sleveInfo, bool pre_Entered) {
  _levelConfig = std::move(levelConfig);
  _sLevelInfo = std::move(sleveInfo);
  _isPreEntered = pre_Entered;
  const Level& row = *_levelConfig;
  if (row.LevelRewardsPercentage && row.LevelRewards1 && row.LevelRewards1->size() >= 2) {
    const int tiers = Model::TierCount(row);
    const int claimed = Model::ClaimedCount(_sLevelInfo);
    // What the next visit pays, as its claim counts it: the sum of every amount list.
    const std::vector<LevelReward> pays = Model::Instance().RewardsOfClaim(row, nullptr);
    if (tiers == 1 || tiers == 2) {
      // With two tiers and one claimed the rewards stay up; the second claim swaps them for the
      // cleared title.
      const bool cleared = _sLevelInfo && claimed >= tiers;
      SetActive(_reward_obj, !cleared);
      SetActive(_levelClear_obj, cleared);
      const ResData one(pays[0].itemId, pays[0].itemCount);
      const ResData two(pays[1].itemId, pays[1].itemCount);
      if (_rewardIcon) {
        if (const Ref<Image> image = _rewardIcon->Get<Image>()) image->SetSprite(one.GetIconSprite());
      }
      if (_rewardIcon1) {
        if (const Ref<Image> image = _rewardIcon1->Get<Image>()) image->SetSprite(two.GetIconSprite());
      }
      if (_rewardCount) _rewardCount->SetText(CommonUtils::FormatNumber(one.count));
      if (_rewardCount1) _rewardCount1->SetText(CommonUtils::FormatNumber(two.count));
    }
  }
  // A level with a record but no LevelRewardsPercentage passes this block by, so unlock and the
  // lock nodes keep what they had.
  if (!_sLevelInfo || row.LevelRewardsPercentage) {
    unlock = Model::IsUnlocked(row);
    SetActive(_lock_obj, !unlock);
    if (!_sLevelInfo && row.Id == 1) {
      SetActive(_lock_desc_obj, !unlock);
      SetActive(_decGroup, !unlock);
    } else {
      SetActive(_decGroup, !unlock);
      if (!unlock) {
        SetActive(_lock_desc_obj, true);
        if (_decUnlockText)
          _decUnlockText->SetText(row.UnlockLevelID < 1
                                      ? Localized("UI_ASMR_about_to_unlock")
                                      : Localized("UI_ASMR_level_unlocktips", Model::TileLevelsToOpen(row)));
        SetActive(_playButton, false);
      } else if (_isPreEntered) {
        SetActive(_lock_desc_obj, false);
        SetActive(_playButton, true);
        SetActive(_replayButton, false);
        RefreshReminder();
      } else {
        // Enough levels are played, but the level before has not been entered: the lock text stays
        // and the play button does not show.
        SetActive(_lock_desc_obj, true);
        SetActive(_decGroup, true);
        if (_decUnlockText) _decUnlockText->SetText(Localized("UI_ASMR_level_lockdesc"));
        SetActive(_playButton, false);
      }
    }
  }
  // Comes after the lock block, which may have switched the play button on; a finished level
  // trades it for the replay button.
  if (_sLevelInfo && _sLevelInfo->IsFinished()) {
    SetActive(_targ_getReward_obj, true);
    SetActive(_playButton, false);
    SetActive(_replayButton, true);
    SetActive(_decGroup, false);
  } else {
    SetActive(_targ_getReward_obj, false);
    if (!_sLevelInfo) SetActive(_targ_pass_obj, false);
  }
  if (_tileText) _tileText->SetText(Localized("UI_ASMR_level_id", row.Id));
  ShowIcon(_iconImage, row.UnlockLevelID < 1 ? "AsmrLock_01" : row.Icon);
  // Read back from the node itself, so it has to follow the lock block that sets it.
  const bool locked = _lock_obj && _lock_obj->ActiveSelf();
  ShowIcon(_bg, locked ? "AsmrGatherBG_01" : "AsmrGatherBG_02");
  // A second InitData on the same cell must not listen twice, or one failure would be handled two
  // times.
  if (_listening.Empty()) _listening.Add(EventEnum::ASMR_UpdateVersion_Failed, Bind(this, &MainCell::OnVersionFailed));
}

void MainCell::RefreshReminder() {
  const bool reminder = _levelConfig && Model::Instance().IsHasReminder(_levelConfig->Id);
  SetActive(_redPoint_obj, reminder);
  SetActive(_download_redPoint_obj, reminder);
}

// Stamps the record with the server's time, not the device clock, once enough levels are played
// and the one before was entered. A cell without a record has nowhere to keep it.
void MainCell::SetReminder() {
  if (!_sLevelInfo || !_levelConfig) return;
  const int played = StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount();
  if (played >= _levelConfig->UnlockLevelID && _isPreEntered)
    _sLevelInfo->SetExposureTime(static_cast<uint64_t>(APIManager::Instance().GetServerTime()));
}

// isClick lets only the first tap through, so a double tap cannot enter the level twice. RefreshUI
// later reads the entered flag set here to give the next cell its play button and to choose the
// focus.
void MainCell::OnClickPlay() {
  if (isClick || !_levelConfig) return;
  isClick = true;
  if (_sLevelInfo) _sLevelInfo->SetEntered(true);
  Model::Instance().EnterAsmrGame(_levelConfig);
  UIManager::Instance().CloseWindow(UINameConst::UIASMRUICreature, true);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventAsmrEnterMainui, "tap");
}

// Unlike a tap, this leaves isClick, the entered flag and the creature window alone.
void MainCell::GuideClickPlay() {
  if (!_levelConfig) return;
  Model::Instance().EnterAsmrGame(_levelConfig);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventAsmrEnterMainui, "guide");
}

// Chooses between the play button, the download button and the percentage. Locked cells, and those
// waiting for the level before, keep the look that InitData gave them.
void MainCell::InitDownload() {
  if (!_levelConfig || !unlock || !_isPreEntered) return;
  Model& model = Model::Instance();
  const int res = _levelConfig->ResLevelId;
  // A level that can be entered offline keeps its button while the device is offline or
  // ProtectMode holds, so no download is offered then.
  if (Model::CanOfflineEnterLevel(res) && (VersionManager::Instance().ProtectMode() || !Online())) return;
  if (model.GetLevelNeedDownloadAssets(res).empty()) {
    model.InitDownloadState(res, 1, {});
    return RefreshDownloadResult(true);
  }
  const DownloadState bundle = model.GetLevelNeedDownloadAssetsState(res);
  if (bundle == DownloadState::DownFailed || bundle == DownloadState::Downloading) model.RemoveDownloadState(res);
  switch (model.GetDownloadState(res)) {
    case -1:
      SetActive(_playButton, false);
      SetActive(_downloadButton, true);
      if (_download_count_txt) {
        _download_count_txt->OwnNode().SetActive(false);
        _download_count_txt->SetText(FormatPercent(0));
      }
      break;
    case 0:
      SetActive(_playButton, false);
      SetActive(_downloadButton, false);
      if (_download_count_txt) _download_count_txt->OwnNode().SetActive(true);
      break;
    default:
      SetActive(_playButton, true);
      SetActive(_downloadButton, false);
      if (_download_count_txt) _download_count_txt->OwnNode().SetActive(false);
      break;
  }
}

// Ends the download display either way: success shows replay for a finished level and play for
// another, failure hides that button and offers the download again.
void MainCell::RefreshDownloadResult(bool success) {
  const bool finished = _sLevelInfo && _sLevelInfo->IsFinished();
  SetActive(finished ? _replayButton : _playButton, success);
  SetActive(_downloadButton, !success);
  if (_download_count_txt) _download_count_txt->OwnNode().SetActive(false);
}

// RefreshDownloads calls this for running downloads only. For other callers a settled state is
// handled first, and redrawn only while the percentage still shows.
void MainCell::RefreshDownloadCount() {
  if (!_levelConfig) return;
  Model& model = Model::Instance();
  const int res = _levelConfig->ResLevelId;
  const int state = model.GetDownloadState(res);
  const bool showing = _download_count_txt && _download_count_txt->OwnNode().ActiveSelf();
  if (state == -1 || state == 1) {
    if (showing) RefreshDownloadResult(state == 1);
    return;
  }
  if (!unlock || !_isPreEntered) return;
  if (_downloadButton && _downloadButton->ActiveSelf()) {
    SetActive(_downloadButton, false);
    if (_download_count_txt) _download_count_txt->OwnNode().SetActive(true);
  }
  const auto total = static_cast<float>(std::max<size_t>(1, model.GetDownloadResList(res).size()));
  const ResBundleInfoPtr info = DynamicDownloadManager::Instance().GetDownResBundleInfo(GroupEnum::Asmr, res);
  if (!info || info->state == DownloadState::NeedDownload || info->state == DownloadState::DownFailed)
    return RefreshDownloadResult(false);
  if (info->state == DownloadState::Downloaded) {
    model.SetDownloadState(res, 1);
    return RefreshDownloadResult(true);
  }
  // The max above keeps the divisor at 1 or more, even for an empty list. With one bundle at
  // progress 0.456 this is 45.6, and the floor shows 45.
  const int percent = static_cast<int>(std::floor(((total - 1) + info->progress) / total * 100));
  if (_download_count_txt) _download_count_txt->SetText(FormatPercent(percent));
}

// The version files are checked first, and only the success callback goes on to the bundles. The
// button is hidden before the check so that a second tap cannot start another, which is why the
// failure paths have to bring it back.
void MainCell::OnClickDownLoad() {
  if (!_levelConfig) return;
  Model& model = Model::Instance();
  const int res = _levelConfig->ResLevelId;
  if (model.GetDownloadState(res) == 1) return;
  SetActive(_downloadButton, false);
  const Ref<MainCell> self(this);
  model.CheckVersionFiles(
      [self, res] {
        // The check may end after the cell has gone; then no state is entered and nothing is
        // fetched.
        if (!self) return;
        Model& model = Model::Instance();
        if (!Online()) {
          CommonUtils::OpenCommonConfirmWindow({.TitleString = Localized("UI_common_notice"),
                                                .DescString = Localized("UI_no_internet_tips"),
                                                .OKCallback =
                                                    [self, res] {
                                                      // The shared state is cleared even when the cell has
                                                      // gone, since it belongs to the Model; only the
                                                      // redraw needs the cell.
                                                      Model::Instance().RemoveDownloadState(res);
                                                      if (self) self->RefreshDownloadResult(false);
                                                    },
                                                .HasCloseButton = false,
                                                .IsLockSystemBack = true});
          return;
        }
        // StartBundleDownload reads its list back from this entry, so it has to be made first.
        // State 0 also brings the cell into the polling of RefreshDownloads.
        model.InitDownloadState(res, 0, model.GetLevelNeedDownloadAssets(res));
        if (self->_download_count_txt) self->_download_count_txt->OwnNode().SetActive(true);
        self->StartBundleDownload();
      },
      [res] { EventDispatcher::Instance().DispatchEvent(EventEnum::ASMR_UpdateVersion_Failed, {res}); });
}

// Starts all bundles together and acts when the last has settled. An empty list succeeds at once,
// because no callback would come to report it.
void MainCell::StartBundleDownload() {
  Model& model = Model::Instance();
  const int res = _levelConfig->ResLevelId;
  const std::vector<ResBundleInfoPtr> list = model.GetDownloadResList(res);
  if (list.empty()) return DownloadSucceeded();
  // Set in full before the first download starts; counted up inside the loop, a bundle that
  // settles at once would bring it to zero too early.
  _pending = static_cast<int>(list.size());
  _failed = false;
  const Ref<MainCell> self(this);
  for (const ResBundleInfoPtr& info : list) {
    // Every state but Downloading counts as settled. With three bundles, one of them failed,
    // _pending goes 3, 2, 1, 0 and only the last step looks at _failed, so one notice appears
    // however many fail. Attached before DownloadASMR so that an immediate change is not missed.
    info->onStateChanged = [self](ResBundleInfo& changed) {
      if (changed.state == DownloadState::Downloading || !self) return;
      if (changed.state == DownloadState::DownFailed) self->_failed = true;
      if (--self->_pending >= 1) return;
      if (self->_failed) return self->DownloadFailed();
      self->DownloadSucceeded();
    };
    DynamicDownloadManager::Instance().DownloadASMR(info);
  }
}

// The notices of a download that cannot start or has failed give the cell its button back by their one answer: the
// back key, which would put them away without it, waits for that answer.
void MainCell::DownloadFailed() {
  const Ref<MainCell> self(this);
  const int res = _levelConfig->ResLevelId;
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("UI_download_fail_text"),
                                        .OKCallback =
                                            [self, res] {
                                              Model::Instance().RemoveDownloadState(res);
                                              if (self) self->RefreshDownloadResult(false);
                                            },
                                        .HasCloseButton = false,
                                        .IsLockSystemBack = true});
}

void MainCell::DownloadSucceeded() {
  Model::Instance().SetDownloadState(_levelConfig->ResLevelId, 1);
  RefreshDownloadResult(true);
}

// Each listening cell hears of each failure, so it compares the ResLevelId sent by OnClickDownLoad
// with its own. The empty test has to precede the read of datas[0].
void MainCell::OnVersionFailed(const BaseEvent& event) {
  if (!_levelConfig || event.datas.Empty() || event.datas[0].TryGet<int>() != _levelConfig->ResLevelId) return;
  Model::Instance().RemoveDownloadState(_levelConfig->ResLevelId);
  RefreshDownloadResult(false);
}

}  // namespace velmora::ASMR
