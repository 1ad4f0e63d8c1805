// Language choice, chart words and chart scales of the HRV plug-in.
#include <VelmoraHRV/HrvLabels.h>

#include <algorithm>
#include <cmath>

namespace {

// The strings are UTF-8 literals, so HrvWordsFor decodes them with fromUtf8. A Latin-1 conversion
// would garble the Chinese, Polish and Russian entries.
struct HrvLabelsRow {
    const char* mean;
    const char* heartRate;
    const char* freqTitle;
};
// Rows 0 to 7 follow the language index; 8 is French, 9 English for Czech.
const HrvLabelsRow kRows[10] = {
    {"Mean", "HR", "频率(Hz)"},         {"Mean", "HR", "Frequency(Hz)"},        {"Mitt.", "HF", "Frequenz (Hz)"},
    {"Media", "FC", "Frequenza (Hz)"},  {"Średni", "HR", "Częstotliwość (Hz)"}, {"Средн", "ЧСС", "Частота (Гц)"},
    {"Média", "FC", "Frequência (Hz)"}, {"Mean", "HR", "Frecuencia (Hz)"},      {"Mean", "HR", "Fréquence(Hz)"},
    {"Mean", "HR", "Frequency(Hz)"},
};

// Rounds the range outward to multiples of step, so the axis ends on round labels. With step 100,
// values from 812 to 1043 give 800 to 1100.
template <typename T>
HrvAxis Axis(const T* values, int count, int step)
{
    // Missing data or a bad step still yields a non-empty axis, from 0 to step or from 0 to 1, so
    // callers can divide by high minus low.
    if (!values || count <= 0 || step <= 0) return {0, step > 0 ? step : 1};
    const auto [lo, hi] = std::minmax_element(values, values + count);
    HrvAxis axis;
    axis.low = static_cast<int>(std::floor(static_cast<double>(static_cast<int>(*lo)) / step)) * step;
    axis.high = static_cast<int>(std::ceil(static_cast<double>(static_cast<int>(*hi)) / step)) * step;
    // Equal values on a multiple of step round to the same number both ways: all 800 with step 100
    // becomes 800 to 900.
    if (axis.high <= axis.low) axis.high = axis.low + step;
    return axis;
}

}  // namespace

HrvLanguage SelectHrvLanguage(const QString& name)
{
    // index and row are separate on purpose: index drives the Russian special cases, row picks the
    // chart words. France and Spanish share index 0 with Chinese but have their own label rows.
    struct Entry {
        const char* name;
        int index;
        int row;
    } static const kTable[] = {
        {"Chinese", 0, 0}, {"English", 1, 1}, {"German", 2, 2},  {"Italian", 3, 3},
        {"Itanian", 3, 3}, {"Polish", 4, 4},  {"Russian", 5, 5}, {"Portuguese", 6, 6},
        {"Czech", 7, 9},   {"France", 0, 8},  {"Spanish", 0, 7},
    };
    for (const Entry& e : kTable) {
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) return {e.index, name, e.row};
    }
    // A name that matches no entry, including an empty one, gets a default-constructed
    // HrvLanguage.
    return {};
}

HrvWords HrvWordsFor(const HrvLanguage& language)
{
    // The clamp keeps an out-of-range labelRow inside the ten rows of kRows.
    const HrvLabelsRow& row = kRows[std::clamp(language.labelRow, 0, 9)];
    const bool ru = language.index == 5;
    HrvWords w;
    w.mean = QString::fromUtf8(row.mean);
    w.heartRate = QString::fromUtf8(row.heartRate);
    w.freqTitle = QString::fromUtf8(row.freqTitle);
    w.ms = ru ? QStringLiteral("мс") : QStringLiteral("ms");
    w.hz = ru ? QStringLiteral("Гц") : QStringLiteral("Hz");
    w.minute = ru ? QStringLiteral("минут") : QStringLiteral("min");
    w.count = ru ? QStringLiteral("Кол.") : QStringLiteral("count");
    w.timeTitle = ru ? QStringLiteral("Время(час:м:с)") : QStringLiteral("Time(h:min:s)");
    w.stdhr = ru ? QStringLiteral("Станд ЧСС") : QStringLiteral("STDHR");
    return w;
}

QString DetrendName(int order)
{
    static const char* const kNames[] = {"none", "1st order", "2nd order", "3rd order"};
    // An order outside 0 to 3 gives an empty string instead of reading past the table.
    return order >= 0 && order <= 3 ? QString::fromLatin1(kNames[order]) : QString();
}

HrvAxis StepAxis(const float* values, int count, int step)
{
    return Axis(values, count, step);
}
HrvAxis StepAxis(const short* values, int count, int step)
{
    return Axis(values, count, step);
}

// Adds a tenth of headroom above the highest finite value and rounds up: 50 gives 55, and an
// all-zero or null spectrum gives 1. The result is at least 1 because Spectrum divides by it, and
// the cap at 2.0e9 keeps the cast within int.
int SpectrumTop(const float* psd, int count)
{
    float top = 0.0f;
    for (int i = 0; psd && i < count; ++i) {
        if (std::isfinite(psd[i])) top = std::max(top, psd[i]);
    }
    const double scaled = std::ceil(static_cast<double>(top) * 11.0 / 10.0);
    return scaled >= 1.0 ? static_cast<int>(std::min(scaled, 2.0e9)) : 1;
}

HrvAxis PoincareAxis(const short* values, int count)
{
    // Without points the axis is 0 to 20. Otherwise the margin of 10 on each side keeps it at
    // least 20 wide, so equal intervals of 800 give 790 to 810.
    if (!values || count <= 0) return {0, 20};
    const auto [lo, hi] = std::minmax_element(values, values + count);
    return {*lo - 10, *hi + 10};
}

// Returns the band for the points after this one, and the same band when no limit is met. The
// tolerance is needed because a float 0.15 widened to double is not equal to 0.15.
int BandAfterPoint(float frequency, int band)
{
    const double f = frequency;
    if (std::fabs(f - 0.04) < 0.001) return 1;
    if (std::fabs(f - 0.15) < 0.001) return 2;
    if (std::fabs(f - 0.4) < 0.001) return 3;
    return band;
}

QString FormatLMax(int lmax)
{
    return QString::asprintf("%.2f", static_cast<double>(lmax));
}
