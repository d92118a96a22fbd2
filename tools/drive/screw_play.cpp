#include "drive/screw_play.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <set>

#include "app/modes.h"
#include "app/ports.h"
#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "levels/screw_board.h"
#include "levels/screw_check.h"
#include "modes/screw/core/level/level_windows_port.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/level/screw_views.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using ScrewScripts::EGameState;
using ScrewScripts::EScrewPlaceType;
using ScrewScripts::ScrewMatchGameManager;

// How long one screw may take to become free: a panel above falling away, a key in flight, a box moving on.
constexpr double kPatience = 6;
constexpr double kBetweenTries = 0.1;

ScrewScripts::ScrewMatchData* Level() {
  ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance();
  return manager ? manager->InGameData() : nullptr;
}

std::string Describe(Node& piece) {
  const Ref<Node> panel = piece.Get<ScrewScripts::PanelItem>() ? Ref<Node>(&piece) : piece.Parent();
  const auto* view = panel ? panel->Get<ScrewScripts::PanelItem>().Get() : nullptr;
  if (!view) return piece.Path();
  const Vec3 at = panel->Position();
  return fmt::format("{}, pinned by {} screws, at {:.1f},{:.1f} turned {:.0f}", panel->Name(), view->PinCount(), at.x,
                     at.y, panel->LocalEulerAngles().z);
}

// A window over the screw, or else the screw found no hole.
std::string WhatCovers(ScrewScripts::ScrewMatchData& level, ScrewScripts::ScrewItemData& screw) {
  const Vec3 screen = level.GameCamera()->WorldToScreenPoint(screw.HoldScrewItem()->OwnNode().Position());
  for (const RaycastHit& hit : EventSystem::RaycastAll(Vec2(screen.x, screen.y)))
    if (hit.camera.Get() != level.GameCamera()) return "under " + hit.node->Path();
  return "it found no hole";
}

bool Settled(ScrewScripts::ScrewMatchData& level) { return !level.HasMovingScrew() && !level.HasMovingScrewBox(); }

// Only the board: the box row comes in and nothing else opens, neither notices nor the victory's window and its ads.
struct BoardOnly : ScrewScripts::ScrewLevelWindowsPort {
  bool OpenGameWindow() override {
    ScrewMatchGameManager::Instance()->PlayScrewBoxEnterAni();
    return false;
  }
};

}  // namespace

ScrewReplay ReplayScrewLevel(Driver& game, int levelNumber, const std::vector<int>& screwIds,
                             const std::optional<ScrewScripts::LevelDataNew>& file) {
  ScrewReplay replay;
  // The game's windows come back once the level is left, for whatever plays next.
  const auto windows = ScrewScripts::screwLevelWindows.Provider();
  ScrewScripts::screwLevelWindows.Emplace<BoardOnly>();
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(levelNumber - 1);
  // Earlier plays would bring in the level's easier files.
  if (ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance()) manager->ClearLocalPlayTimes();
  ScrewMatchGameManager::levelSource = nullptr;
  if (file) ScrewMatchGameManager::levelSource = [file](int) { return file; };
  ModeOf(GameMode::Screw).Enter();
  game.Step();
  const auto finish = [&](std::string failure) {
    ScrewMatchGameManager::levelSource = nullptr;
    if (ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance(); manager && manager->InGameData())
      manager->ExitGame(EGameBackToHomeType::None, false);
    game.Step();
    ScrewScripts::screwLevelWindows.Set(windows);
    replay.failure = std::move(failure);
    return replay;
  };
  if (!Level()) return finish("the level did not start");
  const ScrewReplay taps = TapScrews(game, screwIds);
  replay.won = taps.won;
  return finish(taps.failure);
}

