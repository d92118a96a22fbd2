#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configs/core/table.h"
#include "engine/core/args.h"
#include "engine/core/ref.h"
#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"
#include "engine/routines/routine.h"
#include "platform/store/store_service.h"

// What the game asks of the games that it hosts beside the tiles. Each lives in its own folder of src/modes/, whose
// register function fills its slot of `modes`. This header stands on the engine, the platform and the base layer alone,
// so that every folder of the game layer may include it.
namespace velmora {

class Lives;
class Node;
class SuperMainController;
class UIResourcesGroupController;
struct TableShop;
enum class AuxUIType;

// The slot of each is named as its enumerator.
NAMED_ENUM(GameMode, Screw, TripleMatch, Asmr);

// One face for every mode. A mode answers what it has and leaves the rest to the inert defaults, which are also what
// every call meets while the mode is not registered.
struct ModePort {
  virtual ~ModePort() = default;

  // Reads ahead, on other threads, what the first frame of the level to come shows.
  virtual void Preload() {}
  // What Preload read is in hand and on the renderer.
  virtual bool Ready() { return true; }
  // Builds the level that is being entered, from the row that the scene flow was given if the mode takes one; the 3D
  // mode, whose levels its own state machine enters, opens its home.
  virtual void Enter(const Arg& level = {}) {}
  // Moves the level on by a frame, where the scene flow drives it.
  virtual void Update() {}
  // Takes down what Enter built, if it is there.
  virtual void Leave() {}
  // The level that was left has let go of the screen, so that its loading screen may close.
  virtual bool HasLeft() const { return true; }
  virtual void CloseLoading() {}
  virtual void PlayMusic(std::string_view name) {}
  // Readies the mode's home modules on every arrival at the home.
  virtual void PrepareHome() {}
  // Its home is on the screen, over the whole of the tiles' home.
  virtual bool CoversTheHome() const { return false; }
  // The level button of the mode's home, where its rewards fly; empty while that home is not shown.
  virtual Ref<Node> LevelButton() const { return nullptr; }

  // The mode's own lives; null where it has none.
  virtual Lives* OwnLives() { return nullptr; }
  // Of the mode's own number settings; 0 for a missing one.
  virtual int Setting(std::string_view key) const { return 0; }

  // The level that the player plays next, counted from 1.
  virtual int Level() const { return 1; }
  // The levels to pass before the mode shows a banner.
  virtual int BannerUnlockLevel() const { return 1; }
  // Spends one life for the start of the level after `levelsPassed`. When there is none it opens the mode's lives
  // window instead.
  virtual bool SpendLifeForLevel(int levelsPassed) { return false; }
  // The last level of the mode's table; the levels beyond it are those of the loop table, round and round.
  virtual int LastLevelId() const { return 0; }
  // The level of each row of the loop table, in order.
  virtual std::vector<int> LoopLevelIds() const { return {}; }
  // For the player's group of the level test.
  virtual int DifficultyOf(int levelId) const { return 0; }

  // The mode's home in the lobby. A side bar for one of the mode's sides, added to the lobby's node; null for another.
  virtual Ref<SuperMainController> AddSideBar(Node& lobby, AuxUIType side) { return nullptr; }
  // The home's currency bars, on that group; null where the mode counts none.
  virtual Ref<UIResourcesGroupController> AddCurrencyBars(Node& group) { return nullptr; }
  virtual void CreateEntrances(Node& leftColumn, Node& rightColumn) {}
  virtual void UpdateEntrances() {}
  virtual void DisposeEntrances() {}
  // The weekly challenge, and its widget on the given node.
  virtual bool NeedsWeeklyCollectItem() const { return false; }
  virtual void AddWeeklyWidget(Node& widget) {}
  virtual void RefreshWeeklyWidget(Node& widget) {}
  virtual void PlayWeeklyItemAnim(Node& widget) {}
  virtual Routine MoveWeeklyProgress(Ref<Node> widget) { return {}; }
  // The figure that the mode's button in the tiles' home wears.
  virtual void AddLobbyFigure(Node& figure) {}
  // Has the figure show the level that is unlocked, creating the level records first.
  virtual void RefreshLobbyFigure(Node& figure) {}
  // The button's reminder mark.
  virtual bool NeedsLobbyReminder() const { return false; }

  // The mode's windows that its currency bars and the "not enough" window lead to.
  virtual void OpenItemBar(Node* parent) {}
  virtual void OpenOutLives() {}
  virtual void OpenLobbyStore() {}
  virtual void OpenStorePartPopup() {}
  // On its diamond items, marked as opened for want of a currency.
  virtual void OpenStoreFromCurrency() {}
  virtual bool IsStoreOpen() const { return false; }

  // The mode's own activities, which award avatars, each named by its type. A type that the mode does not run answers
  // false.
  virtual bool HasActivity(const std::string& type) const { return false; }
  virtual bool IsActivityInReward(const std::string& type) const { return false; }
  virtual bool IsActivityRunning(const std::string& type) const { return false; }

  // What the shop asks of the mode when one of the mode's rows of the main shop table is paid. The mode store's
  // counts of the row.
  virtual void CountPurchase(int shopId) {}
  // With the reason Iap. `transactionId` is the store's, which tells one payment from another.
  virtual void SendShopReward(RowPtr<TableShop> row, bool isBundlePack, bool isBuDan,
                              const std::string& transactionId) {}
  // Adds 1 to the running recharge gift pack's BuyIndex, for the pack of that shop row.
  virtual void AdvanceRechargeGiftPack(int shopId) {}
  // A purchase of the mode's that the store delivers late, which the mode's own shop hands out.
  virtual void OnPurchasedLate(bool success, const std::string& productId, ProductPtr product,
                               PurchaseFailureReason reason) {}
  // One that it hands out again, into a profile taken since in place of the one that got it and that lacks it.
  virtual void OnDeliveredAgain(bool success, const std::string& productId, ProductPtr product,
                                PurchaseFailureReason reason) {}
};

inline Slots<std::shared_ptr<ModePort>> modes{"Modes", {"Screw", "TripleMatch", "Asmr"}};

// The registered mode's face, else the inert one.
ModePort& ModeOf(GameMode mode);
bool IsRegistered(GameMode mode);

// For a mode's register function.
template <class Face>
Face& RegisterMode(GameMode mode) {
  auto face = std::make_shared<Face>();
  modes.Fill(EnumName(mode), face);
  return *face;
}

}  // namespace velmora
