/*
 * Tests a gift pack offered with a revive: which tier it comes from, when it may be shown, and how
 * its cell reacts to a payment. The model chooses a pack by the tier kept in the storage record,
 * the cell displays it, and a paid event sent through the dispatcher leads the cell to hide,
 * update the record and announce the revive. Model, record and dispatcher are reached through
 * singletons, so tests that depend on a tier set it before making a cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "configs/rows/global_rows.h"
#include "economy/economy_test.h"
#include "engine/canvas/canvas.h"
#include "engine/data/format.h"
#include "engine/layout/layout.h"
#include "engine/timing/clock.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/revive/revive_gift_pack.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class TMatchRevivePack : public EconomyTest {
 protected:
  // The tables are loaded first because the last statement already reads a configuration row. It
  // puts the main level exactly on the opening level, the lowest at which the pack can appear.
  TMatchRevivePack() {
    GlobalConfigManager::Instance().InitTableConfigs();
    TMatchLevelConfigManager::Instance().InitConfig(std::nullopt, {});
    RcModel::StorageTMatch().SetMainLevel(Cfg()->OpenLevel);
  }

  static TMatchReviveModel& Model() { return TMatchReviveModel::Instance(); }
  static StorageReviveGiftPack_TM& Record() { return RcModel::StorageTMatch().ReviveGiftPackTM(); }
  static RowPtr<TMatchLevel::ReviveMapping> Cfg() { return Model().GetReviveCfg(); }
  // How many shows without a purchase cost one tier.
  static int Lower() { return TMatchConfigManager::Instance().GlobalConfig().LowerRevivePackNotBuyTime; }

  // The cell as a revive window makes it.
  static Ref<UIReviveGiftPack> Cell(int reason) {
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(TMatchReviveModel::UIREVIVE_PATH);
    const Ref<Node> node = layout->Instantiate(UIRoot::Instance().mRootCanvas->GetNode().Get());
    const Ref<UIReviveGiftPack> cell = node->GetOrAdd<UIReviveGiftPack>();
    cell->Init(reason);
    return cell;
  }
  // Stands in for the shop by sending the paid event at once, with the shop row first and the
  // buying node last. The cell has to match both before it reacts.
  static void Paid(int shopId, Node* buyer) {
    const RowPtr<TableShop> row = GlobalConfigManager::Instance().GetTableShopByID(shopId);
    EventDispatcher::Instance().DispatchEventImmediately(EventEnum::OnIAPItemPaid, {row, nullptr, Ref<Node>(buyer)});
  }
};

TEST_F(TMatchRevivePack, TheTierStartsAtItsFirstShowFallsAfterUnboughtShowsAndRisesWithEachPurchaseUpToThree) {
  ASSERT_TRUE(Cfg());
  ASSERT_GE(Lower(), 1);
  // Level 0 means that no pack has been chosen yet. Merely asking for one moves the record to the
  // configured first tier.
  EXPECT_EQ(Record().Level(), 0);
  const int first = Model().GetCurrentShowGiftPackId();
  EXPECT_EQ(Record().Level(), Cfg()->FirstShow);
  EXPECT_NE(std::ranges::find(Cfg()->Gift1, first), Cfg()->Gift1.end());

  // The first round of unbought shows drops tier 2 to 1 and clears the counter. The second finds
  // the tier at its floor: it stays 1, but the counter is cleared all the same.
  Record().SetLevel(2);
  for (int i = 0; i < Lower(); ++i) Model().AddNotBuyTimes();
  EXPECT_EQ(Record().Level(), 1);
  EXPECT_EQ(Record().NotBuyTimes(), 0);
  for (int i = 0; i < Lower(); ++i) Model().AddNotBuyTimes();
  EXPECT_EQ(Record().Level(), 1);
  EXPECT_EQ(Record().NotBuyTimes(), 0);

  Model().AddNotBuyTimes();
  // Starting from tier 1, three purchases give 2, then 3, then 3 again, because the tier is
  // capped.
  for (const int tier : {2, 3, 3}) {
    Model().BuySuccess6();
    EXPECT_EQ(Record().Level(), tier);
    EXPECT_EQ(Record().NotBuyTimes(), 0);
  }
  // Asked repeatedly, since a single answer would say little about whether every pack offered
  // comes from the third list.
  for (int i = 0; i < 20; ++i) {
    const int id = Model().GetCurrentShowGiftPackId();
    EXPECT_NE(std::ranges::find(Cfg()->Gift3, id), Cfg()->Gift3.end()) << id;
  }
}

TEST_F(TMatchRevivePack, AShowWaitsOutItsCoolDownAndThePriorityRowChoosesBetweenItAndThePass) {
  const auto passYes = [] { return true; };
  const auto passNo = [] { return false; };
  // The result is 1 for the pack, 2 for the pass and 0 for neither. Here both are available, so
  // the configured priority decides for the pack.
  EXPECT_EQ(Model().GetShowRevivePackType(passYes), 1);
  Model().SetShowTime();
  const double cd = Cfg()->Cd;
  // The limit is exclusive: after exactly the cool-down the pack is still refused, and 2
  // milliseconds more let it through.
  Clock::Manual()->Advance(cd);
  EXPECT_FALSE(Model().CanShow());
  EXPECT_EQ(Model().GetShowRevivePackType(passYes), 2);
  EXPECT_EQ(Model().GetShowRevivePackType(passNo), 0);
  Clock::Manual()->Advance(0.002);
  EXPECT_TRUE(Model().CanShow());
  // A clock set back before the last show refuses too.
  Model().SetShowTime();
  Clock::Manual()->SetUtcNow(Clock::UtcNow().AddHours(-1));
  EXPECT_FALSE(Model().CanShow());
  // Below its level the pack stays away.
  RcModel::StorageTMatch().SetMainLevel(Cfg()->OpenLevel - 1);
  // Moving a day ahead puts the clock past the last show again, so the earlier setback is no
  // longer a reason to refuse.
  Clock::Manual()->SetUtcNow(Clock::UtcNow().AddDays(1));
  EXPECT_EQ(Model().GetShowRevivePackType(passNo), 0);
}

TEST_F(TMatchRevivePack, TheCellShowsItsPackAndOnlyItsOwnPaymentOfItsShopRowHidesItAndReportsTheRevive) {
  Record().SetLevel(3);
  const Ref<UIReviveGiftPack> cell = Cell(1);
  const auto pack = cell->Pack();
  ASSERT_TRUE(pack);
  // The pack is sold as a shop row of an id of its own.
  ASSERT_NE(pack->ShopId, pack->Id);
  // The first entry of the pack is its cash, shown beside the main icon, so there is one item cell
  // fewer than there are items.
  EXPECT_EQ(cell->ItemCells().size(), pack->ItemIds.size() - 1);
  EXPECT_EQ(cell->OwnNode().Child<LocalizeTextMeshProUGUI>("Root/Icon/NumberText")->GetText(),
            FormatValue(pack->ItemNums[0], "N0"));
  // A discount of 100 means full price, which shows no tag.
  EXPECT_EQ(cell->OwnNode().Child("Root/Tag")->ActiveSelf(), pack->Discount != 100);
  EXPECT_EQ(cell->OwnNode().Child<LocalizeTextMeshProUGUI>("Root/DesText")->GetTerm(), "UI_special_offer_freetime");
  EXPECT_FALSE(cell->OwnNode().Child<LocalizeTextMeshProUGUI>("Root/BuyButton/Text")->GetText().empty());

  int revived = 0;
  const EventDispatcher::Listener onRevive = [&](const BaseEvent&) { ++revived; };
  EventDispatcher::Instance().AddEventListener(TMatchReviveModel::kBuySuccessEvent, onRevive);
  const Ref<Node> other = Node::Create("Other", UIRoot::Instance().mRootCanvas->GetNode().Get());
  // The right shop row, but bought by a different node.
  Paid(pack->ShopId, other.Get());
  // Another row paid by this cell changes nothing either.
  Paid(pack->ShopId == 2650 ? 2651 : 2650, &cell->OwnNode());
  Step(3);
  EXPECT_TRUE(cell->OwnNode().ActiveSelf());
  EXPECT_EQ(revived, 0);

  // A flight whose cell is gone leaves from the coins.
  cell->ItemCells().back()->Destroy();
  Step(1);
  Paid(pack->ShopId, &cell->OwnNode());
  Step(3);
  EXPECT_FALSE(cell->OwnNode().ActiveSelf());
  EXPECT_EQ(revived, 1);
  // The record was already at the top tier, so the purchase leaves it at 3 while still clearing
  // the counter and noting the time.
  EXPECT_EQ(Record().Level(), 3);
  EXPECT_EQ(Record().NotBuyTimes(), 0);
  EXPECT_GT(Record().LastBuyTime(), 0u);
  // The listener refers to a local counter, and the dispatcher outlives this test, so it has to be
  // removed before returning.
  EventDispatcher::Instance().RemoveEventListener(TMatchReviveModel::kBuySuccessEvent, onRevive);
}

TEST_F(TMatchRevivePack, AWindowClosedWithoutBuyingCountsItsShowOnce) {
  const Ref<UIReviveGiftPack> cell = Cell(2);
  EXPECT_EQ(cell->OwnNode().Child<LocalizeTextMeshProUGUI>("Root/DesText")->GetTerm(), "UI_special_offer_freebroom");
  cell->OwnNode().SetActive(false);
  cell->OwnNode().SetActive(true);
  cell->OwnNode().SetActive(false);
  // Hiding the cell twice counts one show. If the limit is 1, that show already reaches it and the
  // counter is back at 0, hence the two expectations.
  EXPECT_EQ(Record().NotBuyTimes(), Lower() > 1 ? 1 : 0);
}

// A pack's items lie between its cash and its price: the dearest, with four items besides its cash, shrinks its row to
// the row's width rather than run under the button.
TEST_F(TMatchRevivePack, TheDearestPacksItemsLieBetweenItsCashAndItsPrice) {
  Record().SetLevel(3);
  int widest = 0;
  // The test cannot choose the pack, so it makes new cells until one with four item cells turns
  // up, checking each on the way. The check after the loop fails if 64 tries never bring one.
  for (int tries = 0; tries < 64 && widest < 4; ++tries) {
    const Ref<UIReviveGiftPack> cell = Cell(1);
    Step(2);
    widest = std::max(widest, static_cast<int>(cell->ItemCells().size()));
    const Rect cash = ScreenRectOf(*cell->OwnNode().Child("Root/Icon"));
    const Rect price = ScreenRectOf(*cell->OwnNode().Child("Root/BuyButton"));
    for (const Ref<Node>& item : cell->ItemCells()) {
      const Rect shown = ScreenRectOf(*item), count = ScreenRectOf(*item->Child("NumberText"));
      EXPECT_GE(shown.x, cash.XMax()) << cell->Pack()->Id << ": clear of the cash";
      // The count may stick out further right than its icon, so the farther of the two edges must
      // stay clear of the button.
      EXPECT_LE(std::max(shown.XMax(), count.XMax()), price.x) << cell->Pack()->Id << ": and of the price";
      // Puts a floor under the shrinking: against an icon 100 wide, an item must still be more
      // than 60 wide on screen.
      EXPECT_GT(shown.width, 0.6f * cell->OwnNode().Child("Root/ItemsGroup/Icon1")->GetRect()->Width())
          << cell->Pack()->Id << ": and still big enough to read";
    }
    // Removed before the next try so that cells do not pile up on the canvas.
    cell->OwnNode().Destroy();
  }
  EXPECT_EQ(widest, 4) << "the dearest pack was shown";
}

// The revive windows' two offers share their words, and buying either makes the continue free: the pack's cell, which
// sells no golden pass, promises none in any language.
TEST_F(TMatchRevivePack, ItsWordsNameNoGoldenPassInAnyLanguage) {
  // Goes through unsigned char because std::tolower is undefined for negative values other than
  // EOF. It works byte by byte, so letters that take several bytes in UTF-8 are not folded as
  // characters.
  const auto lower = [](std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  const LocalizationManager& texts = LocalizationManager::Instance();
  for (const int reason : {1, 2}) {
    // The term is read from a live cell rather than written out, so the check follows whatever the
    // cell really displays.
    const std::string term = Cell(reason)->OwnNode().Child<LocalizeTextMeshProUGUI>("Root/DesText")->GetTerm();
    for (const std::string_view locale : LocalizationManager::supportedLocale) {
      const std::string words = lower(texts.GetLocalizedString(term, locale));
      // An empty text would contain no pass name either and slip through the search below, so it
      // is ruled out first.
      EXPECT_FALSE(words.empty()) << term << " in " << locale;
      EXPECT_EQ(words.find(lower(texts.GetLocalizedString("UI_bp_title", locale))), std::string::npos)
          << term << " in " << locale << ": " << words;
    }
  }
}

}  // namespace
}  // namespace velmora
