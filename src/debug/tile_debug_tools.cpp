/*
 * Drives the tools panel of a tile level. The board's events feed it: the level report fills the
 * text and brings up the auto button, progress events swap that button for the progress group, and
 * the end of a level clears both text and button. The panel's own controls go the other way,
 * sending an event to the board, setting its pace or flipping a flag for others to read. Awake
 * must have found the nodes before any handler runs, and AddEventShowLevelInfos must be called
 * before the board's events arrive here.
 */
#include "debug/tile_debug_tools.h"

#include "debug/debug_model.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/numbers.h"
#include "framework/core/debug_util.h"
#include "framework/events/game_event_names.h"
#include "game/tile/board/m3_game_manager.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

Ref<TileDebugTools> instance;

constexpr Color kOn = Color::Green(), kOff = Color::White(), kFailed = Color::Red();

Game::EventDispatcher& Board() { return Game::EventManager::Instance().M3GameDispatcher(); }

}  // namespace

Ref<TileDebugTools> TileDebugTools::Instance() { return instance; }

void TileDebugTools::Awake() {
  // A second copy that wakes while the first is alive does not take its place; OnDestroy clears
  // the handle only if it belongs to the copy being destroyed.
  if (!instance) instance = this;
  _panel = OwnNode().Child("Panel");
  _levelInfoText = _panel->Child<Text>("LevelInfo");
  _autoBtn = _panel->Child("ButtonAuto");
  _progressGroups = _panel->Child("Progress");
  _onOffText = _panel->Child<Text>("ButtonSimple/Text");
  openOffBtnImg = _panel->Child<Image>("ButtonSimple");
  checkLocliaztionBtn = _panel->Child("ButtonFonts");
  // Everything starts closed. The auto button stays hidden until a level report arrives, and the
  // switch shows "off" to match AlwaysSimple, which starts as false.
  _progressGroups->SetActive(false);
  _autoBtn->SetActive(false);
  _panel->SetActive(false);
  _onOffText->SetText("关");
  openOffBtnImg->SetColor(kOff);

  // Outside a debug build, or with CloseDebug set, the tools are made transparent and deaf to
  // touches while their node stays active. The rest of Awake still runs, so the handles and the
  // instance are valid either way.
  const bool shown = DebugUtil::kDebugBuild && !DebugModel::Instance().CloseDebug;
  const Ref<CanvasGroup> group = OwnNode().GetOrAdd<CanvasGroup>();
  group->SetAlpha(shown ? 1 : 0);
  group->SetInteractable(shown);
  group->SetBlocksTouches(shown);

  _toolsButton = OwnNode().Child("ButtonTools");
  _toolsButton->Require<Button>()->onClick += Bind(this, &TileDebugTools::CloseOrHidePanel);
  _autoBtn->Require<Button>()->onClick += Bind(this, &TileDebugTools::StartAutoPassLevel);
  openOffBtnImg->OwnNode().Require<Button>()->onClick += Bind(this, &TileDebugTools::SwitchOpenOrClose);
  checkLocliaztionBtn->Require<Button>()->onClick += Bind(this, &TileDebugTools::CheckLocalization);
  // A submitted text that is no number is ignored and the pace stays as it was; "0.5" sets it to
  // half a second.
  _panel->Child<TextField>("Speed")->onSubmit += Guard(this, [this](const std::string& text) {
    if (const auto seconds = Numbers::TryParseFloat(text)) SetPassSpeed(*seconds);
  });
}

// The tools belong to a level: away from one they stand aside.
void TileDebugTools::Update() {
  // The button's state is written only when it differs, not every frame. Leaving a level also
  // closes the panel, and entering the next one does not open it again.
  const bool inLevel = M3GameManager::HasInstance();
  if (_toolsButton->ActiveSelf() != inLevel) _toolsButton->SetActive(inLevel);
  if (!inLevel && _panel->ActiveSelf()) _panel->SetActive(false);
}

void TileDebugTools::OnDestroy() {
  if (instance.Get() == this) instance = {};
  // Nothing was subscribed unless AddEventShowLevelInfos ran. The removals must mirror its
  // additions, event for event and handler for handler, or the board would keep calling a
  // destroyed component.
  if (!addEventRady) return;
  Game::EventDispatcher& board = Board();
  board.RemoveEvent(Game::M3GameEvent::M3_UI_LEVEL_INFO, Bind(this, &TileDebugTools::OnLevelInfo));
  board.RemoveEvent(Game::M3GameEvent::M3_UI_IN_PROGRESS, Bind(this, &TileDebugTools::OnInProgress));
  board.RemoveEvent(Game::M3GameEvent::M3_UI_OUT_PROGRESS, Bind(this, &TileDebugTools::OnOutProgress));
  board.RemoveEvent(Game::M3GameEvent::M3_GAME_VICTORY, Bind(this, &TileDebugTools::OnLevelOver));
  board.RemoveEvent(Game::M3GameEvent::M3_GAME_FAILED, Bind(this, &TileDebugTools::OnLevelOver));
  board.RemoveEvent(Game::M3GameEvent::M3_LEVEL_BOTTOM_HIDE, Bind(this, &TileDebugTools::OnLevelOver));
  board.RemoveEvent(Game::M3GameEvent::M3_SOLVE_WAYS, Bind(this, &TileDebugTools::OnSolveWays));
}

