/*
 * Turns WFDB records into flat files of interleaved 16-bit samples, three channels a frame with
 * the third left at 0, and describes the result in a LongTermRecording. MakeLongTermRecording
 * converts a single record by itself. The joined recordings share one path: ReadForJoining scales
 * and resamples a record in memory, StartJoined opens the file and resets the outputs, and
 * AppendPiece writes a stretch and shifts its annotations to their place in the file. On that path
 * out->frames is the running write position, so pieces must be appended in file order.
 * ExpectAfRunsFound compares detected episodes with the runs MakeShortAfRuns reports.
 */
#include "LongTermRecording.h"

#include "Wfdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace holtertest {

namespace {
const std::filesystem::path kWfdb = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";
}

bool MakeLongTermRecording(const std::string& name, const std::filesystem::path& path, LongTermRecording* out,
                           int rate, int offset)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    if (!wfdb::ReadSignals(kWfdb / (name + ".hea"), &header, &signals, &error) || signals.size() < 2) {
        ADD_FAILURE() << "reading " << name << ": " << error;
        return false;
    }
    // A record without reference annotations gives a recording without reference beats.
    std::vector<wfdb::Annotation> annotations;
    const std::filesystem::path atr = kWfdb / (name + ".atr");
    if (std::filesystem::exists(atr) && !wfdb::ReadAnnotations(atr, &annotations, &error)) {
        ADD_FAILURE() << "reading " << name << " annotations: " << error;
        return false;
    }
    const double fromHz = header.frequency;
    // A rate of 0 or less keeps the record's own, rounded to whole hertz; the later tests for
    // resampling compare against the same rounded value.
    const int toRate = rate > 0 ? rate : static_cast<int>(std::lround(fromHz));
    // Taken before resampling, because annotations count in the record's own samples.
    // UnreadableStretches needs the length on that scale, and place converts its results
    // afterwards.
    const auto recordLength = static_cast<int64_t>(std::min(signals[0].size(), signals[1].size()));
    for (int c = 0; c < 2; ++c) {
        // Moves the baseline to 0 and then adds the offset: with baseline 1024 and offset 500, a
        // sample of 1100 becomes 576. The sum is held to the 16-bit range of the file.
        for (int32_t& v : signals[c])
            v = std::clamp(v - header.signals[c].baseline + offset, -32768, 32767);
        if (toRate != static_cast<int>(std::lround(fromHz)))
            signals[c] = wfdb::Resample(signals[c], fromHz, toRate);
    }
    out->path = path;
    out->rate = toRate;
    out->channels = 3;
    out->adGain = static_cast<int>(std::lround(header.signals[0].gain));
    out->frames = static_cast<int64_t>(std::min(signals[0].size(), signals[1].size()));
    // Uses the same condition as the resampling of the signals, so that beats and stretches stay
    // on the samples they belong to.
    const auto place = [&](int64_t sample) {
        return toRate != static_cast<int>(std::lround(fromHz)) ? wfdb::ResampleIndex(sample, fromHz, toRate) : sample;
    };
    out->referenceBeats.clear();
    for (const wfdb::Annotation& a : annotations)
        if (wfdb::IsBeatCode(a.code))
            out->referenceBeats.push_back(place(a.sample));
    out->unreadable.clear();
    // The end is cut to the frames that exist, since a converted position can be rounded past the
    // last one.
    for (const auto& [first, end] : wfdb::UnreadableStretches(annotations, recordLength))
        out->unreadable.emplace_back(place(first), std::min(place(end), out->frames));

    std::filesystem::remove(path);
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot create " << path;
        return false;
    }
    // Written in blocks of one second.
    bool ok = true;
    std::vector<int16_t> block;
    // The last block may be shorter: 600 frames at 250 a second are written as 250, 250 and 100. A
    // failed write ends the loop.
    for (int64_t f = 0; ok && f < out->frames; f += toRate) {
        const int64_t n = std::min<int64_t>(toRate, out->frames - f);
        // Filling with zeros is what gives the third channel its value; the loop below sets the
        // first two.
        block.assign(static_cast<size_t>(n * 3), 0);
        for (int64_t i = 0; i < n; ++i) {
            block[i * 3] = static_cast<int16_t>(signals[0][f + i]);
            block[i * 3 + 1] = static_cast<int16_t>(signals[1][f + i]);
        }
        ok = std::fwrite(block.data(), sizeof(int16_t), block.size(), file) == block.size();
    }
    // fclose stands before && so that the file is closed after a failed write too. Its result
    // counts because buffered data may reach the disk only now.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        ADD_FAILURE() << "cannot write " << path;
    return ok;
}

