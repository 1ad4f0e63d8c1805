// The class and selection state that the template detail dialog, its classification strip, the
// overlay and tile views and the Lorenz plots share: one record per process, made on first use.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>

#include <QPointer>
#include <QWidget>

struct SLorenzPlotContext {
    // The sub-template class that receives moved beats (written by the classification strip).
    int ReferenceClass = 0;
    // The sub-template class whose beats the detail dialog shows.
    int CurrentClass = 0;
    // The compact plot that opened the large Lorenz window: the large window reports its end
    // there and the overlay sends its remaining beats there. Guarded: it reads null once that
    // plot is gone, so nothing is sent to a destroyed window.
    QPointer<QWidget> LorenzOwner;
    // The lead the detail dialog last gave the overlay.
    int Lead = 0;
    // Cleared when the detail dialog shows a histogram selection for the first time; while it is
    // set a restricted Lorenz plot may start a drag.
    bool WholeClass = true;
    // Set while the detail dialog's beat list comes from histogram bins; while it is set a
    // restricted Lorenz plot neither draws a drag nor takes beats.
    bool HistogramSelection = false;
};

// The process-wide record (reference and current class 0, whole-class flag set, histogram
// selection flag clear on the first call). Used on the GUI thread only.
HOLTERVIEW_EXPORT SLorenzPlotContext& GetLorenzPlotContext();
