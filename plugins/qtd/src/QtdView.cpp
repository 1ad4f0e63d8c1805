// The QT-dispersion state, indices and the rules the dialog and its pictures share.
#include <VelmoraQTd/QtdView.h>

#include <PluginFrame/PluginTexts.h>

#include <algorithm>
#include <cmath>

namespace qtddlg {

namespace {

// Per cent of a part of a whole in single precision, truncated; 0 for a whole of 0.
int QtdViewPercent(int part, int whole)
{
    if (whole == 0) return 0;
    // Converted before dividing, since an integer division of 12 by 380 would give 0 instead of 3
    // per cent.
    return static_cast<int>(static_cast<float>(part) / static_cast<float>(whole) * 100.0f);
}

}  // namespace

// One instance for the whole process, made at the first call; whoever holds the reference sees the
// changes of all others.
QtdView& TheQtdView()
{
    static QtdView view;
    return view;
}

// Returns everything to its defaults except the advice text and the names of the leads with the
// longest and shortest QT.
void ResetQtdView(QtdView& view)
{
    QtdView fresh;
    fresh.advice = view.advice;
    fresh.results.qtMaxLead = view.results.qtMaxLead;
    fresh.results.qtMinLead = view.results.qtMinLead;
    view = std::move(fresh);
}

QtdResults IndicesOfQt(const std::array<int, kEcgRecordLeads>& qt, int rr)
{
    CQtdCalc calc;
    QtdResults out;
    out.rr = rr;
    // Zeroed, so the conversion to a string below always finds an end even if no name is written.
    char maxName[8] = {};
    char minName[8] = {};
    out.qtMin = calc.minfun(qt.data(), kEcgRecordLeads, minName);
    out.qtMax = calc.maxfun(qt.data(), kEcgRecordLeads, maxName);
    out.qtMinLead = QString::fromLatin1(minName);
    out.qtMaxLead = QString::fromLatin1(maxName);
    out.qtd = out.qtMax - out.qtMin;
    // One RR applies to all leads, so correcting the two extreme QT values is enough here; the
    // spread further down needs each lead corrected.
    out.qtcMin = calc.QTcfun(out.qtMin, rr);
    out.qtcMax = calc.QTcfun(out.qtMax, rr);
    out.qtcd = out.qtcMax - out.qtcMin;
    // No RR, no ratio: the division is left out rather than made by zero.
    out.qtdr = rr > 0 ? static_cast<int>(static_cast<float>(out.qtd) / static_cast<float>(rr) * 100.0f) : 0;
    // Signed differences between neighbours in lead order, eleven for twelve leads.
    std::array<int, kEcgRecordLeads - 1> steps{};
    for (int k = 0; k + 1 < kEcgRecordLeads; ++k)
        steps[static_cast<std::size_t>(k)] = qt[k + 1] - qt[k];
    out.adQtd = calc.maxfun2(steps.data(), kEcgRecordLeads - 1);
    out.sdQt = calc.sdfun(qt.data(), kEcgRecordLeads);
    out.cQtd = QtdViewPercent(out.sdQt, calc.avgfun(qt.data(), kEcgRecordLeads));
    std::array<int, kEcgRecordLeads> qtc{};
    for (int k = 0; k < kEcgRecordLeads; ++k)
        qtc[static_cast<std::size_t>(k)] = calc.QTcfun(qt[k], rr);
    out.sdQtc = calc.sdfun(qtc.data(), kEcgRecordLeads);
    out.cQtcd = QtdViewPercent(out.sdQtc, calc.avgfun(qtc.data(), kEcgRecordLeads));
    return out;
}

// Works from the committed onset and ends, not from the live cursors. Without a valid rate each QT
// counts as 0.
QtdResults ComputeIndices(const QtdView& view, int rate, int rr)
{
    std::array<int, kEcgRecordLeads> qt{};
    if (rate > 0) {
        for (int k = 0; k < kEcgRecordLeads; ++k) {
            // Widened before the factor 1000, which could overflow an int. An onset at 1000 and an
            // end at 1180 with 500 samples per second give 180 * 1000 / 500 = 360 ms.
            qt[static_cast<std::size_t>(k)] = static_cast<int>(
                (static_cast<long long>(view.end[static_cast<std::size_t>(k)]) - view.onset) * 1000 / rate);
        }
    }
    return IndicesOfQt(qt, rr);
}

int LeadValue(const int16_t* frame, int lead)
{
    const int i = frame[0];
    const int ii = frame[1];
    switch (lead) {
    case 0: return i;
    case 1: return ii;
    case 2: return ii - i;
    case 3: return -((i + ii) / 2);
    case 4: return i - ii / 2;
    case 5: return ii - i / 2;
    default: return lead >= 6 && lead < kEcgRecordLeads ? frame[lead] : 0;
    }
}

// The order must match the lead numbers in LeadValue, or traces and names no longer belong
// together.
const std::array<QString, kEcgRecordLeads>& QtdLeadNames()
{
    static const std::array<QString, kEcgRecordLeads> names = {
        QStringLiteral("I"),   QStringLiteral("II"),  QStringLiteral("III"), QStringLiteral("aVR"),
        QStringLiteral("aVL"), QStringLiteral("aVF"), QStringLiteral("V1"),  QStringLiteral("V2"),
        QStringLiteral("V3"),  QStringLiteral("V4"),  QStringLiteral("V5"),  QStringLiteral("V6")};
    return names;
}

bool QtMarksAllowed(int frames, int rate, int rCount, int onsetCount, int endCount)
{
    // Ten seconds at least: 5000 frames at 500 per second.
    if (rate <= 0 || frames < 10 * rate) return false;
    if (onsetCount <= 0 || endCount <= 0) return false;
    // Up to three beats may lack an onset or an end: with 12 beats, 9 onsets are enough and 8 are
    // not.
    return rCount - onsetCount < 4 && rCount - endCount < 4;
}

// The onset is common to all leads, so the earliest end limits it. Past that end it falls back 20
// ms before it: at 500 samples per second and an earliest end of 1180, sample 1200 becomes 1170,
// while 1180 itself is kept.
int ClampOnset(int sample, const QtdView& view, int rate)
{
    int s = std::max(sample, view.dragFirst);
    const int earliest = *std::min_element(view.end.begin(), view.end.end());
    if (s > earliest) s = earliest - static_cast<int>(0.02 * rate);
    return s;
}

int ClampEnd(int sample, const QtdView& view, int rate)
{
    int s = std::min(sample, view.dragLast);
    // An end dragged before the live onset lands 20 ms after it: with the onset at 1000 and 500
    // samples per second, sample 990 becomes 1010.
    if (s < view.liveOnset) s = view.liveOnset + static_cast<int>(0.02 * rate);
    return s;
}

// Returns the first beat in list order less than 150 ms away, 75 samples at 500 per second, or -1.
// Beat 0 is passed over, as it has no RR before it.
int PickBeat(const int* r, int count, int sample, int rate)
{
    if (!r || rate <= 0) return -1;
    const double reach = 0.15 * rate;
    for (int j = 1; j < count; ++j) {
        if (std::abs(static_cast<double>(r[j]) - sample) < reach) return j;
    }
    return -1;
}

QString CaliperText(int x1, int y1, int x2, int y2, int px, int py, double speed, int gain, const CaliperLabels& labels,
                    const QString& language)
{
    const bool russian = plugin::IsRussian(language);
    const QString ms = russian ? QStringLiteral("мс") : QStringLiteral("ms");
    const QString mv = russian ? QStringLiteral("мВ") : QStringLiteral("mV");
    const QString bpm = russian ? QStringLiteral("уд/мин") : QStringLiteral("bpm");
    // 40 pixels at 4 per mm and 25 mm/s are 400 ms, which makes 150 bpm below. An unusable scale
    // gives 0 and so also drops the heart rate.
    const double time = px > 0 && speed > 0 ? std::abs(x2 - x1) * 1000.0 / px / speed : 0.0;
    // The amplitude is measured down the screen, so in its vertical pixels per millimetre.
    const double amplitude = py > 0 && gain > 0 ? std::abs(y2 - y1) / static_cast<double>(py) / gain : 0.0;
    // The numbers are filled in before the labels are joined on, so a per cent sign in a label
    // cannot be taken for a placeholder.
    QString text = labels.time + QStringLiteral(":  %1 %2\r\n").arg(time, 0, 'f', 2).arg(ms) + labels.amplitude +
                   QStringLiteral(":  %1 %2").arg(amplitude, 0, 'f', 2).arg(mv);
    // Two points straight above each other span no time: there is no heart rate to show.
    if (time > 0.0) {
        text += QStringLiteral("\r\n") + labels.heartRate +
                QStringLiteral(":  %1 %2").arg(static_cast<int>(60000.0 / time)).arg(bpm);
    }
    return text;
}

QString SpeedGainCaption(int gain, float speed, const QString& language)
{
    const bool russian = plugin::IsRussian(language);
    // Gain 10 and speed 25 read 10mm/mV  25.0mm/s; the speed keeps one decimal.
    return QStringLiteral("%1%2  %3%4")
        .arg(gain)
        .arg(russian ? QStringLiteral("мм/мВ") : QStringLiteral("mm/mV"))
        .arg(static_cast<double>(speed), 3, 'f', 1)
        .arg(russian ? QStringLiteral("мм/с") : QStringLiteral("mm/s"));
}

QString QtdUnit(const QString& language)
{
    return plugin::IsRussian(language) ? QStringLiteral("мс") : QStringLiteral("ms");
}

}  // namespace qtddlg
