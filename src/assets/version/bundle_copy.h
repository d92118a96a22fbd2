#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/routines/routine.h"

namespace velmora {

// Copies "NAME.ab" for each name, onto the disk, and ends a frame later, or at once when there are no names. A copy
// that fails is logged and reported, and the others go on.
Routine CopyBundles(std::string sourceFolder, std::string targetFolder, std::vector<std::string> names,
                    Action<const std::exception&> onError, bool clearTarget = false);

}  // namespace velmora