namespace {

// One record read for joining: its frames, three channels interleaved, ready to write, and its
// annotations as a piece starting at 0.
struct ReadRecord {
    wfdb::Header header;
    std::vector<int16_t> frames;
    JoinedPiece piece;
};

// `rate` goes in and out: the caller starts it at 0, the first record sets it to its own rate, and
// a later record with another one is refused, even when all are to be resampled to toRate. Sample
// positions in `rec` are at the output rate.
bool ReadForJoining(const std::filesystem::path& base, const std::string& name, int firstSignal, bool centred,
                    int adGain, int toRate, int* rate, ReadRecord* rec)
{
    std::vector<std::vector<int32_t>> signals;
    std::vector<wfdb::Annotation> annotations;
    std::string error;
    if (!wfdb::ReadSignals(base / (name + ".hea"), &rec->header, &signals, &error) || signals.size() < 2 ||
        !wfdb::ReadAnnotations(base / (name + ".atr"), &annotations, &error)) {
        ADD_FAILURE() << "reading " << name << ": " << error;
        return false;
    }
    const int recordRate = static_cast<int>(std::lround(rec->header.frequency));
    if (*rate != 0 && recordRate != *rate) {
        ADD_FAILURE() << name << " has another rate";
        return false;
    }
    *rate = recordRate;
    const bool resample = toRate > 0 && toRate != recordRate;
    const auto recordLength = static_cast<int64_t>(std::min(signals[0].size(), signals[1].size()));
    if (resample)
        for (int c = 0; c < 2; ++c)
            signals[c] = wfdb::Resample(signals[c], recordRate, toRate);
    const auto place = [&](int64_t sample) {
        return resample ? wfdb::ResampleIndex(sample, recordRate, toRate) : sample;
    };
    const size_t n = std::min(signals[0].size(), signals[1].size());
    rec->frames.assign(n * 3, 0);
    for (int c = 0; c < 2; ++c) {
        // firstSignal must be 0 or 1: with 0 the signals keep their order, with 1 they change
        // places.
        const int signal = c == 0 ? firstSignal : 1 - firstSignal;
        // Brings the record's gain to adGain. With a gain of 200 and adGain 1000 the factor is 5,
        // so a sample of 1064 over a baseline of 1024 becomes 200 when centred and 5320 when not.
        const double scale = adGain / rec->header.signals[signal].gain;
        const int32_t zero = centred ? rec->header.signals[signal].baseline : 0;
        for (size_t i = 0; i < n; ++i)
            rec->frames[i * 3 + c] = static_cast<int16_t>(
                std::clamp<long>(std::lround((signals[signal][i] - zero) * scale), -32768, 32767));
    }
    rec->piece.name = name;
    rec->piece.frames = static_cast<int64_t>(n);
    for (const wfdb::Annotation& a : annotations) {
        // The three lists grow together, one entry a beat, because AppendPiece and other readers
        // of the piece use one index for all of them.
        if (wfdb::IsBeatCode(a.code)) {
            rec->piece.beats.push_back(place(a.sample));
            rec->piece.ventricular.push_back(wfdb::IsVentricularCode(a.code));
            rec->piece.excluded.push_back(a.code == wfdb::kFusion || a.code == 13);
        } else if (a.code == 28 && !a.aux.empty() && a.aux[0] == '(') {
            // Both are prefix tests, so text after the name does not matter. A label such as "(N"
            // is kept too, as not AF, since it ends an AF run.
            const bool af = a.aux.rfind("(AFIB", 0) == 0 || a.aux.rfind("(AFL", 0) == 0;
            rec->piece.rhythm.emplace_back(place(a.sample), af);
        }
    }
    for (const auto& [first, end] : wfdb::UnreadableStretches(annotations, recordLength))
        rec->piece.unreadable.emplace_back(place(first), std::min<int64_t>(place(end), static_cast<int64_t>(n)));
    return true;
}

// Opens `path` for a joined recording and sets up `out`; fails the test when it cannot.
std::FILE* StartJoined(const std::filesystem::path& path, int rate, int adGain, LongTermRecording* out,
                       std::vector<JoinedPiece>* pieces)
{
    // Removing first gives a new file, where opening for writing would go through a link standing
    // at this path. The caller has to close the returned file.
    std::filesystem::remove(path);
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f == nullptr) {
        ADD_FAILURE() << "cannot create " << path;
        return nullptr;
    }
    out->path = path;
    out->rate = rate;
    out->channels = 3;
    out->adGain = adGain;
    // AppendPiece takes this as the place of the next piece, so a value left from an earlier
    // recording would shift all positions.
    out->frames = 0;
    out->referenceBeats.clear();
    out->unreadable.clear();
    pieces->clear();
    return f;
}

