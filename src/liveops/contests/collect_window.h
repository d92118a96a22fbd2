#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "liveops/contests/contest_look.h"
#include "liveops/contests/contest_window.h"

namespace velmora {

// The parts of a collect window.
struct CollectLook {
  // Each reward is a copy of it, with an icon "e_Icon" and a text "e_NumberText".
  std::string_view itemLayout;
  std::string_view atlas;
  Contests::ChestLook chests;
  // The first three rewards go to the first group, the others to the second.
  std::string_view firstGroup = "GameObject/RewardGroup1/e_RewardGroup1";
  std::string_view secondGroup = "GameObject/RewardGroup2/e_RewardGroup2";
  std::string_view base = "Root/Box/e_di";
  std::string_view shadow = "Root/Box/e_di/e_yingzi";
  std::string_view lid = "Root/Box/e_di/e_gai";
  std::string_view collectButton = "Root/e_CollectBtn";
  std::string_view hideState = "ArcheryCollect_hide";
  // A cup of two pictures in place of the chest: the lid as above, and this second picture, numbered up from
  // `cupFirst` for the first place ("{:02}" keeps two digits).
  std::string_view cup = {};
  std::string_view cupName = {};
  int cupFirst = 0;
};

// Shows the reward of the player's place in a chest of that place, and claims it when the player collects.
class ContestCollectWindow : public ContestWindow {
 protected:
  virtual const CollectLook& Look() const = 0;
  virtual int Place() const = 0;
  // Nothing when the place has no reward row.
  virtual std::optional<ResList> Rewards() const = 0;
  // Runs before the window disappears.
  virtual void Claim() = 0;

  void PrivateAwake() override;

 private:
  void Fill();
};

}  // namespace velmora
