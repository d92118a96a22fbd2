/*
 * Builds the album view of the lobby: two scrolling pages behind a pair of toggles.
 * Main_CollectionController hides one page before it shows the other; the page then fills its
 * cells in a routine, one after another, and each cell draws itself from a config row. Cells are
 * kept in vectors and reused, so a refresh has to set what is visible both ways, on and off.
 * Picking a background changes the skin in SkinDataModel and raises kSelect, which makes the
 * background cells check again whether theirs is the one in use.
 */
#include "liveops/daily/album/collection_views.h"

#include "assets/resources_manager.h"
#include "configs/challenge_configs_manager.h"
#include "configs/m3_config_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"
#include "game/tile/progress/collection_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/skin_data_model.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "liveops/daily/challenge/challenge_views.h"
#include "liveops/daily/challenge/daily_challenge_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kTemplate = "Viewport/Content/BackGroundItem";
constexpr auto kCommonAtlas = "CoomonAtlas";
constexpr float kRowSeconds = 0.03f;

Game::EventDispatcher& UiEvents() { return Game::EventManager::Instance().UIEvtDispatcher(); }
DailyChallengeManager& Calendar() { return DailyChallengeManager::Instance(); }
void Click() { AudioManager::Instance().PlaySound("sfx_button_m"); }

// Nothing for an empty name or one that the atlas lacks.
SpritePtr SpriteOf(const std::string& atlas, const std::string& name) {
  if (atlas.empty() || name.empty()) return nullptr;
  return ResourcesManager::Instance().GetSpriteVariant(atlas, name);
}

// Without a sprite the node keeps the image it has.
void SetSpriteIfAny(Node& node, const SpritePtr& sprite) {
  if (sprite) node.Require<Image>()->SetSprite(sprite);
}

void PlayAppear(Node& node) {
  if (const auto animator = node.Get<Animator>()) animator->TryPlay("appear");
}

// The cell at that place, made from the template when there is none yet. Within a row the template is the first
// cell; a page keeps its template hidden.
template <class Cell>
Ref<Cell> CellAt(std::vector<Ref<Cell>>& cells, size_t index, Node& parent, Node& cellTemplate,
                 bool templateIsFirst = true) {
  // Fills the list up to the index, so index 3 on an empty list makes four cells. If the template
  // counts as the first cell, index 0 adopts it without a copy. Clones take the list's size into
  // their names: Row0 on a page, Item1 after a template named Item.
  while (cells.size() <= index) {
    const bool reuse = cells.empty() && templateIsFirst;
    const Ref<Node> cell = reuse ? Ref<Node>(&cellTemplate) : cellTemplate.Clone(&parent);
    if (!reuse) cell->SetName(fmt::format("{}{}", templateIsFirst ? cellTemplate.Name() : "Row", cells.size()));
    cells.push_back(cell->GetOrAdd<Cell>());
  }
  // Brings back cells that Hide or a shorter row had turned off, and shows clones of a hidden
  // template.
  cells[index]->SetActive(true);
  return cells[index];
}

}  // namespace

// ---- Pages ----

void UICollectionBase::Awake() {
  _contentTran = Child("Viewport/Content");
  _verticalLayoutGroup = _contentTran->Get<ColumnLayout>();
  _contentSizeFitter = _contentTran->Get<ContentSizeFitter>();
  // Cells are cloned from the template, which has no place of its own in the column; CellAt turns
  // the clones on.
  Template()->SetActive(false);
  _contentTran->GetRect()->SetAnchoredY(0);
}

Ref<Node> UICollectionBase::Template() { return Child(kTemplate); }

void UICollectionNormalController::Show() {
  SetActive(true);
  StartRoutine(ShowRows());
}

Routine UICollectionNormalController::ShowRows() {
  const auto& rows = M3ConfigManager::Instance().CollectionConfs();
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto item = CellAt(_items, i, *_contentTran, *Template(), /*templateIsFirst=*/false);
    item->RefreshView(rows[i]);
    co_await Seconds(kRowSeconds);
  }
  // Gives the layout one more step for the last row before it is switched off below.
  co_await FixedStep();
  // Once every row has its place, they keep it, and the page scrolls without laying them out again.
  if (!_frozen && _verticalLayoutGroup && _contentSizeFitter) {
    // Later calls of Show find the flag set and leave the layout alone.
    _frozen = true;
    _verticalLayoutGroup->SetEnabled(false);
    _contentSizeFitter->SetEnabled(false);
  }
}

void UICollectionNormalController::Hide() {
  SetActive(false);
  // The rows are turned off one by one as well as the page, so that the next Show brings them in
  // again in turn instead of all at once.
  for (const auto& item : _items) item->SetActive(false);
}

