#pragma once

#include <optional>
#include <string_view>

#include "engine/core/wiring.h"
#include "engine/scene/component.h"

// What the scene flow asks of the worlds that it moves between.
namespace velmora {

class LocalizeTextMeshProUGUI;
class UIWindow;
enum class ResourceId;

// The lobby's views, numbered as the profile's `lastuitype`.
enum class LobbyView { None, Home, Theme, Room, SMHome, TMHome };

// The home window, its decoration view and its animation groups. While it is closed, calls do nothing and nodes are
// empty.
struct LobbyPort {
  enum class Group { Main_Top, Main_Bottom, Main_Group, Der_Select, BackTileHomeBtn, HomeButtonPar };
  enum class Place {
    AnimationParent,
    FlyPos,
    ButTile,
    ButTileButton,
    ButSM,
    ButSMButton,
    ButTM,
    EnergyIcon,
    SMEnergyIcon,
    CollectIcon,
  };

  virtual ~LobbyPort() = default;
  // None while it is closed.
  virtual LobbyView View() const { return LobbyView::None; }
  // Opens it if need be.
  virtual void ShowUI(bool isAnim, bool isImmediately) {}
  // Without animation.
  virtual void HideUI() {}
  virtual void SwitchUI(LobbyView view, bool animated) {}
  virtual void OnForceBackToMainHome() {}
  // As the bar's tile button does: the tile home, once the room that a mode's home covers is back.
  virtual void OpenTheTileHome() {}
  virtual void OnSetIsEnterHome(bool entering) {}
  virtual void InitRvReward() {}
  virtual void UpdateAuixControllers() {}
  virtual void UpdateLevelText() {}
  virtual void UpdateWeeklyChallenge() {}
  virtual void RefrshAsmrReminder(bool show) {}

  virtual void UpdateBubbles() {}
  virtual void UpdateRoomBubbles() {}
  virtual void HideBubbles() {}
  virtual void HideDecoration() {}
  virtual void UpdateDecorationBubble() {}

  virtual void AnimShow(Group group, bool show) {}
  virtual void ForgetAnimControls() {}

  virtual Ref<Node> Find(Place place) const { return nullptr; }
  // Of the bar that counts the resource: coins, keys, their screw forms, golden tiles and the weekly challenge's item.
  virtual Ref<Node> BarIcon(ResourceId id) const { return nullptr; }
  virtual Ref<LocalizeTextMeshProUGUI> BarText(ResourceId id) const { return nullptr; }
  virtual void InitMoney(ResourceId id, int money) {}
  // Counts the bars down from what the wallet holds, so it is called before the spending.
  virtual void MoneyAnim(ResourceId id, int amount, float seconds) {}
  virtual void PlayResBarAnim(ResourceId id) {}
  virtual void PlaySMWeeklyChallengeResAnim() {}
  virtual Routine HandleWeeklyChallenge() { return {}; }
  virtual void FlyKey(ResourceId id) {}
  virtual void RefreshKeyState() {}
  // The effect of a room's unlocking, after the delay.
  virtual void PlayUnLockRoomEffect(float delay) {}
  // Lifts the resource bars above the window, and puts them back.
  virtual void SetSortingOrder(UIWindow& window) {}
  virtual void RestoreSortingOrder() {}
};
inline Port<LobbyPort> lobby{"Lobby"};

// The room behind the lobby.
struct HomeRoomPort {
  struct Decoration {
    float rate = 0;
    int receivedNodes = 0;
  };

  virtual ~HomeRoomPort() = default;
  virtual int CurRoomId() const { return 0; }
  virtual int GetFirstRoomId() const { return -1; }
  virtual int GetLastRoomId() const { return -1; }
  virtual int GetCanEnterLastRoom() const { return 0; }
  virtual int GetCurrRoomIndex() const { return 0; }
  virtual int GetNextRoomChapter(int roomId) const { return -1; }
  // False while the rooms are not up.
  virtual bool IsCollectRoomCur() const { return false; }
  // The key of the current room, which a collection room's levels pay.
  virtual int CurRoomKey() const { return 0; }
  virtual bool IsRoomReady() const { return true; }
  // As an initial entry.
  virtual void EnterRoom(int roomId, Action<bool> enterCall) {}
  virtual void Show() {}
  virtual void Hide() {}
  virtual void Release() {}
  // While another scene covers the whole screen, the shown room's pictures and nodes can go; the room stays the
  // current one. BringBack builds it again and calls back once it shows: with `now`, within this frame, else after
  // its pages have been read on other threads and handed to the renderer over the frames to come; `decodedAhead`, also
  // decoded there.
  virtual void PutAway() {}
  virtual void BringBack(bool now, Action<> onBack, bool /*decodedAhead*/ = false) { onBack(); }
  virtual bool IsPutAway() const { return false; }

  // Of the room that is shown, if one is.
  virtual std::optional<Decoration> CurrentDecoration() const { return std::nullopt; }
  virtual void FocusOff() {}
  virtual void PlayRoomAnim(int roomId, Action<> onEnd) { onEnd(); }
  // Opens the unlock window if the next room can be unlocked.
  virtual void OfferNextRoom() {}
  // Saves the rooms' chapters again after a tester has changed the player's group of the room test.
  virtual void DebugUpdateRoomChapterStorage() {}
};
inline Port<HomeRoomPort> homeRoom{"HomeRoom"};

struct DungeonScenePort {
  virtual ~DungeonScenePort() = default;
  // True when it has opened its map for the level just played.
  virtual bool CanShowUIFormLevel(Action<> onCloseMapUI) { return false; }
  virtual void CloseMapAndTip() {}
  virtual void ShowCongratulations() {}
};
inline Port<DungeonScenePort> flowerDungeonScene{"FlowerDungeonScene"};
inline Port<DungeonScenePort> parisDungeonScene{"ParisDungeonScene"};

struct CollectRoomGuidesPort {
  virtual ~CollectRoomGuidesPort() = default;
  // True when it has started the guide.
  virtual bool CheckOrExecuteOpenRoomGuide() { return false; }
  // Hears of every guide row that is finished.
  virtual void FinishGuide(int rowId) {}
};
inline Port<CollectRoomGuidesPort> collectRoomGuides{"CollectRoomGuides"};

// How a screw level was left.
enum class EGameBackToHomeType { None, FromSetting, FromVictory };

// The tester's tools. Only a debug build has them, and only one started for a tester makes them.
struct DebugConsolePort {
  virtual ~DebugConsolePort() = default;
  // Puts the tools' trigger in the bottom right corner, below the app's node, which lives across scenes.
  virtual void Start(Node& app) {}
};
inline Port<DebugConsolePort> debugConsole{"DebugConsole"};

}  // namespace velmora
