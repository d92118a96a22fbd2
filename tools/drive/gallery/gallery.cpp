/*
 * Stores the exhibits and brings a game to one of them. Staging first reaches the exhibit's
 * setting and then runs its own arrangement, which can therefore rely on that setting. The three
 * ways of adding differ only in the setting they record.
 */
#include "drive/gallery/gallery.h"

#include <algorithm>

#include "drive/gallery/exhibits.h"

namespace velmora {

void Exhibit::Stage(Driver& game) const {
  Reach(setting, game);
  Complete(game);
}

void Exhibit::Complete(Driver& game) const {
  constexpr double kSettleSeconds = 1;

  arrange(game);
  game.Wait(kSettleSeconds);
}

// Unstarted matches neither test, so the game stays as it was given.
void Exhibit::Reach(Setting setting, Driver& game) {
  if (setting == Setting::Lobby) game.EnterLobby();
  if (setting == Setting::Interface) game.StartInterface();
}

const Gallery& Gallery::Whole() {
  static const Gallery whole = [] {
    Gallery gallery;
    AddAllExhibits(gallery);
    return gallery;
  }();
  return whole;
}

void Gallery::Add(std::string name, Arrange arrange) {
  _exhibits.push_back({std::move(name), Exhibit::Setting::Lobby, std::move(arrange)});
}

void Gallery::AddAlone(std::string name, Arrange arrange) {
  _exhibits.push_back({std::move(name), Exhibit::Setting::Interface, std::move(arrange)});
}

void Gallery::AddUnstarted(std::string name, Arrange arrange) {
  _exhibits.push_back({std::move(name), Exhibit::Setting::Unstarted, std::move(arrange)});
}

// Looks in the order of adding, so of two equal names the first is returned.
const Exhibit& Gallery::Named(std::string_view name) const {
  const auto found = std::ranges::find(_exhibits, name, &Exhibit::name);
  if (found == _exhibits.end()) throw DriveError("the gallery has no picture named " + std::string(name));
  return *found;
}

}  // namespace velmora
