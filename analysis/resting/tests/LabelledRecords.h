// Ten-second twelve-lead recordings with cardiologists' labels (WFDB headers, 500 Hz), read into the
// analysis record at 1000 Hz and analysed through the real entry. Shared by the tests that score
// the analysis on labelled real data.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EcgInterp/EcgInterp.h"
#include "RestEcgRecord.h"
#include "RestRecordFixture.h"
#include "RestState.h"
#include "Wfdb.h"

namespace labelled {

inline constexpr int kRate = 1000;
inline constexpr int kWindow = 10 * kRate;

struct Recording {
    std::string name;
    int ageYears = 0;
    bool female = false;
    std::set<std::string> dx;                 // SNOMED-CT codes of the header's Dx line
    std::vector<std::vector<int16_t>> leads;  // 12 leads at 1000 Hz, 1000 counts per mV
};

// Reads `name`.hea of `folder`. The samples are taken as µV whatever the header's gain says (the
// ludb headers carry each lead's range there). Age, sex and Dx come from the comment lines
// ("Age: 51", "<age>: 51", "Dx: code,code").
inline bool Load(const std::filesystem::path& folder, const std::string& name, Recording* r, std::string* error)
{
    r->name = name;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    if (!wfdb::ReadSignals(folder / (name + ".hea"), &header, &samples, error)) return false;
    if (samples.size() < 12) {
        *error = name + ": fewer than 12 leads";
        return false;
    }
    for (const std::string& c : header.comments) {
        std::istringstream in(c);
        std::string key, value;
        in >> key >> value;
        if (key == "Age:" || key == "<age>:") {
            r->ageYears = std::atoi(value.c_str());
        } else if (key == "Sex:" || key == "<sex>:") {
            r->female = value == "Female" || value == "F";
        } else if (key == "Dx:") {
            std::istringstream codes(value);
            for (std::string code; std::getline(codes, code, ',');) r->dx.insert(code);
        }
    }
    r->leads.clear();
    for (int lead = 0; lead < 12; ++lead) {
        const std::vector<int32_t> up = wfdb::Resample(samples[lead], header.frequency, kRate);
        std::vector<int16_t> out(kWindow, 0);
        for (int i = 0; i < kWindow && i < static_cast<int>(up.size()); ++i) {
            out[i] = static_cast<int16_t>(std::clamp<int32_t>(up[i], -32768, 32767));
        }
        r->leads.push_back(std::move(out));
    }
    return true;
}

// One row of a LABELS.tsv (tab-separated: record, sampling rate, SNOMED-CT codes, the labels'
// abbreviations separated by commas, ...): the record and its label abbreviations.
struct LabelRow {
    std::string record;
    std::set<std::string> classes;
};

// The rows of the LABELS.tsv `file`; its first line names the columns.
inline std::vector<LabelRow> ReadLabelRows(const std::filesystem::path& file)
{
    std::vector<LabelRow> rows;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string record, rate, codes, classes;
        std::getline(fields, record, '\t');
        std::getline(fields, rate, '\t');
        std::getline(fields, codes, '\t');
        std::getline(fields, classes, '\t');
        LabelRow row{record, {}};
        std::istringstream names(classes);
        for (std::string name; std::getline(names, name, ',');) row.classes.insert(name);
        rows.push_back(row);
    }
    return rows;
}

struct Outcome {
    int result = 0;
    int heartRate = 0;
    int prMs = 0;
    int pAxis = 0;
    int beats = 0;
    std::vector<RESTECG_STATEMENT> statements;
    bool Has(int code) const
    {
        return std::any_of(statements.begin(), statements.end(), [code](const RESTECG_STATEMENT& s) { return s.Code == code; });
    }
    bool HasAny(const std::set<int>& codes) const
    {
        return std::any_of(statements.begin(), statements.end(), [&](const RESTECG_STATEMENT& s) { return codes.count(s.Code) > 0; });
    }
    uint32_t ValueOf(int code) const
    {
        for (const RESTECG_STATEMENT& s : statements) {
            if (s.Code == code) return static_cast<uint32_t>(s.Value);
        }
        return 0;
    }
    std::string Codes() const
    {
        std::string text;
        for (const RESTECG_STATEMENT& s : statements) {
            text += std::to_string(s.Code);
            if (s.Value != 0) text += "/" + std::to_string(s.Value);
            text += " ";
        }
        return text;
    }
};

// Runs the analysis on `leads` (12 leads of `r`, possibly altered) through RestEcgAnalysis. The
// analysis state (ecginterp::State()) keeps this run's working results until the next call.
inline Outcome Analyse(const Recording& r, const std::vector<std::vector<int16_t>>& leads)
{
    RestRecord rec(kRate, kWindow);
    rec.record()->Resolution = 1000;
    rec.record()->PaceMode = 0;
    rec.record()->AgeDays = static_cast<uint16_t>(r.ageYears * 365);
    rec.record()->Sex = r.female ? 2 : 1;
    for (int lead = 0; lead < 12; ++lead) {
        std::copy(leads[lead].begin(), leads[lead].end(), rec.lead(lead));
    }
    Outcome o;
    o.result = RestEcgAnalysis(rec.record(), nullptr);
    o.heartRate = rec.record()->Global.HeartRate;
    o.prMs = rec.record()->Global.PrInterval;
    o.pAxis = rec.record()->Global.PAxis;
    o.beats = ecginterp::State().qrsCount;
    for (const RESTECG_STATEMENT& s : rec.record()->Statements) {
        if (s.Code == 0) break;
        o.statements.push_back(s);
    }
    return o;
}

