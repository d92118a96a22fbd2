#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>

#include "drive/driver.h"
#include "drive/shopping.h"
#include "drive/tile_play.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/data/format.h"
#include "engine/data/json.h"
#include "engine/data/preferences.h"
#include "framework/crypto/encoding.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/screens/base/level_screens.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "network/analytics/bi_manager.h"
#include "platform/store/desktop_store.h"
#include "proto/bi.pb.h"
#include "proto/velmora_bi.pb.h"
#include "server/database.h"
#include "server/local_server.h"
#include "shop/core/shop_model.h"
#include "shop/iap/iap_manager.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using LevelScreens::PassedLevelCount;

constexpr auto kPlayButton = "MainGroup/Play/LevelInfo/Text";
constexpr auto kCoinBar = "MainGroup/CurrencyBarGroup0/Text";
// The level that the tablet reaches while it cannot reach the server.
constexpr int kTabletLevel = 6;

struct Choice {
  const char* name;
  bool takesServer;
};
void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.name; }

// One account on two installs of the game, which reach the one server.
class TwoDevices : public testing::Test {
 protected:
  TwoDevices() {
    std::filesystem::remove_all(_devices);
    std::filesystem::create_directories(Phone() / "server");
    std::filesystem::create_directories(Tablet());
    // Both reach the one server.
    std::filesystem::create_directory_symlink(Phone() / "server", Tablet() / "server");
  }
  ~TwoDevices() override { std::filesystem::remove_all(_devices); }

  std::filesystem::path Phone() const { return _devices / "phone"; }
  std::filesystem::path Tablet() const { return _devices / "tablet"; }

  // The tile levels played in the copy that the server holds.
  int LevelsOnServer() const {
    server::Database database(Phone() / "server" / "server.db");
    const auto row = database.First("SELECT json FROM profiles");
    if (!row) return -1;
    return Json::Parse(row->Text(0))["StorageM3Game"]["playedLevelCount"].AsInt();
  }

  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
  static bool Synced() {
    const StorageManager& storage = StorageManager::Instance();
    return !storage.InConflict() && storage.RemoteVersionACK() >= storage.LocalVersion();
  }

  // What the lobby shows after a device has finished: its level and its coins.
  struct Seen {
    int level = 0;
    int coins = 0;
    int tripleMatchCash = 0;
    int screwCoins = 0;
  };

  static int TripleMatchCash() { return ItemModel::Instance().GetNum(RcModel::kTMCash); }
  static int ScrewCoins() { return UserData::Instance().GetRes(ResourceId::SMCoin); }
  static void Write(const std::filesystem::path& file) {
    Files::Write(file, fmt::format("{} {} {} {}", PassedLevelCount(), Coins(), TripleMatchCash(), ScrewCoins()));
  }
  static Seen Read(const std::filesystem::path& file) {
    Seen seen;
    std::istringstream(Files::Read(file)) >> seen.level >> seen.coins >> seen.tripleMatchCash >> seen.screwCoins;
    return seen;
  }

 private:
  std::filesystem::path _devices = Files::DataFolder() / "devices";
};

// The phone wins a level and puts it on the server; the tablet, which shares the phone's sign-in, plays further offline
// and then meets the server's copy.
class ProfileConflict : public TwoDevices, public testing::WithParamInterface<Choice> {
 protected:
  void PlayOnPhone() {
    const auto play = [this] {
      {
        Driver game{{.data = Phone()}};
        game.EnterLobby();
        game.Tap("MainGroup/Play", Driver::kPatience);
        WaitForBoard(game);
        SolveLevel(game);
        game.Tap("UIGameVictory/ContinueButton", Driver::kPatience);
        game.WaitFor(kPlayButton, 60);
        game.WaitUntil("the win to reach the server", Synced, 60);
        Files::Write(Phone() / "seen", fmt::format("{} {}", PassedLevelCount(), Coins()));
      }
      std::_Exit(0);
    };
    ASSERT_EXIT(play(), testing::ExitedWithCode(0), "");
  }

