#include "modes/triplematch/meta/ctlcenter/entrance_area.h"

#include <algorithm>
#include <vector>

#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "framework/core/debug_util.h"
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
  // The arrows tell of entrances out of view, so they follow the column's own room: however many it holds, a column
  // whose entrances all fit has nowhere to scroll, and one that hides some shows the way to them.
  const Ref<RectTransform> viewport = _scrollRect ? _scrollRect->Viewport() : nullptr;
  const bool overflows = viewport && Content->LocalRect().height > viewport->LocalRect().height;
  if (overflows) {
    if (_btUp) _btUp->SetActive(ShowArrow && v.y < 1);
    if (_btDown) _btDown->SetActive(ShowArrow && v.y > 0);
  } else if (ShowArrow) {
    if (_btUp) _btUp->SetActive(false);
    if (_btDown) _btDown->SetActive(false);
  }
}

// A column with more entrances than it holds shows whole ones only as it opens: its view ends in the gap after the last
// entrance that it holds whole.
void IFEntranceAreaBase::EndBetweenEntrances() {
  const Ref<RectTransform> viewport = _scrollRect ? _scrollRect->Viewport() : nullptr;
  const Ref<RectTransform> column = _scrollRect ? _scrollRect->GetRect() : nullptr;
  const auto* layout = Content ? Content->OwnNode().Get<ColumnLayout>().Get() : nullptr;
  if (!viewport || !column || !layout) return;
  const float room = column->Height(), past = layout->spacing / 2;
  float held = room;
  if (Content->Height() > room) {
    // The content hangs from its top, so an entrance's foot lies this far below the column's top as it opens.
    float lowest = 0;
    for (Node* entrance : Content->OwnNode().ChildSpan()) {
      if (!entrance->ActiveSelf()) continue;
      const float foot = -(entrance->LocalPosition().y + entrance->GetRect()->LocalRect().y);
      if (foot + past <= room) lowest = std::max(lowest, foot);
    }
    if (lowest > 0) held = lowest + past;
  }
  const float raised = room - held;
  if (viewport->OffsetMin().y != raised) viewport->SetOffsetMin({viewport->OffsetMin().x, raised});
}

void IFEntranceAreaBase::ScrollTo(const std::string& entityType, float timer, Action<> action) {
  if (!CtlCenterModel::HasInstance()) return;
  EntranceEntityPtr target;
  for (const auto& entity : CtlCenterModel::Instance().GetEntrances(_areaId)) {
    if (entity->t == entityType) {
      target = entity;
      break;
    }
  }
  if (!target || !target->trans) return;
  tween.Kill();
  const Ref<RectTransform> viewport = _scrollRect ? _scrollRect->Viewport() : nullptr;
  if (!_scrollRect || !viewport || !Content || Content->LocalRect().height <= viewport->LocalRect().height) {
    if (action) action();
    return;
  }
  const float targetY = -0.5f * viewport->LocalRect().height - target->trans->OwnNode().LocalPosition().y;
  const float at = _scrollRect->VerticalNormalizedPosition();
  if ((targetY > 0 && at <= 0) || (targetY < 0 && at >= 1)) {
    if (action) action();
    return;
  }
  tween = Tweens::LocalMoveY(Content, targetY, timer)
              .OnUpdate(Guard(this,
                              [this, action] {
                                const float position = _scrollRect->VerticalNormalizedPosition();
                                if (position > 0 && position < 1) return;
                                tween.Kill();
                                if (action) action();
                              }))
              .OnComplete(action);
}

}  // namespace velmora
