#pragma once

// The shared operations of the triple-match layer, in CommonUtils3: the game layer's helpers, which know items, sprites
// and rewards. CommonUtils is the base layer's, which cannot know them, and some of its names are brought in here, so
// that a 3D file reaches both through one namespace.

#include "economy/items/item_sprites.h"
#include "economy/utils/scene_helpers.h"
#include "economy/utils/time_texts.h"
#include "economy/utils/value_helpers.h"
