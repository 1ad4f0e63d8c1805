// A twelve-lead record built from the PTB s0010_re median beat: sinus rhythm around 800 ms with
// wide premature beats inserted at known places, each followed by a recovery of known turbulence.
// Shared by the kernel's tests and the plug-in's dialog tests.
#pragma once

#include <QRS/RWaveDetection.h>
#include <TwelveLeadRecord.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace hrtsynth {


constexpr int kSynthRate = 500;
// Beat window at 500 Hz: -260 .. +440 ms, shorter than the record's 730 ms intervals so that no
// part of a neighbouring beat enters the median.
constexpr int kSynthPre = 130, kSynthPost = 220;

// The median beat of every lead of s0010_re, at 500 Hz, its ends tapered to 0; R at kSynthPre.
inline std::vector<std::vector<double>> MedianBeat() {
    std::string error;
    std::unique_ptr<ECGRECORD> ptb = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
    EXPECT_TRUE(ptb) << error;
    if (!ptb) return {};
    std::vector<int> r(200);
    int count = 0;
    DetectRPositions(*ptb, r.data(), 200, &count);
    r.resize(static_cast<std::size_t>(count));
    for (int& p : r) {  // onto the largest deflection of lead II (its QRS is mainly negative)
        int best = p;
        for (int j = std::max(0, p - 50); j < std::min<int>(ptb->frameCount, p + 50); ++j) {
            if (std::abs(ptb->samples[j][1]) > std::abs(ptb->samples[best][1])) best = j;
        }
        p = best;
    }
    std::vector<std::vector<double>> beat(12, std::vector<double>(kSynthPre + kSynthPost + 1));
    for (int lead = 0; lead < 12; ++lead) {
        for (int j = -kSynthPre; j <= kSynthPost; ++j) {
            std::vector<double> column;
            for (int p : r) {
                const int at = p + 2 * j;
                if (at >= 0 && at + 1 < static_cast<int>(ptb->frameCount)) {
                    column.push_back((ptb->samples[at][lead] + ptb->samples[at + 1][lead]) / 2.0);
                }
            }
            std::nth_element(column.begin(), column.begin() + column.size() / 2, column.end());
            beat[static_cast<std::size_t>(lead)][static_cast<std::size_t>(j + kSynthPre)] = column[column.size() / 2];
        }
        auto& b = beat[static_cast<std::size_t>(lead)];
        const double start = b.front(), end = b.back();
        const int n = static_cast<int>(b.size());
        for (int j = 0; j < n; ++j) b[static_cast<std::size_t>(j)] -= start + (end - start) * j / (n - 1);
        for (int j = 0; j < 20; ++j) {
            const double taper = 0.5 - 0.5 * std::cos(M_PI * j / 20);
            b[static_cast<std::size_t>(j)] *= taper;
            b[static_cast<std::size_t>(n - 1 - j)] *= taper;
        }
    }
    return beat;
}

// A wide premature beat of one lead: a broad main deflection opposite to the lead's R wave and
// larger than it, a smaller late lobe and a discordant T wave; main peak at kSynthPre.
inline std::vector<double> WideBeat(const std::vector<double>& normal) {
    const double peak = *std::max_element(normal.begin(), normal.end());
    const double trough = *std::min_element(normal.begin(), normal.end());
    const double sign = peak >= -trough ? -1.0 : 1.0;
    const double size = 1.4 * std::max(peak, -trough);
    std::vector<double> beat(normal.size(), 0.0);
    for (int j = -kSynthPre; j <= kSynthPost; ++j) {
        const double t = j * 2.0;  // ms
        const double main = std::exp(-t * t / (2 * 30.0 * 30.0));
        const double late = -0.35 * std::exp(-(t - 75) * (t - 75) / (2 * 22.0 * 22.0));
        const double twave = -0.3 * std::exp(-(t - 320) * (t - 320) / (2 * 60.0 * 60.0));
        beat[static_cast<std::size_t>(j + kSynthPre)] = sign * size * (main + late + twave);
    }
    return beat;
}

// The record of a rhythm: beat k (normal, or wide where `labels` says so) `rrMs[k]` ms after the
// one before, the first 2 s in; its R positions in *r.
inline std::unique_ptr<ECGRECORD> RecordOfRhythm(const std::vector<std::vector<double>>& normal,
                                                 const std::vector<std::vector<double>>& wide,
                                                 const std::vector<int>& rrMs, const std::vector<bool>& labels,
                                                 std::vector<int>* r) {
    auto record = std::make_unique<ECGRECORD>();
    std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
    record->sampleRate = kSynthRate;
    record->countsPerMillivolt = 2000;
    int at = 2 * kSynthRate;
    r->clear();
    for (std::size_t k = 0; k < rrMs.size(); ++k) {
        at += rrMs[k] * kSynthRate / 1000;
        r->push_back(at);
    }
    const int frames = (r->empty() ? at : r->back()) + 2 * kSynthRate;
    record->frameCount = static_cast<uint32_t>(frames);
    for (int lead = 0; lead < 12; ++lead) {
        std::vector<double> signal(static_cast<std::size_t>(frames), 0.0);
        for (std::size_t k = 0; k < r->size(); ++k) {
            const auto& shape = labels[k] ? wide[static_cast<std::size_t>(lead)] : normal[static_cast<std::size_t>(lead)];
            for (int j = -kSynthPre; j <= kSynthPost; ++j) {
                const int i = (*r)[k] + j;
                if (i >= 0 && i < frames) signal[static_cast<std::size_t>(i)] += shape[static_cast<std::size_t>(j + kSynthPre)];
            }
        }
        for (int i = 0; i < frames; ++i) {
            record->samples[i][lead] = static_cast<int16_t>(std::lround(signal[static_cast<std::size_t>(i)]));
        }
    }
    return record;
}

struct SynthRecord {
    std::unique_ptr<ECGRECORD> record;
    std::vector<int> r;          // designed R positions
    std::vector<bool> v;         // designed labels
    std::vector<double> to, ts;  // designed turbulence of each premature beat
};

// Sinus rhythm around 800 ms with premature beats at known places, each followed by one of two
// recoveries: the fixture's (TS 10) or a steady rise of 6 ms a beat (TS 6).
inline SynthRecord BuildSynthRecord() {
    SynthRecord out;
    const auto normal = MedianBeat();
    if (normal.empty()) return out;
    std::vector<std::vector<double>> wide;
    for (const auto& b : normal) wide.push_back(WideBeat(b));

    std::vector<int> rrMs;
    std::vector<bool> labels;
    auto add = [&](int ms, bool v) {
        rrMs.push_back(ms);
        labels.push_back(v);
    };
    for (int k = 0; k < 15; ++k) add(k % 2 ? 810 : 800, false);
    for (int event = 0; event < 8; ++event) {
        for (int k = 0; k < 5; ++k) add(800, false);
        std::vector<int> after;
        if (event % 2 == 0) {
            after = {780, 770, 760, 770, 780};
            while (after.size() < 15) after.push_back(after.back() + 10);
        } else {
            for (int k = 0; k < 15; ++k) after.push_back(790 + 6 * k);
        }
        add(560, true);
        add(1100, false);
        for (int a : after) add(a, false);
        out.to.push_back((after[0] + after[1] - 1600) / 1600.0 * 100.0);
        out.ts.push_back(event % 2 == 0 ? 10.0 : 6.0);
        for (int k = 0; k < 6; ++k) add(k % 2 ? 820 : 800, false);
    }
    out.record = RecordOfRhythm(normal, wide, rrMs, labels, &out.r);
    out.v = labels;
    return out;
}

}  // namespace hrtsynth
