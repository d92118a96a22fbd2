#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/guide_parts.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "assets/resources_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/common_screen.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "platform/ads/ad_network.h"
#include "sdk/ads/ad_sub_system.h"
#include "services/scene/camera_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

Camera* LevelCamera() {
  return MatchEnvSystemTM::HasInstance() ? MatchEnvSystemTM::Instance().tMatchCamera.Get() : nullptr;
}

// A scene object's screen point, turned into the interface's world.
Vec3 SceneToInterface(Vec2 screen, float depth) {
  const Ref<Camera> ui = CameraManager::UICamera();
  Vec3 world = ui ? ui->ScreenToWorldPoint({screen.x, screen.y, depth}) : Vec3(screen, 0);
  world.z = 0;
  return world;
}

float SquaredDistance(Vec3 a, Vec3 b) { return glm::dot(a - b, a - b); }

// The rows of pixels at the screen's foot that the mode's banner covers while it shows one: a level shows it, the lobby
// and its windows none.
float HiddenFootPixels() {
  if (!RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatch)) return 0;
  if (!AdSubSystem::HasInstance() || RcModel::Instance().GetAdaptiveBannerHeight() <= 0) return 0;
  const AdNetwork& ads = *adNetwork;
  return ads.AdaptiveBannerHeight() * ads.ScreenDensity();
}

}  // namespace

// The window.

void GuideView::Open(std::shared_ptr<const Rc::Guide> row) {
  auto data = std::make_shared<RcGuideData>();
  data->GuideConfig = std::move(row);
  UIManagerForRcOnly::Instance().OpenWindow<GuideView>(kPath, data);
}

Ref<GuideView> GuideView::Get() {
  if (!UIManagerForRcOnly::HasInstance()) return nullptr;
  const Ref<GuideView> view = UIManagerForRcOnly::Instance().GetOpenedWindow<GuideView>();
  return view && view->IsWindowOpened() ? view : nullptr;
}

void GuideView::Close() {
  if (UIManagerForRcOnly::HasInstance()) UIManagerForRcOnly::Instance().CloseWindow<GuideView>(true);
}

void GuideView::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  Child("NPCText");
  Child("Arrow");
  Child("Finger");
}

void GuideView::OnOpenWindow(const UIWindowDataPtr& data) {
  const auto* guide = dynamic_cast<const RcGuideData*>(data.get());
  _row = guide ? guide->GuideConfig : nullptr;
  if (!_row) return CloseWindowWithinUIMgr(true);
  const Ref<Image> mask = OwnNode().Require<Image>();
  mask->SetEnabled(_row->MaskEnable);
  mask->SetMaterial(Material::Parse(_row->MaskShape == 3 ? kRectangleShader : kOvalShader));
  OwnNode().GetOrAdd<RcGuide::TutorialMask>()->SetConfig(_row);
  Child("NPCText")->GetOrAdd<RcGuide::GuideNpcTextView>()->Init(_row);
  Child("Arrow")->GetOrAdd<RcGuide::GuideArrowView>()->Init(_row);
  Child("Finger")->GetOrAdd<RcGuide::GuideFingerView>()->Init(_row);
  RcModel::Instance().PlaySound("sxf_ui_common_guide");
  _holdsClock = true;
  EventDispatcher::Instance().DispatchEvent(std::make_shared<MatchGameTimePauseEvent>("Guide", true));
}

void GuideView::OnCloseWindow(bool) {
  if (!std::exchange(_holdsClock, false)) return;
  EventDispatcher::Instance().DispatchEvent(std::make_shared<MatchGameTimePauseEvent>("Guide", false));
}

void GuideView::OnRectChanged() {
  UIWindowForRcOnlyController::OnRectChanged();
  // Their height goes with the screen's.
  if (const Ref<RcGuide::GuideNpcTextView> words = Child("NPCText")->Get<RcGuide::GuideNpcTextView>()) words->Place();
}

void GuideView::Update() {
  if (const Ref<Node> arrow = Child("Arrow"))
    if (const Ref<RcGuide::GuideArrowView> arrows = arrow->Get<RcGuide::GuideArrowView>()) arrows->Follow();
}

