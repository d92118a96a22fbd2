/*
 * Plays care levels by reading what the running level waits for and making the matching gesture at
 * the place its camera shows. A play loop checks for the result window, looks up the running
 * level, and has AnswerCareStep find the waiting action and answer it, or else steps the game one
 * frame. The level is looked up through the Model singleton on each pass, since it can appear or
 * go away while the game steps. Around that loop stand the helpers that enter, prepare, download
 * and check levels.
 */
#include "drive/asmr_play.h"

#include <fmt/format.h>

#include <iostream>

#include "app/guide/guide_sub_system.h"
#include "app/scenes/scene_fsm.h"
#include "assets/dynamic/dynamic_download_manager.h"
#include "engine/core/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/action_base.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/screens/ui_game_success_controller.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using namespace ASMR;

constexpr float kRubSpan = 110;
constexpr int kRubStrokes = 3;
constexpr float kPinchFrom = 80;
constexpr float kPinchTo = 420;
constexpr double kGestureRest = 0.2;

// Where the level's camera shows a world point, in the driver's pixels from the top left.
Vec2 PixelOfWorld(const ASMRLevel& level, Vec3 world) {
  const Ref<Camera> camera = level.LevelCamera();
  const Vec3 screen = camera ? camera->WorldToScreenPoint(world) : world;
  // The camera's y counts up from the bottom and the driver's counts down from the top: on a
  // screen 1920 high, 500 becomes 1420. Without a camera the point is taken as screen coordinates
  // already.
  return {screen.x, static_cast<float>(Screen::Height()) - screen.y};
}

Ref<Node> Find(const ASMRLevel& level, const std::string& path) {
  const Ref<Node> root = level.ASMRLevelRoot();
  // An empty path gives null rather than a lookup, so a row with a blank parameter counts as
  // having no target yet.
  return root && !path.empty() ? root->Find(path) : nullptr;
}

// A missing or short list reads as an empty string, which Find turns into null.
std::string Text(const TextList& list, size_t index = 0) { return list && index < list->size() ? (*list)[index] : ""; }

// All three numbers must parse, or there is no vector at all; entries after the third are ignored.
std::optional<Vec3> VectorOf(const TextList& list) {
  if (!list || list->size() < 3) return std::nullopt;
  const auto x = Numbers::TryParseFloat((*list)[0]);
  const auto y = Numbers::TryParseFloat((*list)[1]);
  const auto z = Numbers::TryParseFloat((*list)[2]);
  if (!x || !y || !z) return std::nullopt;
  return Vec3(*x, *y, *z);
}

// The first action of the current step that waits for the player and may be answered now.
std::shared_ptr<ActionBase> WaitingAction(const ASMRLevel& level) {
  const ASMRStepFacade* step = level.CurStepFacade();
  if (!step) return nullptr;
  for (const TimeLinePtr& run : step->Runs()) {
    if (run->IsReleased()) continue;
    for (const ActionPtr& action : run->Actions()) {
      // Finished and paused actions are passed over, so one of them can't hide a later action that
      // is ready.
      if (action->IsFinished() || action->RunPaused()) continue;
      switch (action->ActionConfig().Type) {
        case kDragOrClick:
        case kClick:
        case kSwipeSingle:
        case kSwipeDouble:
        case kEasyVideoPlayerClick:
        case kEasyVideoPlayerClickB: return action;
        // Other types need no gesture here, and the search goes on past them.
        default: break;
      }
    }
  }
  return nullptr;
}

// The point by which a tool is grabbed: its anchor first, then its collision node, then the tool
// itself.
Vec3 HoldPoint(const Node& tool) {
  if (const Ref<Node> anchor = tool.Find("Anchor")) return anchor->Position();
  if (const Ref<Node> collision = tool.Find("collision")) return collision->Position();
  return tool.Position();
}

