#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "engine/tweens/ease.h"
#include "engine/tweens/tween.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "modes/screw/core/utils/small_tools.h"

namespace velmora {
class Animator;
class Camera;
class HingeJoint2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace velmora

namespace velmora::ScrewScripts::Framework {
class TimerTask;
}

namespace velmora::ScrewScripts {

// Moves its node to a point in a given time, then calls back once. A move started before the last one ends takes the
// node on from where it is, and every caller still hears of the arrival, in the order they asked, once it settles.
class Mover {
 public:
  void Start(Node& node, Vec3 target, float seconds, std::function<void()> arrival, Ease ease = Ease::Linear);
  // True while moving. Call once a frame.
  bool Tick(Node& node, float deltaTime);
  bool Moving() const { return _moving; }
  // Stops where it is; nobody hears of it.
  void Stop();

 private:
  Vec3 _from{0};
  Vec3 _to{0};
  float _seconds = 0;
  float _elapsed = 0;
  Ease _ease = Ease::Linear;
  bool _moving = false;
  std::vector<std::function<void()>> _arrivals;
};

// A screw on the board: taken by a tap, it flies to its hole.
class ScrewItem : public Component, public PointerClickHandler {
 public:
  FIELDS(ScrewItem);

  // Shows the screw's head, its shape and its thread in its colour.
  void Init(ScrewItemData& data);
  // The picture of a kind of head in a colour; none for a kind outside the four.
  static std::string GetShapeSpriteName(EScrewShape shape, int color);
  ScrewItemData* Data() const { return _data; }
  // Out of its hole, across to the given one and into it: the arrival is told once it has landed.
  void StartMove(HoleItemBase& hole, std::function<void()> arrival);
  bool IsMoving() const { return _mover.Moving() || _showTimer || _hideTimer; }
  // In front of everything on the board.
  void SetTopLayer();
  // The shape over the head over the thread.
  void SetDefaultSpriteRenderer();
  // Ends the flight and the hop without telling anyone.
  void Dispose();
  // The tap: `force` passes over an aimed hammer.
  void OnClick(bool force = false);
  void OnPointerClick(const PointerEvent& event) override;
  // On the first level a tap sends the guide hand away for a while.
  void OnCheckShowHand();
  // Hops in place, deaf to taps until it lands: its rope's other end cannot go yet.
  void Jump();
  bool IsJumping() const { return static_cast<bool>(_timerJump); }
  // Back to the bomb's tick after a hop.
  void OnScrewAnimReturn();
  // Releases what the screw holds of the board.
  void Release();
  // Shows another head and colour, with a little swell.
  void ChangeScrewColor(EScrewShape shape, int color);
  // The head and its shape swell and settle, on the game's clock.
  void ScrewScaleAnim();
  bool IsSwelling() const { return static_cast<bool>(_tweenScale); }

  static constexpr const char* kJumpState = "Screw_Jump";
  // What a screw flying into a box adds to its drawing order.
  static constexpr int kInBoxOrder = 11111;
  // Takes over the obstacles of a swap-rope partner and wears their pieces.
  void ChangeScrewPlay(const std::map<EAdditionalPlayType, std::shared_ptr<AdditionalPlayBase>>& list);

  // Set by the game manager: what a tap on a screw does.
  static inline std::function<void(ScrewItem&, bool)> onTap;
  // Once, at the end of the next flight.
  std::function<void()> onArrived;

 private:
  void Update() override;

  void OnDestroy() override;
  void ShowLooks();
  void WaitThen(std::shared_ptr<Framework::TimerTask>& task, float seconds, std::function<void()> then);

  ScrewItemData* _data = nullptr;
  Mover _mover;
  std::shared_ptr<Framework::TimerTask> _showTimer;
  std::shared_ptr<Framework::TimerTask> _hideTimer;
  std::shared_ptr<Framework::TimerTask> _timerJump;
  Tween _tweenScale;
};

// The three colours of a kind of panel, from its row of the panel colour table; white without a row.
struct PanelColors {
  Color panel{1, 1, 1, 1};
  Color shadow{0, 0, 0, 0.33f};
  Color edge{1, 1, 1, 1};
};
PanelColors PanelColorsOf(int colorType);

// Shows the backdrop of a level's Bg behind the board, covering the camera's whole view; a number with no picture of
// its own takes the first.
void ShowBackdrop(Camera& camera, int bg);
// Reads and decodes the backdrop on other threads, ahead of the level that shows it.
void PreloadBackdrop(int bg);
// It is decoded and on the renderer.
bool IsBackdropReady(int bg);
inline constexpr const char* kBackdropFolder = "ScrewExport/Textures/ScrewMatch/Bg/";

// A panel: a body of the flat world, pinned at its screws, that leaves the level once it has fallen off the screen.
class PanelItem : public Component {
 public:
  FIELDS(PanelItem);

  // Shows the picture of the panel's outline; false, leaving the picture as it was, when its outline has none.
  bool SetShape(const PanelData& data);
  // Stretches the plain shape over an outline that has no picture of its own: `size` is the outline's.
  void SetPlainShape(Vec2 size);
  // Paints the panel and the rims of its holes in its kind's colours and hangs it in the flat world.
  void Init(PanelItemData& data, const std::vector<Ref<Node>>& holes);
  PanelItemData* Data() const { return _data; }
  void Release() { _data = nullptr; }
  // Gravity 1 when on, none when off.
  void SetGravity(bool on);
  // Pins the panel to the world at a hole, for that screw.
  void Pin(int screwId, Node& hole);
  // Lets go of the screw's pin; with none left the panel falls.
  void Unpin(int screwId);
  int PinCount() const { return static_cast<int>(_pins.size()); }
  const PanelColors& Colors() const { return _colors; }
  // Twice as far below the middle as the view's bottom edge: it has left the board.
  float FallenBelow() const { return 2 * _screenBottomY; }
  static inline std::function<void(PanelItem&)> onFallen;

