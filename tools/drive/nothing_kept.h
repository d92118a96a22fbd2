#pragma once

#include "engine/render/gpu_device.h"
#include "engine/render/rendering.h"

namespace velmora {

// While one stands, frames are drawn whole with nothing kept from the frames before: no picture of the 3D things that
// stand still, no layer of a still window, no wipe of depth put off, no plain copy of a picture in blocks, and no frame
// left as it was. A frame so drawn is what the frames drawn with all of them are checked against.
class NothingKept {
 public:
  NothingKept() { Keep(false); }
  ~NothingKept() { Keep(true); }
  NothingKept(const NothingKept&) = delete;
  NothingKept& operator=(const NothingKept&) = delete;

 private:
  static void Keep(bool keeps) {
    GpuDevice& device = GpuDevice::Instance();
    device.SetKeepsStillSolids(keeps);
    device.SetKeepsStillLayers(keeps);
    device.SetDefersDepthWipes(keeps);
    device.SetSamplesPlainCopies(keeps);
    Rendering::SetDrawsOnlyChanges(keeps);
  }
};

}  // namespace velmora