namespace RcGuide {

std::vector<Ref<Node>> Targets(const Rc::Guide& row) {
  std::vector<Ref<Node>> targets;
  if (!row.HasTargets() || !MatchGuideSubSystemTM::HasInstance()) return targets;
  for (size_t i = 0; i < row.TargetCount(); ++i)
    targets.push_back(MatchGuideSubSystemTM::Instance().GetTarget(row.TargetType(i), row.TargetParam(i)));
  return targets;
}

Vec2 ScreenCenterOf(Node& target) {
  if (const RectTransform* rect = target.RectOrNull()) {
    const Ref<Camera> ui = CameraManager::UICamera();
    return ui ? Vec2(ui->WorldToScreenPoint(rect->WorldCenter())) : Vec2(rect->WorldCenter());
  }
  const Camera* camera = LevelCamera();
  return camera ? Vec2(camera->WorldToScreenPoint(target.Position())) : Vec2(0);
}

// The mask.

void TutorialMask::SetConfig(std::shared_ptr<const Rc::Guide> row) {
  _config = std::move(row);
  if (!_config) return DebugUtil::LogError("tutorial Mask setConfig config is null");
  _targets = Targets(*_config);
  _image = OwnNode().Require<Image>();
  _circleImage = OwnNode().Child("CircleImage");
  _rectangleImage = OwnNode().Child("RectangleImage");
  const bool rectangle = _config->MaskShape == 3;
  if (const auto& material = _image->GetMaterial())
    material->SetMainColor(_config->MaskColor ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0));
  _circleImage->SetActive(_config->MaskColor && !rectangle);
  _rectangleImage->SetActive(_config->MaskColor && rectangle);
  UpdateHole();
}

void TutorialMask::UpdateHole() {
  if (!_config) return;
  // Looked up again each time, as the finger and the arrows do: a list that reloads registers another node for the
  // same target, and the hole and the taps it lets through go with it.
  _targets = Targets(*_config);
  const Node* first = _targets.empty() ? nullptr : _targets.front().Get();
  Vec3 framePosition{0};
  if (first) {
    if (const RectTransform* rect = first->RectOrNull()) {
      _width = rect->Width() / 2;
      _height = rect->Height() / 2;
      if (_config->MaskShape == 1) _width = _height = std::max(_width, _height);
      const auto corners = rect->WorldCorners();
      framePosition = (corners[0] + corners[2]) * 0.5f;
    } else {
      _width = _height = kSceneHalfSide;
      const Camera* camera = LevelCamera();
      const Vec3 screen = camera ? camera->WorldToScreenPoint(first->Position()) : Vec3(0);
      framePosition = SceneToInterface(screen, screen.z);
    }
    _centerScreenPos = ScreenCenterOf(*_targets.front());
    _center = ScreenToLocalPoint(OwnNode(), _centerScreenPos);
    _current = kZoom;
  }
  for (const Ref<Node>& frame : {_circleImage, _rectangleImage}) {
    if (!frame) continue;
    if (const Ref<RectTransform> rect = frame->GetRect()) rect->SetSizeDelta({2 * _width, 2 * _height});
    frame->SetPosition(first ? framePosition : OwnNode().Position());
    frame->SetLocalScale(_current);
  }
  if (const auto& material = _image->GetMaterial()) {
    material->SetVector("_Center", {_center.x, _center.y, 0, 0});
    material->SetFloat("_width", _width * _current);
    material->SetFloat("_height", _height * _current);
  }
}

bool TutorialMask::InsideTarget(Vec2 screenPoint, float sceneRadius) const {
  for (const Ref<Node>& target : _targets) {
    if (target && target->RectOrNull()) {
      if (ContainsScreenPoint(*target, screenPoint)) return true;
    } else if (glm::distance(screenPoint, _centerScreenPos) < sceneRadius) {
      return true;
    }
  }
  return false;
}

bool TutorialMask::CatchesTouch(Vec2 screenPoint, Camera*) {
  if (!_config || _config->ClickToFinishType != 1 || _targets.empty()) return true;
  return !InsideTarget(screenPoint, Radius() / 2);
}

void TutorialMask::OnPointerClick(const PointerEvent& event) {
  if (!_config || _config->ClickToFinishType != 2 || !InsideTarget(event.position, Radius())) return;
  if (MatchGuideSubSystemTM::HasInstance()) MatchGuideSubSystemTM::Instance().FinishCurrent();
}

void TutorialMask::OnPointerDown(const PointerEvent&) {
  if (!_config || _config->ClickToFinishType != 3) return;
  if (MatchGuideSubSystemTM::HasInstance()) MatchGuideSubSystemTM::Instance().FinishCurrentByPress();
}

// The arrows.

void GuideArrowView::Init(std::shared_ptr<const Rc::Guide> row) {
  OwnNode().SetActive(false);
  _config = std::move(row);
  if (!_config->ArrowEnable.empty()) Build();
}

void GuideArrowView::KillTweens() {
  for (Tween& tween : _tweens) tween.Kill();
  _tweens.clear();
}

