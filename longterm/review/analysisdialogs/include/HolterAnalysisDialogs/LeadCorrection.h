// Lead correction of a 12-lead recording file: reversed arm electrodes, or two chest leads
// exchanged, applied frame by frame to the interleaved signed 16-bit samples. Headless.
//
// The file is rewritten through a private temporary file in the recording's own folder, which
// is renamed over the recording only once every byte has been read, transformed and written;
// on any failure the recording stays as it was and the temporary file is removed.
#pragma once

#include <HolterAnalysisDialogs/HolterAnalysisDialogsExport.h>

#include <cstdint>
#include <functional>
#include <string>

// The lead number that stands for "no lead": either number 12 selects the arm correction.
inline constexpr int kLeadCorrectionNoLead = 12;
// The menu commands: 34548 the arm correction, 34549..34563 the chest-lead exchanges.
inline constexpr int ID_LEAD_CORRECTION_ARMS = 34548;
inline constexpr int ID_LEAD_CORRECTION_LAST = 34563;

// Results of RewriteRecordingLeads.
enum ELeadCorrectionResult : int {
    kLeadCorrectionDone = 0,         // the recording holds the corrected samples
    kLeadCorrectionNoRecording = -1, // the recording cannot be opened, or a bad rate or channel count
    kLeadCorrectionShortRead = -2,   // the file ended before its length: recording untouched
    kLeadCorrectionWriteFailed = -3, // the temporary file could not be written or renamed: untouched
};

// The two lead numbers of a menu command; false for an id outside 34548..34563.
HOLTERVIEW_EXPORT bool LeadCorrectionNumbers(int command, int& first, int& second);

// Corrects one frame of 12 samples (I, II, III, aVR, aVL, aVF, V1..V6). With either number 12:
// I' = -I, II' = III, III' = II, aVR' = -(I' + II') / 2, aVL' = I' - II' / 2 (integer division
// toward zero, kept to 16 bits); else samples `first` and `second` change places.
HOLTERVIEW_EXPORT void CorrectLeadFrame(int16_t* frame, int first, int second);

// Rewrites the recording in 30-second chunks of `channels` x `rate` frames. Only a 12-lead
// recording is transformed (any other is copied unchanged). `progress` gets the percentage
// read after each chunk (may be empty). A stale "<recording>temp" left by an earlier run is
// removed first.
[[nodiscard]] HOLTERVIEW_EXPORT int RewriteRecordingLeads(const std::string& recordingPath, int channels, int rate,
                                                          int first, int second,
                                                          const std::function<void(int)>& progress);
