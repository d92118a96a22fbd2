#include "engine/render/solid_renderer.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace velmora {
namespace {

std::vector<SolidRenderer*> enabledRenderers;
std::vector<SolidLighting*> enabledLightings;

}  // namespace

const std::vector<SolidRenderer*>& SolidRenderer::All() { return enabledRenderers; }

// The 2D pass never sees it: it draws in the 3D pass.
bool SolidRenderer::IsSeenBy(const Camera*) const { return false; }

void SolidRenderer::OnEnable() { enabledRenderers.push_back(this); }

void SolidRenderer::OnDisable() { std::erase(enabledRenderers, this); }

const SolidLighting* SolidLighting::Current() { return enabledLightings.empty() ? nullptr : enabledLightings.front(); }

void SolidLighting::OnEnable() { enabledLightings.push_back(this); }

void SolidLighting::OnDisable() { std::erase(enabledLightings, this); }

}  // namespace velmora
