// Scoring beats against a template beat with the algorithm library's matcher, shared by the
// engine's QRS runners and the older data controller.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterEngineExport.h>

#include <functional>
#include <string>
#include <vector>

namespace holter_engine {

// Appends one score per position (1: the beat matches the template beat at `referenceR`, 0: it
// does not) to `results`. Each beat is one second of one lead from `pre` samples before its R, read
// from the recording at `path` (`channels` interleaved channels, `rate` Hz); `leadOf` gives the
// lead of a beat, and a beat on another lead than the template's scores 0 without a call. The
// matcher is set up with the template beat first; `threshold` travels in its record (the
// library's matcher does not read it). Nothing is appended for no positions, one 0 per position
// without the matcher.
HOLTERENGINE_EXPORT void MatchBeatsToTemplate(holter_alg::BeatReClassifyFn reClassify, const std::string& path,
                                              int channels, int rate, int pre, int threshold,
                                              std::vector<int>& results, int referenceR,
                                              const std::vector<int>& positions, const std::function<int(int)>& leadOf);

}  // namespace holter_engine
