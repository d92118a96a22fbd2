/*
 * Declares one base class for what can hold a screw and a subclass for each kind. The subclasses
 * differ in the state IsUnlock reads, such as a crack count, an open flag or a list of rings, and
 * in the flags their constructors set to say which calls the base accepts. Kinds that join two
 * screws keep the partner's id and not a pointer, so a lookup copes with a partner that has left.
 * When a swap pair trades its obstacles, SetScrewItem can rebind an obstacle to its new screw, and
 * FollowTrade redirects the ids that named either one.
 */
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/node.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/rules/screw_rules.h"

namespace velmora {
class HingeJoint2D;
}

namespace velmora::ScrewScripts {

class ScrewItem;
class ScrewItemData;

// An obstacle on a screw: whether it lets the screw go, a step for each move made while the screw is uncovered, and its
// completion when the screw leaves.
class AdditionalPlayBase {
 public:
  AdditionalPlayBase(Ref<Node> go, ScrewItem* screw) : additionalPlayGo(std::move(go)), holdScrewItem(screw) {}
  virtual ~AdditionalPlayBase() = default;

  // A kind that does not override this holds its screw for good.
  virtual bool IsUnlock() const { return false; }
  virtual bool UnlockOnce(bool forceUnlock) { return forceUnlock || autoUnlock; }
  // The finished check comes first, so even a forced call is refused once the flag is set. The
  // base does not set the flag itself; an override does so when it has really ended the obstacle.
  virtual bool UnlockComplete(bool forceUnlockComplete) {
    if (isUnlockComplete) return false;
    return forceUnlockComplete || !manualUnlockComplete;
  }
  // Does nothing except for the swap rope, which trades the two screws' obstacles here.
  virtual void ChangeAdditionalPlay() {}

  Ref<Node> GetAdditionalPlayGo() const { return additionalPlayGo; }
  void SetAdditionalPlayGo(Ref<Node> go) { additionalPlayGo = std::move(go); }
  // To be asked before touching the piece: the reference can outlive the node, which IsDoomed
  // tells.
  bool HasGo() const { return additionalPlayGo && !additionalPlayGo->IsDoomed(); }
  ScrewItem* GetScrewItem() const { return holdScrewItem; }
  void SetScrewItem(ScrewItem* screw) { holdScrewItem = screw; }
  bool IsUnlockComplete() const { return isUnlockComplete; }

 protected:
  // The screw of that id in the running level, or none.
  static ScrewItemData* ScrewOf(int id);
  void DestroyGo();

  Ref<Node> additionalPlayGo;
  // Not owned, and may be null; a trade can put the obstacle on another screw.
  ScrewItem* holdScrewItem;
  // Lets UnlockOnce succeed without force.
  bool autoUnlock = false;
  // Makes UnlockComplete refuse unless it is forced.
  bool manualUnlockComplete = false;
  // Once true, UnlockComplete returns false for good.
  bool isUnlockComplete = false;
};

// Holds its screw until the one at the other end is uncovered. The two joints are optional, and an
// empty one is skipped when the rope lets go.
class AdditionalPlay_Rope : public AdditionalPlayBase {
 public:
  AdditionalPlay_Rope(Ref<Node> go, ScrewItem* screw, int connectId, Ref<HingeJoint2D> startJoint = {},
                      Ref<HingeJoint2D> endJoint = {});
  bool IsUnlock() const override;
  bool UnlockComplete(bool force) override;
  int ConnectId() const { return connectId; }
  // Leads to the other of a swap pair that has traded, when it led to one of them.
  void FollowTrade(int id, int partner) { connectId = ScrewRules::TradedEnd(connectId, id, partner); }
  Ref<HingeJoint2D> HightJointStart() const { return hightJoint_start; }
  Ref<HingeJoint2D> HightJointEnd() const { return hightJoint_end; }

 private:
  int connectId;
  Ref<HingeJoint2D> hightJoint_start;
  Ref<HingeJoint2D> hightJoint_end;
};

// Holds its screw by a crack count; a completion fills the count at once.
class AdditionalPlayFreeze : public AdditionalPlayBase {
 public:
  AdditionalPlayFreeze(Ref<Node> go, ScrewItem* screw);
  bool IsUnlock() const override { return !ScrewRules::IceHolds(curStep); }
  bool UnlockOnce(bool force) override;
  bool UnlockComplete(bool force) override;
  // The cracks made so far.
  int CurStep() const { return curStep; }

