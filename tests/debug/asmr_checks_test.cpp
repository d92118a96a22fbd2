/*
 * Runs the two timeline checks of the ASMR tables on small hand-made rows and compares the error
 * lines they log, in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "debug/asmr_commands.h"
#include "engine/core/log.h"

namespace velmora {
namespace {

using ASMR::ASMRAction;
using ASMR::CustomerTimeLine;

std::vector<std::string> ErrorsOf(const std::function<void()>& check) {
  std::vector<std::string> lines;
  // Only errors are kept, and the listener lives no longer than this call. A line without a blank
  // stays whole, because npos plus one wraps to zero.
  const Log::Listener listener([&](LogLevel level, std::string_view line) {
    // After the time of day.
    if (level == LogLevel::Error) lines.emplace_back(line.substr(line.find(' ') + 1));
  });
  check();
  return lines;
}

// The first three lists are read side by side by position, so a sound row has them equally long;
// the finishing actions stand apart.
RowPtr<CustomerTimeLine> TimeLine(int id, std::vector<int> starts, std::vector<int> actions, std::vector<int> waits,
                                  ASMR::IntList finishing = {}) {
  auto row = std::make_shared<CustomerTimeLine>();
  row->Id = id;
  row->ExcuteStartTime = std::move(starts);
  row->ExcuteActionId = std::move(actions);
  row->NeedWatingActionFinished = std::move(waits);
  row->FinishedExcuteActionId = std::move(finishing);
  return row;
}

RowPtr<ASMRAction> Action(int id, int finishedTrigger) {
  auto row = std::make_shared<ASMRAction>();
  row->Id = id;
  row->FinishedTrigger = finishedTrigger;
  return row;
}

TEST(AsmrChecks, TheListCheckNamesEveryTimelineWhoseListsDifferInLength) {
  // Row 1 has two entries in each list, row 2 lacks an action and row 3 lacks a wait mark, so rows
  // 2 and 3 are named.
  const Rows<CustomerTimeLine> table = {
      TimeLine(1, {0, 100}, {11, 12}, {0, 1}),
      TimeLine(2, {0, 100}, {11}, {0, 1}),
      TimeLine(3, {0}, {11}, {}),
  };
  EXPECT_EQ(ErrorsOf([&] { AsmrCommands::CheckAsmrTimeline(table); }),
            (std::vector<std::string>{"AsmrConfig error:timeline id 2 please check!!!!",
                                      "AsmrConfig error:timeline id 3 please check!!!!"}));
}

TEST(AsmrChecks, TheLoopCheckNamesMissingAndCircularFinishingActionsInTheirOrder) {
  // Action 7 has a finishing trigger and counts as a circle, 5 is not in the table, and 9 passes
  // with trigger 0. The second 7 is reported again, so repeats are not merged.
  const Rows<CustomerTimeLine> table = {
      TimeLine(4, {0}, {11}, {0}, std::vector<int>{7, 5, 9, 7}),
      TimeLine(6, {0}, {11}, {0}),
  };
  const Rows<ASMRAction> actions = {Action(7, 1), Action(9, 0)};
  EXPECT_EQ(ErrorsOf([&] { AsmrCommands::CheckAsmrTimelineLoop(table, actions); }),
            (std::vector<std::string>{
                "AsmrConfig error:timeline id 4,Action:7,has circle problem. please check!!!!",
                "AsmrConfig error:timeline id 4,Action:5 please check!!!!",
                "AsmrConfig error:timeline id 4,Action:7,has circle problem. please check!!!!",
            }));
}

}  // namespace
}  // namespace velmora
