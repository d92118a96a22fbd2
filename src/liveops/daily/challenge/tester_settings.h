#pragma once

// What a tester turns on in a development build, with "tester.json" in the data folder:
//   {"dailyChallenge": true}
// A player's build reads nothing and has everything off.
namespace velmora::TesterSettings {

bool DailyChallengeOn();
// Forgets what was read, so that the file is read again.
void Reload();

}  // namespace velmora::TesterSettings
