// One run of the RR colour matrix: what the worker thread reads (its own copy of the beats, the
// rate, the begin time, the computation) and the signal by which the result goes back, queued
// to the view on the review thread. The job object belongs to the review thread and is deleted
// there once its worker has ended; the worker never touches the view.
#pragma once

#include <HolterEvents/DlgAFCharts.h>

#include <QObject>

class CRRColorJob : public QObject {
    Q_OBJECT

public:
    // Runs on the worker thread: computes and emits Done.
    void Run();
    static int RunningWorkers();

    CHolterMapData<tagDecResult> m_beats;
    int m_rate = 0;
    CVelmoraDateTime m_begin;
    int m_generation = 0;
    CDlgAFRRColorHis::CalcFunction m_calc;

Q_SIGNALS:
    void Done(int generation, RRColorMatrix matrix);
};
