#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configs/rows/global_rows.h"
#include "engine/core/callback.h"
#include "engine/core/ref.h"
#include "liveops/threegiftpack/three_gift_offer.h"

namespace velmora {

class Layout;
class Node;
class UIWindowBase;

// What an offer window asks of the offer that it sells, whichever mode's activities run it.
class ThreeGiftSeller {
 public:
  virtual ~ThreeGiftSeller() = default;

  virtual const ThreeGiftTraits& Traits() const = 0;
  // Whether a tap may still buy; otherwise the window closes.
  virtual bool IsOpen() = 0;
  // Nothing while the offer can't be bought.
  virtual std::optional<ThreeGiftPackModel> GetThreeGiftPackModel() = 0;
  virtual void BITileThreegiftpackJoin() = 0;
  // After a close by the close button, with the source the window was opened from.
  virtual void DisposeOnActivityMainUIClose(int sourceType) = 0;
  // The bars count up by the pack; nothing is added.
  virtual void ShowRewardAni(const ThreeGiftPackOffer::Pack& pack) = 0;
  // Milliseconds, never negative.
  virtual int64_t OfferLeftTime() const = 0;
  virtual std::string OfferLeftTimeText() const = 0;
};

// The offer window's content and taps, for the windows of every mode: three packs side by side and the super pack
// below them. It buys through the seller's shop and waits for nothing; the seller tells it of a purchase once the
// pack has been delivered. The window that holds it says how it closes.
class ThreeGiftPackPanel {
 public:
  // Closes the window, then runs the action.
  using Closer = std::function<void(Action<>)>;

  ThreeGiftPackPanel(UIWindowBase& window, Closer close) : _window(window), _close(std::move(close)) {}

  // When the window is made: the buttons, all four buy buttons shown and the bought marks hidden.
  void Bind();
  // Each opening; without a seller the window shows nothing and only closes.
  void Open(ThreeGiftSeller* seller, std::optional<int> sourceType);
  void Tick(float deltaTime);
  // Marks the bought pack, plays the window's hide, closes it and then runs `then`.
  void OnBuySuccess(const RowPtr<TableShop>& tableShop, Action<> then);

  int SourceType() const { return _sourceType; }
  ThreeGiftSeller* Seller() const { return _seller; }

 private:
  static constexpr std::array<std::string_view, 3> kTiers = {"Root/Low", "Root/Centre", "Root/High"};

  void InitViewInfo();
  void FillTier(int tier, const ThreeGiftPackOffer::Pack& pack);
  void OnBuy(int pack);
  void OnClose();
  void RefreshTimer();
  // When the offer's run ends, in server milliseconds: now, once it has passed.
  int64_t RunEnd() const;
  void PlayHide(Action<> then);

  UIWindowBase& _window;
  Closer _close;
  ThreeGiftSeller* _seller = nullptr;
  std::shared_ptr<Layout> _tempItem;
  std::optional<ThreeGiftPackModel> _model;
  std::array<std::vector<Ref<Node>>, 3> _rewardItems;
  int _sourceType = 0;
  bool _isPlayingAnim = false;
  bool _hiding = false;
  std::vector<Action<>> _afterHide;
  float _updaRate = 1;
  bool _stopUpdate = false;
  // The end of the run that the window was opened in.
  int64_t _runEnd = 0;
};

// What a purchase gave, in two rows: the first three items, then the rest.
class ThreeGiftCollectPanel {
 public:
  using Closer = ThreeGiftPackPanel::Closer;

  ThreeGiftCollectPanel(UIWindowBase& window, Closer close) : _window(window), _close(std::move(close)) {}

  void Bind();
  void Open(ThreeGiftSeller* seller, ThreeGiftPackOffer::Pack pack);

 private:
  void OnCollect();

  UIWindowBase& _window;
  Closer _close;
  ThreeGiftSeller* _seller = nullptr;
  std::shared_ptr<Layout> _tempItem;
  ThreeGiftPackOffer::Pack _rewardsThree;
  bool _isPlayingAnim = false;
};

}  // namespace velmora
