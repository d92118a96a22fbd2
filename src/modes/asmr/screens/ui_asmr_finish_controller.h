#pragma once

#include "modes/asmr/screens/ui_game_success_controller.h"
