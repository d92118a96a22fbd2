#include "engine/canvas/controls/end_between_children.h"

#include "engine/canvas/arrange/line_layout.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

// Lengths are taken in the content's own units, down from its top, where the column hangs from. The content's height
// follows its layout, which runs after this in the frame, so what this added last time is taken out of it.
void EndBetweenChildren::LateUpdate() {
  constexpr float kAir = 0.5f;
  auto* layout = Get<ColumnLayout>().Get();
  const Node* parent = OwnNode().ParentPointer();
  const RectTransform* view = parent ? parent->RectOrNull() : nullptr;
  const float scale = OwnNode().LocalScale().y;
  if (!layout || !view || scale <= 0) return;
  // How far the content's top stands above the view's top at its end.
  const float end = GetRect()->Height() - _added - view->Height() / scale;
  float added = 0;
  bool cut = false;
  for (const Node* child : OwnNode().ChildSpan()) {
    if (!child->ActiveSelf() || !child->RectOrNull()) continue;
    const Rect rect = child->RectOrNull()->LocalRect();
    const float top = -(child->LocalPosition().y + rect.YMax()), foot = -(child->LocalPosition().y + rect.y);
    if (cut) {
      // The view ends half a gap past the foot of the child that it cut, and the child after that is in it.
      added = top - layout->spacing / 2 - end;
      break;
    }
    cut = end > top + kAir && end < foot - kAir;
  }
  if (added == _added) return;
  layout->padding.bottom += added - _added;
  _added = added;
}

}  // namespace velmora
