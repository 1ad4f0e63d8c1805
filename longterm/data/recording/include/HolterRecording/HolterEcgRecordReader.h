// The recording reader: turns the raw long-term recording into waves for the review pages, the
// report and the analysis engine. Display windows of several leads and beat strips of one lead
// are decimated to a number of points with a peak-keeping rule, optionally smoothed by the
// algorithm library's low-pass filter, scaled to screen pixels and annotated with the beats of
// the beat container; print strips keep every sample (or 64 means a second); the TWA read hands
// over one lead's raw samples; the SAECG reads mix the X, Y, Z leads.
//
// The reader owns no file and no beats: before each read the caller binds the file
// (SetFileInterface), the wave description (SetWaveInfo) and the beat container
// (SetQRSResultPtr), and keeps them alive while reading. No lock: callers serialise their reads.
// Positions are frame indexes into the recording (one frame = one sample of every channel).
// A lead the recording does not have (a channel index at or past its lead type) reads as zero
// samples.
#pragma once

#include <HolterRecording/Export.h>
#include <HolterRecording/WaveData.h>

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CHolterRecordingInterface;
struct tagDecResult;
template <typename T>
class CHolterMapData;

class HOLTERRECORDING_EXPORT CHolterEcgRecordReader {
public:
    // The process's reader, made on first use.
    static CHolterEcgRecordReader& Instance();

    // Wave description {0, gain 1.0, 256 Hz, 25 mm/s, 12 channels}, nothing bound; loads the
    // algorithm library and binds its low-pass filter (both may be missing: samples then pass
    // unfiltered).
    CHolterEcgRecordReader();
    ~CHolterEcgRecordReader();
    // Copies every member; the job records of the copy refer to the copy.
    CHolterEcgRecordReader(const CHolterEcgRecordReader& other);
    CHolterEcgRecordReader& operator=(const CHolterEcgRecordReader& other);

    // --- set-up (not owned; all three before any read) ---
    void SetFileInterface(CHolterRecordingInterface* file);
    void SetWaveInfo(const SWaveInfo& info);
    void SetQRSResultPtr(CHolterMapData<tagDecResult>* beats);

    // --- screen waves ---
    // Window form: `frames` frames from the frame at `position` (a fraction of the file length,
    // rounded down to a whole frame; *first receives that frame's index), `points` points per
    // listed lead into out[lead]. Every wave of out is emptied first; out keeps its size and is
    // indexed by lead (a lead outside out is skipped); the lead list ends at its first lead
    // outside 0..11. Values are scaled by the wave description's gain. An empty file leaves
    // *first and out untouched.
    void ReadMultiWaveData(int& first, std::vector<SWaveData>& out, const std::vector<EWaveType>& leads,
                           double position, int frames, int points);
    // Strip form: one wave of `lead` per R position, `milliseconds` long from R (or, when
    // centred, starting preFraction of the strip before R, never before frame 0), `points`
    // points, scaled by `gain`. out is replaced. A lead outside 0..11 or an empty file gives
    // nothing (out untouched).
    void ReadMultiWaveData(std::vector<SWaveData>& out, EWaveType lead, const std::vector<int>& rPositions,
                           int milliseconds, int points, double gain, bool centred, float preFraction);
    // Map form: `frames` undecimated display values of `lead` per R position, starting
    // preFraction x frames before R (never before frame 0), keyed by R. Takes the wave
    // description from the open case. Nothing happens without a bound file or for a lead
    // outside 0..11. `progress` is not used.
    void ReadMultiWaveData(std::map<int, std::vector<int16_t>>& out, EWaveType lead,
                           const std::vector<int>& rPositions, int frames, void* progress, float preFraction);
    // Reads up to `bytes` bytes of the bound file where its last transfer ended; the bytes read.
    int ReadMultiWaves(void* buffer, int bytes);
    // The value shown for a point from the previous point's extremes (prevMax, prevMin) and the
    // current interval's (curMax, curMin): the peak-keeping rule of the screen waves.
    static int16_t OneWavePointSample(int16_t prevMax, int16_t prevMin, int16_t curMax, int16_t curMin);

    // --- print strips ---
    // One strip per listed lead, `count` points each (strips[n] holds count points for
    // leads[n]; a null strip or one past the end of strips is skipped): Value = the filtered
    // sample, BeatPos and BeatFlag where a beat's R lies on the frame; Value1..Value3 are left as
    // they are. The per-strip maximum and minimum are appended to maxima and minima in list
    // order (at most 12 leads). With leadIn the strip starts three seconds earlier; a start
    // before frame 0 reads from frame 0. Returns 0.
    long ReadPrintWaveData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima,
                           std::vector<int16_t>& minima, const std::vector<EWaveType>& leads, int start, int count,
                           bool leadIn);
    // One lead at about 64 points a second: `count` frames from `start` (three seconds earlier
    // with leadIn; never before frame 0) in groups of rate / 64 frames, each point the group's
    // mean (a last, partial group averages the frames it has). count becomes the number of
    // points written, maximum and minimum their extremes. Rates below 64 give no points.
    void ReadPrintWaveData(tagWaveData* strip, int& maximum, int& minimum, EWaveType lead, int start, int& count,
                           bool leadIn);

    // --- T-wave alternans ---
    // Takes the wave description from the open case, reads `count` frames from `start` (frame 0
    // when start is below 1) and copies the lead's raw samples into buffer (room for count
    // values); count becomes the frames read. An empty file leaves count unchanged.
    void ReadTwaWaveData(int16_t* buffer, EWaveType lead, int start, int& count);

    // --- signal-averaged ECG ---
    // X, Y, Z of `seconds` seconds from frame `start` of a twelve-channel recording (the inverse
    // Dower transform over I, II, V1..V6), the index (from start) of each frame that holds a
    // beat of the beat container, and per such beat 1 when it is normal, else 0. Frames past
    // the end of the file are zero samples. The vectors are cleared first.
    void GetSAECGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z,
                             std::vector<int>& beatIndex, std::vector<int>& normal, int start, int seconds);
    // A three-channel X, Y, Z recording at `rate` samples a second: its last 600 seconds (all of
    // it when shorter), and per beat of the container 1 when normal, else 0; beatIndex stays
    // empty. The vectors are cleared first.
    void GetBrevanSAECGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z,
                                   std::vector<int>& beatIndex, std::vector<int>& normal, int rate);

    // --- template-wave jobs ---
    // Splits the R positions into jobs (one below 51 positions, else twice the processors, at
    // most 64) and posts each to the long-term thread pool. The jobs produce nothing: the beat
    // access singleton loads template waves itself.
    void BeginLoadTemplateWaveData(EWaveType lead, const std::vector<int>& rPositions, int callerValue,
                                   void* progressWindow);
    // The job procedure: returns 0 and does no work.
    static long LoadTemplatWaveDataThreadProc(void* job);
    // Jobs of the last request.
    int GetTemplateJobCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
