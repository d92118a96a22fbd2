/*
 * Keeps a tree of red point counts and shows or hides the badges bound to them. Keys with dots
 * form the tree: values are set on leaves only, and each parent is worked out from its children. A
 * changed leaf updates its ancestors first and then raises one event, on which every listening
 * badge reads its own key again. RedPointCenter::Init has to run before values are set or badges
 * start, since unknown keys are turned away.
 */
#include "economy/rewards/red_point_center.h"

#include "engine/canvas/text.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "ui/localization/localize_text.h"

namespace velmora {

void RedPointCfgModel::Init() {
  using C = RedPointCenter;
  // Parents come before their children.
  constexpr const char* kKeys[] = {"menu",
                                   C::DailyBonusRedPointKey,
                                   "menu.fbfriends",
                                   "menu.set",
                                   C::ContactUsRedPointKey,
                                   "store",
                                   "storeNewChef",
                                   "saffrelFund",
                                   "adstask",
                                   "menu.mailbox.system",
                                   C::SelectMapKey,
                                   C::RedPointType_RvShop,
                                   C::RedPointTypeWinStreak2,
                                   C::RedPointTypeBeginnerHelp,
                                   C::RedPointTypeRouletteDraw,
                                   C::RedPointTypeStepBundle,
                                   C::RedPointTypeSportsWinStreak,
                                   C::BPEvent,
                                   C::BPEventOther,
                                   C::RedPointTypeEndlessBundle,
                                   C::RedPointTypeFlyBack,
                                   C::RedPointTypeFlyBack_Login,
                                   C::RedPointTypeFlyBack_FT,
                                   C::RedPointTypeFlyBack_FinalReward,
                                   C::RedPointTypeFlyBack_Task,
                                   C::RedPointTypeFlyBack_Task_Day1,
                                   C::RedPointTypeFlyBack_Task_Day2,
                                   C::RedPointTypeFlyBack_Task_Day3,
                                   C::RedPointTypeFlyBack_Task_Day4,
                                   C::RedPointTypeFlyBack_Task_Day5,
                                   C::RedPointTypeFlyBack_Task_Day6,
                                   C::RedPointTypeFlyBack_Task_Day7};
  // Clearing first lets Init run again without adding a key twice.
  Cfg.clear();
  for (const char* key : kKeys) Cfg.Add(key, std::make_shared<RedPointConfig>());
}

void RedPointCenter::Init() {
  // Runs once: a second pass would put fresh nodes in place of the old ones and lose their values.
  if (!_redPointCfgs.empty()) return;
  RedPointCfgModel::Instance().Init();
  _redPointCfgs = RedPointCfgModel::Instance().Cfg;
  InitCfg();
}

void RedPointCenter::InitCfg() {
  int index = 0;
  for (const auto& [key, node] : _redPointCfgs) {
    node->Key = key;
    node->Index = index++;
    // The parent is the longest prefix that is a key itself.
    for (size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1)) {
      // Prefixes are tried from short to long and a later match replaces an earlier one. For
      // "menu.mailbox.system" that means "menu" first, then "menu.mailbox", which takes over only
      // if it is a key as well. A key without a dot, such as "store", stays a root.
      if (const auto ancestor = FindKey(key.substr(0, dot))) node->Parent = ancestor.get();
    }
    if (!node->Parent) continue;
    // Once it has a child, a node no longer accepts Set; its value comes from Upup alone.
    node->Parent->Leaf = false;
    node->Parent->Children.Add(key, node.get());
  }
}

// Unknown keys and parents are logged and left alone. Setting the value a leaf already has ends
// quietly, with no event.
void RedPointCenter::Set(std::string_view key, int value) {
  const auto node = FindKey(key);
  if (!node) return DebugUtil::Log("红点中心: 不存在红点Key: {0}", key);
  if (!node->Leaf) return DebugUtil::Log("红点中心: 该key不是叶子节点(leaf=true为叶子节点)不能调用set方法：{0}", key);
  if (std::exchange(node->Value, value) == value) return;
  DebugUtil::Log("红点中心: 修改红点 {0},值为: {1}", key, value);
  // The ancestors are brought up to date before the event, so that a badge on a parent key reads
  // the new value. The event names just the leaf.
  Upup(*node);
  EventDispatcher::Instance().DispatchEvent(kChangedEvent, {node->Key});
}

// An unknown key reads as 0, the same as a point that is off.
int RedPointCenter::Get(std::string_view key) const {
  const auto node = FindKey(key);
  return node ? node->Value : 0;
}

void RedPointCenter::Upup(const RedPointConfig& node) {
  for (RedPointConfig* parent = node.Parent; parent; parent = parent->Parent) {
    int sum = 0;
    for (const auto& [key, child] : parent->Children) sum += child->Value;
    // With children at 2 and 3, a summing parent gets 5 and any other parent gets 1, a plain on or
    // off.
    const int value = parent->IsSumValue ? sum : sum >= 1 ? 1 : 0;
    // An unchanged parent ends the climb, since the nodes above depend on it and not on the leaf.
    // For an on-or-off parent that is already 1, lighting a second child stops here.
    if (std::exchange(parent->Value, value) == value) return;
  }
}

void RedPointController::DescribeFields(FieldBuilder<RedPointController> fields) {
  fields.Add("RedPointKey", &RedPointController::RedPointKey).Add("NumText", &RedPointController::NumText);
}

void RedPointController::SetData(std::string redPointKey, Text* numText) {
  RedPointKey = std::move(redPointKey);
  NumText = numText;
}

void RedPointController::Start() {
  // The key must be in place by now. With an unknown one no listener is added, and the badge stays
  // as its layout left it.
  if (!RedPointCenter::Instance().FindKey(RedPointKey)) return;
  if (const auto label = OwnNode().FindDescendant("NumTxt")) _numLabel = label->Get<LocalizeTextMeshProUGUI>();
  EventDispatcher::Instance().AddEventListener(RedPointCenter::kChangedEvent,
                                               Bind(this, &RedPointController::OnValueChange));
  // Values set before this badge started raise no further event, so the current one is read here.
  OnValueChange();
}

// Runs for a change to any key and looks up its own again, which is how a parent's badge follows
// its leaves. At zero or below the badge is hidden; both number texts are optional.
void RedPointController::OnValueChange() {
  const int value = RedPointCenter::Instance().Get(RedPointKey);
  SetActive(value > 0);
  if (NumText) NumText->SetText(std::to_string(value));
  if (_numLabel) _numLabel->SetText(std::to_string(value));
}

}  // namespace velmora
