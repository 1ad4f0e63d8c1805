// The arithmetic of the T-wave alternans page and its beat view.
#include <HolterTemplates/TwaGeometry.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace holter_twa_view {

// Multiplies in 64 bits and then clamps, so a late minute cannot overflow int and a negative one
// gives 0. Minute 10 at 250 samples per second starts at sample 150000.
int WindowStartOfMinute(int minute, int sampleRate)
{
    const int64_t start = static_cast<int64_t>(minute) * 60 * sampleRate;
    return static_cast<int>(std::clamp<int64_t>(start, 0, INT32_MAX));
}

// Rounds the range outward to multiples of ten microvolts. With a gain of 200, counts 5 to 33
// become 25 to 165 and the axis runs from 20 to 170. An empty SAxis means there is nothing to
// plot.
SAxis TrendYAxis(int status, int trendMin, int trendMax, int adGain)
{
    if (status != 0 || trendMax == 0 || adGain <= 0) return {};
    const double g = static_cast<double>(adGain) * 10.0;
    SAxis axis;
    axis.Min = static_cast<float>(std::floor(trendMin * 1000.0 / g) * 10.0);
    axis.Max = static_cast<float>(std::ceil(trendMax * 1000.0 / g) * 10.0);
    // Both ends are multiples of ten, so dividing by 5 leaves no remainder: 150 / 5 = 30. A step
    // of zero or less means the range is empty or reversed.
    axis.Step = static_cast<float>((static_cast<int>(axis.Max) - static_cast<int>(axis.Min)) / 5);
    if (axis.Step <= 0) return {};
    return axis;
}

int MicroVolts(int counts, int adGain)
{
    return adGain > 0 ? static_cast<int>(static_cast<int64_t>(counts) * 1000 / adGain) : 0;
}

// Formats value into the text only if it holds exactly one integer conversion and no other kind,
// since asprintf would otherwise read arguments that were never passed. "%03d" with 7 gives "007";
// "%s %d" with 4 stays as it is and gets " 4" appended.
QString FormatWithInteger(const QString& text, int value)
{
    // Every printf conversion of the text, "%%" aside.
    static const QRegularExpression conversion(
        QStringLiteral("%(%|[-+ #0]*\\d*(?:\\.\\d+)?(?:hh|h|ll|l|L|q|j|z|t|I64|I32)?([a-zA-Z]))"));
    int integers = 0;
    int others = 0;
    qsizetype at = -1;
    qsizetype length = 0;
    for (auto it = conversion.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(1) == QStringLiteral("%")) continue;
        const QChar type = match.captured(2).at(0);
        if (type == QLatin1Char('d') || type == QLatin1Char('i') || type == QLatin1Char('u')) {
            ++integers;
            at = match.capturedStart();
            length = match.capturedLength();
        } else {
            ++others;
        }
    }
    if (integers == 1 && others == 0) {
        // Only the conversion itself goes through Latin-1 and asprintf, so other characters in the
        // text survive.
        const QString spec = text.mid(at, length);
        QString out = text;
        out.replace(at, length, QString::asprintf(spec.toLatin1().constData(), value));
        return out.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return text + QLatin1Char(' ') + QString::number(value);
}

void SZoom::Restore(float speed, float gain)
{
    BaseSpeed = Speed = speed;
    BaseGain = Gain = gain;
    InEnabled = true;
    OutEnabled = false;
}

void SZoom::ZoomIn()
{
    Speed += 20;
    Gain += 30;
    OutEnabled = true;
}

bool SZoom::ZoomOut()
{
    Speed -= 20;
    Gain -= 30;
    InEnabled = true;
    // Disables zooming out once another step would pass the base. From base 25/10, one ZoomIn
    // gives 45/40, and ZoomOut returns to 25/10 and disables itself.
    if (BaseSpeed > Speed - 20 || BaseGain > Gain - 30) OutEnabled = false;
    if (Speed < BaseSpeed || Gain < BaseGain) {
        // Never below the combo values.
        Speed = std::max(Speed, BaseSpeed);
        Gain = std::max(Gain, BaseGain);
        return false;
    }
    return true;
}

int ScrollPage(int clientWidth, double pxPerMm)
{
    if (pxPerMm <= 0) return 0;
    return static_cast<int>(clientWidth / pxPerMm) / kScrollUnitMm;
}

int ScrollMax(int clientWidth, double pxPerMm)
{
    // The window is laid out at 25 mm per second; the visible page is subtracted, and 0 means it
    // all fits.
    return std::max(0, kWindowSeconds * 25 / kScrollUnitMm - ScrollPage(clientWidth, pxPerMm));
}

int ViewStartAt(int windowStart, int sampleRate, int clientWidth, double pxPerSample, int pos, int max)
{
    if (max <= 0 || pxPerSample <= 0) return windowStart;
    const int64_t shown = static_cast<int64_t>(clientWidth / pxPerSample);
    // Leaves room for the visible samples at the last position: a 1000-sample window showing 400
    // has a span of 599, so position 5 of 10 starts 299 samples in.
    const int64_t span = std::max<int64_t>(0, static_cast<int64_t>(sampleRate) * kWindowSeconds - shown - 1);
    pos = std::clamp(pos, 0, max);
    return windowStart + static_cast<int>(span * pos / max);
}

// Index of the first beat at or after windowStart; the map's size, one past the last index, when
// there is none.
int FirstWindowBeat(CHolterMapData<tagDecResult>& beats, int windowStart)
{
    if (beats.HasKey(windowStart)) return beats.IndexOfKey(windowStart);
    int key = 0;
    if (beats.FindAfter(windowStart, &key, nullptr)) return beats.IndexOfKey(key);
    return beats.GetSize();
}

// Returns 0 also when flags is null or no beat is used, so 0 alone does not prove that beat 0 is
// used.
int FirstUsedBeat(const int16_t* flags, int count)
{
    for (int i = 0; flags != nullptr && i < count; ++i)
        if (flags[i] != 0) return i;
    return 0;
}

// g counts from 1: for flags 0, 1, 0, 1 and g = 2 the result is 3. It is -1 when g is below 1 or
// above UsedBeatCount.
int NthUsedBeat(const int16_t* flags, int count, int g)
{
    for (int i = 0; flags != nullptr && i < count && g > 0; ++i)
        if (flags[i] != 0 && --g == 0) return i;
    return -1;
}

int UsedBeatCount(const int16_t* flags, int count)
{
    return flags == nullptr ? 0
                            : static_cast<int>(std::count_if(flags, flags + count, [](int16_t f) { return f != 0; }));
}

}  // namespace holter_twa_view
