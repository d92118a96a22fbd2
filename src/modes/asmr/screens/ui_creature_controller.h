#pragma once

#include <vector>

#include "engine/layout/layout.h"
#include "framework/events/event_dispatcher.h"
#include "modes/asmr/model/asmr_model.h"
#include "ui/windows/ui_window.h"

namespace velmora {
class Animator;
class BaseEvent;
class Button;
class Figure;
class Text;
}  // namespace velmora

namespace velmora::ASMR {

// The character of the care levels, whose skin grows with the creature levels done. The lobby's mode button shows it
// too.
class AsmrGril : public Component {
 public:
  static std::string SkinName(int stage) { return "L" + std::to_string(stage) + "_android"; }
  // The stage of the level that is unlocked: one less than its id until it is finished, at most the last creature.
  static int StageOf(int unLockId);

  void ShowSpineGirlState(int unLockId);
  void ShowSkin(const std::string& name);
  const std::string& ShownSkin() const;

 protected:
  void Awake() override;

 private:
  Ref<Figure> _spineGirl;
};

class MainCell;

// The later levels, as a column of cells on the lobby's second page. It makes the records of levels just reached.
class UIMainController : public Component {
 public:
  static inline int lastShowIndex = 0;
  static constexpr float kCellGap = 25;

  void RefreshUI();
  void ScrollToIndex(int index);
  void ScrollToIndexQuick(int index);
  void CloseBI();
  void RefreshReminder();
  void SetReminder();
  // The download state of each cell, while a download runs.
  void RefreshDownloads();

  const std::vector<Ref<MainCell>>& Cells() const { return _mainCells; }
  int CurrentCanPlayID() const { return currentCanPlayID; }
  int CurrentMaxUnlockID() const { return currentMaxUnlockID; }
  float ItemHeight() const { return itemHeight; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  Routine Scroll(int index, bool animate);
  // The content's anchored y that brings the cell at `index` to the top of the view: the canvas's y grows upward, so
  // the content rises by a cell and its gap for each cell above.
  float PositionOf(int index) const { return itemHeight * static_cast<float>(index); }

  Ref<Node> _rootNode;
  Ref<Node> _content;
  float viewPortHeight = 0;
  float itemHeight = 0;
  LayoutPtr _levelItem_prefab;
  std::vector<Ref<MainCell>> _mainCells;
  int currentCanPlayID = 0;
  int currentMaxUnlockID = 0;
  Ref<Node> GuideLevel2;
  Ref<MainCell> GuideLevel2Script;
};

// One later level: its number, picture, rewards, lock, reminder and a play, replay or download button.
class MainCell : public Component {
 public:
  void InitData(RowPtr<Level> levelConfig, LevelInfoPtr sleveInfo, bool pre_Entered);
  bool IsUnlock() const { return unlock; }
  Ref<Node> GuidePlayButton() const { return _playButton; }
  const RowPtr<Level>& Row() const { return _levelConfig; }
  const LevelInfoPtr& Record() const { return _sLevelInfo; }
  bool IsPreEntered() const { return _isPreEntered; }

  void RefreshReminder();
  void SetReminder();
  void InitDownload();
  void RefreshDownloadCount();
  void RefreshDownloadResult(bool success);
  void OnClickDownLoad();
  void GuideClickPlay();

 protected:
  void Awake() override;

 private:
  void OnClickPlay();
  void OnVersionFailed(const BaseEvent& event);
  void StartBundleDownload();
  void DownloadFailed();
  void DownloadSucceeded();
  void SetActive(const Ref<Node>& node, bool active);
  Ref<Node> Part(std::string_view path);

  Ref<Text> _tileText;
  Ref<Node> _bg;
  Ref<Node> _reward_obj;
  Ref<Node> _rewardIcon;
  Ref<Text> _rewardCount;
  Ref<Node> _rewardIcon1;
  Ref<Text> _rewardCount1;
  Ref<Node> _levelClear_obj;
  Ref<Node> _iconImage;
  Ref<Node> _playButton;
  Ref<Node> _replayButton;
  Ref<Node> _downloadButton;
  Ref<Text> _download_count_txt;
  Ref<Node> _decGroup;
  Ref<Text> _decUnlockText;
  Ref<Node> _lock_obj;
  Ref<Node> _lock_desc_obj;
  Ref<Node> _targ_pass_obj;
  Ref<Node> _targ_getReward_obj;
  Ref<Node> _redPoint_obj;
  Ref<Node> _download_redPoint_obj;
  RowPtr<Level> _levelConfig;
  LevelInfoPtr _sLevelInfo;
  bool unlock = false;
  bool _isPreEntered = false;
  bool isClick = false;
  EventSubscriptions _listening;
  // Pending bundles of the running download, and whether one failed.
  int _pending = 0;
  bool _failed = false;
};

// The mode's lobby: the character, the node of the creature level to play, its quick play, the intro and the list.
class UICreatureController : public UIWindowController {
 public:
  // A page is as wide as the screen, whatever its shape.
  float PageWidth() const;

  int UnlockId() const { return _unLockId; }
  int Page() const { return _nowPage; }
  Ref<UIMainController> List() const { return mc; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void OnRectChanged() override;

 private:
  void SetArrows();
  void ShowPage(int page);
  // The list's page stands just beyond the screen's right edge, and the page shown fills the screen.
  void PlacePages();
  void SetLevelNodes();
  void SetQuickPlayState();
  void CheckEndEffect();
  void LockedFeedback();
  void OnNodeClick();
  void OnQuickPlay();
  void OnSkip();
  void OnCloseClick();
  Routine Intro();
  Routine EndEffect();

  Ref<Node> _uiLevelList;
  Ref<Node> _content;
  Ref<Node> _spineGroup;
  Ref<Animator> _spineAnimator;
  Ref<Node> _btnLeft;
  Ref<Node> _btnRight;
  Ref<Node> _btnSkip;
  Ref<Node> _quickPlayAsmr;
  Ref<Node> _quickPlayAsmrGray;
  Ref<Text> _decUnlockText;
  Ref<Animator> _animator;
  int _nowPage = 0;
  std::vector<Ref<Node>> _levelNodes;
  Ref<AsmrGril> _spineGirl;
  int _unLockId = 1;
  Ref<UIMainController> mc;
  bool _introRunning = false;
};

}  // namespace velmora::ASMR
