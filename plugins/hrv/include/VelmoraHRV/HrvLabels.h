// The HRV plug-in's language choice, the chart words of each language and the chart scales the
// charts derive from the analysis results (with a usable range for constant series and empty
// spectra, which would otherwise divide by zero).
#pragma once

#include <VelmoraHRV/VelmoraHRVExport.h>

#include <QString>

// The language the workstation names: `index` picks fonts and unit words (5 Russian), `section`
// is the HrvSet.ini section the texts come from, `labelRow` the row of the chart word tables.
struct HrvLanguage {
    int index = 0;
    QString section = QStringLiteral("Chinese");
    int labelRow = 0;
};

// Names are matched without regard to case; the section keeps the caller's spelling. The
// workstation's "Itanian" is Italian; "France" and "Spanish" have sections of their own and
// French and Spanish axis titles; Czech gets the English words. Any other name is Chinese.
VELMORAHRV_EXPORT HrvLanguage SelectHrvLanguage(const QString& name);

struct HrvWords {
    QString mean;  // "%s NN" and "%s %s"
    QString heartRate;
    QString freqTitle;  // the spectra's x axis title
    QString ms;
    QString hz;
    QString minute;
    QString count;
    QString timeTitle;
    QString stdhr;
};
VELMORAHRV_EXPORT HrvWords HrvWordsFor(const HrvLanguage& language);

// "none", "1st order", "2nd order", "3rd order"; empty outside 0..3.
VELMORAHRV_EXPORT QString DetrendName(int order);

// An axis range in whole units. The range is never empty: a constant series gets one step above
// its lower end.
struct HrvAxis {
    int low = 0;
    int high = 0;
};
// Lower and upper multiples of `step` around the values (RR plot: step 100 ms; histograms: 100 ms
// or 5 beats/min over their first `count` edges).
VELMORAHRV_EXPORT HrvAxis StepAxis(const float* values, int count, int step);
VELMORAHRV_EXPORT HrvAxis StepAxis(const short* values, int count, int step);
// The spectrum's top: ceil(max x 11 / 10), at least 1.
VELMORAHRV_EXPORT int SpectrumTop(const float* psd, int count);
// The Poincare plot's range: 10 ms beyond the smallest and largest value (never empty).
VELMORAHRV_EXPORT HrvAxis PoincareAxis(const short* values, int count);

// Colour band of the spectrum after point i of the frequency axis: 0 up to 0.04 Hz, 1 up to
// 0.15 Hz, 2 up to 0.4 Hz, 3 above. The band pen changes after the point closest to each edge.
VELMORAHRV_EXPORT int BandAfterPoint(float frequency, int band);

// The nonlinear table's LMax: the integer printed as "%.2f" of its value.
VELMORAHRV_EXPORT QString FormatLMax(int lmax);
