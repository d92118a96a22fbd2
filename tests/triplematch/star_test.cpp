#include <gtest/gtest.h>

#include "economy/economy_test.h"
#include "modes/triplematch/core/fsm/rc_states.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/screens/register.h"

namespace velmora {
namespace {

struct ChainRecorder : TMatchScreensPort {
  void FinishCurrentLobbyTask() override { ++finished; }
  int finished = 0;
};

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

  static std::shared_ptr<RcLevelData> Result(bool win, int levelTimes, float left) {
    auto data = std::make_shared<RcLevelData>();
    data->win = win;
    data->level = 7;
    data->LastTimes = left;
    data->LayoutTMCfg.emplace();
    data->LayoutTMCfg->LevelTimes = levelTimes;
    return data;
  }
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

}  // namespace
}  // namespace velmora
