#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "modes/asmr/configs/asmr_rows.h"

// Care levels are written as short scripts, which the packer turns into the six sheets. A file holds one level or
// more; names are the level's own, and the sheets' ids are made from the level's id.
//
//   level 1 res=1 object=Level1 icon=AsmrIcon_01 unlock=1 tiers=1 rewards=1:30,2:1 preload=rinse
//   step wash count=1 closing=shine
//   timeline wash counts
//     0 wait scrub
//     0 show_sponge
//     after hide_sponge
//   action scrub rub p=500 s1=Puppy s2=clean s4=Areas/Mud s5=@rinse s6=sfx_rub s7=0.1 done
//
// An action names its kind (show, spine, skin, move, sound, spine_pause, spine_resume, sound_stop, spine_range, stop,
// zoom, camera, drag, attach, detach, tap, rub, delay, pinch, animate, ending, reset, video_tap, video_hint,
// background, load_video) and its columns: p= the numbers, s1= to s8= the texts, each a list parted by commas, in
// which @name stands for a timeline's id. "done" makes its end check its timeline; "p=" alone is an empty list.
namespace velmora::ASMR::LevelScript {

// The line of the fault, counted from 1.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
  int line;
};

struct Sheets {
  std::vector<Level> levels;
  std::vector<Step> steps;
  std::vector<CustomerTimeLine> timeLines;
  std::vector<ASMRAction> actions;
};

// Adds the levels of one file. Throws ScriptError.
void Read(std::string_view text, Sheets& sheets);
// Every rule of the tables that a row or the sheets together break, as "level N: ..." sentences.
std::vector<std::string> Check(const Sheets& sheets);

int KindId(std::string_view kind);

}  // namespace velmora::ASMR::LevelScript
