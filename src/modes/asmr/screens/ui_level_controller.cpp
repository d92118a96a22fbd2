/*
 * Draws a running level's steps as a row of cells and moves them on as the level reports progress.
 * OnOpenWindow takes the level from the arguments and builds one cell per step, so a cell's place
 * in _lcells is its step's index. GoToNextStep finishes a cell and, after a pause, ActivateStep
 * lights the one the level is then at; SetFinishLevel ends the row and opens the reward window on
 * top. The level can go before the window does, so methods ask _uiLevelData.Level() afresh and do
 * without it when it is null.
 */
#include "modes/asmr/screens/ui_level_controller.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/text.h"
#include "engine/data/format.h"
#include "engine/routines/routine.h"
#include "engine/scene/node.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/common_tweens.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/screens/ui_game_success_controller.h"
#include "modes/asmr/screens/ui_loading.h"
#include "storage/records/tile_feature_records.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_kinds.h"
#include "ui/windows/window_names.h"

namespace velmora::ASMR {
namespace {

constexpr auto kStepCell = "Asmr/Prefabs/UILevelSelect";
constexpr float kActivateDelaySeconds = 0.8f;
constexpr int kScrollFromIndex = 3;
constexpr float kScrollStep = 10;

void SetText(Node& root, std::string_view path, std::string text) {
  if (const Ref<Text> label = root.Find<Text>(path)) label->SetText(std::move(text));
}

}  // namespace

// The weak token goes with the pointer: a copy of this data does not keep the level alive, and
// Level() gives null once the token has expired.
UILevelData::UILevelData(ASMRLevel& level) : _level(&level), _token(level.Token()) {}

// ---- step cell

void LevelCell::SetState(State state) {
  _state = state;
  Node& node = OwnNode();
  if (const Ref<Node> finished = node.Find("Image1")) finished->SetActive(state == State::Finished);
  if (const Ref<Node> active = node.Find("Image2")) active->SetActive(state == State::Actvie);
  if (const Ref<Node> normal = node.Find("Image3"))
    normal->SetActive(state != State::Finished && state != State::Actvie);
}

// Writes the labels of both the active and the waiting picture, so SetState can swap pictures
// without touching text. Step 2 of 5 reads "2" and "/5" on the active one and "2/5" on the waiting
// one.
void LevelCell::Texts() {
  SetText(OwnNode(), "Image2/Title1", std::to_string(_stepCount));
  SetText(OwnNode(), "Image2/Title2", fmt::format("/{}", _totalStepCount));
  SetText(OwnNode(), "Image3/Title", fmt::format("{}/{}", _stepCount, _totalStepCount));
}

void LevelCell::InitData(RowPtr<Step> stepConfig, int stepCount, int totalStepCount) {
  _stepConfig = std::move(stepConfig);
  InitDataNew(stepCount, totalStepCount);
}

void LevelCell::InitDataNew(int stepCount, int totalStepCount) {
  _stepCount = stepCount;
  _totalStepCount = totalStepCount;
  // stepCount counts from 1, unlike the indices used by the window. The first step starts out
  // active, so a new row shows where to begin before any progress is reported.
  SetState(stepCount == 1 ? State::Actvie : State::Normal);
  Texts();
}

void LevelCell::InitUI(int stepCount, int totalStepCount, std::string_view) {
  _stepCount = stepCount;
  _totalStepCount = totalStepCount;
  SetState(State::Normal);
}

// ---- window

Ref<UILevelController> UILevelController::Open(ASMRLevel& level) {
  // The argument must stay a shared_ptr to UILevelData: OnOpenWindow asks for exactly that type
  // and otherwise opens without a level.
  return UIManager::Instance().OpenWindow<UILevelController>(UINameConst::UIASMRLevel,
                                                             {std::make_shared<UILevelData>(level)});
}

Ref<UILevelController> UILevelController::GetWindow() {
  return UIManager::Instance().GetOpenedWindowByPath<UILevelController>(UINameConst::UIASMRLevel);
}

void UILevelController::Close() {
  const Ref<UILevelController> window = GetWindow();
  // With no window open nothing changes, and LeaveAsmr is left as it was.
  if (!window) return;
  if (ASMRLevel* level = window->_uiLevelData.Level()) level->Stop();
  window->CloseWindowWithinUIMgr(true);
  Model::Instance().LeaveAsmr = true;
}

void UILevelController::PrivateAwake() {
  _rootNode = GetItem("Root");
  _content = GetItem("Root/Scroll View/Viewport/Content");
  _completePercentText = GetItem<Text>("Root/ScheduleBG/Title");
  if (_completePercentText) _completePercentText->SetText(FormatPercent(0));
  _sub_process_obj = GetItem("Root/Scrollbar");
  _progressBar = GetItem<Slider>(_sub_process_obj);
  if (_sub_process_obj) _sub_process_obj->SetActive(false);
  _step_obj = GetItem("Root/SpeedButton");
  if (_step_obj) {
    _step_obj->SetActive(false);
    OnClick("Root/SpeedButton", [this] { ActivateStep(); });
  }
  _next_obj = GetItem("Root/PlayButton");
  if (_next_obj) _next_obj->SetActive(false);
  Ref<Node> debug;
  if (TryGetItem("Root/BtDebug", debug)) debug->SetActive(false);
  _vibratte_On_obj = GetItem("Root/VibratteOn");
  _vibratte_Off_obj = GetItem("Root/VibratteOff");
  // Both stay hidden until RefreshVibration picks one, which needs a level that supports haptics.
  for (const Ref<Node>& toggle : {_vibratte_On_obj, _vibratte_Off_obj}) {
    if (toggle) toggle->SetActive(false);
  }
  _stepItem_prefab = ResourcesManager::Instance().LoadResource<Layout>(kStepCell);
  OnClick("Root/CloseButton", Bind(this, &UILevelController::OnExitClick));
  OnClick("Root/VibratteOn", Bind(this, &UILevelController::OnVibrationClick));
  OnClick("Root/VibratteOff", Bind(this, &UILevelController::OnVibrationClick));
}

void UILevelController::OnOpenWindow(const Args& args) {
  if (_rootNode) CommonUtils::TweenOpen(_rootNode);
  const auto data = !args.Empty() ? args[0].TryGet<std::shared_ptr<UILevelData>>() : std::nullopt;
  _uiLevelData = data && *data ? **data : UILevelData();
  // A window opened again must not keep these from its last level, or OnExitClick would go on
  // refusing to leave.
  _canClicked = true;
  _topRowLeft = false;
  if (!_uiLevelData.Level()) return;
  BuildCells();
  RefreshVibration();
}

bool UILevelController::OnBack() {
  OnExitClick();
  return true;
}

void UILevelController::BuildCells() {
  // Emptied before the early returns, so without a level the row has no cells and the index checks
  // elsewhere skip their work.
  _lcells.clear();
  if (!_content) return;
  for (const Ref<Node>& child : _content->Children()) {
    // Removes the cells of an earlier build, which would otherwise stand beside the new ones;
    // children named "Image" stay.
    if (child->Name() != "Image") child->DestroyNow();
  }
  ASMRLevel* level = _uiLevelData.Level();
  if (!level || !_stepItem_prefab) return;
  const Rows<Step>& steps = level->LevelContext().StepList();
  for (size_t i = 0; i < steps.size(); ++i) {
    const Ref<Node> node = _stepItem_prefab->Instantiate(_content);
    Ref<LevelCell> cell = node->GetOrAdd<LevelCell>();
    // The index becomes a number from 1 here: three steps give cells 1/3, 2/3 and 3/3.
    cell->InitData(steps[i], static_cast<int>(i) + 1, static_cast<int>(steps.size()));
    _lcells.push_back(cell);
  }
  if (_completePercentText) _completePercentText->SetText(FormatPercent(0));
}

void UILevelController::RefreshVibration() {
  ASMRLevel* level = _uiLevelData.Level();
  // At most one of the two toggles shows. Without haptics, or without a level, both are hidden.
  const bool supported = level && level->IsHapticsSupported();
  const bool off = level && level->LevelContext().NotVibratte();
  if (_vibratte_On_obj) _vibratte_On_obj->SetActive(supported && !off);
  if (_vibratte_Off_obj) _vibratte_Off_obj->SetActive(supported && off);
}

void UILevelController::OnVibrationClick() {
  ASMRLevel* level = _uiLevelData.Level();
  if (!level) return;
  ASMRLevelContext& context = level->LevelContext();
  context.SetNotVibratte(!context.NotVibratte());
  RefreshVibration();
  // A short buzz as a sample, given only when the switch has just been turned on.
  if (!context.NotVibratte()) level->VibrationShort();
}

void UILevelController::OnExitClick() {
  // A level that is done plays on to its reward by itself.
  if (!_canClicked || _topRowLeft) return;
  // Blocks a second dialog while this one is open. Cancelling or closing it allows the exit again.
  _canClicked = false;
  const Ref<UILevelController> self(this);
  CommonUtils::OpenCommonConfirmWindow({
      .DescString = Localized("UI_ASMR_level_exit"),
      .OKCallback =
          [self] {
            if (!self) return;
            // The level is stopped before the scene change begins. UILoading::Open then runs its
            // callback at once, which closes this window and sets LeaveAsmr even if the window has
            // already gone.
            if (ASMRLevel* level = self->_uiLevelData.Level()) level->Stop();
            UILoading::Open(UILoading::LoadingType::Leave, [self] {
              if (self) self->CloseWindowWithinUIMgr(true);
              Model::Instance().LeaveAsmr = true;
            });
          },
      .HasCancelButton = true,
      .CancelCallback = Guard(this, [this] { _canClicked = true; }),
      .CloseCallback = Guard(this, [this] { _canClicked = true; }),
  });
}

void UILevelController::GoToNextStep(int stepIndexAdd, int complete) {
  if (_completePercentText) _completePercentText->SetText(FormatPercent(complete));
  // stepIndexAdd is the index of the step now reached, so the one before it is done: 2 finishes
  // cell 1. With 0 there is no earlier cell and only the percentage changes before the delay.
  const int finished = stepIndexAdd - 1;
  if (finished >= 0 && finished < static_cast<int>(_lcells.size()) && _lcells[finished])
    _lcells[finished]->SetState(LevelCell::State::Finished);
  StartRoutine(DelayActivate());
}

Routine UILevelController::DelayActivate() {
  // The finished cell stands alone for this long before the next one lights up.
  co_await Seconds(kActivateDelaySeconds);
  ActivateStep();
}

void UILevelController::ActivateStep() {
  if (_step_obj) _step_obj->SetActive(false);
  ASMRLevel* level = _uiLevelData.Level();
  if (!level) return;
  // Read when the routine runs, not when it was started, so the cell lit is the level's current
  // step even if it moved on during the delay. The speed button comes here directly.
  const int index = level->LevelContext().StepIndex();
  if (index >= 0 && index < static_cast<int>(_lcells.size()) && _lcells[index])
    _lcells[index]->SetState(LevelCell::State::Actvie);
  // Indices 0 to 3 leave the row where it is; index 4, the fifth step, is the first to scroll.
  if (index > kScrollFromIndex) StartRoutine(ScrollToEnd());
}

Routine UILevelController::ScrollToEnd() {
  if (!_content) co_return;
  const Ref<RectTransform> content = _content->GetRect();
  const Ref<Node> viewport = _content->Parent();
  if (!content || !viewport) co_return;
  // How far the content reaches beyond the view. Content 900 high in a view of 600 gives 300,
  // covered from 0 in 30 frames; content that fits gives zero or less and does not move.
  const float maxY = content->Size().y - viewport->GetRect()->Size().y;
  if (maxY <= 0) co_return;
  co_await NextFrame();
  // The content is tested again after each wait because the window may close meanwhile. The step
  // is per frame, not per second, and min keeps the last one from passing the end: 295 goes to
  // 300, not 305.
  while (content && content->AnchoredPosition().y < maxY) {
    content->SetAnchoredY(std::min(maxY, content->AnchoredPosition().y + kScrollStep));
    co_await NextFrame();
  }
}

void UILevelController::SetFinishLevel() {
  if (_completePercentText) _completePercentText->SetText(FormatPercent(100));
  if (!_lcells.empty() && _lcells.back()) _lcells.back()->SetState(LevelCell::State::Finished);
  // This window stays open under the reward window, which closes it through Close when the player
  // goes home.
  if (ASMRLevel* level = _uiLevelData.Level()) UIGameSuccessController::Open(*level);
}

void UILevelController::LeaveTopRow() {
  // OnExitClick tests this flag, so the back key is still taken by OnBack but opens no dialog.
  _topRowLeft = true;
  if (_rootNode) _rootNode->Require<Animator>()->Play(UIAnimationConst::DisAppear);
}

void UILevelController::ShowProgressBar(bool show) {
  if (_sub_process_obj) _sub_process_obj->SetActive(show);
}

void UILevelController::ShowPinchHint(bool show) { Child("Root/PinchHint")->SetActive(show); }

void UILevelController::OnProgressChanged(float value) {
  if (_progressBar) _progressBar->SetNormalizedValue(value);
}

void UILevelController::ResetUI(const UILevelData& data) {
  _uiLevelData = data;
  if (ASMRLevel* level = _uiLevelData.Level())
    Model::Instance().GetLevelStorageByLevelId(level->LevelContext().LevelConfig().Id);
  // Rebuilding also puts the percentage back to 0 and the first cell to active. The exit flags are
  // left alone, unlike in OnOpenWindow.
  BuildCells();
}

void UILevelController::SetGroupProgressUI(int index, int complete) {
  if (_completePercentText) _completePercentText->SetText(FormatPercent(complete));
  // Finishes one cell and lights the next in the same call, without GoToNextStep's delay: index 1
  // finishes cell 1 and activates cell 2. After the last cell there is no next one to light.
  if (index >= 0 && index < static_cast<int>(_lcells.size())) _lcells[index]->SetState(LevelCell::State::Finished);
  if (index + 1 < static_cast<int>(_lcells.size())) _lcells[index + 1]->SetState(LevelCell::State::Actvie);
}

void UILevelController::SetCellsProgress(int groupIndex, int, int, int groupCount) {
  if (groupIndex >= 0 && groupIndex < static_cast<int>(_lcells.size()))
    _lcells[groupIndex]->SetState(LevelCell::State::Actvie);
  ASMRLevel* level = _uiLevelData.Level();
  if (!level || groupCount <= 0) return;
  const auto& info = level->LevelContext().CurrentSLevelInfo();
  // The cast to float comes before the division, as whole numbers would give 0 for any group short
  // of the last. Group 1 of 4 gives 25, 1 of 3 is cut to 33, and the result is capped at 100.
  const int complete = std::min(100, static_cast<int>(static_cast<float>(groupIndex) / groupCount * 100));
  // The record only ever rises here, so playing a level again from its start does not lower what
  // was reached before.
  if (info && info->MaxComplete() < complete) info->SetMaxComplete(complete);
}

}  // namespace velmora::ASMR
