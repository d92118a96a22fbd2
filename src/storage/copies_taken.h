#pragma once

namespace velmora {

// How many times the server's copy has replaced the profile: a level notes it as it begins, and writes nothing of its
// end into a copy taken since.
int ProfileCopiesTaken();

}  // namespace velmora
