/*
 * Runs engine code against the packer's assets by swapping the engine's asset source for one that
 * asks the resolver and decodes the packer's bytes. The constructor takes the lock and then
 * installs the source. Errors that the engine only counts become an exception once the work
 * returns.
 */
#include "pack/engine_trial.h"

#include "engine/assets/asset_kinds.h"
#include "engine/core/log.h"
#include "engine/layout/layout.h"
#include "engine/render/sprite.h"

namespace velmora::pack {
namespace {

std::mutex engineMutex;

}  // namespace

EngineTrial::EngineTrial(const Packer& packer, Resolver resolve)
    : _lock(engineMutex),
      _packer(packer),
      _resolve(std::move(resolve)),
      _earlierSource(Assets::SetSource(std::bind_front(&EngineTrial::Find, this))) {}

// The body runs before the members are destroyed, so the earlier source is back before the lock
// lets another trial in.
EngineTrial::~EngineTrial() { Assets::SetSource(std::move(_earlierSource)); }

void EngineTrial::Run(const std::function<void()>& work) {
  work();
  if (EngineErrors::Count() > 0) throw std::runtime_error(EngineErrors::Take().front());
}

std::shared_ptr<void> EngineTrial::Find(std::type_index type, std::string_view name) {
  const AssetKind& kind = AssetKinds::Of(type);
  const std::string reference = _resolve(kind.extension, std::string(name)).reference;

  // Nothing looks into these while it is being read, so stand-ins serve.
  if (type == typeid(Sprite)) return std::const_pointer_cast<Sprite>(Sprite::FromTexture(Texture::White()));
  if (type == typeid(Layout)) return std::make_shared<Layout>(LayoutData{{LayoutData::NodeData()}});

  // A leading slash marks a builtin reference and is cut off for the lookup.
  const bool builtin = reference.starts_with('/');
  const Asset* asset = _packer.FindAsset(reference.substr(builtin ? 1 : 0), kind.extension, builtin);
  if (!asset) throw std::runtime_error(reference + " is part of an atlas, not a texture of its own");
  return kind.decode({reference.substr(reference.rfind('/') + 1), _packer.Bytes(*asset)});
}

}  // namespace velmora::pack