  void PlayOnTabletOffline() {
    const auto play = [this] {
      {
        Driver game{{.data = Tablet(), .offline = true}};
        game.EnterLobby();
        LevelGroupSystem::Instance().DebugJumpLevel(kTabletLevel);
        game.Wait(1);
      }
      std::_Exit(0);
    };
    ASSERT_EXIT(play(), testing::ExitedWithCode(0), "");
  }
};

TEST_P(ProfileConflict, TheTabletKeepsTheChosenCopyAndSoDoesTheServer) {
  PlayOnPhone();
  PlayOnTabletOffline();
  const Seen phone = Read(Phone() / "seen");
  ASSERT_EQ(LevelsOnServer(), phone.level);

  Driver game{{.data = Tablet()}};
  game.Launch();
  game.WaitFor("UIPopupChooseProgress", 60);
  const int tabletCoins = Coins();
  ASSERT_NE(tabletCoins, phone.coins);
  const std::string server = "UIPopupChooseProgress/Progress1";
  const std::string device = "UIPopupChooseProgress/Progress2";
  EXPECT_EQ(game.TextOf(server + "/Level"), fmt::format("Level {}  on the server", phone.level + 1));
  EXPECT_EQ(game.TextOf(device + "/Level"), fmt::format("Level {}  on this device", kTabletLevel));
  EXPECT_EQ(game.TextOf(server + "/Diamonds"), FormatValue(phone.coins, "N0"));
  EXPECT_EQ(game.TextOf(device + "/Diamonds"), FormatValue(tabletCoins, "N0"));

  const bool takesServer = GetParam().takesServer;
  const std::string picked = takesServer ? "Progress1" : "Progress2";
  // Closing the question of whether the player is sure leads back to the choice.
  game.Tap("UIPopupChooseProgress/" + picked + "/Button", Driver::kPatience);
  game.Tap("UIPopupConfirmProgress/ButtonClose", Driver::kPatience);
  game.Tap("UIPopupChooseProgress/" + picked + "/Button", Driver::kPatience);
  game.WaitFor("UIPopupConfirmProgress", Driver::kPatience);
  EXPECT_FALSE(game.Sees(takesServer ? "UIPopupConfirmProgress/Progress2" : "UIPopupConfirmProgress/Progress1"));
  game.Tap("UIPopupConfirmProgress/" + picked + "/Button", Driver::kPatience);
  game.WaitForGone("UIPopupConfirmProgress");

  game.WaitFor(kPlayButton, 60);
  game.WaitUntil("the choice to reach the server", Synced, 60);
  const int level = takesServer ? phone.level : kTabletLevel - 1;
  EXPECT_EQ(game.TextOf(kPlayButton), fmt::format("Level {}", level + 1));
  EXPECT_EQ(game.TextOf(kCoinBar), FormatValue(takesServer ? phone.coins : tabletCoins, "N0"));
  EXPECT_EQ(LevelsOnServer(), level);
}

// The tablet buys coins and puts them on the server; the phone, which was played offline until then, meets that copy
// and either keeps its own, putting it on the server in the tablet's place, or takes the tablet's and plays on. Then
// the tablet meets the phone's copy and takes it.
class PaidConflict : public TwoDevices {
 protected:
  static constexpr auto kPay = "SimulatedPurchase/ButtonPay";

