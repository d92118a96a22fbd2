#pragma once

#include <functional>
#include <map>
#include <mutex>

#include "engine/assets/assets.h"
#include "pack/packer.h"

namespace velmora::pack {

// Lets the engine's own code read a piece of content, which is how its faults and its references are found. While one
// lives, the engine's assets are the packer's; only one lives at a time.
class EngineTrial {
 public:
  // Says what a name stands for, or throws.
  using Resolver = std::function<Named(const std::string& extension, const std::string& name)>;

  EngineTrial(const Packer& packer, Resolver resolve);
  ~EngineTrial();

  // Throws what the work throws or reports as an engine error.
  void Run(const std::function<void()>& work);

 private:
  std::shared_ptr<void> Find(std::type_index type, std::string_view name);

  std::scoped_lock<std::mutex> _lock;
  const Packer& _packer;
  Resolver _resolve;
  Assets::Source _earlierSource;
};

}  // namespace velmora::pack
