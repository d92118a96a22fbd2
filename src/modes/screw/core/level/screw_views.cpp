/*
 * Shows and moves the pieces of the screw board: screws, panels, box holes, boxes, swap ropes and
 * the picture behind them. A moving piece plays a clip, waits out its length on a timer, and then
 * slides with a Mover that its Update advances. On landing it first corrects its mark in the level
 * data and then calls back, so the turn's logic finds it at rest. Flights and slides run on
 * unscaled time. Release cuts a screw or a box off from its data and drops its pending timers and
 * callbacks.
 */
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/small_tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/layout/layout.h"

#include "engine/input/collider_2d.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/events/game_events.h"
#include "framework/scene/backdrop.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/framework/timer.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/screw_match_game_manager_base.h"
#include "modes/screw/core/level/screw_match_game_manager_factory.h"
#include "modes/screw/core/utils/client_utils.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/haptics.h"

namespace velmora::ScrewScripts {

// Starts from wherever the node is now, towards a target in its parent's space. A start during a
// move replaces the target but keeps the arrivals already waiting: two starts in a row give one
// landing that runs both callbacks, so no one who counts landings is left short.
void Mover::Start(Node& node, Vec3 target, float seconds, std::function<void()> arrival, Ease ease) {
  _from = node.LocalPosition();
  _ease = ease;
  _to = target;
  _seconds = seconds;
  _elapsed = 0;
  _moving = true;
  if (arrival) _arrivals.push_back(std::move(arrival));
}

// The node stays where it is, and the waiting arrivals are dropped without being called.
void Mover::Stop() {
  _moving = false;
  _arrivals.clear();
}

// True while the move goes on; false when idle and on the tick that lands.
bool Mover::Tick(Node& node, float deltaTime) {
  if (!_moving) return false;
  _elapsed += deltaTime;
  // Held at 1 so that a long frame ends on the target: a move of 0.3 seconds with ticks of 0.2
  // goes to 0.67 and then 1, not 1.33. A move of no length lands on its first tick.
  const float t = _seconds > 0 ? std::min(1.0f, _elapsed / _seconds) : 1.0f;
  node.SetLocalPosition(_from + (_to - _from) * (_ease == Ease::Linear ? t : Evaluate(_ease, t)));
  if (t < 1) return true;
  // Cleared before the arrivals run, because one that starts a new move sets it again.
  _moving = false;
  // An arrival may start the next move, whose own arrival then waits for that one.
  for (auto& arrival : std::exchange(_arrivals, {})) arrival();
  return false;
}

// Screws

void ScrewItem::Init(ScrewItemData& data) {
  // The data is not owned here; Release must come before it goes away.
  _data = &data;
  ShowLooks();
}

// The plain shape is drawn as a cross: Normal in colour 3 gives Screw_Shape_Cross_3. An unknown
// shape gives an empty name, which ShowLooks passes over.
std::string ScrewItem::GetShapeSpriteName(EScrewShape shape, int color) {
  switch (shape) {
    case EScrewShape::Normal: return fmt::format("Screw_Shape_Cross_{}", color);
    case EScrewShape::Star: return fmt::format("Screw_Shape_Star_{}", color);
    case EScrewShape::Heart: return fmt::format("Screw_Shape_Heart_{}", color);
    case EScrewShape::Triangle: return fmt::format("Screw_Shape_Triangle_{}", color);
  }
  return {};
}

// Dresses the head and pole from the data as it is now, so it can be called again after a change.
// Parts that are missing are skipped.
void ScrewItem::ShowLooks() {
  if (!_data) return;
  const ScrewData& data = _data->GetScrewData();
  const auto show = [this](std::string_view path, const std::string& name) {
    const Ref<Node> part = OwnNode().Find(path);
    const Ref<SpriteRenderer> sprite = part ? part->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
    if (!sprite || name.empty()) return;
    sprite->SetSprite(ClientUtils::LoadAtlasSprite("SMGamePlay", name));
    sprite->SetColor(Color(1, 1, 1, 1));
  };
  show("ScrewBody/Shape", GetShapeSpriteName(data.screwShape, data.colorType));
  show("ScrewBody/Hat", fmt::format("Screw_Hat_{}", data.colorType));
  show("Pole", fmt::format("Screw_Pole_{}", data.colorType));
}

// A flight has four steps, each started by the end of the one before: the opening clip, the slide,
// the closing clip and the landing.
void ScrewItem::StartMove(HoleItemBase& hole, std::function<void()> arrival) {
  if (!_data) return;
  const ScrewHoleItemData* target = hole.Data();
  const EScrewHoleBelongType kind = target ? target->ScrewHoleBelongType() : EScrewHoleBelongType::None;
  const bool intoBox = kind == EScrewHoleBelongType::ScrewBoxHole;
  // Marks the screw as in flight from the first clip on. HandleScrewBox passes over marked screws,
  // and the landing takes the mark off.
  _data->movingToScrewHoleType = kind;
  SetTopLayer();
  if (intoBox) ClientUtils::SetOrderInLayer(OwnNode(), kInBoxOrder, false, true);
  // Out of its hole with a turn, across, and a turn into the new one.
  const char* opening = intoBox ? "Screw_open3" : Random::Range(0, 2) == 0 ? "Screw_Open1" : "Screw_open2";
  const char* closing = intoBox ? "Screw_Hide3_3" : "Screw_hide";
  const Ref<Animator> ani = OwnNode().Get<Animator>();
  if (ani) ani->Play(opening);
  // The screw travels with its hole from now on, a leaving box included.
  OwnNode().SetParent(&hole.OwnNode(), true);
  const auto land = [this, arrival] {
    _hideTimer = nullptr;
    // The mark goes first, since the last landing of a group runs HandleScrewBox, which must see
    // this screw as landed. onArrived is taken out before it is called, so it serves one flight.
    if (_data) _data->movingToScrewHoleType = EScrewHoleBelongType::None;
    if (auto landed = std::exchange(onArrived, nullptr)) landed();
    if (arrival) arrival();
  };
  const auto closeIn = [this, ani, closing, land] {
    if (ani) ani->Play(closing);
    WaitThen(_hideTimer, AnimatorUtils::GetAnimationClipLength(ani.Get(), closing), land);
  };
  WaitThen(_showTimer, AnimatorUtils::GetAnimationClipLength(ani.Get(), opening), [this, closeIn] {
    _showTimer = nullptr;
    // The target is in the space of the hole, the screw's parent by now, so the screw ends at the
    // hole's centre even if its box moves meanwhile.
    _mover.Start(OwnNode(), Vec3(0, 0, -0.1f), ScrewMatchConst::ScrewMoveTime, closeIn, Ease::OutQuad);
  });
}

// Runs the next step after a wait and keeps the timer in the given slot, where Dispose can cancel
// it. Without timers, or for a clip of no length, the step runs at once, so a flight cannot get
// stuck.
void ScrewItem::WaitThen(std::shared_ptr<Framework::TimerTask>& task, float seconds, std::function<void()> then) {
  Framework::Timer* timers = GameGlobal::Timer();
  if (!timers || seconds <= 0) return then();
  task = timers->Register(seconds, {.ignoreTimeScale = true, .onComplete = Guard(this, std::move(then))});
}

// Puts the parts back in their order: the shape over the hat over the pole.
void ScrewItem::SetDefaultSpriteRenderer() {
  for (const auto& [path, order] : {std::pair{"ScrewBody/Shape", 27}, {"ScrewBody/Hat", 26}, {"Pole", 25}})
    if (const Ref<Node> part = OwnNode().Find(path))
      if (const Ref<SpriteRenderer> sprite = part->Get<SpriteRenderer>()) sprite->SetSortingOrder(order);
}

// Brings the screw one unit from the camera, to z -9 for a camera at -10, and onto the top layer.
// Without a camera only the layer changes.
void ScrewItem::SetTopLayer() {
  ScrewMatchGameManagerBase* manager = ScrewMatchGameManagerFactory::Instance().GetScrewMatchGameManager();
  const ScrewMatchDataBase* level = manager ? manager->GetInGameData() : nullptr;
  if (const Camera* camera = level ? level->GameCamera() : nullptr)
    ClientUtils::SetPositionZ(OwnNode(), camera->OwnNode().Position().z + 1);
  ClientUtils::SetSortingLayer(OwnNode(), ScrewMatchConst::SortingLayer_Top, true);
}

void ScrewItem::OnClick(bool force) {
  if (onTap) onTap(*this, force);
}

void ScrewItem::OnPointerClick(const PointerEvent&) {
  OnClick(false);
  OnCheckShowHand();
}

// Tells the level's listeners that a screw was clicked, in level 1 of the main game. It follows
// each pointer click there, whether or not the tap could move the screw.
void ScrewItem::OnCheckShowHand() {
  if (ScrewMatchGameManagerFactory::Instance().gameType != ScrewMatchGameType::MainGame) return;
  ScrewMatchGameManagerBase* manager = ScrewMatchGameManagerFactory::Instance().GetScrewMatchGameManager();
  if (!manager || manager->GetCurLevel() != 1) return;
  Game::EventManager::Instance().ScrewMatchGameDispatcher().DispatchEvent(ScrewMatchEventConst::CheckShowHand,
                                                                          {.Boolean = true});
}

// The screw hops in place to show that it cannot go. Its collider is off for the length of the
// clip, so taps cannot start the hop over.
void ScrewItem::Jump() {
  const Ref<Node> body = OwnNode().Find("ScrewBody");
  const Ref<Collider2D> touch = body ? body->Get<Collider2D>() : Ref<Collider2D>();
  if (touch) touch->SetEnabled(false);
  const Ref<Animator> ani = OwnNode().Get<Animator>();
  if (ani) ani->Play(kJumpState);
  const auto land = [this, touch] {
    _timerJump = nullptr;
    OnScrewAnimReturn();
    if (touch) touch->SetEnabled(true);
  };
  // One landing at a time: the earlier one would switch the collider on in the middle of the new
  // hop.
  if (_timerJump) _timerJump->Dispose();
  Framework::Timer* timers = GameGlobal::Timer();
  // Without timers the landing runs at once, or the screw would stay deaf to taps.
  if (!timers) return land();
  _timerJump = timers->Register(AnimatorUtils::GetAnimationClipLength(ani.Get(), kJumpState),
                                {.ignoreTimeScale = true, .onComplete = Guard(this, land)});
}

// Gives the head back its bomb's idle clip after another one has played: one step left has a clip
// of its own, two or more share the other. Without a bomb, or with no steps left, the head is left
// as it is.
void ScrewItem::OnScrewAnimReturn() {
  const auto* bomb = _data ? _data->GetAdditionPlay<AdditionalPlayBoom>(EAdditionalPlayType::Bomb) : nullptr;
  const Ref<Animator> ani = OwnNode().Get<Animator>();
  if (!bomb || !ani || bomb->Step() <= 0) return;
  ani->Play(bomb->Step() >= 2 ? "Screw_Boom_Idle" : "Screw_Boom_Idle1");
}

void ScrewItem::Release() {
  _data = nullptr;
  Dispose();
}

// Stopping the mover drops its arrivals, so a flight cut short reports no landing. The slots are
// emptied, which lets Release and OnDestroy both come through here.
void ScrewItem::Dispose() {
  _mover.Stop();
  for (auto* task : {&_timerJump, &_showTimer, &_hideTimer}) {
    if (*task) (*task)->Dispose();
    *task = nullptr;
  }
}

void ScrewItem::OnDestroy() { Dispose(); }

void ScrewItem::ChangeScrewColor(EScrewShape shape, int color) {
  if (!_data) return;
  // The data is changed first, because ShowLooks reads the shape and colour from it.
  ScrewData& data = _data->GetScrewData();
  data.screwShape = shape;
  data.colorType = color;
  ShowLooks();
  ScrewScaleAnim();
}

// Swells the head to 1.2 times its size in a quarter of a second and back in another. Unlike the
// flights it follows the game's time scale. The hat's tweens begin from the shape's OnStart so
// that both run in step.
void ScrewItem::ScrewScaleAnim() {
  constexpr float kSwell = 1.2f;
  constexpr float kSeconds = 0.25f;
  const Ref<Node> shape = OwnNode().Find("ScrewBody/Shape");
  const Ref<Node> hat = OwnNode().Find("ScrewBody/Hat");
  if (!shape) return;
  // The hat follows the shape, out and back.
  _tweenScale = Tweens::Scale(shape.Get(), Vec3(kSwell), kSeconds)
                    .SetUnscaled(false)
                    .OnStart([hat] {
                      if (hat) Tweens::Scale(hat.Get(), Vec3(kSwell), kSeconds).SetUnscaled(false);
                    })
                    .OnComplete(Guard(this, [this, shape, hat] {
                      _tweenScale = nullptr;
                      if (!shape) return;
                      Tweens::Scale(shape.Get(), Vec3(1), kSeconds).SetUnscaled(false).OnStart([hat] {
                        if (hat) Tweens::Scale(hat.Get(), Vec3(1), kSeconds).SetUnscaled(false);
                      });
                    }));
}

// Gives the screw another set of obstacles and moves their pieces over to it. An empty list
// changes nothing.
void ScrewItem::ChangeScrewPlay(const std::map<EAdditionalPlayType, std::shared_ptr<AdditionalPlayBase>>& list) {
  if (!_data || list.empty()) return;
  _data->SetAdditionalPlayList(list);
  const Ref<Node> body = OwnNode().Find("ScrewBody");
  for (const auto& [kind, play] : _data->AdditionalPlayList()) {
    // A swap rope's piece is not moved onto the screw.
    if (kind == EAdditionalPlayType::SwapRope || !play || !play->HasGo()) continue;
    const bool onTheHead = kind == EAdditionalPlayType::Ice || kind == EAdditionalPlayType::Switch ||
                           kind == EAdditionalPlayType::Bomb || kind == EAdditionalPlayType::Lock ||
                           kind == EAdditionalPlayType::LockKey;
    const Ref<Node> piece = play->GetAdditionalPlayGo();
    // Pieces worn on the head go under the body and so follow its clips; the others hang on the
    // screw itself. The world place is kept here, so the z read on the next line is the old depth
    // seen from the new parent, and only x and y snap to the centre.
    piece->SetParent(onTheHead && body ? body.Get() : &OwnNode(), true);
    piece->SetLocalPosition(Vec3(0, 0, piece->LocalPosition().z));
  }
  // The head ticks as the bomb it now wears, or rests without one; a bomb taken over settles at its own size.
  const auto* bomb = _data->GetAdditionPlay<AdditionalPlayBoom>(EAdditionalPlayType::Bomb);
  const char* state = !bomb || bomb->Step() <= 0 ? "Screw_Default"
                      : bomb->Step() == 1        ? "Screw_Boom_Idle1"
                                                 : "Screw_Boom_Idle";
  const Ref<Animator> ani = OwnNode().Get<Animator>();
  if (ani) ani->Play(state);
  if (!bomb || !bomb->HasGo()) return;
  const Ref<Node> piece = bomb->GetAdditionalPlayGo();
  // No slot holds this timer, so the callback checks for itself that the piece is still there.
  const auto settle = [piece] {
    if (piece && !piece->IsDoomed()) piece->SetLocalScale(Vec3(1));
  };
  const float seconds = AnimatorUtils::GetAnimationClipLength(ani.Get(), state);
  Framework::Timer* timers = GameGlobal::Timer();
  if (!timers || seconds <= 0) return settle();
  timers->Register(seconds, {.onComplete = Guard(this, settle)});
}

void ScrewItem::Update() {
  // Unscaled like the timers in StartMove; otherwise a stopped time scale would leave the screw
  // between two holes.
  _mover.Tick(OwnNode(), Time::UnscaledDeltaTime());
  // A bomb's fuse burns while nothing covers its screw.
  if (_data && _data->ScrewPlaceType() == EScrewPlaceType::Panel)
    if (auto* bomb = _data->GetAdditionPlay<AdditionalPlayBoom>(EAdditionalPlayType::Bomb))
      bomb->OnIsShowFire(_data->IsUncovered());
}

// Panels

PanelColors PanelColorsOf(int colorType) {
  // The colours keep their defaults when the settings or the row cannot be found.
  PanelColors colors;
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const RowPtr<TablePanelColorCfg> row = configs ? configs->GetConfig<TablePanelColorCfg>(colorType) : nullptr;
  if (!row) return colors;
  colors.panel = ColorUtils::Hex2Color(row->colorPanel);
  colors.shadow = ColorUtils::Hex2Color(row->colorShadow);
  colors.edge = ColorUtils::Hex2Color(row->colorEdge);
  return colors;
}

Ref<SpriteRenderer> PanelItem::Picture() const {
  const Ref<Node> picture = OwnNode().Find("Body/Picture");
  return picture ? picture->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
}

// False means that no picture was found under the name, and the panel then keeps the one it had.
bool PanelItem::SetShape(const PanelData& data) {
  const Ref<SpriteRenderer> picture = Picture();
  SpritePtr shape =
      picture ? ClientUtils::LoadAtlasSprite(kShapeAtlas, data.panelShapeSpriteName, false, true) : nullptr;
  if (!shape) return false;
  picture->SetSprite(std::move(shape));
  picture->SetDrawMode(SpriteDrawMode::Simple);
  return true;
}

// Fits the stretchable picture to a size: a face of 2 by 1 gets a picture of 2.48 by 1.48, which
// leaves 0.24 on each side.
void PanelItem::SetPlainShape(Vec2 size) {
  // The plain picture has the same room for the drop around its face as the outlines' own.
  constexpr float kRoom = 0.48f;
  const Ref<SpriteRenderer> picture = Picture();
  if (!picture) return;
  picture->SetSprite(ClientUtils::LoadAtlasSprite(kShapeAtlas, "plain"));
  // Sliced, so that the corners keep their form while the middle stretches to the size set next.
  // SetShape goes back to Simple, as an outline is drawn whole.
  picture->SetDrawMode(SpriteDrawMode::Sliced);
  picture->SetSize(size + Vec2(kRoom));
}

namespace {

// Preloading, the check for readiness and showing all build the path here, so they mean the same
// picture.
std::string BackdropPath(int bg) { return fmt::format("{}Bg_{}", kBackdropFolder, bg); }

}  // namespace

void PreloadBackdrop(int bg) { ResourcesManager::Instance().PreloadPicture(BackdropPath(bg)); }

bool IsBackdropReady(int bg) { return ResourcesManager::Instance().IsPictureReady(BackdropPath(bg)); }

void ShowBackdrop(Camera& camera, int bg) {
  const Ref<Node> node = camera.OwnNode().Find(ScrewMatchConst::Name_GameBg);
  const Ref<SpriteRenderer> backdrop = node ? node->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
  if (!backdrop) return;
  auto& resources = ResourcesManager::Instance();
  SpritePtr picture = resources.LoadResource<Sprite>(BackdropPath(bg));
  // Backdrop 1 stands in for a picture that does not load.
  if (!picture) picture = resources.LoadResource<Sprite>(BackdropPath(1));
  velmora::ShowBackdrop(*backdrop, camera, std::move(picture));
  // The board changes over it in many frames that keep what stands still anew.
  camera.SetKeepsItsBackdrop(true);
}

// Ties the panel to its data, paints it, and sets up its body for the physics. It must run before
// SetGravity has an effect, since the body is found or added here.
void PanelItem::Init(PanelItemData& data, const std::vector<Ref<Node>>& holes) {
  _data = &data;
  ScrewMatchGameManagerBase* manager = ScrewMatchGameManagerFactory::Instance().GetScrewMatchGameManager();
  const ScrewMatchDataBase* level = manager ? manager->GetInGameData() : nullptr;
  if (const Camera* camera = level ? level->GameCamera() : nullptr)
    _screenBottomY = CTUtils::Viewport2World(Vec3(0, 0, 0), camera).y;
  _colors = PanelColorsOf(data.GetPanelData().colorType);
  // The separate shadow is switched off because the body's material paints the drop itself.
  if (const Ref<Node> shadow = OwnNode().Find("Shadow")) shadow->SetActive(false);
  // The body's material paints the face, its rim and the drop below in the three colours.
  if (const Ref<SpriteRenderer> body = Picture()) {
    const MaterialPtr& material = body->OwnMaterial();
    material->SetColor("_MainColor", _colors.panel);
    material->SetColor("_EdgeColor", _colors.edge);
    material->SetColor("_ShadowColor", _colors.shadow);
  }
  rigid = OwnNode().GetOrAdd<Rigidbody2D>();
  rigid->SetAngularDrag(ScrewMatchGameManagerFactory::Instance().GetPanelItemAngularDrag());
  rigid->SetGravityScale(kGravityScale);
  // The first child of a hole is its rim. It takes the panel's edge colour, fully opaque whatever
  // alpha the settings give.
  for (const Ref<Node>& hole : holes) {
    const Ref<Node> first = hole && hole->ChildCount() > 0 ? hole->ChildAt(0) : Ref<Node>();
    if (const Ref<SpriteRenderer> rim = first ? first->Get<SpriteRenderer>() : Ref<SpriteRenderer>())
      rim->SetColor(_colors.edge.WithAlpha(1));
  }
  // Last, as Update does nothing until this is set.
  isWork = true;
}

void PanelItem::SetGravity(bool on) {
  if (rigid) rigid->SetGravityScale(on ? 1.0f : 0.0f);
}

// Hangs the panel on a hinge at the hole. The hole's local position serves as the anchor, so the
// hole must lie directly in the panel's own space. Two pins hold a panel fast, one lets it swing,
// and with none it falls. An id should be pinned once, as the map keeps one joint for it.
void PanelItem::Pin(int screwId, Node& hole) {
  const Ref<HingeJoint2D> joint = OwnNode().Add<HingeJoint2D>();
  joint->SetAnchor(Vec2(hole.LocalPosition().x, hole.LocalPosition().y));
  _pins[screwId] = joint;
}

// An id that is not pinned here is ignored; OnScrewTap counts on that when it asks every panel.
void PanelItem::Unpin(int screwId) {
  const auto pin = _pins.find(screwId);
  if (pin == _pins.end()) return;
  if (pin->second) {
    // Disabled first, so the panel is let go now even if the component is removed later.
    pin->second->SetEnabled(false);
    pin->second->DestroyComponent();
  }
  _pins.erase(pin);
}

// Waits for the panel to fall out of sight, then reports it and destroys its node. isWork goes off
// first, which keeps the report to one.
void PanelItem::Update() {
  if (!isWork || !_data || OwnNode().Position().y > FallenBelow()) return;
  isWork = false;
  // Called while the data is still attached, so the listener can tell which panel fell.
  if (onFallen) onFallen(*this);
  _data = nullptr;
  OwnNode().Destroy();
}

// Holes

void HoleItem_ScrewBox::SetHole(int color) {
  // Shows the backing that tells which shape the hole takes: a heart hole in colour 2 gets
  // Background_Heart_2. A hole for normal screws has none, and the node is hidden.
  const Ref<Node> star = OwnNode().Find("StarHole");
  spriteRenderer_star = star ? star->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
  if (!spriteRenderer_star) return;
  const EScrewShape shape = Data() ? Data()->AllowPlaceScrewHoleType() : EScrewShape::Normal;
  const char* backing = shape == EScrewShape::Star       ? "Background_Star"
                        : shape == EScrewShape::Heart    ? "Background_Heart"
                        : shape == EScrewShape::Triangle ? "Background_Triangle"
                                                         : nullptr;
  star->SetActive(backing != nullptr);
  if (backing)
    spriteRenderer_star->SetSprite(ClientUtils::LoadAtlasSprite("SMGamePlay", fmt::format("{}_{}", backing, color)));
}

// Used once a screw has landed and covers the hole. The renderer is found by SetHole, so before
// that this does nothing.
void HoleItem_ScrewBox::SetDefaultShow() {
  if (spriteRenderer_star) spriteRenderer_star->OwnNode().SetActive(false);
}

// Boxes

void ScrewBoxItem::Init(ScrewBoxItemData& data) {
  // Finds the box's parts and dresses them for its colour and number of holes.
  _data = &data;
  const auto renderer = [this](std::string_view path) {
    const Ref<Node> node = OwnNode().Find(path);
    return node ? node->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
  };
  _boxRenderer = renderer("Root/kong2/Box");
  _capRenderer = renderer("Root/kong/Cap");
  _handleRenderer = renderer("Root/kong/Cap/Handle");
  effect2 = OwnNode().Find("Root/TEX/UI_shouji2");
  effect3 = OwnNode().Find("Root/TEX/UI_shouji3");
  effect4 = OwnNode().Find("Root/TEX/UI_shouji4");
  const int holes = data.HoleCount();
  // Of the three effects, the one made for this number of holes stays on.
  for (const auto& [effect, count] : {std::pair{effect2, 2}, {effect3, 3}, {effect4, 4}})
    if (effect) effect->SetActive(holes == count);
  const int color = data.ColorType();
  const auto dress = [color](const Ref<SpriteRenderer>& target, std::string_view name) {
    if (!target) return;
    // A name without a picture in this colour leaves the part as it was.
    if (SpritePtr picture = ClientUtils::LoadAtlasSprite("SMGamePlay", fmt::format("{}_{}", name, color), false, true))
      target->SetSprite(std::move(picture));
  };
  dress(_boxRenderer, "StorageBox");
  dress(_capRenderer, "BoxCover");
  dress(_handleRenderer, "BoxHandle");
  // The width follows the number of holes; the height stays as laid out.
  const float width = BoxWidth(holes);
  for (const Ref<SpriteRenderer>& sized : {_boxRenderer, _capRenderer})
    if (sized) sized->SetSize(Vec2(width, sized->Size().y));
  // Hides the locks added below as well, since they hang under the cap.
  if (_capRenderer) _capRenderer->OwnNode().SetActive(false);
  if (const Ref<Node> lockRoot = OwnNode().Find("Root/kong/Cap/CapLockRoot")) {
    // Two holes get one lock in the middle. Three get two locks at -1 and 1, and four get them at
    // -2 and 2.
    const int locks = holes == 2 ? 1 : 2;
    for (int i = 0; i < locks; ++i) {
      const auto layout = ResourcesManager::Instance().LoadResource<Layout>(kCapLock);
      const Ref<Node> lock = layout ? layout->Instantiate(lockRoot.Get()) : Ref<Node>();
      if (!lock) break;
      const float x = locks == 1 ? 0.0f : static_cast<float>(holes - 2) * (i == 0 ? -1.0f : 1.0f);
      lock->SetLocalPosition(Vec3(x, 0, 0));
      if (const Ref<SpriteRenderer> picture = lock->GetInChildren<SpriteRenderer>()) dress(picture, "Boxlock");
    }
  }
  ani = OwnNode().Get<Animator>();
}

// Starts a box on its way to a place in the world. A full box that is open plays its closing scene
// first; the others wait just as long and then slide.
void ScrewBoxItem::StartMove(Vec3 target, bool isInCurScrewBoxIndex, bool isFirstCanMoveScrewBox,
                             std::function<void()> arrival) {
  if (_data) _data->MoveAniComplete = false;
  Framework::Timer* timers = GameGlobal::Timer();
  if (_data && _data->IsFull() && isInCurScrewBoxIndex) {
    if (ani) ani->Play(kOpenState);
    // Two boxes may leave together, so the first alone brings the knock and the sound.
    if (isFirstCanMoveScrewBox) {
      float shakeAt = AnimatorUtils::GetAnimationClipEventTime(ani.Get(), kOpenState);
      // A clip without an event shakes at its end.
      if (shakeAt <= 0) shakeAt = AnimatorUtils::GetAnimationClipLength(ani.Get(), kOpenState);
      const auto shake = [] {
        ClientUtils::Vibrate(HapticTypes::Heavy);
        AudioManager::Instance().PlaySound(1664);
      };
      if (_vibrateTimer) _vibrateTimer->Dispose();
      if (timers)
        _vibrateTimer = timers->Register(shakeAt, {.ignoreTimeScale = true, .onComplete = Guard(this, shake)});
      else
        shake();
    }
  }
  // The wait is the open clip's length whether or not it played, so that boxes in a row keep their step.
  const float openFor = AnimatorUtils::GetAnimationClipLength(ani.Get(), kOpenState);
  // A second move may come while the first still waits. The earlier timer is kept rather than
  // cancelled, because its arrival is counted by whoever asked for it; the list is there so that
  // Dispose can reach it. Finished ones are cleared out first.
  std::erase_if(_earlierFinishes, [](const auto& task) { return task->IsComplete(); });
  if (_finishTimer && !_finishTimer->IsComplete()) _earlierFinishes.push_back(_finishTimer);
  _finishTimer = nullptr;
  if (!timers || openFor <= 0) {
    Slide(target, std::move(arrival));
    return;
  }
  _finishTimer = timers->Register(
      openFor, {.ignoreTimeScale = true,
                .onComplete = Guard(this, [this, target, arrival = std::move(arrival)] { Slide(target, arrival); })});
}

void ScrewBoxItem::Slide(Vec3 target, std::function<void()> arrival) {
  Node* parent = OwnNode().ParentPointer();
  // Converted when the slide starts, not when it was ordered, because the Mover works in the
  // parent's space.
  const Vec3 local = parent ? parent->InverseTransformPoint(target) : target;
  _mover.Start(
      OwnNode(), local, ScrewMatchConst::ScrewBoxMoveTime,
      [this, arrival = std::move(arrival)] {
        // Marked as arrived before the callback, which for the last box leads to HandleScrewBox
        // and its check for moving boxes.
        if (_data) _data->MoveAniComplete = true;
        if (arrival) arrival();
      },
      Ease::OutBack);
}

// Cancels the waits that have not ended, the earlier ones included, so their slides do not start.
void ScrewBoxItem::Dispose() {
  for (auto* task : {&_finishTimer, &_vibrateTimer}) {
    if (*task) (*task)->Dispose();
    *task = nullptr;
  }
  for (const auto& task : _earlierFinishes) task->Dispose();
  _earlierFinishes.clear();
}

// A slide under way stops where it is, and its arrivals are not called.
void ScrewBoxItem::Release() {
  _data = nullptr;
  _mover.Stop();
  Dispose();
}

void ScrewBoxItem::Update() { _mover.Tick(OwnNode(), Time::UnscaledDeltaTime()); }

// Copies the place and turn of what it follows on each update. The offset is added in world space,
// so the shadow falls to the same side however the panel turns. When the followed node is gone the
// shadow stays where it was.
void ShadowFollow::Update() {
  if (!Parent || Parent->IsDoomed()) return;
  OwnNode().SetPosition(Parent->Position() + Offset);
  OwnNode().SetRotation(Parent->Rotation());
}

// Swap ropes

void SwapRopeItem::FindSegments() {
  // Runs once and returns early afterwards. The link already in the grid is the pattern for the
  // copies and the first entry of both lists.
  if (_spriteRenderer && _spriteGridTools) return;
  const Ref<Node> grid = OwnNode().Find("SpriteGrid");
  const Ref<Node> first = grid ? grid->Find("Sprite") : Ref<Node>();
  if (!grid || !first) return;
  _spriteGridTools = grid->Get<SpriteGridTools>();
  _spriteRenderer = first->Get<SpriteRenderer>();
  _spriteRenderersList = {_spriteRenderer};
  // Shadow i belongs to link i; OnDisaper uses one index for both lists.
  _spriteShadowObjList = {first->Find("Shadow")};
}

// The count includes the link that is already there, so 4 makes three copies. Links are added to
// those present, so this is meant to be called once for a rope.
void SwapRopeItem::SetSpriteCount(int count) {
  FindSegments();
  if (!_spriteRenderer || count <= 1) return;
  Node& grid = *_spriteRenderer->OwnNode().ParentPointer();
  for (int i = 1; i < count; ++i) {
    const Ref<Node> copy = _spriteRenderer->OwnNode().Clone(&grid);
    copy->SetLocalScale(Vec3(1));
    _spriteRenderersList.push_back(copy->Get<SpriteRenderer>());
    _spriteShadowObjList.push_back(copy->Find("Shadow"));
  }
  // The grid is laid out again after the last copy, when it has its full number of links.
  if (_spriteGridTools) _spriteGridTools->RefershGrid();
}

void SwapRopeItem::SetOnSegments(const std::function<void(Material&)>& set) {
  for (const Ref<SpriteRenderer>& link : _spriteRenderersList)
    if (link) set(*link->OwnMaterial());
}

// The segments' material shows the one colour along their top and the other along their bottom.
void SwapRopeItem::SetColor(Color top, Color bottom) {
  SetOnSegments([&](Material& material) {
    material.SetColor("_MainColorTop", top);
    material.SetColor("_MainColorDown", bottom);
    material.SetFloat("_IsChange", 0);
  });
}

// The colours trade places behind a front that runs across each segment; a second exchange runs them back.
void SwapRopeItem::ChangeColor() {
  constexpr float kSpeed = 2;
  // Read once, so that the front starts at the same moment on all links.
  const float now = Time::Now();
  SetOnSegments([&](Material& material) {
    material.SetFloat("_IsChange", 1);
    material.SetFloat("_TimeClose", 1);
    material.SetFloat("_Speed", kSpeed);
    material.SetFloat("_DelayTime", now);
    material.SetFloat("_IsReturn", isChanged ? 0 : 1);
  });
  // Turned over after the materials have read it, so that each exchange runs the other way from
  // the one before.
  isChanged = !isChanged;
  // Left running, the earlier timer would close the new exchange too soon.
  if (_timerChange) _timerChange->Dispose();
  if (Framework::Timer* timer = GameGlobal::Timer())
    _timerChange = timer->Register(
        kChangeSeconds, {.ignoreTimeScale = true, .onComplete = Guard(this, [this] { CloseChangeColor(); })});
}

void SwapRopeItem::CloseChangeColor() {
  _timerChange = nullptr;
  SetOnSegments([](Material& material) { material.SetFloat("_TimeClose", 0); });
}

// Breaks up the rope link by link and then destroys it. Two timers walk over the same links with
// counters of their own: one swaps in the broken picture, the other hides the link. A second call
// cancels both and starts over.
void SwapRopeItem::OnDisaper(bool isLeft) {
  if (_timerDisapear) {
    _timerDisapear->Dispose();
    if (_timerSwapEnding) _timerSwapEnding->Dispose();
  }
  Framework::Timer* timer = GameGlobal::Timer();
  const int count = static_cast<int>(_spriteRenderersList.size());
  // With nothing to play it on, the rope goes at once.
  if (!timer || count == 0) return DestroySelf();
  const SpritePtr broken = ClientUtils::LoadAtlasSprite("SMGamePlay", "Swaprope_disaper");
  // From one end to the other, each link breaks, and hides a step later.
  auto breakAt = std::make_shared<int>(isLeft ? 0 : count - 1);
  // With four links the walk is 0, 1, 2, 3 from the left and 3, 2, 1, 0 from the right. The
  // counters are shared pointers because they must keep their value from one run of the callback
  // to the next.
  auto hideAt = std::make_shared<int>(*breakAt);
  const int step = isLeft ? 1 : -1;
  _timerSwapEnding = timer->Register(
      kStepSeconds, {.ignoreTimeScale = true,
                     .loopCount = count,
                     .isFirst = true,
                     .onComplete = Guard(this, [this, breakAt, step, isLeft, broken] {
                       // Also ends the walk harmlessly once the counter has run past either end.
                       if (*breakAt < 0 || *breakAt >= static_cast<int>(_spriteRenderersList.size())) return;
                       if (const Ref<Node>& shadow = _spriteShadowObjList[*breakAt]) shadow->SetActive(false);
                       if (const Ref<SpriteRenderer>& link = _spriteRenderersList[*breakAt]) {
                         if (broken) link->SetSprite(broken);
                         Node& node = link->OwnNode();
                         // A broken link shifts one unit towards the end where the break began,
                         // and from the right it is turned half round as well.
                         node.SetLocalPosition(node.LocalPosition() + Vec3(isLeft ? -1.0f : 1.0f, 0, 0));
                         if (!isLeft) node.SetLocalEulerAngles(node.LocalEulerAngles() + Vec3(0, 0, 180));
                       }
                       *breakAt += step;
                     })});
  _timerDisapear =
      timer->Register(kStepSeconds, {.ignoreTimeScale = true,
                                     .loopCount = count,
                                     .onComplete = Guard(this, [this, hideAt, step] {
                                       if (*hideAt < 0 || *hideAt >= static_cast<int>(_spriteRenderersList.size()))
                                         return;
                                       if (const Ref<SpriteRenderer>& link = _spriteRenderersList[*hideAt])
                                         link->OwnNode().SetActive(false);
                                       *hideAt += step;
                                     })});
}

// The rope is destroyed from here, once the last link is hidden, rather than inside the callback
// of its own timer.
void SwapRopeItem::Update() {
  if (_timerDisapear && _timerDisapear->IsComplete() && !OwnNode().IsDoomed()) DestroySelf();
}

// The timers go before the list is cleared, as their callbacks index into it.
void SwapRopeItem::OnDestroy() {
  for (auto* task : {&_timerDisapear, &_timerSwapEnding, &_timerChange}) {
    if (*task) (*task)->Dispose();
    *task = nullptr;
  }
  _spriteRenderersList.clear();
}

}  // namespace velmora::ScrewScripts
