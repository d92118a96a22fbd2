#pragma once

// All of CommonUtils that the framework holds. Its animations are in ui/windows/common_animation.h, and dialogs and
// rewards add theirs in the folders that own them.

#include "framework/collections/list_extension.h"
#include "framework/scene/node_extensions.h"
#include "framework/screens/common_controls.h"
#include "framework/utils/common_screen.h"
#include "framework/utils/common_time.h"
#include "framework/utils/common_tweens.h"
#include "framework/utils/random_picks.h"
#include "framework/utils/string_utils.h"
