/*
 * Finds a node's SceneSubject for the templates in the header, which test the result for null, so
 * both failures warn and return null.
 */
#include "framework/events/scene_subject.h"

#include "framework/core/debug_util.h"

namespace velmora {

Ref<SceneSubject> SceneObject_SceneSubject::SubjectOf(Node* node) {
  if (!node) {
    DebugUtil::LogWarning("SceneSubject: the node is null");
    return nullptr;
  }
  const Ref<SceneSubject> subject = node->Get<SceneSubject>();
  if (!subject) DebugUtil::LogWarning("SceneSubject: {0} has none", node->Name());
  return subject;
}

}  // namespace velmora