  // Each device starts in a process of its own, as on two machines.
  void BuyOnTablet() {
    BuyOnTablet([](Driver& game) {
      OpenShop(game);
      TapBuyFirstCoins(game);
      game.Tap(kPay);
      Claim(game);
      return std::string(kFirstCoinsProduct);
    });
  }
  // By the shop's own steps, as a feature's window buys a row, paid at once.
  template <class Shop>
  void BuyRowOnTablet(int row) {
    BuyOnTablet(
        [row](Driver&) {
          storeService.StandIn().answer = DesktopStore::Answer::Pay;
          Shop::Instance().Purchase(row);
          return Shop::Instance().GetRow(row)->product_id;
        },
        /*reported=*/true);
  }
  // Paid at once, and the game killed before it has heard so: the next start delivers the row late.
  void BuyRowLateOnTablet(int row) {
    const auto pay = [this, row] {
      Driver game{{.data = Tablet()}};
      game.EnterLobby();
      Write(Tablet() / "before");
      storeService.StandIn().answer = DesktopStore::Answer::Pay;
      ShopModel::Instance().Purchase(row);
      const std::string product = ShopModel::Instance().GetRow(row)->product_id;
      game.WaitUntil("the payment", [&] { return storeService.StandIn().IsUnconfirmed(product); });
      raise(SIGKILL);
    };
    ASSERT_EXIT(pay(), testing::KilledBySignal(SIGKILL), "");
    BuyOnTablet([row](Driver&) { return ShopModel::Instance().GetRow(row)->product_id; }, /*reported=*/true,
                /*paysNow=*/false);
  }
  // `buy` answers the product that it bought. With `reported`, the run ends once analytics has had the purchase, so
  // that the next start has no report of it left to send. Without `paysNow`, the purchase was made in the run before.
  void BuyOnTablet(const std::function<std::string(Driver&)>& buy, bool reported = false, bool paysNow = true) {
    const auto play = [this, buy, reported, paysNow] {
      {
        Driver game{{.data = Tablet()}};
        game.EnterLobby();
        if (paysNow) Write(Tablet() / "before");
        const std::string product = buy(game);
        game.WaitUntil("the payment to be closed", [&] { return !IAPManager::Current()->GetPaymentId(product); });
        game.WaitUntil("the goods to reach the server", Synced, 60);
        if (reported) {
          game.WaitUntil("the purchase to reach analytics", [&] { return PurchasesReported(game, false) == 2; }, 60);
          BIManager::Instance().LocalBackupImmediately();
        }
        Write(Tablet() / "seen");
      }
      std::_Exit(0);
    };
    ASSERT_EXIT(play(), testing::ExitedWithCode(0), "");
    _tabletCoins = Read(Tablet() / "seen").coins;
  }

  void PlayOnPhone(bool takesServer) {
    const auto play = [this, takesServer] {
      {
        Driver game{{.data = Phone(), .offline = true}};
        game.EnterLobby();
        LevelGroupSystem::Instance().DebugJumpLevel(kTabletLevel);
        game.Wait(1);
      }
      {
        Driver game{{.data = Phone()}};
        game.Launch();
        Choose(game, takesServer);
        game.WaitFor(kPlayButton, 60);
        // Played on, so that the copy the tablet meets is the phone's.
        LevelGroupSystem::Instance().DebugJumpLevel(kTabletLevel + 1);
        game.WaitUntil("the phone's copy to reach the server", Synced, 60);
        Write(Phone() / "seen");
      }
      std::_Exit(0);
    };
    ASSERT_EXIT(play(), testing::ExitedWithCode(0), "");
  }

  static void Choose(Driver& game, bool takesServer) {
    const std::string picked = takesServer ? "Progress1" : "Progress2";
    game.Tap("UIPopupChooseProgress/" + picked + "/Button", 60);
    game.Tap("UIPopupConfirmProgress/" + picked + "/Button", Driver::kPatience);
    game.WaitForGone("UIPopupConfirmProgress");
  }

