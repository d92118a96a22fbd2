#pragma once

#include <vector>

#include "liveops/core/config_hub/config_module.h"

// What the accessors of most modules have in common.
namespace velmora {

// The usual "Mapping" sheet: which row of the activity's config a group uses.
struct ActivityMapping {
  int Id = 0;
  int UserGroup = 0;
  int ActivityId = 0;

  FIELDS(ActivityMapping, Id, UserGroup, ActivityId);
};

// The usual rewards sheet of a run's boxes: the rows of the group drawn for the run, in order, and the k-th of them
// pays the k-th box.
struct GroupRewards {
  int Id = 0;
  int RewardGroupId = 0;
  std::vector<int> RewardIds;
  std::vector<int> Nums;

  FIELDS(GroupRewards, Id, RewardGroupId, RewardIds, Nums);
};

// A module that begins with the usual mapping and the activity's config rows; the module adds the sheets that follow.
template <class Self, class Config>
class MappedModule : public ConfigModule<Self> {
 protected:
  explicit MappedModule(ModuleDescription description) : ConfigModule<Self>(std::move(description)) {
    this->template AddSheet<ActivityMapping>("Mapping");
    this->template AddSheet<Config>("ActivityConfig");
  }
};

// The server's rows of a sheet once there are any; until then the fallback's, as they were when first read.
template <class Module, class T>
class KeptRows {
 public:
  Rows<T> Get() { return Get(Module::Instance()); }
  // The same for a module that a description names.
  Rows<T> Get(ConfigManagerBase& module) {
    if (module.IsRemote()) return module.GetConfig<T>();
    if (_kept.empty()) _kept = module.GetConfig<T>();
    return _kept;
  }

 private:
  Rows<T> _kept;
};

// The accessor of a module whose first mapping row names one row of its config sheet by id.
template <class Module, class Config, class Mapping = ActivityMapping, int Mapping::* configId = &Mapping::ActivityId>
class MappedConfig {
 public:
  Rows<Mapping> GetCommons() { return _commons.Get(); }
  RowPtr<Mapping> GetCommon() { return FirstRow(GetCommons()); }
  // Null without a mapping row, or when the row that it names is missing.
  RowPtr<Config> GetActivityConfig() {
    const RowPtr<Mapping> mapping = GetCommon();
    return mapping ? FindRow(Module::Instance().template GetConfig<Config>(), &Config::Id, (*mapping).*configId)
                   : nullptr;
  }

 private:
  KeptRows<Module, Mapping> _commons;
};

}  // namespace velmora
