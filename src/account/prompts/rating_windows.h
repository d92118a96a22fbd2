#pragma once

#include "economy/wallet/res_data.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// Asks a player who has come far enough for a rating in the store, at most once a day, until it is answered.
class UIPopupRateUsController : public UIWindowController {
 public:
  static constexpr char RateUsTime[] = "RateUsTime";

  static bool CanShowUI();
  static void PopUpRateUs(Action<> onClose);

  Action<> OnClose;

  // Records how the player answered, so that the prompt does not come back.
  void Answer(std::string_view how);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// Asks the player to like the game's page, for a small reward, at most once a day, until it is answered.
class UIPopupLikeUsController : public UIWindowController {
 public:
  static constexpr char LikeUsTime[] = "LikeUsTime";

  static bool CanShowUI();

  Action<> OnClose;

  // Records how the player answered, so that the prompt does not come back.
  void Answer(std::string_view how);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnLikeNowClick();
};

// "101,100#1,2": a resource id and an amount, and the next after each "#".
ResList ParseLikeUsReward(std::string_view text);

}  // namespace velmora