// Appends frames [from, to) of a read record as the next piece.
bool AppendPiece(std::FILE* f, const ReadRecord& rec, int64_t from, int64_t to, LongTermRecording* out,
                 std::vector<JoinedPiece>* pieces)
{
    JoinedPiece piece;
    piece.name = rec.piece.name;
    // Everything below is moved by piece.first - from. With from 1000, to 3000 and 5000 frames
    // already written, a beat at 1200 lands at 5200.
    piece.first = out->frames;
    piece.frames = to - from;
    for (size_t b = 0; b < rec.piece.beats.size(); ++b) {
        const int64_t at = rec.piece.beats[b];
        // A beat exactly at `to` is left out, so that two cuts meeting there do not both count it.
        if (at < from || at >= to)
            continue;
        piece.beats.push_back(at - from + piece.first);
        piece.ventricular.push_back(rec.piece.ventricular[b]);
        piece.excluded.push_back(rec.piece.excluded[b]);
        out->referenceBeats.push_back(piece.beats.back());
    }
    for (const auto& [first, end] : rec.piece.unreadable) {
        // Keeps the part of the stretch inside the cut: for the cut [1000, 3000), [900, 1500)
        // becomes [1000, 1500), and one wholly outside gives a >= b and is dropped.
        const int64_t a = std::max(first, from);
        const int64_t b = std::min(end, to);
        if (a < b) {
            piece.unreadable.emplace_back(a - from + piece.first, b - from + piece.first);
            out->unreadable.push_back(piece.unreadable.back());
        }
    }
    // The rhythm in force at the cut's start (not AF before the record's first rhythm label), then
    // the changes inside it. A whole record keeps its own labels only.
    bool af = false;
    // The last label at or before the start wins, which relies on labels in time order. With AF
    // from 800 to 2000 and a cut [1000, 3000) placed at 5000, the piece gets AF at 5000 and its
    // end at 6000.
    for (const auto& [at, isAf] : rec.piece.rhythm)
        if (at <= from)
            af = isAf;
    if (from > 0)
        piece.rhythm.emplace_back(piece.first, af);
    for (const auto& [at, isAf] : rec.piece.rhythm)
        if (at > from && at < to)
            piece.rhythm.emplace_back(at - from + piece.first, isAf);
    const size_t values = static_cast<size_t>(to - from) * 3;
    const bool ok = std::fwrite(rec.frames.data() + from * 3, sizeof(int16_t), values, f) == values;
    // Advanced only now, because the positions above are counted from the old value.
    out->frames += piece.frames;
    pieces->push_back(std::move(piece));
    return ok;
}

}  // namespace

