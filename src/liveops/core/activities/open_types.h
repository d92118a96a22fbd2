#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// What the open conditions of a config row are judged against.
struct OpenTypeFacts {
  int level = 0;
  uint64_t secondsSinceInstall = 0;
  bool hasPaid = false;

  // The installation's age and the payments of the current profile, with the level given.
  static OpenTypeFacts Current(int level);
};

// One open type: when it passes, and the text logged when it does not.
struct OpenTypeRule {
  int type = 0;
  bool (*passes)(int parameter, const OpenTypeFacts& facts) = nullptr;
  const char* reason = "";
  // A type that reads its parameter and has none at its index.
  bool needsParameter = true;
};

// The open types that one family of config rows knows. A type the table lacks always passes.
struct OpenTypeTable {
  std::span<const OpenTypeRule> rules;
  // Whether a type without a parameter fails (else it is no condition).
  bool missingParameterFails = false;
};

// Judges every condition in order and appends the reason of each that fails to `reasons`, when given; true when none
// failed. No types at all pass.
bool CheckOpenTypes(const OpenTypeTable& table, const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                    const OpenTypeFacts& facts, std::string* reasons = nullptr);

// The reasons the tables share.
namespace OpenTypeReason {
inline constexpr const char* kLevelTooLow = "不满足开启条件: 未满足最大关卡";
inline constexpr const char* kPaying = "不满足开启条件: 是否未付费玩家不满足";
inline constexpr const char* kTooYoung = "不满足开启条件: 不满足最大注册时间";
inline constexpr const char* kTooOld = "不满足开启条件: 不满足最小注册时间";
inline constexpr const char* kLevelTooHigh = "不满足开启条件: 小于某一关卡";
}  // namespace OpenTypeReason

}  // namespace velmora