void GuideArrowView::Build() {
  const Ref<Node> parent = OwnNode().Parent();
  Ref<Node> root = parent->Find("TARGET_ARROW_ROOT");
  if (!root) {
    root = Node::Create("TARGET_ARROW_ROOT", parent.Get());
    root->GetRect();
    root->ResetLocalPose();
  }
  root->DestroyChildren();
  KillTweens();
  _targetInitPos.reset();
  if (!_config->HasTargets()) return;
  const std::vector<Ref<Node>> targets = Targets(*_config);
  _tweens.resize(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) {
    if (i >= _config->ArrowEnable.size() || _config->ArrowEnable[i] != 1) continue;
    const Ref<Node> target = targets[i];
    if (!_targetInitPos) {
      _targetInitPos = target ? target->Position() : Vec3(0);
      const int first = i < _config->ArrowPos.size() ? _config->ArrowPos[i] : 1;
      _targetInitReach = target && (first == 3 || first == 4) ? ReachOfHighlight(*target, first) : 0;
    }
    if (!target) continue;
    const Ref<Node> arrow = OwnNode().Clone(root.Get());
    if (const Ref<GuideArrowView> copied = arrow->Get<GuideArrowView>()) velmora::Destroy(copied.Get());
    arrow->ResetLocalPose();
    arrow->SetActive(true);
    const int side = i < _config->ArrowPos.size() ? _config->ArrowPos[i] : 1;
    // Placed in the arrows' own space, where a step is a layout length.
    const Ref<Node> space = root;
    const auto middle = [target, space] {
      if (!target || !space) return Vec3(0);
      const RectTransform* rect = target->RectOrNull();
      if (!rect) return space->InverseTransformPoint(target->Position());
      const auto corners = rect->WorldCorners();
      return space->InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    };
    const Vec3 at = space->InverseTransformPoint(target->Position());
    if (side == 1 || side == 2) {
      const float d = side == 1 ? -kStep : kStep;
      arrow->SetLocalPosition({at.x + d, at.y, 0});
      arrow->SetLocalEulerAngles({0, 0, side == 1 ? 90.f : -90.f});
      _tweens[i] = Tweens::LocalMoveX(arrow, at.x + d - kSwing, kSeconds)
                       .SetEase(Ease::OutQuad)
                       .SetLoops(-1, LoopType::Yoyo)
                       .OnUpdate([arrow, middle] {
                         if (!arrow) return;
                         Vec3 p = arrow->LocalPosition();
                         p.y = middle().y;
                         arrow->SetLocalPosition(p);
                       });
    } else {
      // The same two steps from the target at every screen shape: the words box sits as far off on a tablet as on
      // a phone, so any further lift stands the arrow over the words instead of between them and the target.
      const float d = (side == 3 ? 1 : -1) * std::max(2 * kStep, ReachOfHighlight(*target, side) + kSwing);
      arrow->SetLocalPosition({at.x, at.y + d, 0});
      if (side == 3) KeepTheWordsAbove(*arrow);
      arrow->SetLocalEulerAngles({0, 0, side == 3 ? 0.f : 180.f});
      const float aside = AsideOfWordsBy(*target, *arrow, d - kSwing);
      _tweens[i] = Tweens::LocalMoveY(arrow, at.y + d - kSwing, kSeconds)
                       .SetEase(Ease::OutQuad)
                       .SetLoops(-1, LoopType::Yoyo)
                       .OnUpdate([arrow, middle, aside] {
                         if (!arrow) return;
                         Vec3 p = arrow->LocalPosition();
                         p.x = middle().x + aside;
                         arrow->SetLocalPosition(p);
                       });
    }
  }
}

// How far from the target's position, above it (`side` 3) or below it, the arrow's middle stands when its point meets
// the rim of the target's highlight, drawn as large as the mask's hole; 0 for a target that is no rectangle.
float GuideArrowView::ReachOfHighlight(const Node& target, int side) const {
  const RectTransform* rect = target.RectOrNull();
  const RectTransform* shape = OwnNode().RectOrNull();
  const Ref<Node> space = OwnNode().Parent()->Find("TARGET_ARROW_ROOT");
  if (!rect || !shape || !space) return 0;
  // Sized as the mask sizes its frames, from the target's own sides, around the target's middle.
  float half = rect->Height() / 2;
  if (_config->MaskShape == 1) half = std::max(half, rect->Width() / 2);
  half *= TutorialMask::kZoom;
  const auto corners = rect->WorldCorners();
  const float middle = space->InverseTransformPoint((corners[0] + corners[2]) * 0.5f).y;
  const float at = space->InverseTransformPoint(target.Position()).y;
  const Rect extent = shape->LocalRect();
  const float point = std::max(extent.YMax(), -extent.y);
  return (side == 3 ? middle + half - at : at - (middle - half)) + point;
}

