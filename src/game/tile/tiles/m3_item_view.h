#pragma once

#include <string_view>

#include "engine/input/pointer_event.h"
#include "engine/tweens/tween.h"
#include "game/tile/tiles/m3_item_movable.h"

namespace velmora {

class Collider2D;
class M3ItemGold;
class M3ItemSlot;
class SortingGroup;
class SpriteRenderer;

// A picture of the tile skin, such as a face by its number.
SpritePtr TileSprite(std::string_view name, bool mayBeMissing = false);
SpritePtr FaceSprite(int type);

// A tile on the screen, with the marker ("block") of its special kind: a bag, a curtain, glue or a gift box.
class M3ItemView : public M3ItemMovable,
                   public PointerEnterHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerExitHandler {
 public:
  static void DescribeFields(FieldBuilder<M3ItemView> fields);

  // Forgets whatever an earlier level left on this pooled node. The node is already under its layer.
  void Init(const M3ItemPtr& item, bool isLevelSecond, bool isTop);

  // The look

  void RefreshIcon();
  SpritePtr Face() const;
  void ShowIcon(bool show);
  void SetColor(Color color);
  void SetTappable(bool tappable);
  // With `useAction` the tile has just been uncovered: the mask fades, and a bag falls off.
  void ShowMask(bool mask, bool useAction);
  // Darkens a tile of a full tray without covering it.
  void ShowMaskOver();
  bool MaskOn() const { return _maskOn; }
  void ShowDarkMask(bool mask);
  void TintDarkMask(Color color);
  M3ItemGold& Gold() const;
  void AddCollectView(const SpritePtr& sprite);
  // The two tiles have exchanged their faces.
  void SwapContent(M3ItemView& other);
  void StartSlotAction();
  void TweenHide();

  // Flights

  void DropTo(Vec3 seat, Action<> finished);
  void BackToCollection(Vec3 position, Action<> finished);
  // These three take a point in the layer's space.
  void BackTo(Vec3 point, Action<> finished);
  void BackToBirthPoint(Vec3 point);
  Vec3 BirthPoint(Vec3 point) const;
  void ReturnToLayer() { OwnNode().SetParent(_layer); }

  // Special tiles

  // Whether the tray may take it.
  bool CanDrop() const;
  bool CurtainClose() const { return _owner->CurCardEnum == CardEnum::Curtain_Close; }
  void HideOrShowBlockOnMe(bool show);
  void ResetToNormalCardEnum();
  // Flips an uncovered curtain, and says whether it did.
  bool DealCurtainOpenClose();
  void SetSpineAnim(std::string_view name);

  Ref<M3ItemView> TwinsM3ItemView() const;
  // Greys the glue while both of the pair are covered.
  void CheckTwinsState();
  void CantClickShake();
  // The three moments of the glue's breaking, on the tile that carries it.
  void SetTwinsBreakAnim();
  void BornGlueEfx();
  void BornGlueBreakEfx();
  // The glued pair is being taken.
  bool TwinsCollecting = false;

  // Hides the children of a gift box.
  void SetGiftBoxChildTiles();
  // An uncovered box puts out its next child when there is room below it.
  void RefreshGiftBox();
  void SetGiftClickAnim();
  // The box is putting a child out or taking one back.
  bool IsGiftBoxBusy() const { return _poppingOut || _swallowing > 0; }

 protected:
  void Awake() override;
  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override { ReleasePress(); }
  void OnPointerExit(const PointerEvent&) override { ReleasePress(); }

 private:
  void ReleasePress();
  // A tile in the holding area is as large as those in the tray.
  float RestingScale() const;
  void SetDepth(float z) { OwnNode().SetPosition(WithZ(OwnNode().Position(), z)); }

  Ref<Node> MakeBlock(std::string_view path) const;
  void AddSpBlockToMe();
  void RemoveSpFromMe();
  void ReleaseBag();
  Routine ShakeWith(Ref<M3ItemView> partner);

  void TriggerGiftBox(std::string_view trigger);
  void RefreshGiftShowCounts();
  Routine GiftPopOneItem();
  Routine VanishGiftBox();
  void GiftEatBackItem();
  Routine Swallow(M3ItemPtr child);

  Ref<Node> _body;
  Ref<SpriteRenderer> _icon;
  Ref<SpriteRenderer> _mask;
  Ref<SpriteRenderer> _darkMask;
  Ref<M3ItemSlot> _slot;
  Ref<M3ItemGold> _gold;
  Ref<Node> _collect;
  Ref<SpriteRenderer> _collectIcon;
  // The marker's anchor.
  Ref<Node> _putDot;
  Ref<Collider2D> _collider;
  Ref<SortingGroup> _sortingGroup;

  Ref<Node> _layer;
  Ref<Node> _block;
  Color _maskColor;
  Tween _maskFade;
  RoutineHandle _pop;
  RoutineHandle _vanish;
  // Takes to sit out before the curtain flips.
  int _waitTurns = 1;
  // Children on their way back in: two quick undos overlap.
  int _swallowing = 0;
  bool _maskOn = false;
  bool _pressed = false;
  bool _shaking = false;
  bool _glueBroken = false;
  bool _poppingOut = false;
};

}  // namespace velmora
