#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "framework/events/entrance_type.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_events.h"

namespace velmora {
class BaseEvent;
class LocalizeTextMeshProUGUI;
}  // namespace velmora

namespace velmora::ScrewScripts {

// One fixed button of the screw home: made from its layout under its column, shown by its own rule.
class EntranceDataBase : public std::enable_shared_from_this<EntranceDataBase> {
 public:
  virtual ~EntranceDataBase() = default;

  virtual bool CanShow() const { return false; }
  virtual bool CanShowRedPoint() const { return true; }
  virtual void UpdateState() {}
  virtual std::string GetPath() const { return {}; }
  virtual void InitUINode(Node& button);
  // Once a second, also while hidden.
  virtual void UpdateEntranceState() { UpdateState(); }
  virtual void OnClickBtn() {}

  void CreatEntrance(Node& parent);
  void UpdateEntrance();
  void UpdateRedPoint();

  EntranceType entranceType = EntranceType::AdRemove;
  int order = 0;
  Ref<Node> goEntrance;

 protected:
  Ref<Node> goRedPoint;
  Ref<LocalizeTextMeshProUGUI> textCountDown;
  Ref<Node> goBtnClaim;
  Ref<Node> goCountDown;
};

// The remove-ads, mail, daily sign-in and e-mail buttons of the screw home's two columns.
class EntranceCtrl : public std::enable_shared_from_this<EntranceCtrl> {
 public:
  enum class PlaceNode { RightNode = 0, LeftNode = 1 };

  // Call Start once the controller is owned by a shared_ptr.
  EntranceCtrl(Node& leftColumn, Node& rightColumn);
  void Start();
  void UpdateEntrances();
  void Dispose();

  const std::vector<std::shared_ptr<EntranceDataBase>>& Column(PlaceNode place) { return entrancesLayoutData[place]; }
  std::shared_ptr<EntranceDataBase> Find(EntranceType type) const;

 private:
  void RegisterEntrances();
  void RegisterEvents();
  void AddEntrance(PlaceNode place, const std::shared_ptr<EntranceDataBase>& entrance);
  void UpdateEntrance(EntranceType type);
  void OnUpdateByType(const BaseEvent& event);
  void OnInterstitial();
  void OnPaid(const BaseEvent& event);
  void OnSecond();
  void OnMailChanged(const Game::EventData&);

  Ref<Node> rightRootNode;
  Ref<Node> leftRootNode;
  std::map<PlaceNode, std::vector<std::shared_ptr<EntranceDataBase>>> entrancesLayoutData;
  // In the order of registration.
  std::vector<std::shared_ptr<EntranceDataBase>> entrancesDatas;
  std::vector<EntranceType> removeAdEntrances{EntranceType::AdRemove, EntranceType::AdRemovePack};
  EventSubscriptions _listening;
  // The mailbox tells of its changes on the game's global dispatcher.
  Game::EventAction _onMail;
};

}  // namespace velmora::ScrewScripts
