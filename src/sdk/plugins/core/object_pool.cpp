/*
 * Halves every pool created through ObjectPool::Get: five cached objects become two.
 */
#include "sdk/plugins/core/object_pool.h"

#include "framework/core/debug_util.h"

namespace velmora::Nexlet {

void ObjectPool::Shrink() {
  DebugUtil::Log("ObjectPool.Shrink");
  for (const auto& pool : _allPools) pool->Shrink();
}

}  // namespace velmora::Nexlet