// Prints each lead's QRS waves of the last analysis as the conduction criteria read them: amplitude
// (mV) / duration (ms) of Q, R, R', S, S', the QRS area, the lead's QRS onset and end, the global
// and composite fiducials; with QRS_TRACE=<lead number> also that lead's raw median beat (uV, every
// 4 ms) around the QRS.
inline void PrintQrsWaves()
{
    static const char* const kNames[12] = {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"};
    const auto& st = ecginterp::State();
    for (int l = 0; l < 12; ++l) {
        const auto& x = st.leadInterp[l];
        std::printf("    %-3s Q %6.2f/%3u R %5.2f/%3u R' %5.2f/%3u S %6.2f/%3u S' %6.2f/%3u net %6d on %4u off %4u (%3d) T1 %5.2f\n",
                    kNames[l], x.q, x.qd, x.r, x.rd, x.r2, x.r2d, x.s, x.sd, x.s2, x.s2d, x.qrsArea, x.qrsOnset, x.qrsEnd,
                    x.qrsEnd - x.qrsOnset, x.t1);
    }
    std::printf("    fiducials QRS %d-%d (composite %d-%d) P %d-%d T end %d\n", st.fiducials[2], st.fiducials[3],
                st.composite[2], st.composite[3], st.fiducials[0], st.fiducials[1], st.fiducials[5]);
    if (const char* trace = std::getenv("QRS_TRACE")) {
        const int l = std::clamp(std::atoi(trace), 0, 11);
        const int from = std::max(st.fiducials[2] - 40, 0);
        const int to = std::min(st.fiducials[3] + 40, static_cast<int>(ecginterp::kMedianSamples));
        std::printf("    trace %s from %d:", kNames[l], from);
        for (int i = from; i < to; i += 4) std::printf(" %d", st.medianRaw[l][i]);
        std::printf("\n");
    }
}

// The inputs of the bundle-branch rules as the final statement stage reads them, on one line: the
// duration scale and the QRS duration against the complete-block limits; over the lateral leads
// (I, aVL, V4, V5, V6) the wide-S counts nS1 and nS2 and the short-R count; over I, aVL, V5 and V6
// the wide-R count (a notched R counted by both halves, as the rule counts it); V1's area sign, its
// R and R' durations and pattern flag (the right bundle-branch rules); the Q or S duration of V1
// and V2, the area of V2 and the septal q count of I, V5 and V6 (the left bundle-branch rule).
// For listing only: the rule itself is EvaluateConductionBlocks.
inline void PrintConductionInputs()
{
    const auto& st = ecginterp::State();
    const auto& lim = st.ageSex;
    const auto& x = st.leadInterp;
    auto rmax = [&](int l) { return std::max(x[l].r, x[l].r2); };
    auto notched = [&](int l) {
        return x[l].r2d != 0 && x[l].sd != 0 && x[l].sd < std::min(x[l].rd, x[l].r2d) &&
               std::fabs(x[l].s) < rmax(l) / 2;
    };
    int nS1 = 0, nS2 = 0, nRshort = 0, nR = 0, septalQ = 0;
    for (int l : {0, 4, 9, 10, 11}) {
        nS1 += x[l].sd >= lim.wideS ? 1 : 0;
        nS2 += x[l].sd >= lim.wideS2 ? 1 : 0;
        nRshort += x[l].rd < lim.shortR ? 1 : 0;
    }
    for (int l : {0, 4, 10, 11})
        nR += (notched(l) ? x[l].rd + x[l].r2d : x[l].rd) >= lim.wideR ? 1 : 0;
    for (int l : {0, 10, 11})
        septalQ += x[l].q != 0 && x[l].qd < 40 ? 1 : 0;
    const auto& v1 = x[6];
    const auto& v2 = x[7];
    const bool v1Pattern = v1.sd != 0 && !(v1.r2d != 0 && v1.s2d == 0);
    std::printf(
        "    conduction k %.2f QRSd %d | nS1 %d (S>=%u) nS2 %d (S>=%u) nRshort %d (R<%u) nR %d (R>=%u) | V1 net %d "
        "R/R' %u/%u ms "
        "pattern %d | V1 Q/S %u/%u V2 Q/S %u/%u ms V2 net %d septal q %d\n",
        lim.durationScale, st.globalPart.qrsDuration, nS1, lim.wideS, nS2, lim.wideS2, nRshort, lim.shortR, nR,
        lim.wideR, v1.qrsArea, v1.rd, v1.r2d, v1Pattern ? 1 : 0, v1.qd, v1.sd, v2.qd, v2.sd, v2.qrsArea, septalQ);
}

}  // namespace labelled