ScrewReplay TapScrews(Driver& game, const std::vector<int>& screwIds) {
  ScrewReplay replay;
  const auto finish = [&](std::string failure) {
    replay.failure = std::move(failure);
    return replay;
  };
  for (const int id : screwIds) {
    bool taken = false;
    for (double waited = 0; waited < kPatience && !taken; waited += kBetweenTries) {
      ScrewScripts::ScrewMatchData* level = Level();
      if (!level || level->CurGameState() != EGameState::InGame)
        return finish(level ? fmt::format("the level ended before screw {}, with {} of {} buffer holes full", id,
                                          level->FindEmptyHoleScrewCount(), level->emptyHoles.size())
                            : "the level was left");
      const auto screw = level->screws.find(id);
      if (screw == level->screws.end()) return finish(fmt::format("there is no screw {}", id));
      if (Settled(*level) && screw->second->IsUncovered()) {
        TapScrew(game, *screw->second);
      }
      taken = Level() && Level()->screws.at(id)->ScrewPlaceType() != EScrewPlaceType::Panel;
      if (!taken) {
        game.Wait(kBetweenTries);
      }
    }
    if (!taken) {
      ScrewScripts::ScrewItemData& screw = *Level()->screws.at(id);
      const Ref<Node> top = screw.FindTheTopSceneObject();
      std::string why = !Settled(*Level())                                      ? "the board never settled"
                        : top && top.Get() != &screw.HoldScrewItem()->OwnNode() ? "covered by " + Describe(*top)
                        : !screw.IsAllAdditionalPlayUnlock()                    ? "its obstacles held it"
                                                                                : WhatCovers(*Level(), screw);
      return finish(fmt::format("screw {} could not be taken: {}", id, why));
    }
  }
  for (double waited = 0; waited < kPatience; waited += kBetweenTries) {
    if (Level() && Level()->CurGameState() == EGameState::Win) {
      replay.won = true;
      break;
    }
    game.Wait(kBetweenTries);
  }
  if (replay.won) {
    return finish("");
  }
  if (!Level()) return finish("the level was left");
  std::vector<int> left;
  for (const auto& [id, screw] : Level()->screws)
    if (screw->ScrewPlaceType() != EScrewPlaceType::ScrewBoxHole) left.push_back(id);
  return finish(fmt::format("the taps did not win: screws {} are not in boxes", fmt::join(left, ", ")));
}

void TapScrew(Driver& game, ScrewScripts::ScrewItemData& screw) {
  const Vec3 world = screw.HoldScrewItem()->OwnNode().Position();
  const Vec3 screen = Level()->GameCamera()->WorldToScreenPoint(world);
  game.TapAt(Vec2(screen.x, Screen::Size().y - screen.y));
}

int PlayingScrewLevel() {
  ScrewScripts::ScrewMatchGameManager* manager = ScrewScripts::ScrewMatchGameManager::Instance();
  return manager && manager->InGameData() ? manager->InGameData()->LevelId() : 0;
}

void PastScrewNotices(Driver& game, const std::function<bool()>& reached) {
  constexpr const char* kButtons[] = {"UIUnlocked/Root/ButtonsGroup/UIBtn_Continue",
                                      "UITimedlevels/Root/ButtonsGroup/UIBtn_Play",
                                      "UIPopItemUnlock/Root/BGGroup/UIBtn_Get"};
  const auto inPlay = [] {
    ScrewScripts::ScrewMatchGameManager* manager = ScrewScripts::ScrewMatchGameManager::Instance();
    return manager && manager->InGameData() && manager->InGameData()->CurGameState() == EGameState::InGame;
  };
  // The difficult level's notice closes by itself.
  game.WaitUntil("the screw level in play", [&] {
    if (reached && reached()) return true;
    for (const char* button : kButtons) {
      if (game.CanTap(button)) {
        game.Tap(button);
        return false;
      }
    }
    return inPlay();
  });
  game.Wait(0.5);
}

namespace {

// The file that the level being played was dealt from: the level's own, an easier one on a later try, or one of the
// loop's past the last level.
int PlayedFile() {
  const std::string path = ScrewMatchGameManager::Instance()->GetLevelJsonFilePath();
  return std::stoi(path.substr(path.rfind('_') + 1));
}

}  // namespace

