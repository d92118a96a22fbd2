#pragma once

// The shared operations of the triple-match layer.

#include "economy/utils/item_sprites.h"
#include "economy/utils/scene_helpers.h"
#include "economy/utils/time_texts.h"
#include "economy/utils/value_helpers.h"