void UICollectionChallengeController::Show() {
  SetActive(true);
  // This page opens at its top each time, while the other sets its scroll position only in Awake.
  _contentTran->GetRect()->SetAnchoredY(0);
  // Has to come before ShowCards, which asks the calendar for active groups and the current group.
  Calendar().UpdateCurDateTime(true);
  StartRoutine(ShowCards());
}

Ref<UICollectionChallengeItem> UICollectionChallengeController::Card(int index) {
  return CellAt(_items, static_cast<size_t>(index), *_contentTran, *Template(), /*templateIsFirst=*/false);
}

Routine UICollectionChallengeController::ShowCards() {
  const auto& months = ChallengeConfigsManager::Instance().CollectionDatas();
  int shown = 0;
  for (int i = 0; i < std::ssize(months); ++i) {
    const auto card = Card(i);
    // RefreshView sets the card's visibility by a rule of its own, so the test below must follow
    // it. The loop can only hide a card further, not show it again.
    card->RefreshView(months[i]);
    const int groupId = months[i]->groupId;
    // Counts months that are active or no later than the one after the current group: with
    // CurGroupId 3, group 4 counts, and group 5 only if it is active.
    if (Calendar().IsGroupActive(groupId) || groupId <= Calendar().CurGroupId + 1) {
      ++shown;
      co_await Seconds(kRowSeconds);
    } else {
      card->SetActive(false);
    }
  }
  // Keeps one spare card behind the months. With six months, all counted, and six cards, this
  // makes the card at index 6 and hides it; on the next Show there are seven and nothing is added.
  if (shown >= std::ssize(_items)) Card(static_cast<int>(_items.size()))->SetActive(false);
  const bool allShown = shown == std::ssize(months);
  // The spare card becomes the coming-soon card once the last month is active itself, not merely
  // next in line. The test for an empty table comes first because back() needs an element.
  if (allShown && (months.empty() || Calendar().IsGroupActive(months.back()->groupId)))
    Card(shown)->RefreshView(nullptr);
  co_await FixedStep();
}

void UICollectionChallengeController::Hide() {
  SetActive(false);
  for (const auto& item : _items) item->SetActive(false);
}

// ---- Cells ----

void UICollectionItemTile::RefreshView(int tileId, SpritePtr lock, SpritePtr background) {
  _tileId = tileId;
  // The locked look is set whether or not the tile is collected. Null sprites leave the layout's
  // own in place.
  if (background) Child<Image>("BG")->SetSprite(background);
  if (lock) Child<Image>("BG/icon")->SetSprite(lock);
  const bool collected = CollectionModel::Instance().IsTileCollected(tileId);
  Child("BG")->SetActive(!collected);
  Child("StyleGroup")->SetActive(collected);
  if (!collected) return;
  const SkinDataModel& skins = SkinDataModel::Instance();
  // Faces are named by tile id plus 100000: tile 12 uses the sprite 100012.
  const SpritePtr face = SpriteOf(skins.TileSkinAtlas(), std::to_string(tileId + 100000));
  const Ref<Image> icon = Child<Image>("StyleGroup/Styleicon");
  // A missing face hides the icon, so that a reused cell does not go on showing an older one.
  icon->SetActive(face != nullptr);
  if (face) icon->SetSprite(face);
}

void UICollectionItemBg::Awake() {
  // Background cells listen for the choice so that the one picked before loses its mark when
  // another is picked.
  UiEvents().AddEvent(Main_CollectionController::kSelect, Bind(this, &UICollectionItemBg::OnSelected));
  // The click belongs to the unlocked group, which is hidden while the theme is not collected.
  Lobby::OnClick(OwnNode(), "UnLockGroup", Guard(this, [this] { OnSelectCilck(); }));
}

void UICollectionItemBg::OnDestroy() {
  // Undoes the registration made in Awake, so that the dispatcher keeps no handler of a destroyed
  // cell.
  UiEvents().RemoveEvent(Main_CollectionController::kSelect, Bind(this, &UICollectionItemBg::OnSelected));
}

void UICollectionItemBg::RefreshView(int themeId) {
  const bool collected = CollectionModel::Instance().IsThemeCollected(themeId);
  Child("LockGroup")->SetActive(!collected);
  Child("UnLockGroup")->SetActive(collected);
  // The mark starts off, so both early returns below leave it off; RefreshSelectState decides on
  // it at the end.
  Child("UnLockGroup/UseIcon")->SetActive(false);
  if (!collected) return;
  const auto theme = M3ConfigManager::Instance().GetTableThemeConf(themeId);
  if (!theme) return;
  _themeConfig = theme;
  Child<LocalizeTextMeshProUGUI>("UnLockGroup/NameText")->SetTerm(theme->name);
  if (const SpritePtr icon = SpriteOf(kCommonAtlas, theme->icon))
    Child<Image>("UnLockGroup/ChoseIcon")->SetSprite(icon);
  RefreshSelectState();
}