ScrewReplay WinScrewLevel(Driver& game, int level) {
  game.WaitUntil("screw level " + std::to_string(level), [&] { return PlayingScrewLevel() == level; });
  PastScrewNotices(game);
  const int fileId = PlayedFile();
  const auto survey = levels::screw::SurveyFile(fileId, ScrewScripts::LoadLevelData(fileId), 0);
  if (!survey.solution)
    return {.failure = fmt::format("the solver found no way through level {} (file {})", level, fileId)};
  return TapScrews(game, *survey.solution);
}

bool LoseScrewLevel(Driver& game) {
  constexpr int kMostTaps = 400;
  // On a board as it was dealt, the rules find a way to lose, where the boxes would take every screw in reach.
  if (Level() && Level()->CollectScrewNum == 0) {
    if (const auto file = ScrewScripts::LoadLevelData(PlayedFile())) {
      const levels::screw::Board board = levels::screw::MakeBoard(*file);
      if (const auto taps = levels::screw::Lose(board)) {
        std::vector<int> ids;
        for (const int index : *taps) ids.push_back(board.screws[index].id);
        TapScrews(game, ids);
        // A burst bomb fails the level once its clip has played.
        game.StepUntil([] { return !Level() || Level()->CurGameState() != EGameState::InGame; }, 2);
      }
    }
  }
  for (int tap = 0; tap < kMostTaps; ++tap) {
    ScrewScripts::ScrewMatchData* level = Level();
    if (!level) return false;
    if (level->CurGameState() != EGameState::InGame) break;
    if (!Settled(*level)) {
      game.Wait(kBetweenTries);
      continue;
    }
    ScrewScripts::ScrewItemData* pick = nullptr;
    for (const auto& [id, screw] : level->screws) {
      if (screw->ScrewPlaceType() != EScrewPlaceType::Panel || !screw->IsUncovered() ||
          !screw->IsAllAdditionalPlayUnlock())
        continue;
      const bool boxed = level->FindCanPlaceScrewHoleInScrewBox(*screw) != nullptr;
      if (!pick || !boxed) pick = screw.get();
      if (!boxed) break;
    }
    if (!pick) {
      game.Wait(kBetweenTries);
      continue;
    }
    TapScrew(game, *pick);
    game.Wait(0.3);
  }
  if (!Level() || Level()->CurGameState() == EGameState::Win) return false;
  // A free revive shows in place of the give-up and the paid one.
  game.WaitFor("UIGameFail/Root/Buttons");
  return true;
}