 private:
  int curStep = 0;
};

// Flips at each accepted step, so a screw that was free can be held again after the next move.
class AdditionalPlaySwitch : public AdditionalPlayBase {
 public:
  AdditionalPlaySwitch(Ref<Node> go, ScrewItem* screw, bool isOpen);
  bool IsUnlock() const override { return isOpen; }
  bool UnlockOnce(bool force) override;
  bool UnlockComplete(bool force) override;

 private:
  bool isOpen;
};

class AdditionalPlayBoom : public AdditionalPlayBase {
 public:
  AdditionalPlayBoom(Ref<Node> go, ScrewItem* screw, int step);
  // The bomb does not hold its screw: taking the screw before the fuse runs out is how it is put
  // out.
  bool IsUnlock() const override { return true; }
  bool UnlockOnce(bool force) override;
  bool UnlockComplete(bool force) override;
  int Step() const { return step; }

  // Shows the fuse's fire, or hides it; called each frame with whether nothing covers the screw.
  void OnIsShowFire(bool show);

  // How long the burst plays before the level fails, where the bomb has no clip for it.
  static constexpr float kBurstSeconds = 0.6f;
  static constexpr const char* kBurstEffect = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Effect/FX_Bomb";

 private:
  void ShowStep();

  // Moves left on the fuse; at zero or below UnlockOnce refuses.
  int step;
  // Empty until OnIsShowFire first finds the node.
  Ref<Node> fireObj;
};

// Holds its screw while any ring is left. Rings drop from the front, one for each forced step.
class AdditionalPlayChainLock : public AdditionalPlayBase {
 public:
  AdditionalPlayChainLock(Ref<Node> go, ScrewItem* screw, std::vector<Ref<Node>> rings);
  bool IsUnlock() const override { return lockChainGos.empty(); }
  bool UnlockOnce(bool force) override;
  const std::vector<Ref<Node>>& LockChainGos() const { return lockChainGos; }

 private:
  std::vector<Ref<Node>> lockChainGos;
};

class AdditionalPlayLock : public AdditionalPlayBase {
 public:
  AdditionalPlayLock(Ref<Node> go, ScrewItem* screw, int connectId);
  bool IsUnlock() const override { return isUnlock; }
  bool UnlockComplete(bool force) override;

 private:
  // Set only by UnlockComplete, which this kind accepts only when forced.
  bool isUnlock = false;
  int connectId;
};

// Leaves its own screw free and, on completion, sends the key to the lock on the connected screw.
class AdditionalPlayLockKey : public AdditionalPlayBase {
 public:
  AdditionalPlayLockKey(Ref<Node> go, ScrewItem* screw, int connectId);
  bool IsUnlock() const override { return true; }
  bool UnlockComplete(bool force) override;
  int ConnectId() const { return connectId; }
  void FollowTrade(int id, int partner) { connectId = ScrewRules::TradedEnd(connectId, id, partner); }

 private:
  int connectId;
};

// The far end of a chain: it does not hold its own screw, but completing it drops one ring from
// the lock on the connected screw.
class AdditionalPlay_ChainLink : public AdditionalPlayBase {
 public:
  AdditionalPlay_ChainLink(Ref<Node> go, ScrewItem* screw, int connectScrewId, Ref<HingeJoint2D> startJoint = {},
                           Ref<HingeJoint2D> endJoint = {});
  bool IsUnlock() const override { return true; }
  bool UnlockComplete(bool force) override;
  int ConnectScrewId() const { return connectScrewId; }
  void FollowTrade(int id, int partner) { connectScrewId = ScrewRules::TradedEnd(connectScrewId, id, partner); }
  Ref<HingeJoint2D> HightJointStart() const { return hightJoint_start; }
  Ref<HingeJoint2D> HightJointEnd() const { return hightJoint_end; }

 private:
  Ref<HingeJoint2D> hightJoint_start;
  Ref<HingeJoint2D> hightJoint_end;
  int connectScrewId;
};

// Joins two screws that trade colours and obstacles. Its step depends on which of them was tapped
// and not on the base flags.
class AdditionalPlaySwapRope : public AdditionalPlayBase {
 public:
  AdditionalPlaySwapRope(Ref<Node> go, ScrewItem* screw, int connectId);
  bool IsUnlock() const override;
  bool UnlockOnce(bool force) override;
  bool UnlockComplete(bool force) override;
  void ChangeAdditionalPlay() override;
  int ConnectId() const { return connectId; }
  // The member of the pair tapped last.
  int curScrewId = 0;

 private:
  // The other screw of the pair. No FollowTrade is offered here, so this id stays as constructed.
  int connectId;
};

}  // namespace velmora::ScrewScripts