  static void Claim(Driver& game) {
    const auto rewards = [] { return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward); };
    game.WaitUntil("the rewards", [&] { return rewards() != nullptr; });
    game.Tap(rewards()->Child("Button"));
    game.WaitUntil("the claim", [&] { return !rewards(); });
  }

  // The reports of a purchase that analytics has had from this run, and with `queued` those waiting too: the
  // purchase's success, and its shop row among the game's events.
  static int PurchasesReported(Driver& game, bool queued) {
    std::vector<proto::CSendEvents> batches = game.Server().Received<proto::CSendEvents>();
    if (queued) {
      BIManager::Instance().LocalBackupImmediately();
      const auto backup = Base64::Decode(Preferences::GetString("local_bi"));
      if (backup) EXPECT_TRUE(batches.emplace_back().ParseFromString(*backup));
    }
    using Game = proto::BiEventVelmora;
    const auto isReport = [](const proto::BiEvent& event) {
      if (event.payload_type() == proto::BiEventCommon::descriptor()->name()) {
        proto::BiEventCommon common;
        EXPECT_TRUE(common.ParseFromString(event.payload()));
        return common.has_common_monetization_i_a_p_event() &&
               common.common_monetization_i_a_p_event().monetization_event_type() ==
                   proto::BiEventCommon::COMMON_MONETIZATION_EVENT_IAP_PURCHASE_SUCCESS;
      }
      if (event.payload_type() != Game::descriptor()->name()) return false;
      Game ours;
      EXPECT_TRUE(ours.ParseFromString(event.payload()));
      const Game::GameEventType type = ours.game_event().game_event_type();
      return ours.has_game_event() && (type == Game::GAME_EVENT_IAP_SHOP_ID || type == Game::SMGAME_EVENT_IAP_SHOP_ID);
    };
    int reported = 0;
    for (const proto::CSendEvents& batch : batches) reported += std::ranges::count_if(batch.bi_events(), isReport);
    return reported;
  }

  // The first coins bought on the tablet, then the phone's game played on with its own copy: what the phone saw.
  Seen BoughtOnTabletPlayedOnPhone() {
    BuyOnTablet();
    PlayOnPhone(/*takesServer=*/false);
    return Read(Phone() / "seen");
  }

  // The tablet started twice after a kill: each start has the phone's game with the coins paid for on the tablet, once.
  void ExpectTheCoinsOnceOverTwoStarts(const Seen& phone) {
    for (int start = 0; start < 2; ++start) {
      Driver game{{.data = Tablet()}};
      game.EnterLobby();
      game.WaitUntil("the coins paid for", [&] { return Coins() >= phone.coins + kFirstCoins; }, 60);
      WaitForPaymentScan(game);
      EXPECT_EQ(Coins(), phone.coins + kFirstCoins) << "start " << start;
      EXPECT_EQ(PassedLevelCount(), phone.level);
    }
  }

  static size_t PaymentsHeld() {
    return StorageManager::GetStorage<StorageCommon>()->DeliveredPayments().value_or(std::vector<std::string>()).size();
  }

  int _tabletCoins = 0;
};

TEST_F(PaidConflict, TheServersCopyWithoutTheTabletsCoinsGetsThemOnce) {
  const Seen phone = BoughtOnTabletPlayedOnPhone();
  ASSERT_NE(phone.coins, _tabletCoins);
  {
    Driver game{{.data = Tablet()}};
    game.Launch();
    game.WaitFor("UIPopupChooseProgress", 60);
    EXPECT_EQ(game.TextOf("UIPopupChooseProgress/Progress1/Diamonds"), FormatValue(phone.coins, "N0"));
    Choose(game, /*takesServer=*/true);
    game.WaitUntil("the coins paid for", [&] { return Coins() == phone.coins + kFirstCoins; }, 60);
    game.WaitUntil("the copy with them to reach the server", Synced, 60);
    WaitForPaymentScan(game);
    EXPECT_EQ(Coins(), phone.coins + kFirstCoins);
    EXPECT_EQ(PaymentsHeld(), 1u);
  }
  // Nothing more at the next start, nor in the server's copy that the phone meets next.
  Driver game{{.data = Tablet()}};
  game.EnterLobby();
  WaitForPaymentScan(game);
  EXPECT_EQ(Coins(), phone.coins + kFirstCoins);
  EXPECT_EQ(LevelsOnServer(), phone.level);
}