namespace {

// The screws that a tap would take now: on their panels, uncovered and free of their obstacles. Those that a box takes
// come first, then those whose colour the boxes to come want soonest.
std::vector<ScrewScripts::ScrewItemData*> TakeableScrews(ScrewScripts::ScrewMatchData& level) {
  std::vector<std::pair<int, ScrewScripts::ScrewItemData*>> ranked;
  const int front = level.curCanPlaceScrewBoxIndexList.empty() ? 0 : level.curCanPlaceScrewBoxIndexList.front();
  const auto wanted = [&](const ScrewScripts::ScrewItemData& screw) {
    if (level.FindCanPlaceScrewHoleInScrewBox(screw)) return -1;
    for (int box = front; box < static_cast<int>(level.screwBoxes.size()); ++box)
      if (level.screwBoxes[box]->ColorType() == screw.GetScrewData().colorType) return box;
    return 1 << 20;
  };
  for (const auto& [id, screw] : level.screws) {
    if (screw->ScrewPlaceType() != EScrewPlaceType::Panel || !screw->IsUncovered() ||
        !screw->IsAllAdditionalPlayUnlock())
      continue;
    const int rank = wanted(*screw);
    if (rank >= 0 && !level.FindCanPlaceScrewHoleInEmptyHole(*screw)) continue;
    ranked.emplace_back(rank, screw.get());
  }
  std::ranges::stable_sort(ranked, {}, &std::pair<int, ScrewScripts::ScrewItemData*>::first);
  std::vector<ScrewScripts::ScrewItemData*> screws;
  for (const auto& [rank, screw] : ranked) screws.push_back(screw);
  return screws;
}

// Takes the screws that the boxes take first until the level ends; a tap that moves nothing (a roped screw whose
// partner is held) is not tried again until something else has moved.
void TakeScrewsUntilTheEnd(Driver& game) {
  constexpr int kMostTaps = 400;
  std::set<int> stuck;
  for (int tap = 0; tap < kMostTaps; ++tap) {
    ScrewScripts::ScrewMatchData* level = Level();
    if (!level) throw DriveError("the screw level was left");
    if (level->CurGameState() != EGameState::InGame) return;
    if (!Settled(*level)) {
      game.Wait(kBetweenTries);
      continue;
    }
    std::vector<ScrewScripts::ScrewItemData*> screws = TakeableScrews(*level);
    std::erase_if(screws,
                  [&](const ScrewScripts::ScrewItemData* screw) { return stuck.contains(screw->GetScrewData().id); });
    if (screws.empty()) {
      if (stuck.empty()) game.Wait(kBetweenTries);
      stuck.clear();
      continue;
    }
    ScrewScripts::ScrewItemData& pick = *screws.front();
    TapScrew(game, pick);
    game.Wait(0.3);
    if (pick.ScrewPlaceType() == EScrewPlaceType::Panel) {
      stuck.insert(pick.GetScrewData().id);
    } else {
      stuck.clear();
    }
  }
}

}  // namespace

int TakeAScrew(Driver& game) {
  ScrewScripts::ScrewMatchData* level = Level();
  if (!level) return 0;
  game.WaitUntil("the screw board to settle", [] { return !Level() || Settled(*Level()); });
  for (ScrewScripts::ScrewItemData* screw : TakeableScrews(*Level())) {
    TapScrew(game, *screw);
    game.Wait(0.3);
    if (screw->ScrewPlaceType() != EScrewPlaceType::Panel) return screw->GetScrewData().id;
  }
  return 0;
}

void SolveScrewLevel(Driver& game) {
  const int number = PlayingScrewLevel();
  if (number == 0) throw DriveError("no screw level is being played");
  PastScrewNotices(game);
  if (Level()->CollectScrewNum == 0) {
    const ScrewReplay play = WinScrewLevel(game, number);
    if (!play.won) throw DriveError(play.failure);
    return;
  }
  TakeScrewsUntilTheEnd(game);
  game.WaitUntil("the screw level won", [] { return !Level() || Level()->CurGameState() != EGameState::InGame; });
  if (!Level() || Level()->CurGameState() != EGameState::Win)
    throw DriveError(fmt::format("screw level {} was not won", number));
}

void FailScrewLevel(Driver& game) {
  if (PlayingScrewLevel() == 0) throw DriveError("no screw level is being played");
  PastScrewNotices(game);
  if (!LoseScrewLevel(game)) throw DriveError("the screw level did not fail");
}

void LeaveScrewLevelForHome(Driver& game) {
  PastScrewNotices(game);
  game.Tap(game.WaitFor("UIGame/Root/TopGroup/UIBtn_Setting"));
  game.Tap(game.WaitFor("UIQuitGame/Root/UIBtn_Quit"));
  // The weekly screws that the level gathered are shown first, and their leave button opens the step with the life
  // that leaving costs: each step is left by its own button until the level is gone.
  game.WaitUntil("the level left", [&] {
    if (game.CanTap("UISettlementInterrupt/Root/Buttons/UIBtn_Quit"))
      game.Tap("UISettlementInterrupt/Root/Buttons/UIBtn_Quit");
    return PlayingScrewLevel() == 0;
  });
}

}  // namespace velmora
