/*
 * Records the scores of each .sounds file as separate WAV assets, using one Synthesizer for the
 * whole file, and reports a bad score at its file and line.
 */
#include "pack/sound/synthesizer.h"
#include "pack/steps/steps.h"

namespace velmora::pack {

void PackSounds(Packer& packer) {
  packer.Convert(".sounds", 1, [](const SourceFile& file) {
    try {
      Synthesizer synthesizer;
      AssetList sounds;
      for (const Score& score : ParseScores(file.text)) {
        sounds.push_back({file.AssetPath(score.name), "wav", synthesizer.Record(score).ToWav()});
      }
      return sounds;
    } catch (const ScoreError& error) {
      throw ContentError({&file, error.Line()}, error.what());
    }
  });
}

}  // namespace velmora::pack