// Words over the target that reach down into the swing of an arrow pointing down at it stand higher, a quarter of a
// step clear of the arrow's top, so that words, arrow and target stand apart on a short screen as on a tall one.
void GuideArrowView::KeepTheWordsAbove(const Node& arrow) const {
  constexpr float kClearance = kStep / 4;
  const Ref<Node> words = OwnNode().Parent()->Find("NPCText");
  const RectTransform* box = words && words->ActiveSelf() ? words->Child("BgImage")->RectOrNull() : nullptr;
  const RectTransform* shape = arrow.RectOrNull();
  const Ref<Node> space = arrow.Parent();
  if (!box || !shape || !space) return;
  // The arrow stands at the top of its swing as it is placed, turned upright or upside down.
  const Rect extent = shape->LocalRect();
  const float top = arrow.LocalPosition().y + std::max(extent.YMax(), -extent.y);
  const auto corners = box->WorldCorners();
  const float bottom = space->InverseTransformPoint(corners[0]).y;
  const float centre = space->InverseTransformPoint((corners[0] + corners[2]) * 0.5f).y;
  const float lift = top + kClearance - bottom;
  if (centre <= arrow.LocalPosition().y || lift <= 0) return;
  words->SetPosition(space->TransformPoint(space->InverseTransformPoint(words->Position()) + Vec3(0, lift, 0)));
}

// How far across an arrow above or below the target stands from the target's middle, so that its swing leaves clear
// the words that lie beside the target (a label over a button, as the lobby's level plate): the nearest place over
// the target where they are clear, or its middle when there is none or nothing is in the way. `near` is the arrow's
// offset from the target's position at the near end of its swing.
float GuideArrowView::AsideOfWordsBy(const Node& target, const Node& arrow, float near) const {
  constexpr float kClearance = kStep / 8;
  const Ref<Node> space = arrow.Parent();
  const RectTransform* rect = target.RectOrNull();
  const RectTransform* shape = arrow.RectOrNull();
  const Ref<Node> beside = target.Parent();
  if (!space || !rect || !shape || !beside) return 0;
  const auto corners = rect->WorldCorners();
  const Vec3 low = space->InverseTransformPoint(corners[0]), high = space->InverseTransformPoint(corners[2]);
  const float middle = (low.x + high.x) / 2;
  const Rect extent = shape->LocalRect();
  const float halfWidth = std::max(extent.XMax(), -extent.x) + kClearance;
  const float reach = std::max(extent.YMax(), -extent.y);
  const float far = arrow.LocalPosition().y, close = space->InverseTransformPoint(target.Position()).y + near;
  const float bottom = std::min(far, close) - reach, top = std::max(far, close) + reach;
  // The letters of the shown words beside the target, across, where they reach into the swing's height.
  std::vector<std::pair<float, float>> words;
  const std::function<void(const Node&)> visit = [&](const Node& node) {
    if (&node == &target || !node.ActiveSelf()) return;
    if (const Ref<Text> text = node.Get<Text>(); text && !text->GetText().empty() && node.RectOrNull()) {
      const Rect lines = text->Layout().Bounds();
      const Vec3 from = space->InverseTransformPoint(node.TransformPoint(Vec3(lines.x, lines.y, 0)));
      const Vec3 to = space->InverseTransformPoint(node.TransformPoint(Vec3(lines.XMax(), lines.YMax(), 0)));
      if (std::max(from.y, to.y) > bottom && std::min(from.y, to.y) < top)
        words.emplace_back(std::min(from.x, to.x), std::max(from.x, to.x));
    }
    for (const Ref<Node>& child : node.Children()) visit(*child);
  };
  for (const Ref<Node>& child : beside->Children()) visit(*child);
  const auto clear = [&](float x) {
    return std::ranges::none_of(words,
                                [&](const auto& w) { return x + halfWidth > w.first && x - halfWidth < w.second; });
  };
  if (clear(middle)) return 0;
  std::optional<float> best;
  for (const auto& [left, right] : words) {
    for (const float x : {left - halfWidth, right + halfWidth}) {
      if (x <= low.x || x >= high.x || !clear(x)) continue;
      if (!best || std::abs(x - middle) < std::abs(*best - middle)) best = x;
    }
  }
  return best ? *best - middle : 0;
}