void TileDebugTools::AddEventShowLevelInfos() {
  // The flag makes repeated calls harmless: a second subscription would run each handler twice per
  // event.
  if (addEventRady) return;
  addEventRady = true;
  Game::EventDispatcher& board = Board();
  board.AddEvent(Game::M3GameEvent::M3_UI_LEVEL_INFO, Bind(this, &TileDebugTools::OnLevelInfo));
  board.AddEvent(Game::M3GameEvent::M3_UI_IN_PROGRESS, Bind(this, &TileDebugTools::OnInProgress));
  board.AddEvent(Game::M3GameEvent::M3_UI_OUT_PROGRESS, Bind(this, &TileDebugTools::OnOutProgress));
  board.AddEvent(Game::M3GameEvent::M3_GAME_VICTORY, Bind(this, &TileDebugTools::OnLevelOver));
  board.AddEvent(Game::M3GameEvent::M3_GAME_FAILED, Bind(this, &TileDebugTools::OnLevelOver));
  board.AddEvent(Game::M3GameEvent::M3_LEVEL_BOTTOM_HIDE, Bind(this, &TileDebugTools::OnLevelOver));
  board.AddEvent(Game::M3GameEvent::M3_SOLVE_WAYS, Bind(this, &TileDebugTools::OnSolveWays));
}

// The event's text is the report to display, and its boolean tells whether the level was dealt
// simply. The auto button appears in both cases.
void TileDebugTools::OnLevelInfo(const Game::EventData& data) {
  _levelInfoText->SetText(data.String);
  isSimpleGen = data.Boolean;
  ShowAutoButton(true);
}

// The auto button gives way while the solving runs; the event's boolean decides whether the
// progress group is shown meanwhile.
void TileDebugTools::OnInProgress(const Game::EventData& data) {
  _autoBtn->SetActive(false);
  _progressGroups->SetActive(data.Boolean);
}

void TileDebugTools::OnOutProgress(const Game::EventData&) { ShowAutoButton(true); }

// Victory, failure and the hiding of the level's bottom part all end here, so it may run more than
// once for a level. Repeating it changes nothing.
void TileDebugTools::OnLevelOver(const Game::EventData&) {
  _levelInfoText->SetText("");
  _autoBtn->SetActive(false);
}

void TileDebugTools::OnSolveWays(const Game::EventData&) {}

// The progress group is hidden whatever `show` says, so the button and the progress are not seen
// together after this call.
void TileDebugTools::ShowAutoButton(bool show) {
  _autoBtn->SetActive(show);
  _progressGroups->SetActive(false);
}

void TileDebugTools::SwitchOpenOrClose() {
  AlwaysSimple = !AlwaysSimple;
  _onOffText->SetText(AlwaysSimple ? "开" : "关");
  openOffBtnImg->SetColor(AlwaysSimple ? kOn : kOff);
}

// Changes whether the button can be pressed, not whether it is seen; visibility belongs to
// ShowAutoButton and the event handlers.
void TileDebugTools::ActiveOrHideBtn(bool show) { _autoBtn->Require<Button>()->SetInteractable(show); }

void TileDebugTools::CloseOrHidePanel() { _panel->SetActive(!_panel->ActiveSelf()); }

// Only sends the request; the solving is done by whoever listens on the board's dispatcher.
void TileDebugTools::StartAutoPassLevel() { Board().DispatchEvent(Game::M3GameEvent::M3_AUTO_PASS_LEVEL); }

// Away from a level the value is dropped, not kept for the next one.
void TileDebugTools::SetPassSpeed(float seconds) {
  if (M3GameManager::HasInstance()) M3GameManager::Instance().PassSpeed = seconds;
}

// An empty language name means that the check found no missing glyphs. Otherwise the name is
// logged and the button turns red. The mark is written to the button's first child, which must
// carry a Text.
void TileDebugTools::CheckLocalization() {
  const std::string language = LocalizationManager::Instance().GetErrorFontLanguage();
  const Ref<Text> mark = checkLocliaztionBtn->ChildAt(0)->Require<Text>();
  const Ref<Image> image = checkLocliaztionBtn->Require<Image>();
  if (language.empty()) {
    mark->SetText("✔");
    image->SetColor(kOn);
    DebugUtil::Log("多语言自检通过，未发现方块字！");
    return;
  }
  mark->SetText("x");
  image->SetColor(kFailed);
  DebugUtil::LogError("缺失字体语言：{0} \n ^_^找策划让重新生成下吧。", language);
}

// Each call flips the state, so the first one hides the displays and the second shows them. Empty
// handles in the list are skipped.
void TileDebugTools::CloseDebugDisplay() {
  _isClose = !_isClose;
  for (const Ref<Node>& display : debugDisplays) {
    if (display) display->SetActive(!_isClose);
  }
}

}  // namespace velmora
