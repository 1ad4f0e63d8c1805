// The real-time arrhythmia monitor ArrhythmiaWatch: one multi-lead sample per call; filters every
// channel, detects QRS complexes on two analysed leads, keeps the heart rate and raises rhythm and
// event alarms. State is library-wide: one monitored stream at a time.
#pragma once

#include <ArrhythmiaMonitor.h>
#include <QuentaExport.h>

// Returns 1, or kArrhythmiaDetectRefused (-1) when the sample rate is below 120 (nothing
// processed; the sample record's gain word is shifted all the same). Any null record: the same.
inline constexpr int kArrhythmiaDetectRefused = -1;
QUENTA_C_EXPORT int ArrhymiaDetect(SArrhythmiaResult* result, SArrhythmiaConfig* config, SArrhythmiaSample* sample,
                                   SArrhythmiaThresholds* thresholds);