// Makes the gesture that the action asks for; false when nothing can be done yet.
bool Answer(Driver& game, const ASMRLevel& level, const ActionBase& action, AsmrReplay& replay) {
  const ASMRAction& row = action.ActionConfig();
  switch (row.Type) {
    case kClick: {
      const Ref<Node> target = Find(level, Text(row.Parameters1));
      if (!target || !target->ActiveInHierarchy()) return false;
      game.TapAt(PixelOfWorld(level, target->Position()));
      replay.gestures.push_back("tap");
      return true;
    }
    case kDragOrClick: {
      const Ref<Node> tool = Find(level, Text(row.Parameters2));
      if (!tool || !tool->ActiveInHierarchy() || !row.Parameters1) return false;
      // Only the first active target gets a drag. The others are left to later calls, which look
      // at the level afresh.
      for (const std::string& path : *row.Parameters1) {
        const Ref<Node> target = Find(level, path);
        if (!target || !target->ActiveInHierarchy()) continue;
        game.Drag(PixelOfWorld(level, HoldPoint(*tool)), PixelOfWorld(level, target->Position()), 0.5);
        replay.gestures.push_back("drag");
        return true;
      }
      return false;
    }
    case kSwipeSingle:
    case kSwipeDouble: {
      const Ref<Node> marker = Find(level, Text(row.Parameters4));
      // A position written in the row wins over the marker node, and with neither the gesture is
      // made at the world's origin. Unlike the other cases, this one doesn't ask whether the node
      // is active and never returns false.
      const Vec3 at = VectorOf(row.Parameters3).value_or(marker ? marker->Position() : Vec3(0));
      const Vec2 pixel = PixelOfWorld(level, at);
      if (row.Type == kSwipeSingle) {
        game.Rub(pixel, kRubSpan, kRubStrokes, 0.8);
        replay.gestures.push_back("rub");
      } else {
        game.Pinch(pixel, kPinchFrom, kPinchTo, 0.5);
        replay.gestures.push_back("pinch");
      }
      return true;
    }
    case kEasyVideoPlayerClick:
    case kEasyVideoPlayerClickB: {
      const Ref<Node> target = Find(level, Text(row.Parameters3));
      if (!target || !target->ActiveInHierarchy()) return false;
      game.TapAt(PixelOfWorld(level, target->Position()));
      replay.gestures.push_back("video");
      return true;
    }
    default: return false;
  }
}

}  // namespace

std::string AnswerCareStep(Driver& game) {
  const ASMRLevel* level = Model::Instance().RunningLevel();
  if (!level) return {};
  const std::shared_ptr<ActionBase> action = WaitingAction(*level);
  AsmrReplay replay;
  if (!action || !Answer(game, *level, *action, replay)) return {};
  // Answer records a gesture before each return of true, so the list can't be empty here.
  return replay.gestures.back();
}

AsmrReplay PlayRunningAsmrLevel(Driver& game, double patience, int untilStep) {
  AsmrReplay replay;
  // Patience is turned into a number of passes: 120 seconds at 0.02 a frame would be 6000. A pass
  // that makes a gesture counts as one however long the gesture and its rest take, so play may
  // last longer than the patience given.
  const int frames = static_cast<int>(patience / Driver::kFrameSeconds);
  for (int frame = 0; frame < frames; ++frame) {
    // Checked before the level is looked up, so that a level already gone by the time its result
    // shows still counts as finished.
    if (UIGameSuccessController::GetWindow()) {
      replay.finished = true;
      return replay;
    }
    const ASMRLevel* level = Model::Instance().RunningLevel();
    if (!level) {
      game.Step();
      continue;
    }
    // StepIndex counts from 0 and untilStep from 1: an untilStep of 3 ends the play once the index
    // is 2. Zero or less means no such limit.
    if (untilStep > 0 && level->LevelContext().StepIndex() + 1 >= untilStep) {
      replay.finished = true;
      return replay;
    }
    if (std::string gesture = AnswerCareStep(game); !gesture.empty()) {
      replay.gestures.push_back(std::move(gesture));
      // Lets the level take in the gesture before its actions are looked at again; otherwise the
      // same action could be answered twice.
      game.Wait(kGestureRest);
      continue;
    }
    game.Step();
  }
  const ASMRLevel* level = Model::Instance().RunningLevel();
  // Reached only when the passes run out. The step is named from 1, as untilStep counts it.
  replay.failure = level ? fmt::format("level {} stopped at step {}", level->LevelContext().LevelConfig().Id,
                                       level->LevelContext().StepIndex() + 1)
                         : "no level is running";
  return replay;
}