void UICollectionItemBg::RefreshSelectState() {
  Child("UnLockGroup/UseIcon")
      ->SetActive(_themeConfig && SkinDataModel::Instance().CurrSkinThemeID() == _themeConfig->id);
}

void UICollectionItemBg::OnSelectCilck() {
  // A cell that has not yet shown a collected theme has no row, and the click does nothing.
  if (!_themeConfig) return;
  // The skin must change before the event goes out, since the listeners compare their theme with
  // CurrSkinThemeID.
  SkinDataModel::Instance().UseSkinTheme(_themeConfig->id);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventPictureClick,
                                          std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx()),
                                          _themeConfig->resName);
  UiEvents().DispatchEvent(Main_CollectionController::kSelect);
}

void UICollectionItem::RefreshView(const RowPtr<TableCollectionConf>& row) {
  if (!row) {
    DebugUtil::LogError("_config is null !");
    return;
  }
  _config = row;
  // A row with neither themes nor tiles is hidden again, as CellAt has just turned it on.
  if (row->themeList.empty() && row->tileList.empty()) return SetActive(false);
  Child<LocalizeTextMeshProUGUI>("BGGroup/TitleText")->SetTerm(row->name);

  const Ref<Node> themes = Child("TopContent");
  for (size_t i = 0; i < row->themeList.size(); ++i)
    CellAt(_itemBgs, i, *themes, *themes->Child("Item0"))->RefreshView(row->themeList[i]);
  // The list of cells does not shrink: after three themes, a row with one hides cells 1 and 2.
  for (size_t i = row->themeList.size(); i < _itemBgs.size(); ++i) _itemBgs[i]->SetActive(false);
  const bool hasThemes = !row->themeList.empty();
  Child("BGGroup/BG")->SetActive(hasThemes);
  themes->SetActive(hasThemes);
  // Without themes the column's top padding drops from 420 to 98, which moves the tiles up into
  // the free room.
  if (const auto layout = Get<ColumnLayout>()) {
    layout->padding.top = static_cast<float>(hasThemes ? FullTop : OnlyTileTop);
  }

  const Ref<Node> tiles = Child("BottomContent");
  const SpritePtr background = SpriteOf(row->atlas, row->tileBgImage);
  const SpritePtr lock = SpriteOf(row->atlas, row->lockImg);
  for (size_t i = 0; i < row->tileList.size(); ++i)
    CellAt(_itemCells, i, *tiles, *tiles->Child("Item"))->RefreshView(row->tileList[i], lock, background);
  for (size_t i = row->tileList.size(); i < _itemCells.size(); ++i) _itemCells[i]->SetActive(false);

  PlayAppear(OwnNode());
  SetSpriteIfAny(*Child("BGGroup/TitleBG"), SpriteOf(row->atlas, row->titleBgImage));
  SetSpriteIfAny(*tiles, SpriteOf(row->atlas, row->tileBigBgImage));
}

void UICollectionChallengeItem::Awake() {
  // Both buttons lead to the same place, and RefreshView shows at most one of them.
  for (const auto button : {"MiddleGroup/ButtonTip", "MiddleGroup/ButtonComplete"})
    Lobby::OnClick(OwnNode(), button, Guard(this, [this] { OnCalendarClick(); }));
}