void GuideArrowView::Follow() {
  if (!_config || _config->ArrowEnable.empty() || !_config->HasTargets() || !_targetInitPos) return;
  const std::vector<Ref<Node>> targets = Targets(*_config);
  for (size_t i = 0; i < targets.size() && i < _config->ArrowEnable.size(); ++i) {
    if (_config->ArrowEnable[i] != 1) continue;
    if (!targets[i]) return;
    // Moved, or grown or shrunk as a list lays out its cells: the arrows are placed again.
    const int side = i < _config->ArrowPos.size() ? _config->ArrowPos[i] : 1;
    const bool resized =
        (side == 3 || side == 4) && std::abs(ReachOfHighlight(*targets[i], side) - _targetInitReach) > 0.5f;
    if (resized || SquaredDistance(targets[i]->Position(), *_targetInitPos) >= 1e-10f) Build();
    return;
  }
}

void GuideArrowView::OnDestroy() { KillTweens(); }

// The finger.

void GuideFingerView::Init(std::shared_ptr<const Rc::Guide> row) {
  _config = std::move(row);
  OwnNode().SetActive(_config->FingerEnable);
  if (_config->FingerEnable) Place();
}

void GuideFingerView::Place() {
  const std::vector<Ref<Node>> targets = Targets(*_config);
  const Ref<Node> target = targets.empty() ? nullptr : targets.front();
  if (!target) return;
  _targetInitPos = target->Position();
  const auto putAt = [&](Vec2 offset) {
    if (target->RectOrNull()) {
      const Ref<Node> parent = OwnNode().Parent();
      const Vec3 local = parent ? parent->InverseTransformPoint(target->Position()) : target->Position();
      OwnNode().SetLocalPosition(local + Vec3(offset, 0));
    } else if (const Camera* camera = LevelCamera()) {
      const Vec3 screen = camera->WorldToScreenPoint(target->Position());
      OwnNode().SetPosition(SceneToInterface(Vec2(screen) + offset, screen.z));
    }
  };
  _tween.Kill();
  OwnNode().SetLocalScale(1);
  OwnNode().SetLocalEulerAngles(Vec3(0));
  putAt(kOffset);
  // The hand hangs below the point it touches. Where that would put it under the banner or past the screen's foot, as
  // at a booster of the bottom bar, it points down at the target from above instead.
  if (OwnNode().RectOrNull() && ScreenRectOf(OwnNode()).y < HiddenFootPixels()) {
    OwnNode().SetLocalEulerAngles(Vec3(0, 0, 180));
    putAt(-kOffset);
  }
  _tween = Tweens::Scale(&OwnNode(), 0.8f, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

void GuideFingerView::Update() {
  if (!_config || !_config->FingerEnable) return;
  const std::vector<Ref<Node>> targets = Targets(*_config);
  if (targets.empty() || !targets.front()) return;
  if (SquaredDistance(targets.front()->Position(), _targetInitPos) >= 1e-10f) Place();
}

// The words.

void GuideNpcTextView::Init(std::shared_ptr<const Rc::Guide> row) {
  _row = row;
  OwnNode().SetActive(row->NPCTextEnable);
  if (!row->NPCTextEnable) return;
  OwnNode().Child<Text>("BgImage/Text")->SetText(Localized(row->TextGuide));
  Place();
  if (!row->NPCTextAvatar.empty()) {
    if (const auto sprite = ResourcesManager::Instance().GetSpriteVariant("Guide", row->NPCTextAvatar)) {
      OwnNode().Child<Image>("BgImage/NPCAvater/AvatarImage")->SetSprite(sprite);
    }
  }
}

void GuideNpcTextView::Place() {
  if (!_row || !_row->NPCTextEnable) return;
  const float canvasHeight = UIRoot::HasInstance() && UIRoot::Instance().mRootCanvas
                                 ? UIRoot::Instance().mRootCanvas->OwnNode().GetRect()->Height()
                                 : 0;
  const RectTransform* rect = OwnNode().RectOrNull();
  const float h = canvasHeight / 2 - 1.5f * (rect ? rect->Height() : 0);
  std::optional<float> y;
  switch (_row->NPCTextPos) {
    case 1: y = h; break;
    case 2: y = h / 2; break;
    case 3: y = 0; break;
    case 4: y = -h / 2; break;
    case 5: y = -h; break;
    case 41: y = -0.75f * h; break;
    default: break;
  }
  if (y) OwnNode().SetLocalPosition({0, *y, 0});
}

}  // namespace RcGuide
}  // namespace velmora
