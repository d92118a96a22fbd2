#pragma once

#include <string>

#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

// A window of the loading layer: it stands above every other window of the mode, and the kit animates none of it.
template <class Window>
class LoadingLayer : public Window {
 public:
  UIWindowLayer WindowLayer() const override { return UIWindowLayer::Loading; }
  bool UseFixedSort() const override { return true; }
  std::string FixedSortName() const override { return "Top"; }
  int FixedSortOrder() const override { return 10000; }
  bool EffectUIAnimation() const override { return false; }
};

}  // namespace velmora
