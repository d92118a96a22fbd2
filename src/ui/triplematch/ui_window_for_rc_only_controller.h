#pragma once

#include <string_view>
#include <vector>

#include "ui/triplematch/ui_widgets.h"
#include "ui/triplematch/ui_window_for_rc_only.h"
#include "ui/windows/window_lookups.h"

namespace velmora {

class Button;

// The mode's busy window, which holds back the back key while it is up.
struct RcBusyWindowPort {
  virtual ~RcBusyWindowPort() = default;
  virtual bool IsOpen() const { return false; }
};
inline Port<RcBusyWindowPort> rcBusyWindow{"TripleMatchBusyWindow"};

// The base of the mode's windows: lookups of children that report what is missing, and bindings that leave a button or
// a toggle with exactly one handler, so a pooled window may bind again on each opening.
class UIWindowForRcOnlyController : public WindowLookups<UIWindowForRcOnly> {
 public:
  // Replaces the button's listeners, where OnClick adds one: a pooled window binds again at each opening. Before
  // `onClick`, when `defaultAudio` holds, the 3D mode's tap sound. A missing button is reported and left alone.
  void SetClickListener(std::string_view path, Action<> onClick, bool defaultAudio = true);
  // The same for widgets->buttons[index], which must lie inside the list.
  void SetClickListener(int index, Action<> onClick, bool defaultAudio = true);

  // The widget registry on the window's root node, found when the window is made; null without one.
  Ref<UIWidgets> widgets;

 protected:
  void Awake() override;

 private:
  void Rebind(Button& button, Action<> onClick, bool defaultAudio);
};

// Closes by the back key, unless the layout turns that off or the mode is busy.
class UIWindowForRcOnlyControllerEx : public UIWindowForRcOnlyController {
 public:
  static void DescribeFields(FieldBuilder<UIWindowForRcOnlyControllerEx> fields);

  void OnBackButtonCallBack() override;
  void InternalClose();

  bool IsCloseEnable = true;
};

}  // namespace velmora
