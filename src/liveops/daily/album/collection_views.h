#pragma once

#include <vector>

#include "configs/rows/challenge_rows.h"
#include "configs/rows/level_rows.h"
#include "engine/render/sprite.h"
#include "framework/events/game_events.h"
#include "home/lobby/super_main_controller.h"

namespace velmora {

class ColumnLayout;
class ContentSizeFitter;
class Toggle;
class UIDailyChallengePicsController;

// A page of the album: a scrolling column of rows made from its template.
class UICollectionBase : public Component {
 public:
  virtual void Show() {}
  virtual void Hide() {}

 protected:
  void Awake() override;
  Ref<Node> Template();

  Ref<Node> _contentTran;
  Ref<ColumnLayout> _verticalLayoutGroup;
  Ref<ContentSizeFitter> _contentSizeFitter;
};

// A collected face, or its locked place.
class UICollectionItemTile : public Component {
 public:
  void RefreshView(int tileId, SpritePtr lock, SpritePtr background);

 private:
  int _tileId = 0;
};

// A background of the board, which the player picks for the levels to come.
class UICollectionItemBg : public Component {
 public:
  void RefreshView(int themeId);
  void RefreshSelectState();
  void OnSelectCilck();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSelected(const Game::EventData&) { RefreshSelectState(); }

  RowPtr<TableThemeConf> _themeConfig;
};

// A row of the album: its themes on top, its faces below.
class UICollectionItem : public Component {
 public:
  static constexpr int OnlyTileTop = 98;
  static constexpr int FullTop = 420;

  void RefreshView(const RowPtr<TableCollectionConf>& row);

 private:
  RowPtr<TableCollectionConf> _config;
  std::vector<Ref<UICollectionItemBg>> _itemBgs;
  std::vector<Ref<UICollectionItemTile>> _itemCells;
};

// A month of the calendar: its faces, its picture with the pieces won, and the way into it.
class UICollectionChallengeItem : public Component {
 public:
  void RefreshView(const RowPtr<TableChallengeCollection>& row);

 protected:
  void Awake() override;

 private:
  void OnCalendarClick();

  RowPtr<TableChallengeCollection> _config;
  std::vector<Ref<UICollectionItemTile>> _itemCells;
  Ref<UIDailyChallengePicsController> _picController;
};

class UICollectionNormalController : public UICollectionBase {
 public:
  void Show() override;
  void Hide() override;

 private:
  Routine ShowRows();

  std::vector<Ref<UICollectionItem>> _items;
  bool _frozen = false;
};

class UICollectionChallengeController : public UICollectionBase {
 public:
  void Show() override;
  void Hide() override;

 private:
  Routine ShowCards();
  Ref<UICollectionChallengeItem> Card(int index);

  std::vector<Ref<UICollectionChallengeItem>> _items;
};

// The album, a view of the lobby: the faces and themes collected, and the months of the calendar.
class Main_CollectionController : public SuperMainController {
 public:
  static constexpr auto kLayout = "Prefabs/Home/Lobby/Album";
  static constexpr char kSelect[] = "UICollectionSelect";
  static constexpr char kHideEnd[] = "UICollectionHideEnd";

  static Ref<Main_CollectionController> AddTo(Node& node);

  void Show() override;
  void Hide() override;
  void OnCollectChanged(bool);
  void OnChallengeCollectChanged(bool);

 protected:
  void Awake() override;

 private:
  void ShowPage(bool first);

  Ref<UICollectionBase> _normalController;
  Ref<UICollectionBase> _challengeController;
  Ref<Toggle> _normalToggle;
  Ref<Toggle> _challengeToggle;
};

}  // namespace velmora
