/*
 * Lets callers drive a screw level through plain virtual calls whose defaults do nothing, so that
 * a derived controller overrides just what it serves. The protected scene nodes and the activity
 * map are the state that the base's own methods read; nothing here fills them, so until a derived
 * class does, the activity queries answer false. The second-box flag stands apart: it is static,
 * so one value serves the whole program rather than one level.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ports.h"
#include "engine/core/math.h"
#include "engine/core/ordered_map.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "modes/screw/core/level/screw_match_data.h"

namespace velmora {
class ActivityEntityBase;
}

namespace velmora::ScrewScripts {

// Named here and passed by pointer alone, so the header does not need the views' full definitions.
class ScrewItem;
class ScrewBoxItem;
class HoleItemBase;

// What the rest of the game asks of a running screw level. Each operation does nothing here, or answers its plain
// default; the level's controller gives them their meaning.
class ScrewMatchGameManagerBase : public Component {
 public:
  virtual void EnterGame(bool isReplay) {}
  // Does nothing before a screen exists, so it can be called on a level that was not built.
  virtual void OnDestroyGameScreen() {
    if (gameScreen) gameScreen->Destroy();
  }
  virtual void ExitGame(EGameBackToHomeType backToHomeType, bool isBI) {}
  // Null by default, so a caller that knows just the base has to test the result.
  virtual ScrewMatchDataBase* GetInGameData() const { return nullptr; }
  virtual void RePlay() {}
  virtual void Revive(EGameFailReason reason) {}
  virtual void FreeRevive(EGameFailReason reason) {}
  virtual bool IsSwapRopeMainScrew(int screwId) const { return false; }
  virtual bool CheckAndHandleFail(const std::vector<EGameFailReason>& reasons) { return false; }
  virtual void GameFail(EGameFailReason reason) {}
  virtual void AddEmptyHole(int count, bool isUseItem) {}
  virtual void AddCanPlaceScrewBox() {}
  // The default drops onComplete without calling it, so a caller that waits for it does not go on.
  virtual void ScrewMoveToScrewHole(const std::vector<ScrewItem*>& screws, const std::vector<HoleItemBase*>& holes,
                                    std::function<void()> onComplete) {}
  virtual void ScrewBoxMoveToTargetPos(const std::vector<ScrewBoxItem*>& boxes, const std::vector<Vec3>& targets,
                                       std::function<void()> onComplete) {}
  // Every layer's pieces draw above those of the layers under it.
  static int GetInitOrderInLayer(int layer) { return ScrewMatchConst::OrderInLayerNumberPer * layer; }
  virtual void ChangeAdditionalPlay(ScrewItemData& tapped) {}
  virtual void HandleAllAdditionalPlay() {}
  // The default echoes its argument: curLevel 7 gives 7.
  virtual int GetLastNewAdditionalPlayLevelId(int curLevel) const { return curLevel; }
  virtual int GetNextNewAdditionalPlayLevelId(int curLevel) const { return curLevel; }
  virtual int GetCurLevel() const { return 1; }
  virtual std::string GetLevelJsonFilePath() const { return {}; }
  virtual bool IsItemUnlock(int resourceId) const { return false; }
  virtual void DisposeGameWin() {}
  virtual void AddLevelEnterTime(int levelID) {}
  virtual int GetLevelEnterTime(int levelID) const { return 0; }
  virtual void ShowGuideHand(bool isShow) {}
  void HideGuideHand() {}
  virtual bool IsPushLevel() const { return false; }
  virtual void PlayScrewBoxEnterAni() {}
  virtual int GetEmptyHoleNum() const { return 0; }
  virtual void RemovePanelObj(PanelItemData* panel) {}
  // The activities taking part in the level, by their Guid.
  const OrderedMap<std::string, ActivityEntityBase*>& ActiveActivityData() const { return _activeActivityData; }
  virtual void InitActivity() {}
  bool IsActivityActive(const std::string& guid) const { return _activeActivityData.Find(guid) != nullptr; }
  bool HasActivityActive() const { return _activeActivityData.size() != 0; }
  virtual void LevelFail() {}
  virtual void LevelComplete() {}

  // False while a second box slides in beside the front one.
  static inline bool addCanPlaceScrewBoxAniComplete = true;

 protected:
  Ref<Node> gameScreen;
  // May be null; the board build then hangs its pieces under gameScreen.
  Ref<Node> gameGoRoot;
  // Holds bare pointers and owns none of the activities, so an entry has to go before its activity
  // does.
  OrderedMap<std::string, ActivityEntityBase*> _activeActivityData;
};

}  // namespace velmora::ScrewScripts