bool JoinRecords(const std::string& folder, const std::vector<std::string>& names, int64_t minFrames,
                 bool centred, int adGain, const std::filesystem::path& path, LongTermRecording* out,
                 std::vector<JoinedPiece>* pieces, int firstSignal, int rate)
{
    const std::filesystem::path base = std::filesystem::path(QUENTA_SHARED_DATA) / folder;
    std::vector<ReadRecord> records(names.size());
    int recordRate = 0;
    // Records are read before the file is touched, so a failed read leaves an existing file and
    // `out` as they were. Each is held in memory once, however often it is repeated.
    for (size_t r = 0; r < names.size(); ++r)
        if (!ReadForJoining(base, names[r], firstSignal, centred, adGain, rate, &recordRate, &records[r]))
            return false;
    std::FILE* f = StartJoined(path, rate > 0 ? rate : recordRate, adGain, out, pieces);
    if (f == nullptr)
        return false;
    bool ok = true;
    // Goes on to the end of a round once minFrames is reached. With two records of 650000 frames
    // and minFrames 1500000, three pieces would do, but a fourth completes the pair; minFrames 0
    // gives one round. The modulo needs `names` not to be empty.
    for (size_t r = 0; ok && (r < names.size() || out->frames < minFrames || r % names.size() != 0); ++r) {
        const ReadRecord& rec = records[r % names.size()];
        ok = AppendPiece(f, rec, 0, rec.piece.frames, out, pieces);
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        ADD_FAILURE() << "cannot write " << path;
    return ok;
}

bool JoinCuts(const std::string& folder, const std::vector<Cut>& cuts, bool centred, int adGain,
              const std::filesystem::path& path, LongTermRecording* out, std::vector<JoinedPiece>* pieces,
              int firstSignal, int rate)
{
    // `rate` changes its role below: first it collects the records' own rate, then it becomes the
    // rate of the output, by which the cut times are turned into frames.
    const int toRate = rate;
    const std::filesystem::path base = std::filesystem::path(QUENTA_SHARED_DATA) / folder;
    std::vector<std::string> names;
    // A record cut several times is listed, and so read, once.
    for (const Cut& c : cuts)
        if (std::find(names.begin(), names.end(), c.name) == names.end())
            names.push_back(c.name);
    std::vector<ReadRecord> records(names.size());
    rate = 0;
    for (size_t r = 0; r < names.size(); ++r)
        if (!ReadForJoining(base, names[r], firstSignal, centred, adGain, toRate, &rate, &records[r]))
            return false;
    if (toRate > 0)
        rate = toRate;
    std::FILE* f = StartJoined(path, rate, adGain, out, pieces);
    if (f == nullptr)
        return false;
    bool ok = true;
    for (const Cut& c : cuts) {
        const auto index = std::find(names.begin(), names.end(), c.name) - names.begin();
        const ReadRecord& rec = records[static_cast<size_t>(index)];
        // Times beyond the record are pulled back to its end. Using `from` as the lower limit of
        // `to` makes a cut that ends before it starts an empty piece instead of a negative length.
        // At 250 frames a second, 14.5 s is frame 3625.
        const int64_t from = std::clamp<int64_t>(std::llround(c.fromS * rate), 0, rec.piece.frames);
        const int64_t to = std::clamp<int64_t>(std::llround(c.toS * rate), from, rec.piece.frames);
        ok = ok && AppendPiece(f, rec, from, to, out, pieces);
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        ADD_FAILURE() << "cannot write " << path;
    return ok;
}

bool MakeStoredRecording(const std::string& name, const std::filesystem::path& path, LongTermRecording* out,
                         JoinedPiece* piece)
{
    std::vector<JoinedPiece> pieces;
    // With one name and minFrames 0 the join makes a single round, hence a single piece.
    if (!JoinRecords("wfdb", {name}, 0, true, kStoredGain, path, out, &pieces, 0, kStoredRate) || pieces.empty())
        return false;
    *piece = pieces.front();
    return true;
}

bool MakeStoredDay(const std::filesystem::path& path, LongTermRecording* out, std::vector<JoinedPiece>* pieces)
{
    // Whole pairs are joined, so the day lasts at least 24 hours and ends with record 208.
    return JoinRecords("wfdb", {"100", "208"}, 24LL * 3600 * kStoredRate, true, kStoredGain, path, out, pieces, 0,
                       kStoredRate);
}

bool MakeShortAfRuns(bool stored, const std::filesystem::path& path, LongTermRecording* out,
                     std::vector<FrameSpan>* runs, int repeats)
{
    // One pass lasts 535 s with AF at 120..150, 230..275 and 375..435 s; the last run adds up as
    // 17.5 + 17 + 9.5 + 16 = 60 s. Sinus rhythm at both ends keeps the runs of neighbouring passes
    // apart.
    const std::vector<Cut> sequence = {
        {"data_92_4", 0, 120},                                                // sinus
        {"data_92_19", 278, 308},                                             // AF 30 s
        {"data_92_4", 120, 200},                                              // sinus
        {"data_92_19", 275, 313}, {"data_92_12", 15, 22},                     // AF 45 s
        {"data_92_19", 100, 200},                                             // sinus
        {"data_92_12", 14.5, 32}, {"data_92_19", 75, 92},                    // AF 60 s ...
        {"data_92_4", 316.5, 326}, {"data_92_19", 290, 306},                  // ... in four stretches
        {"data_92_4", 200, 300},                                              // sinus
    };
    std::vector<Cut> cuts;
    for (int k = 0; k < repeats; ++k)
        cuts.insert(cuts.end(), sequence.begin(), sequence.end());
    std::vector<JoinedPiece> pieces;
    if (!JoinCuts("af", cuts, stored, stored ? kStoredGain : 1000, path, out, &pieces, 1, stored ? kStoredRate : 0))
        return false;
    runs->clear();
    bool inAf = false;
    int64_t since = 0;
    for (const JoinedPiece& piece : pieces)
        for (const auto& [at, af] : piece.rhythm) {
            // Cuts taken from inside a record begin with the rhythm in force, so AF cuts in a row
            // repeat the state. Skipping the repeats merges them: 38 s and 7 s of AF become one
            // run of 45 s.
            if (af == inAf)
                continue;
            if (inAf)
                runs->emplace_back(since, at);
            inAf = af;
            since = at;
        }
    // AF still in force after the last label lasts to the end of the recording.
    if (inAf)
        runs->emplace_back(since, out->frames);
    // Confirms that the records' labels agree with the cut times above: three runs a pass. A
    // `repeats` below 1 joins nothing, yet three are expected, so it fails.
    if (runs->size() != 3u * static_cast<size_t>(std::max(repeats, 1))) {
        ADD_FAILURE() << "the joined cuts hold " << runs->size() << " AF runs";
        return false;
    }
    return true;
}

// Checks both ways: first that each run is covered by an episode with start and end within slackS,
// then that no episode lies outside the runs.
void ExpectAfRunsFound(const std::vector<FrameSpan>& runs, const std::vector<FrameSpan>& episodes, int rate,
                       double slackS)
{
    const double s = rate;
    for (const auto& [b, e] : episodes)
        std::printf("AF episode %.1f..%.1f s\n", b / s, e / s);
    const auto slack = static_cast<int64_t>(slackS * rate);
    for (const auto& [rb, re] : runs) {
        int64_t b = INT64_MAX, e = INT64_MIN;
        for (const auto& [db, de] : episodes)
            if (std::min(de, re) > std::max(db, rb)) {
                // Episodes overlapping the run are taken together by their outer ends: 377..400
                // and 405..433 s count as 377..433 for a run at 375..435, 2 s off at either end.
                // Merely touching the run is not overlap.
                b = std::min(b, db);
                e = std::max(e, de);
            }
        std::printf("AF run %.1f..%.1f s (%.0f s): found %.1f..%.1f s\n", rb / s, re / s, (re - rb) / s,
                    b == INT64_MAX ? -1.0 : b / s, e == INT64_MIN ? -1.0 : e / s);
        if (b == INT64_MAX) {
            ADD_FAILURE() << "AF run of " << (re - rb) / s << " s at " << rb / s << " s not found";
            // Without this the differences below would be taken from the INT64_MAX and INT64_MIN
            // start values and overflow.
            continue;
        }
        EXPECT_LE(std::llabs(b - rb), slack) << "run at " << rb / s << " s";
        EXPECT_LE(std::llabs(e - re), slack) << "run at " << rb / s << " s";
    }
    for (const auto& [db, de] : episodes) {
        // The episode must fit into a single run widened by the slack: with 5 s, 116..154 s fits a
        // run at 120..150, while 116..170 s does not.
        bool near = false;
        for (const auto& [rb, re] : runs)
            near = near || (db >= rb - slack && de <= re + slack);
        EXPECT_TRUE(near) << "AF at " << db / s << ".." << de / s << " s in sinus rhythm";
    }
}

}  // namespace holtertest
