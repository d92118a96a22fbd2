#include "modes/triplematch/meta/ctlcenter/entrance_area.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/graphic.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/utils/common_screen.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "ui/audio/audio_manager.h"

namespace velmora {

void IFMainControlBase::Awake() {
  btn = Get<Button>();
  if (btn) {
    btn->onClick.Add(Guard(this, [this] {
      PlayButtonSound();
      OnClickButton();
    }));
  }
}

void IFEntranceAreaBase::Awake() {
  IFMainControlBase::Awake();
  _btUp = Find("ButtonGroup/Up");
  _btDown = Find("ButtonGroup/Down");
  _btUpRed = Find("ButtonGroup/Up/Reminder");
  _btDownRed = Find("ButtonGroup/Down/Reminder");
  for (const Ref<Node>& node : {_btUp, _btDown, _btUpRed, _btDownRed}) {
    if (node) node->SetActive(false);
  }
  _scrollRect = Get<ScrollView>();
  if (_scrollRect) {
    _onScroll = Bind(this, &IFEntranceAreaBase::OnEventsValueChanged);
    _scrollRect->onValueChanged.Add(_onScroll);
    Content = _scrollRect->Content();
  }
  if (!Content) {
    if (const Ref<Node> content = Find("Viewport/Content")) Content = content->GetRect();
  }
  _entranceUpdates.Add(CtlCenterModel::kOnEntranceUpdate, Bind(this, &IFEntranceAreaBase::OnEntranceUpdate));
}

void IFEntranceAreaBase::OnDestroy() {
  _entranceUpdates.Clear();
  if (_scrollRect) _scrollRect->onValueChanged.Remove(_onScroll);
  _scrollRect = nullptr;
}

void IFEntranceAreaBase::OnEntranceUpdate(const BaseEvent& event) {
  const auto areas = event.datas.TryGet<std::vector<std::string>>(0);
  if (areas && std::find(areas->begin(), areas->end(), _areaId) != areas->end()) UpdateEntrance();
}

void IFEntranceAreaBase::UpdateEntrance() {
  if (!CtlCenterModel::HasInstance() || !Content) {
    DebugUtil::LogError("area " + _areaId + " is null");
    return;
  }
  for (const auto& entity : CtlCenterModel::Instance().GetEntrances(_areaId)) {
    if (!entity->trans) continue;
    entity->trans->GetNode()->SetParent(Content->GetNode().Get(), /*keepWorldPose=*/false);
    entity->trans->GetNode()->SetAsLastSibling();
  }
  if (_scrollRect) OnEventsValueChanged(_scrollRect->NormalizedPosition());
}

void IFEntranceAreaBase::OnEventsValueChanged(Vec2 v) {
  if (!Content) return;
  int active = 0;
  // A button hidden in this frame is gone at its end.
  for (Node* entrance : Content->OwnNode().ChildSpan()) active += entrance->ActiveSelf() && !entrance->IsDoomed();
  // A column counts on holding four entrances on a phone and five on a tablet; the arrows tell of the ones past them.
  const int threshold = CommonUtils::IsAtMost16By10() ? 5 : 4;
  // The lobby's columns hold fewer whole, two on a tablet: those they hide are pointed to as well, or they would lie
  // out of view with nothing to tell of them.
  const Ref<RectTransform> viewport = _scrollRect ? _scrollRect->Viewport() : nullptr;
  const bool hides = viewport && Content->LocalRect().height > viewport->LocalRect().height;
  if (active > threshold || hides) {
    if (_btUp) _btUp->SetActive(ShowArrow && v.y < 1);
    // A column that has come to rest with its last entrance whole stands at its foot, short of its content's end.
    constexpr float kAir = 1;
    const std::vector<Span> spans = Spans(/*drawing=*/false);
    const bool atTheFoot = v.y <= 0 || (!spans.empty() && spans.back().foot <= ViewTop() + ViewLength() + kAir);
    if (_btDown) _btDown->SetActive(ShowArrow && !atTheFoot);
  } else if (ShowArrow) {
    if (_btUp) _btUp->SetActive(false);
    if (_btDown) _btDown->SetActive(false);
  }
}

float IFEntranceAreaBase::ViewTop() const {
  const Ref<RectTransform> viewport = _scrollRect ? _scrollRect->Viewport() : nullptr;
  if (!viewport || !Content) return 0;
  const auto corners = viewport->WorldCorners();
  return Content->LocalRect().YMax() - Content->OwnNode().InverseTransformPoint(corners[2]).y;
}

float IFEntranceAreaBase::ViewLength() const {
  const Ref<RectTransform> viewport = _scrollRect ? _scrollRect->Viewport() : nullptr;
  const float scale = Content ? Content->OwnNode().LocalScale().y : 0;
  return viewport && scale > 0 ? viewport->Height() / scale : 0;
}

void IFEntranceAreaBase::LateUpdate() {
  EndBetweenEntrances();
  SettleOnAnEntrance();
  SettleAfterTheWheel();
}

namespace {

// Widens [top, foot], down from the content's top, to what the node and the nodes below it draw. A bare graphic only
// takes touches.
void TakeDrawn(Node& node, const RectTransform& content, bool& drawn, float& top, float& foot) {
  if (!node.ActiveSelf()) return;
  const Ref<Graphic> graphic = node.Get<Graphic>();
  if (graphic && graphic->Enabled() && &graphic->Class() != &ClassOf<Graphic>() && node.RectOrNull()) {
    const auto corners = node.RectOrNull()->WorldCorners();
    const float high = content.LocalRect().YMax() - content.OwnNode().InverseTransformPoint(corners[2]).y;
    const float low = content.LocalRect().YMax() - content.OwnNode().InverseTransformPoint(corners[0]).y;
    top = drawn ? std::min(top, high) : high;
    foot = drawn ? std::max(foot, low) : low;
    drawn = true;
  }
  for (Node* child : node.ChildSpan()) TakeDrawn(*child, content, drawn, top, foot);
}

}  // namespace

std::vector<IFEntranceAreaBase::Span> IFEntranceAreaBase::Spans(bool drawing) const {
  std::vector<Span> spans;
  if (!Content) return spans;
  for (Node* entrance : Content->OwnNode().ChildSpan()) {
    if (!entrance->ActiveSelf()) continue;
    const Rect box = entrance->GetRect()->LocalRect();
    const float top = Content->LocalRect().YMax();
    Span span{.top = top - (entrance->LocalPosition().y + box.YMax()),
              .foot = top - (entrance->LocalPosition().y + box.y)};
    span.drawnTop = span.top;
    span.drawnFoot = span.foot;
    bool drawn = false;
    if (drawing) TakeDrawn(*entrance, *Content, drawn, span.drawnTop, span.drawnFoot);
    spans.push_back(span);
  }
  return spans;
}

// The column's view, its top resting `top` down the content, ends half a gap past the last entrance that it holds
// whole from there.
float IFEntranceAreaBase::HeldFrom(float top, const std::vector<Span>& spans) const {
  const Ref<RectTransform> column = _scrollRect ? _scrollRect->GetRect() : nullptr;
  const auto* layout = Content ? Content->OwnNode().Get<ColumnLayout>().Get() : nullptr;
  if (!column || !layout) return 0;
  const float room = column->Height(), past = layout->spacing / 2;
  float lowest = top;
  for (const Span& span : spans) {
    if (span.foot + past <= top + room) lowest = std::max(lowest, span.foot);
  }
  return lowest > top ? lowest + past - top : room;
}

// Let go, a column that scrolls glides to rest with an entrance at its top, nearest to where it would have coasted to.
void IFEntranceAreaBase::SettleOnAnEntrance() {
  if (!_scrollRect || !Content) return;
  const bool dragging = _scrollRect->IsDragging();
  if (!std::exchange(_dragged, dragging) || dragging) return;
  const float scale = Content->OwnNode().LocalScale().y;
  if (scale <= 0) return;
  GlideToRest(ViewTop() + _scrollRect->CoastLength(_scrollRect->Velocity().y) / scale);
}

// The wheel moves the column a notch at a time, and no finger lets go of it: once nothing has moved it for a moment,
// it glides to rest as it does after a finger.
void IFEntranceAreaBase::SettleAfterTheWheel() {
  constexpr float kStillSeconds = 0.2f;
  constexpr float kMoved = 0.5f;
  if (!_scrollRect || !Content || _scrollRect->IsDragging() || tween.IsActive() || _scrollRect->Velocity() != Vec2(0)) {
    _stillFor = 0;
    return;
  }
  const float at = ViewTop();
  if (std::abs(at - _restingTop) <= kMoved || std::abs(at - std::exchange(_lastTop, at)) > kMoved / 10) {
    _stillFor = 0;
    return;
  }
  _stillFor += Time::UnscaledDeltaTime();
  if (_stillFor >= kStillSeconds) GlideToRest(at);
}

// The places where the column may rest, down from the content's top: each in the gap above an entrance, as far above
// its box as the first one stands as the column opens, and no further than that. The last place shows the last
// entrance.
std::vector<float> IFEntranceAreaBase::RestingPlaces(const std::vector<Span>& spans) const {
  constexpr float kAir = 0.5f;
  std::vector<float> places;
  const auto* layout = Content ? Content->OwnNode().Get<ColumnLayout>().Get() : nullptr;
  if (!layout) return places;
  for (size_t i = 0; i < spans.size(); ++i) {
    const float high = spans[i].top - layout->padding.top;
    const float place =
        i == 0 ? high : std::clamp((spans[i - 1].drawnFoot + spans[i].drawnTop) / 2, high, spans[i].top);
    const float held = HeldFrom(place, spans);
    if (place + held > Content->Height() + kAir) break;
    places.push_back(place);
    if (spans.back().foot <= place + held) break;
  }
  return places;
}

// Glides the column to the resting place nearest to `aim`, among those that hold the entrance `whole` whole if one
// is named; `done` runs once it rests there.
void IFEntranceAreaBase::GlideToRest(float aim, std::optional<size_t> whole, float seconds, Action<> done) {
  const auto* layout = Content ? Content->OwnNode().Get<ColumnLayout>().Get() : nullptr;
  const Ref<RectTransform> column = _scrollRect ? _scrollRect->GetRect() : nullptr;
  const float scale = Content ? Content->OwnNode().LocalScale().y : 0;
  const bool scrolls = layout && column && Content->Height() > column->Height() && scale > 0;
  const std::vector<Span> spans = scrolls ? Spans(/*drawing=*/true) : std::vector<Span>{};
  const float at = ViewTop();
  aim = std::clamp(aim, 0.f, std::max(0.f, Content ? Content->Height() - ViewLength() : 0.f));
  std::optional<float> best;
  for (const float place : RestingPlaces(spans)) {
    if (whole && *whole < spans.size() &&
        (spans[*whole].drawnTop < place || spans[*whole].foot > place + HeldFrom(place, spans)))
      continue;
    if (!best || std::abs(place - aim) < std::abs(*best - aim)) best = place;
  }
  if (!best) {
    if (done) done();
    return;
  }
  _restingTop = *best;
  _scrollRect->StopMovement();
  tween.Kill();
  // Along the anchored position, which the view's foot, raised or lowered for the new place, leaves as it is.
  const float y = Content->AnchoredPosition().y + (*best - at) * scale;
  tween = Tweens::AnchorMoveY(Content, y, seconds).SetEase(Ease::OutQuad);
  if (done) tween.OnComplete(std::move(done));
}

// A column with more entrances than it holds shows whole ones only where it rests: as it opens, and where a finger has
// left it.
void IFEntranceAreaBase::EndBetweenEntrances() {
  const Ref<RectTransform> viewport = _scrollRect ? _scrollRect->Viewport() : nullptr;
  const Ref<RectTransform> column = _scrollRect ? _scrollRect->GetRect() : nullptr;
  if (!viewport || !column || !Content || !Content->OwnNode().Get<ColumnLayout>()) return;
  const float room = column->Height();
  if (Content->Height() <= room) _restingTop = 0;
  const float held = Content->Height() > room ? HeldFrom(_restingTop, Spans(/*drawing=*/false)) : room;
  const float raised = room - held;
  if (viewport->OffsetMin().y != raised) viewport->SetOffsetMin({viewport->OffsetMin().x, raised});
}

void IFEntranceAreaBase::ScrollTo(const std::string& entityType, float timer, Action<> action) {
  if (!CtlCenterModel::HasInstance() || !Content) return;
  EntranceEntityPtr target;
  for (const auto& entity : CtlCenterModel::Instance().GetEntrances(_areaId)) {
    if (entity->t == entityType) {
      target = entity;
      break;
    }
  }
  if (!target || !target->trans) return;
  // Its place among the entrances that show, and so among their spans.
  std::optional<size_t> shown;
  size_t index = 0;
  for (Node* entrance : Content->OwnNode().ChildSpan()) {
    if (!entrance->ActiveSelf()) continue;
    if (entrance == &target->trans->OwnNode()) shown = index;
    ++index;
  }
  if (!shown) {
    if (action) action();
    return;
  }
  // As near the middle of the view as a resting place allows, and whole.
  const Rect box = target->trans->LocalRect();
  const float top = Content->LocalRect().YMax() - (target->trans->OwnNode().LocalPosition().y + box.YMax());
  GlideToRest(top - (ViewLength() - box.height) / 2, shown, timer, std::move(action));
}

}  // namespace velmora
