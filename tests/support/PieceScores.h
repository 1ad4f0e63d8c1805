// Beat-by-beat scores (EC57 manner) of a detector's beats against the reference beats of one
// piece of a joined long-term recording, for the detectors' real-data tests.
#pragma once

#include "Ec57.h"
#include "Ec57Veb.h"
#include "LongTermRecording.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace holtertest {

struct PieceScores {
    int beats = 0;  // detected beats inside the piece
    ec57::Score qrs;
    ec57::VebScore veb;
};

// `detected`: (recording position, ventricular) of each detected beat, ascending. Beats outside
// the piece are left out; positions are scored relative to the piece's start at `rate` Hz, the
// first `leadInS` seconds and the reference's unreadable stretches not counted.
inline PieceScores ScorePiece(const JoinedPiece& piece, const std::vector<std::pair<int64_t, bool>>& detected,
                              int rate, double leadInS)
{
    std::vector<int64_t> positions;
    std::vector<ec57::LabelledBeat> labelled;
    for (const auto& [r, ventricular] : detected) {
        if (r < piece.first || r >= piece.first + piece.frames)
            continue;
        positions.push_back(r - piece.first);
        labelled.push_back({r - piece.first, ventricular, false});
    }
    std::vector<int64_t> referenceBeats;
    std::vector<ec57::LabelledBeat> reference;
    for (size_t i = 0; i < piece.beats.size(); ++i) {
        referenceBeats.push_back(piece.beats[i] - piece.first);
        reference.push_back({piece.beats[i] - piece.first, piece.ventricular[i], piece.excluded[i]});
    }
    std::vector<ec57::Stretch> unreadable;
    for (const auto& [first, end] : piece.unreadable)
        unreadable.emplace_back(first - piece.first, end - piece.first);
    PieceScores scores;
    scores.beats = static_cast<int>(positions.size());
    scores.qrs = ec57::ScoreBeats(referenceBeats, positions, rate, 0.150, leadInS, unreadable);
    scores.veb = ec57::ScoreVeb(reference, labelled, rate, 0.150, leadInS, unreadable);
    return scores;
}

}  // namespace holtertest
