/*
 * Keeps the drawn objects in an unordered vector in which each knows its own index, so that
 * leaving takes no search.
 */
#include "engine/render/drawable.h"

#include <vector>

namespace velmora {
namespace {

std::vector<Drawable*>& Drawn() {
  static auto* drawn = new std::vector<Drawable*>;  // Never freed: the scene may be taken down after it.
  return *drawn;
}

unsigned long nextSerial = 0;

}  // namespace

std::span<Drawable* const> Drawable::All() { return Drawn(); }

Drawable::Drawable() : _serial(nextSerial++) {}

Drawable::~Drawable() { SetDrawn(false); }

void Drawable::SetDrawn(bool drawn) {
  if (drawn == (_slot != kNotDrawn)) return;
  std::vector<Drawable*>& all = Drawn();
  if (drawn) {
    _slot = static_cast<int>(all.size());
    all.push_back(this);
    return;
  }
  all.back()->_slot = _slot;
  all[_slot] = all.back();
  all.pop_back();
  // Set last, since the one leaving may itself be at the back, whose slot was written just above.
  _slot = kNotDrawn;
}

}  // namespace velmora
