#pragma once

namespace velmora {

// Layers are drawn in this order, whatever the order in which their windows opened.
enum class UIWindowLayer {
  None,
  BackGround,
  Normal,
  NormalTop,
  ForeGround,
  Tips,
  Notice,
  Currency,
  Guide,
  Effect,
  Waiting,
  Loading,
  Max,
};

// PopupTip windows hold back the game while they exist; Fixed ones ignore the back key and are never stacked.
// FullScreen and Popup matter to the triple-match manager only.
enum class UIWindowType { Normal, PopupTip, Fixed, FullScreen, Popup };

// The base of the records that windows take as their open data.
struct UIWindowData {
  virtual ~UIWindowData() = default;
};

// The animator states that every window shares.
namespace UIAnimationConst {
inline constexpr auto Appear = "appear";
inline constexpr auto DisAppear = "disappear";
}  // namespace UIAnimationConst

}  // namespace velmora