void UICollectionChallengeItem::RefreshView(const RowPtr<TableChallengeCollection>& row) {
  _config = row;
  const auto middle = [this](std::string_view name) { return Child(fmt::format("MiddleGroup/{}", name)); };
  // A null row is how ShowCards asks for the coming-soon card, so this branch draws a full cell
  // before it returns.
  if (!row) {
    middle("Comingsoon")->SetActive(true);
    SetActive(true);
    for (const auto name : {"ButtonTip", "ButtonComplete", "Lock"}) middle(name)->SetActive(false);
    Child("BottomContent")->SetActive(false);
    if (const SpritePtr soon = SpriteOf(Calendar().GetComingSonAtlas(), "UI_collection_daily1"))
      middle("RewardIcon")->Require<Image>()->SetSprite(soon);
    if (_picController) _picController->SetActive(false);
    PlayAppear(OwnNode());
    DebugUtil::LogWarning("_config is null !");
    return;
  }
  middle("Comingsoon")->SetActive(false);
  const Ref<Node> tiles = Child("BottomContent");
  for (size_t i = 0; i < row->tileList.size(); ++i)
    CellAt(_itemCells, i, *tiles, *tiles->Child("Item"))->RefreshView(row->tileList[i], nullptr, nullptr);

  const auto group = ChallengeConfigsManager::Instance().GetChallengeGroupData(row->groupId);
  // The picture is loaded once for each card and kept; later refreshes only pass it the group. If
  // the group or the layout is missing, the card goes without a picture and tries again at its
  // next refresh.
  if (!_picController && group) {
    const auto& config = *group->GroupConfig();
    const auto layout =
        ResourcesManager::Instance().LoadResource<Layout>(fmt::format("{}/{}", config.assetDeepPath, config.picPrefab));
    if (layout)
      _picController = layout->Instantiate(middle("RewardIcon").Get())->GetOrAdd<UIDailyChallengePicsController>();
  }
  if (_picController) {
    _picController->SetActive(true);
    _picController->Refresh(group, nullptr);
  }
  DailyChallengeManager& calendar = Calendar();
  const bool active = calendar.IsGroupActive(row->groupId);
  // The month right after the calendar's day group shows as locked: with CurDayGroupId 4, group 5
  // is visible even when it is not active.
  SetActive(active || row->groupId == calendar.CurDayGroupId + 1);
  middle("Lock")->SetActive(!active);
  tiles->SetActive(active);
  const bool finished = calendar.IsFinishUnlock(row->groupId);
  // An active month shows exactly one of the two buttons, a locked one neither.
  middle("ButtonTip")->SetActive(active && !finished);
  middle("ButtonComplete")->SetActive(active && finished);
  const std::string title = calendar.GetGroupTitle(row->groupId);
  for (const auto button : {"ButtonTip/Text", "ButtonComplete/Text"})
    Child<LocalizeTextMeshProUGUI>(fmt::format("MiddleGroup/{}", button))->SetText(title);
  PlayAppear(OwnNode());
}

void UICollectionChallengeItem::OnCalendarClick() {
  Click();
  // A coming-soon card has no row and so no month to open; the calendar may also refuse.
  if (!_config || !Calendar().CheckCanOpenUI()) return;
  UIManager::Instance().OpenWindow(UINameConst::UIDailyChallenge, {_config->groupId});
}

// ---- The album ----

Ref<Main_CollectionController> Main_CollectionController::AddTo(Node& node) {
  // The layout goes in under the name Root before the controller is added, because Awake finds its
  // children by paths that start there.
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(kLayout);
  if (layout) layout->Instantiate(&node)->SetName("Root");
  return node.Add<Main_CollectionController>();
}

void Main_CollectionController::Awake() {
  _normalToggle = Child<Toggle>("Root/TopToggleGroup/CollectionToggle");
  _challengeToggle = Child<Toggle>("Root/TopToggleGroup/DailyChallengeToggle");
  _normalController = Child("Root/ScrollViewBackGround")->GetOrAdd<UICollectionNormalController>();
  _challengeController = Child("Root/ScrollViewDaily")->GetOrAdd<UICollectionChallengeController>();
  _normalToggle->onValueChanged.Add(Bind(this, &Main_CollectionController::OnCollectChanged));
  _challengeToggle->onValueChanged.Add(Bind(this, &Main_CollectionController::OnChallengeCollectChanged));
  SetActive(false);
}

// The toggle of the page on view takes no input, so a press can only ask for the other page. The
// outgoing page is hidden before the new one starts its rows.
void Main_CollectionController::ShowPage(bool first) {
  _normalToggle->SetInteractable(!first);
  _challengeToggle->SetInteractable(first);
  if (first) {
    _challengeController->Hide();
    _normalController->Show();
  } else {
    _normalController->Hide();
    _challengeController->Show();
  }
}

void Main_CollectionController::Show() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventCollectionOpen, "lobby");
  // Raised while the album is open; Hide restores it.
  if (mainController) mainController->UpdateSortingOrder(1);
  SetActive(true);
  // Set without notice, so the handlers do not run: there is no click sound, and ShowPage is
  // called once, below.
  _normalToggle->SetIsOnWithoutNotify(true);
  _challengeToggle->SetIsOnWithoutNotify(false);
  ShowPage(true);
}

void Main_CollectionController::Hide() {
  if (mainController) mainController->RestoreSortingOrder();
  SetActive(false);
  UiEvents().DispatchEvent(kHideEnd);
  _normalController->Hide();
  _challengeController->Hide();
}

void Main_CollectionController::OnCollectChanged(bool) {
  Click();
  ShowPage(true);
}

void Main_CollectionController::OnChallengeCollectChanged(bool) {
  Click();
  if (Calendar().CheckCanOpenUI()) return ShowPage(false);
  // When the calendar refuses, the toggles go back without notice. ShowPage is left out on
  // purpose: the first page was not hidden, and going through it would start its rows over.
  _normalToggle->SetIsOnWithoutNotify(true);
  _challengeToggle->SetIsOnWithoutNotify(false);
  _normalToggle->SetInteractable(false);
  _challengeToggle->SetInteractable(true);
}

}  // namespace velmora
