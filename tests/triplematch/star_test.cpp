#include <gtest/gtest.h>

#include "drive/driver.h"
#include "economy/economy_test.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/register.h"

namespace velmora {
namespace {

struct ChainRecorder : TMatchScreensPort {
  void FinishCurrentLobbyTask() override { ++finished; }
  int finished = 0;
};

std::shared_ptr<RcLevelData> Result(bool win, int levelTimes, float left) {
  auto data = std::make_shared<RcLevelData>();
  data->win = win;
  data->level = 7;
  data->LastTimes = left;
  data->LayoutTMCfg.emplace();
  data->LayoutTMCfg->LevelTimes = levelTimes;
  return data;
}

class TMatchStars : public EconomyTest {
 protected:
  TMatchStars() : chain(tripleMatchScreens.Emplace<ChainRecorder>()) { Stars().Init(); }
  ~TMatchStars() override {
    Stars().Release();
    // The game's own screens, for the tests after these.
    RegisterTripleMatchScreens();
  }
  static TMatchStarCurrencyModel& Stars() { return TMatchStarCurrencyModel::Instance(); }
  static int Held() { return Items().GetNum(ToInt(ResourceId::TMStar)); }

  void Execute(std::shared_ptr<RcLevelData> data, TMatchResultExecuteType type) {
    EventDispatcher::Instance().DispatchEvent(TMatchResultExecuteEvent(std::move(data), type));
    Step();
  }

  ChainRecorder& chain;
};

TEST_F(TMatchStars, EarnsStarsByTheShareOfTimeLeft) {
  // The shipped thresholds: up to 20 % left one star, up to 50 % two, more three.
  struct Case {
    float all, left;
    int stars;
  };
  for (const Case c : {Case{100, 0, 1}, Case{100, 20, 1}, Case{100, 35, 2}, Case{100, 50, 2}, Case{100, 51, 3},
                       Case{100, 150, 3}, Case{0, 0, 1}}) {
    EXPECT_EQ(Stars().GetStarCnt(c.all, c.left), c.stars) << c.left << " of " << c.all;
  }
}

TEST_F(TMatchStars, CreditsAWinAtTheStarStepAndLetsTheChainGoOn) {
  Execute(Result(true, 120, 90), TMatchResultExecuteType::Star);
  EXPECT_EQ(Held(), 3);
  EXPECT_EQ(chain.finished, 1);

  // A lost level earns nothing, and the chain goes on at once.
  Execute(Result(false, 120, 90), TMatchResultExecuteType::Star);
  EXPECT_EQ(Held(), 3);
  EXPECT_EQ(chain.finished, 2);

  // The other steps are not the stars'.
  Execute(Result(true, 120, 90), TMatchResultExecuteType::WeeklyChallenge);
  Execute(Result(true, 120, 90), TMatchResultExecuteType::Last);
  EXPECT_EQ(Held(), 3);
  EXPECT_EQ(chain.finished, 2);
}

// The mode's model lasts the process and sets itself up once. A later start of the game in the same process once found
// the star count listening on the first start's event bus: a won level paid no stars, and the lobby's popups waited
// for them without end.
TEST(TMatchStarsAfterADrive, ALaterStartPaysAWinsStars) {
  {
    Driver first;
    first.EnterLobby();
  }
  Driver game;
  game.EnterLobby();
  const auto held = [] { return ItemModel::Instance().GetNum(ToInt(ResourceId::TMStar)); };
  const int before = held();
  EventDispatcher::Instance().DispatchEventImmediately(
      TMatchResultExecuteEvent(Result(true, 120, 90), TMatchResultExecuteType::Star));
  EXPECT_EQ(held(), before + 3);
}

}  // namespace
}  // namespace velmora