TEST_F(PaidConflict, TheServersCopyThatHoldsTheTabletsCoinsGetsNothingMore) {
  BuyOnTablet();
  PlayOnPhone(/*takesServer=*/true);
  const Seen phone = Read(Phone() / "seen");
  ASSERT_EQ(phone.coins, _tabletCoins);

  Driver game{{.data = Tablet()}};
  game.Launch();
  game.WaitFor("UIPopupChooseProgress", 60);
  Choose(game, /*takesServer=*/true);
  game.WaitFor(kPlayButton, 60);
  game.WaitUntil("the copy to be the phone's", [&] { return PassedLevelCount() == phone.level; }, 60);
  WaitForPaymentScan(game);
  EXPECT_EQ(Coins(), phone.coins);
  EXPECT_EQ(PaymentsHeld(), 1u);
}

// Killed once the copy is on the disk and before the coins came: they come at the next start, and once.
TEST_F(PaidConflict, AKillBeforeTheCoinsCameCostsNoneAndRepeatsNone) {
  const Seen phone = BoughtOnTabletPlayedOnPhone();
  const auto run = [this, phone] {
    Driver game{{.data = Tablet()}};
    game.Launch();
    game.WaitFor("UIPopupChooseProgress", 60);
    Choose(game, /*takesServer=*/true);
    game.WaitForTheSave();
    if (Coins() != phone.coins || PaymentsHeld() != 0) std::_Exit(1);
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");

  ExpectTheCoinsOnceOverTwoStarts(phone);
}

// The disk fails once the copy is on it, before the coins come or as they come: the player is told that the game
// cannot be saved, and after a kill while it still fails the coins come at the next start, once.
class PaidConflictOnAFaultyDisk : public PaidConflict, public testing::WithParamInterface<Faults::Disk> {};

TEST_P(PaidConflictOnAFaultyDisk, TellsThePlayerAndAKillCostsNoneOfTheCoinsAndRepeatsNone) {
  const Seen phone = BoughtOnTabletPlayedOnPhone();
  const auto run = [this, phone] {
    // The store opens through the faults.
    Faults::SetDisk(Faults::Disk::Sound);
    Driver game{{.data = Tablet()}};
    game.Launch();
    Choose(game, /*takesServer=*/true);
    game.WaitForTheSave();
    Faults::SetDisk(GetParam());
    game.WaitFor("UIPopupCannotSave/Reason", 60);
    // Held in memory, or held back until saves work again.
    game.Wait(3);
    if (Coins() != phone.coins && Coins() != phone.coins + kFirstCoins) std::_Exit(1);
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");

  ExpectTheCoinsOnceOverTwoStarts(phone);
}

INSTANTIATE_TEST_SUITE_P(Disk, PaidConflictOnAFaultyDisk, testing::Values(Faults::Disk::Full, Faults::Disk::ReadOnly),
                         [](const auto& info) { return info.param == Faults::Disk::Full ? "Full" : "ReadOnly"; });

// The answers to the uploads of the copy with the coins are lost, or cut half-way, once the server has taken them;
// the game is killed before any answer has come whole. The next starts have the coins once, and the server's copy
// them and the payment's name.
class PaidConflictWithoutAnswers : public PaidConflict, public testing::WithParamInterface<Faults::Reply> {
 protected:
  size_t PaymentsOnServer() const {
    server::Database database(Tablet() / "server" / "server.db");
    const auto row = database.First("SELECT json FROM profiles");
    return row ? Json::Parse(row->Text(0))["StorageCommon"]["deliveredPayments"].Size() : 0;
  }
};

TEST_P(PaidConflictWithoutAnswers, AKillCostsNoneOfTheCoinsAndRepeatsNone) {
  const Seen phone = BoughtOnTabletPlayedOnPhone();
  const auto run = [this, phone] {
    Driver game{{.data = Tablet()}};
    game.Launch();
    Choose(game, /*takesServer=*/true);
    Faults::SetReply(GetParam(), "/api/profile");
    game.WaitUntil("the coins paid for", [&] { return Coins() == phone.coins + kFirstCoins; }, 60);
    // An upload's answer lost after the server took the copy.
    game.Wait(40);
    if (PaymentsOnServer() != 1 || Synced()) std::_Exit(1);
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");

  for (int start = 0; start < 2; ++start) {
    Driver game{{.data = Tablet()}};
    game.EnterLobby();
    game.WaitUntil("the copy to reach the server", Synced, 60);
    WaitForPaymentScan(game);
    EXPECT_EQ(Coins(), phone.coins + kFirstCoins) << "start " << start;
    EXPECT_EQ(PaymentsOnServer(), 1u) << "start " << start;
    EXPECT_EQ(LevelsOnServer(), phone.level);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, PaidConflictWithoutAnswers, testing::Values(Faults::Reply::Lost, Faults::Reply::Cut),
                         [](const auto& info) { return info.param == Faults::Reply::Lost ? "Lost" : "Cut"; });

// A row of another game's shop, bought at once, and that game's money that it gives.
enum class Game { Tile, Screw, TripleMatch };
struct Pack {
  const char* name;
  Game game;
  int row;
  // Delivered at the start after the purchase.
  bool late = false;
};
void PrintTo(const Pack& pack, std::ostream* out) { *out << pack.name; }

class PaidConflictOfAGame : public PaidConflict, public testing::WithParamInterface<Pack> {
 protected:
  static int Money(const Seen& seen) {
    switch (GetParam().game) {
      case Game::Tile: return seen.coins;
      case Game::Screw: return seen.screwCoins;
      case Game::TripleMatch: return seen.tripleMatchCash;
    }
    return 0;
  }
  static int Money() {
    return Money({.coins = Coins(), .tripleMatchCash = TripleMatchCash(), .screwCoins = ScrewCoins()});
  }
};

// The copy without the pack gets what its delivery gave, through that game's shop, and analytics, which heard of the
// purchase on the tablet, hears nothing more.
TEST_P(PaidConflictOfAGame, TheServersCopyWithoutThePackGetsWhatThePurchaseGave) {
  const Pack& pack = GetParam();
  if (pack.late) {
    BuyRowLateOnTablet(pack.row);
  } else {
    pack.game == Game::Screw ? BuyRowOnTablet<ScrewScripts::ShopModel>(pack.row) : BuyRowOnTablet<ShopModel>(pack.row);
  }
  const int given = Money(Read(Tablet() / "seen")) - Money(Read(Tablet() / "before"));
  ASSERT_GT(given, 0);
  PlayOnPhone(/*takesServer=*/false);
  const Seen phone = Read(Phone() / "seen");

  Driver game{{.data = Tablet()}};
  game.Launch();
  Choose(game, /*takesServer=*/true);
  game.WaitUntil("the pack paid for", [&] { return Money() > Money(phone); }, 60);
  WaitForPaymentScan(game);
  EXPECT_EQ(Money(), Money(phone) + given);
  EXPECT_EQ(PassedLevelCount(), phone.level);
  // The phone's copy had no revenue.
  EXPECT_EQ(StorageManager::GetStorage<StorageCommon>()->RevenueCount(), 1u);
  EXPECT_EQ(PurchasesReported(game, /*queued=*/true), 0);
}

// The 3D pack's late delivery brings 500 cash more, and so does that pack given again, and only that one.
INSTANTIATE_TEST_SUITE_P(Packs, PaidConflictOfAGame,
                         testing::Values(Pack{"TileCoins", Game::Tile, kFirstCoinsRow},
                                         Pack{"ScrewCoins", Game::Screw, 2},
                                         Pack{"TripleMatchRechargePack", Game::TripleMatch, 2804},
                                         Pack{"TripleMatchRechargePackDeliveredLate", Game::TripleMatch, 2804, true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Choices, ProfileConflict,
                         testing::Values(Choice{"KeepsTheDevicesCopy", false}, Choice{"TakesTheServersCopy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