  static constexpr float kGravityScale = 2;
  // The atlas of the outlines' pictures, each named for its outline.
  static constexpr const char* kShapeAtlas = "SMPanelShape";

 private:
  void Update() override;
  Ref<SpriteRenderer> Picture() const;

  PanelItemData* _data = nullptr;
  Ref<Rigidbody2D> rigid;
  float _screenBottomY = -ScrewMatchConst::GameCameraSize;
  bool isWork = true;
  PanelColors _colors;
  std::map<int, Ref<HingeJoint2D>> _pins;
};

// A hole of the buffer row or of a box.
class HoleItemBase : public Component {
 public:
  FIELDS(HoleItemBase);

  void Init(ScrewHoleItemData& data) { _data = &data; }
  ScrewHoleItemData* Data() const { return _data; }
  // How the hole looks once a screw has landed in it.
  virtual void SetDefaultShow() {}

 private:
  ScrewHoleItemData* _data = nullptr;
};

// A hole of a box. One that takes a single kind of head shows that head's outline in the box's colour until a screw
// lands in it.
class HoleItem_ScrewBox : public HoleItemBase {
 public:
  DERIVED_FIELDS(HoleItem_ScrewBox, HoleItemBase, spriteRenderer_star);

  void SetHole(int color);
  void SetDefaultShow() override;

 private:
  Ref<SpriteRenderer> spriteRenderer_star;
};

// A box: moves along the box row, and opens when it leaves full.
class ScrewBoxItem : public Component {
 public:
  FIELDS(ScrewBoxItem);

  // Dresses the box in its colour and sizes it for its holes, with one cap lock for two holes, else two.
  void Init(ScrewBoxItemData& data);
  ScrewBoxItemData* Data() const { return _data; }
  // Waits for the open clip, closing the lid first when the box is full and one of the active ones (the first of them
  // also shakes the phone), then slides to the target.
  void StartMove(Vec3 target, bool isInCurScrewBoxIndex, bool isFirstCanMoveScrewBox, std::function<void()> arrival);
  void Dispose();
  // Lets go of its level: a wait or a slide still running ends where it is, and nobody hears of it.
  void Release();

  static constexpr const char* kOpenState = "ScrewBoxItem_Open";
  static constexpr const char* kCapLock = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/ScrewBoxCapLockItem";
  static float BoxWidth(int holes) { return static_cast<float>(holes - 2) * 1.5f + 3.5f; }
  // Levels give a box 2 to 4 holes.
  static constexpr int kMostBoxHoles = 4;

 private:
  void Update() override;
  void OnDestroy() override { Dispose(); }
  void Slide(Vec3 target, std::function<void()> arrival);

  ScrewBoxItemData* _data = nullptr;
  Ref<SpriteRenderer> _boxRenderer;
  Ref<SpriteRenderer> _capRenderer;
  Ref<SpriteRenderer> _handleRenderer;
  Ref<Node> effect2;
  Ref<Node> effect3;
  Ref<Node> effect4;
  Ref<Animator> ani;
  std::shared_ptr<Framework::TimerTask> _finishTimer;
  std::shared_ptr<Framework::TimerTask> _vibrateTimer;
  // Waits of earlier moves that were still running when another began: each still slides and reports.
  std::vector<std::shared_ptr<Framework::TimerTask>> _earlierFinishes;
  Mover _mover;
};

// Keeps a shadow on its owner: the owner's place plus an offset, and the owner's turn.
class ShadowFollow : public Component {
 public:
  FIELDS(ShadowFollow, Parent, Offset);

  Ref<Node> Parent;
  Vec3 Offset{0};

 private:
  void Update() override;
};

// A swap rope between two screws: a row of links in the two screws' colours, which trade places at each exchange, and
// which breaks link by link from one end when a screw of the pair leaves.
class SwapRopeItem : public Component {
 public:
  FIELDS(SwapRopeItem);

  void SetSpriteCount(int count);
  void SetColor(Color top, Color bottom);
  void ChangeColor();
  void CloseChangeColor();
  void OnDisaper(bool isLeft);
  void DestroySelf() { OwnNode().Destroy(); }
  int SegmentCount() const { return static_cast<int>(_spriteRenderersList.size()); }
  bool IsChanged() const { return isChanged; }

  static constexpr float kStepSeconds = 0.06f;
  static constexpr float kChangeSeconds = 1.5f;

 protected:
  void Awake() override { FindSegments(); }
  void Update() override;
  void OnDestroy() override;

 private:
  void FindSegments();
  // Sets a value on every segment's own material.
  void SetOnSegments(const std::function<void(Material&)>& set);

  Ref<SpriteRenderer> _spriteRenderer;
  std::vector<Ref<SpriteRenderer>> _spriteRenderersList;
  std::vector<Ref<Node>> _spriteShadowObjList;
  Ref<SpriteGridTools> _spriteGridTools;
  std::shared_ptr<Framework::TimerTask> _timerDisapear;
  std::shared_ptr<Framework::TimerTask> _timerSwapEnding;
  std::shared_ptr<Framework::TimerTask> _timerChange;
  bool isChanged = false;
};

}  // namespace velmora::ScrewScripts
