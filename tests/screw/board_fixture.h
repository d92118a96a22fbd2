#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/modes.h"
#include "app/ports.h"
#include "drive/driver.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/level/level_windows_port.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/screens/register.h"

namespace velmora::ScrewScripts {

// How a colour looks to a player who tells reds from greens by one kind of cone only: the light that the missing
// kind would have caught is shared out as the other two see it (applied to linear light).
enum class Sight { Full, NoRedCones, NoGreenCones };

// How far apart two colours look: the distance of their CIE L*a*b* values (about 2 is just told apart; 100 is black
// from white), as seen by a player of that sight.
inline float LookApart(Color a, Color b, Sight sight = Sight::Full) {
  const auto lab = [sight](Color c) {
    const auto linear = [](float v) { return v > 0.04045f ? std::pow((v + 0.055f) / 1.055f, 2.4f) : v / 12.92f; };
    float r = linear(c.r), g = linear(c.g), bl = linear(c.b);
    if (sight != Sight::Full) {
      const float red = sight == Sight::NoRedCones ? 0.11238f : 0.29275f;
      const float blue = sight == Sight::NoRedCones ? 0.00401f : -0.02234f;
      const float seen = red * r + (1 - red) * g;
      bl = std::clamp(blue * (r - g) + bl, 0.f, 1.f);
      r = g = seen;
    }
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / 1.08883f;
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116; };
    return Vec3(116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)));
  };
  return glm::distance(lab(a), lab(b));
}

inline ScrewData Screw(int id, int layer, int color, float x, float y) {
  return {.id = id, .layerIndex = layer, .colorType = color, .worldPos = {x, y}};
}

inline PanelData Panel(int id, int layer, float x, float y, float halfWidth, float halfHeight,
                       std::vector<ScrewData> screws) {
  PanelData panel{.id = id, .layerIndex = layer, .screwDatas = std::move(screws), .worldPos = {x, y}};
  panel.colliderPoints[0] = {
      {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
  return panel;
}

inline ScrewBoxData Box(int color, int holes) {
  ScrewBoxData box{.colorType = color};
  box.screwBoxHoleDatas.resize(holes);
  return box;
}

// What the level's windows were asked to show.
struct Windows : ScrewLevelWindowsPort {
  bool OpenGameWindow() override {
    ++games;
    ScrewMatchGameManager::Instance()->PlayScrewBoxEnterAni();
    return false;
  }
  void OpenVictory() override { ++victories; }
  void OpenFail(int reason) override { fails.push_back(reason); }
  int games = 0;
  int victories = 0;
  std::vector<int> fails;
};

class ScrewBoard : public testing::Test {
 protected:
  // The game wires its own windows as it starts; these stand in for them.
  explicit ScrewBoard(DriveOptions options = {.server = false}) : game(options), windows(StartWithoutWindows(game)) {}
  ~ScrewBoard() override {
    ScrewMatchGameManager::levelSource = nullptr;
    if (Manager()) Manager()->ExitGame(EGameBackToHomeType::None, false);
    WireScrewLevelWindows();
  }

  static ScrewMatchGameManager* Manager() { return ScrewMatchGameManager::Instance(); }
  static ScrewMatchData& Level() { return *Manager()->InGameData(); }

  void Play(std::optional<LevelDataNew> level = std::nullopt) {
    if (level) {
      ScrewMatchGameManager::levelSource = [level](int) { return level; };
    }
    ModeOf(GameMode::Screw).Enter();
    ASSERT_NE(Manager()->InGameData(), nullptr);
    game.Step();
  }

  Ref<Node> ScrewNode(int id) { return Ref<Node>(&Level().screws.at(id)->HoldScrewItem()->OwnNode()); }

  // A finger on the screw, where the level's camera shows it.
  void Tap(int id, double settle = 0.8) {
    const Vec3 world = ScrewNode(id)->Position();
    const Vec3 screen = Level().GameCamera()->WorldToScreenPoint(world);
    game.TapAt(Vec2(screen.x, Screen::Size().y - screen.y));
    game.Wait(settle);
  }

  EScrewPlaceType Place(int id) { return Level().screws.at(id)->ScrewPlaceType(); }

  static Windows& StartWithoutWindows(Driver& driver) {
    driver.StartInterface();
    return screwLevelWindows.Emplace<Windows>();
  }

  Driver game;
  Windows& windows;
};

inline ScrewData With(ScrewData screw, std::vector<EAdditionalPlayType> kinds) {
  screw.holdAdditionalPlayTypes = std::move(kinds);
  return screw;
}

// Screws 1-6 in a row on one panel, screws 7 and 8 kept on a second panel so that the first never falls away.
inline LevelDataNew Row(std::vector<ScrewData> row) {
  LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 4), Box(0, 4)}};
  level.layerDatas.push_back(
      {.layerIndex = 0,
       .panelDatas = {Panel(1, 0, 0, 0, 6, 1, std::move(row)),
                      Panel(2, 0, 0, -6, 6, 1, {Screw(7, 0, 0, -4, -6), Screw(8, 0, 0, 4, -6)})}});
  return level;
}

// Screws 1 and 2 a swap pair on the row, 1 holding a lock or a chain lock that the key or the link on screw 3 opens.
// Played with a move of screw 4 first or not, the pair trades the lock once or twice before the opener's move ends.
struct TradedLock {
  EAdditionalPlayType lock, opener;
  bool tradedBefore;
  std::string what;
};
inline std::vector<TradedLock> TradedLocks() {
  using K = EAdditionalPlayType;
  std::vector<TradedLock> cases;
  for (const auto& [lock, opener] : {std::pair{K::Lock, K::LockKey}, std::pair{K::ChainLock, K::ChainLink}})
    for (const bool before : {false, true})
      cases.push_back({lock, opener, before,
                       std::string(lock == K::Lock ? "a key" : "a link") +
                           (before ? " after a move that traded" : " whose move trades")});
  return cases;
}
inline LevelDataNew LockedSwapPair(const TradedLock& c) {
  ScrewData first = With(Screw(1, 0, 0, -4, 0), {c.lock, EAdditionalPlayType::SwapRope});
  first.connectScrewId_SwapRope = 2;
  first.connectScrewId_Lock2Key = 3;
  first.connectScrewIdList_Chain = {3};
  ScrewData second = With(Screw(2, 0, 0, -2, 0), {EAdditionalPlayType::SwapRope});
  second.connectScrewId_SwapRope = 1;
  ScrewData opens = With(Screw(3, 0, 0, 0, 0), {c.opener});
  opens.connectScrewId_Key2Lock = 1;
  opens.connectScrewIdList_Chain = {1};
  return Row({first, second, opens, Screw(4, 0, 0, 2, 0), Screw(5, 0, 0, 4, 0), Screw(6, 0, 0, 5, 0)});
}

}  // namespace velmora::ScrewScripts
