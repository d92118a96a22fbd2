// The lessons that start at fixed level numbers.

#include "game/tile/progress/level_data_model.h"

namespace velmora {

// TODO(app): the lessons
void LevelDataModel::TriggerLevelSkillsGuide() { _superBackLessonDue = false; }
void LevelDataModel::TriggerLevelSpBlockGuide() {}
void LevelDataModel::WatchForSuperBackLesson() {}

}  // namespace velmora
