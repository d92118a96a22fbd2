#pragma once

namespace velmora {

// Lets the first activity list of a run set up the 3D mode's own activities.
void RegisterTripleMatchActivities();

}  // namespace velmora
