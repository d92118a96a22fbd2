#pragma once

#include "configs/core/table.h"
#include "modes/asmr/configs/asmr_rows.h"

// The care levels' debug commands, which both the options panel and the method button bar offer.
namespace velmora::AsmrCommands {

void EnterAsmrLevel(int levelId);
// Only while a level runs.
void FinishAsmrLevel();
void SetAsmrTimeScaleLevel();
void ReSetAsmrTimeScaleLevel();
// Log each timeline whose lists of start times, actions and waits differ in length.
void CheckAsmrTimeline();
void CheckAsmrTimeline(const Rows<ASMR::CustomerTimeLine>& timeLines);
// Log each finishing action that no row defines or that would ask its timeline again.
void CheckAsmrTimelineLoop();
void CheckAsmrTimelineLoop(const Rows<ASMR::CustomerTimeLine>& timeLines, const Rows<ASMR::ASMRAction>& actions);
// Starts the care lobby afresh. The panel's form also resets whether the ending's show was seen.
void ClearnAsmrST(bool endEffectToo);

}  // namespace velmora::AsmrCommands
