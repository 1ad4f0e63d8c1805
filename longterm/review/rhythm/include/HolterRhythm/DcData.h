// IDcData: where the deceleration- and acceleration-capacity page takes its results and the beats
// of its trend and browser. By default the page runs the engine's capacity runner over the
// engine's beats into the engine's result store; a module of another build hands it a provider of
// its own for the time its window runs (the capacity runner over its own beats, in the engine's
// records) and may show a picture of its own beside the page's charts.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>

#include <HolterEngine/HolterDataManager.h>

#include <QRect>

class IHolterViewData;
class QWidget;

class HOLTERVIEW_EXPORT IDcData {
public:
    virtual ~IDcData() = default;
    // Runs the capacity analysis of the open case for every half window; `dc` and `ac` then point
    // at the results by half window (kept by the provider until its next run).
    virtual void Run(HolterDCACMap*& dc, HolterDCACMap*& ac) = 0;
    // The beats and minutes of the page's trend and browser (null: the engine's).
    virtual IHolterViewData* Beats() = 0;
    // The page shows the result of `halfWindow` in `mode` (0 deceleration, 1 acceleration) and
    // lays out `area` (the averaged curve's half of its charts) on `page`: nothing by default.
    virtual void ResultShown(QWidget* page, const QRect& area, int halfWindow, int mode)
    {
        (void)page;
        (void)area;
        (void)halfWindow;
        (void)mode;
    }
};

// The provider the page reads now: the one set, else the engine's.
HOLTERVIEW_EXPORT IDcData* DcData();
// Sets the provider (null: the engine's again) and returns the one set before (null for the
// engine's).
HOLTERVIEW_EXPORT IDcData* SetDcData(IDcData* data);
