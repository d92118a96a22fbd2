#pragma once

#include "assets/core/path_manager.h"

namespace velmora::GlobalData {

// The one table of the decoration assets' paths. The decoration asset manager fills it.
inline PathFile g_pathFile;

}  // namespace velmora::GlobalData