AsmrReplay PlayAsmrLevel(Driver& game, int levelId, double patience) {
  Model::Instance().EnterAsmrGame(levelId);
  game.WaitUntil("the care level", [] { return Model::Instance().RunningLevel() != nullptr; });
  return PlayRunningAsmrLevel(game, patience);
}

void PassAsmrIntro(Driver& game) {
  game.WaitFor("UICreature");
  game.Tap("UICreature/SkipButton", Driver::kPatience);
  game.WaitUntil("the guide to the first level", [] { return GuideSubSystem::Instance().IsShowingGuide(); });
}

void PlayAsmrLevelHome(Driver& game) {
  game.WaitUntil("the care level", [] { return Model::Instance().RunningLevel() != nullptr; });
  const AsmrReplay replay = PlayRunningAsmrLevel(game);
  // A stalled level has no result window to leave by, so the reason is thrown instead of waiting
  // for its button.
  if (!replay.finished) throw DriveError(replay.failure);
  game.Tap("UIGameSuccess/BtQuit", Driver::kPatience);
  game.WaitUntil("the way home", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::BackHome; });
}

void SetAsmrProgress(int played, int finished) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(played);
  StorageManager::GetStorage<StorageM3Game>()->Asmr().SetIsBeginAniEnd(true);
  // Level ids are taken to run from 1 without gaps. With `finished` at 0 no record is added, and
  // `played` is stored whatever its relation to `finished`.
  for (int id = 1; id <= finished; ++id) {
    const LevelInfoPtr record = Model::Instance().AddLevelStorage(id);
    record->SetEntered(true);
    record->SetIsFinished(true);
    record->SetMaxComplete(100);
  }
}

// Bundles are fetched one after the other, and the first that fails or takes too long ends the
// fetch. A level without a config row gives false; one that needs no download gives true at once.
bool FetchAsmrLevel(Driver& game, int levelId) {
  Model& model = Model::Instance();
  const RowPtr<Level> row = model.GetLevelConfig(levelId);
  if (!row) return false;
  for (const ResBundleInfoPtr& info : model.GetLevelNeedDownloadAssets(row->ResLevelId)) {
    DynamicDownloadManager::Instance().DownloadASMR(info);
    // Failure ends the wait too, so a broken download is reported without using up the whole wait.
    // The state is then read again to tell the two endings apart.
    if (!game.StepUntil(
            [&] { return info->state == DownloadState::Downloaded || info->state == DownloadState::DownFailed; }))
      return false;
    if (info->state != DownloadState::Downloaded) return false;
  }
  return true;
}

// A level that can't be fetched or finished makes the result false but doesn't stop the loop. A
// line reads, for example, "level 3: played to its end (tap drag)".
bool CheckAsmrLevels(const DriveOptions& options) {
  Driver game(options);
  game.EnterLobby();
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(1000);
  bool all = true;
  for (const RowPtr<Level>& row : Model::Instance().GetLevels()) {
    if (!FetchAsmrLevel(game, row->Id)) {
      std::cout << fmt::format("level {}: its content could not be fetched\n", row->Id);
      all = false;
      continue;
    }
    const AsmrReplay replay = PlayAsmrLevel(game, row->Id);
    std::cout << fmt::format("level {}: {} ({})\n", row->Id, replay.finished ? "played to its end" : replay.failure,
                             fmt::join(replay.gestures, " "));
    all = all && replay.finished;
    if (UIGameSuccessController::GetWindow()) game.Tap("UIGameSuccess/BtQuit");
    // The next level is entered from the lobby, so the way back must be complete before the loop
    // goes on.
    game.WaitUntil("the lobby", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::BackHome; });
  }
  return all;
}

}  // namespace velmora
