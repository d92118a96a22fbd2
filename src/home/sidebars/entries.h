#pragma once

#include "home/sidebars/aux_item_base.h"

// The side-bar entries that are the lobby's own.
namespace velmora {

class LocalizeTextMeshProUGUI;

// Answers the query M3_PIGGY_BANK_AUX as a Ref<Aux_PigBank>, so that the bank's coins can fly to it.
class Aux_PigBank : public Aux_ItemBase {
 public:
  void Init(const Ref<UIHomeMainController>& window) override;
  void UpdateUI() override;
  void OnButtonClick() override;
  void PlayCollect(Action<> callback);

  Ref<Node> FlyObj() const { return Child("DecorationGroup/DecorationIcon"); }
  Ref<LocalizeTextMeshProUGUI> CoinText() const;

 private:
  void Awake() override;
  bool ShowIfOpen();
  Routine UpdateLeftTime();

  RoutineHandle _countdown;
};

class Aux_RemoveAds : public Aux_ItemBase {
 public:
  void Init(const Ref<UIHomeMainController>& window) override;
  void UpdateUI() override;
  void OnButtonClick() override;

 private:
  void Awake() override;
};

// The collection rank's entry. The contest adds it to a copy of its layout.
class Aux_Rank : public Aux_ItemBase {
 public:
  static constexpr auto kLayout = "UI/Activities/Rank/ButtonRanking";

  void UpdateUI() override;
  void OnButtonClick() override;
  void RefreshRank();
  // Where the level's points fly to; empty while the entry is hidden.
  Ref<Node> OnCheckCollectEffect() const;

 private:
  void Awake() override;
  Routine UpdateTimer();

  RoutineHandle _updateTimer;
};

class Aux_DailyChallenge : public Aux_ItemBase {
 public:
  void UpdateUI() override;
  void OnButtonClick() override;

 private:
  void Awake() override;
};

// These three offers are switched off, and keep their entries hidden.
class Aux_DailyRv : public Aux_ItemBase {
 public:
  void UpdateUI() override { SetActive(false); }

 private:
  void Awake() override;
};

class Aux_StartPack : public Aux_ItemBase {
 public:
  void UpdateUI() override;
  void OnButtonClick() override {}

 private:
  void Awake() override;
};

class Aux_StarBoxMono : public Aux_ItemBase {
 public:
  void UpdateUI() override { SetActive(false); }
  void OnButtonClick() override {}

 private:
  void Awake() override { UpdateUI(); }
};

}  // namespace velmora
