#pragma once

#include <string>
#include <string_view>

#include "engine/render/sprite.h"
#include "ui/windows/close_with_touch.h"

namespace velmora {

// A bubble with an icon and a text. The next press anywhere closes it.
class CommonTipsController : public CloseWithTouchPass {
 public:
  struct Data {
    SpritePtr icon = {};
    std::string info = {};
    // Where the bubble points; the layout's place if empty.
    Ref<Node> nodeTrans = {};
    float Scale = 1;
    float OffsetX = 0;
    float OffsetY = 0;
  };

  // Both show nothing, and give an empty Ref, while another tip is showing.
  static Ref<CommonTipsController> ShowTip(Node* node, SpritePtr icon, std::string info, float px = 0, float py = 0);
  static Ref<CommonTipsController> ShowTip(const Data& data);
  static Ref<CommonTipsController> Open(const Data& data);
  static Ref<CommonTipsController> Get();

 protected:
  void PrivateAwake() override;

 private:
  void RefrshUI(const Data& data);

  Ref<RectTransform> _bubble;
  Vec2 _layoutPlace{0};
};

// A line of text that comes and goes by itself.
class CommonHintController : public UIWindowController {
 public:
  static void Open(std::string_view descKey);

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const Args& args) override;
};

// "Tap to continue", while rewards fly home.
class UICommonFlyController : public CloseWithTouchPass {
 public:
  // `call` runs when the player cuts the flight short, not when it ends by itself.
  static Ref<UICommonFlyController> Show(Action<> call, std::string_view tipsStr = {});
  void SetDescText(std::string_view desc);
  void OnFlyFinish();

 protected:
  void PrivateAwake() override;
  void OnCloseWindow(bool destroy) override;

 private:
  Action<> _onCloseCall;
};

// Messages that float up the screen. The window closes a while after the last.
class UIPublicTextFlyController : public UIWindowController {
 public:
  static constexpr auto kPath = "Common/UIPublicTextFly";

  // The game's hints are switched off: this shows nothing.
  static void Popup(std::string_view /*msg*/) {}
  // A window shows ten messages at most.
  void OnPopup(std::string_view msg);

 protected:
  void PrivateAwake() override;

 private:
  Routine LateClose();

  Ref<Node> _template;
  RoutineHandle _lateClose;
  int _count = 0;
};

}  // namespace velmora
