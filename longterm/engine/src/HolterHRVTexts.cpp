// The HRV text tables of the data manager: time domain, frequency domain, non-linear measures,
// the day/night tables and the sleep-risk table. Labels are language strings by number; numbers
// are written with a point as decimal separator whatever the process locale is.
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVStatistics.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Turns the stored HRV results into flat lists of text cells for display and printing. The lists
// have no row marks: a reader finds a cell by its position, so the order and number of cells
// pushed are part of each table's contract, empty ones included. Whole-recording figures come
// through OverviewFigures, window figures from the short-term records, and the day and night
// tables from m_day and m_night. Most methods append to the caller's list without clearing it.
constexpr unsigned kFirstLabelId = 12568;
constexpr int64_t kTextsWindowMs = 300000;
const char* const kCheck = "√";

// "%.2f" in the C locale.
std::string Fixed2(float value)
{
    // Large enough for any float: the longest has 39 digits before the point, plus a sign, the
    // point and two decimals. If the conversion failed, the cell would be empty.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

std::string Integer(int value) { return std::to_string(value); }

using Table = std::vector<std::string>;

void Row(Table& out, int label, std::string value, std::string unit)
{
    // Adds exactly three cells: label, value, unit. An empty unit still takes its place, or the
    // later rows would shift.
    out.push_back(CHolterHRVDataManager::Label(label));
    out.push_back(std::move(value));
    out.push_back(std::move(unit));
}

}  // namespace

// Label numbers in this code are offsets from the first string id, so Label(1) loads string 12569.
std::string CHolterHRVDataManager::Label(int n) { return CLoadStringFromRc::LoadRcString(kFirstLabelId + n); }

SHrvOverviewFigures CHolterHRVDataManager::OverviewFigures() const
{
    // A source set by the caller takes precedence over the data manager's overview, so the tables
    // can be built without the global stores.
    if (m_caseSource.overview)
        return m_caseSource.overview();
    const SOverViewInfo& o = *CHolterDataManager::GetInstance()->GetOverViewInfo();
    SHrvOverviewFigures figures;
    figures.MeanHR = o.MeanHR;
    figures.VentricularBeats = o.VentricularBeats;
    figures.Hrv = HolterOverviewHrv(o);
    return figures;
}

CVelmoraDateTime CHolterHRVDataManager::BeginTime() const
{
    // As with the overview figures, a time supplied by the caller replaces that of the open
    // patient case.
    if (m_caseSource.beginTime)
        return m_caseSource.beginTime();
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    return begin;
}

long CHolterHRVDataManager::FormatIndexTime(std::string& out, int index)
{
    const CVelmoraDateTime begin = BeginTime();
    // The index is widened to 64 bits before it is multiplied by the window length in ms. For a
    // recording begun at 08:00, index 3 adds 900000 ms and the title shows 08:15 and 08:20.
    const int64_t start = CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), int64_t{index} * kTextsWindowMs);
    const int64_t end = CVelmoraDateTime::AddMilliSecond(start, kTextsWindowMs);
    const std::string times[] = {CVelmoraDateTime(start, 0).Format("%H:%M", nullptr),
                                 CVelmoraDateTime(end, 0).Format("%H:%M", nullptr)};
    // The language text carries "%s~%s": the two times go in its place, the text itself is never
    // used as a format.
    out = Label(0);
    size_t at = 0;
    for (const std::string& time : times) {
        // The search goes on behind the text just inserted, so the second time can't land inside
        // the first. A label with fewer than two places takes only as many times as it has.
        at = out.find("%s", at);
        if (at == std::string::npos)
            break;
        out.replace(at, 2, time);
        at += time.size();
    }
    return 0;
}

long CHolterHRVDataManager::GetTimeDomain(std::vector<std::string>& out, int index)
{
    GetInstance();
    const int count = Results() != nullptr ? Results()->GetSize() : 0;
    // Index -1 asks for the whole recording and 0 or more for one window. Without short-term
    // results even -1 is refused, and a refused call adds no cells.
    if (count == 0 || index >= count || index < -1)
        return 1;
    if (index == -1) {
        const SHrvOverviewFigures o = OverviewFigures();
        const HCCHRV_Out_Parameter& whole = o.Hrv.Whole;
        // One title cell and three column headings, followed by rows of three cells. The window
        // table below has the same shape, with the time span as its title.
        for (int label : {1, 2, 3, 4})
            out.push_back(Label(label));
        const std::string ms = Label(6);
        Row(out, 8, Fixed2(static_cast<float>(o.MeanHR)), Label(9));
        // The mean interval is worked out from the heart rate, so 75 beats per minute give 60000 /
        // 75 = 800 ms. A rate of zero gives 0 and not a division by zero.
        Row(out, 5, Fixed2(o.MeanHR != 0 ? 60000.0f / static_cast<float>(o.MeanHR) : 0.0f), ms);
        Row(out, 7, Fixed2(whole.SDNN), ms);
        Row(out, 10, Fixed2(whole.RMSSD), ms);
        Row(out, 94, Fixed2(whole.SDNN_Index), ms);
        Row(out, 11, Fixed2(whole.SDSD), ms);
        Row(out, 12, Integer(whole.NN50), Label(13));
        Row(out, 14, Fixed2(whole.pNN50), "(%)");
        Row(out, 15, Fixed2(whole.TriIndex), "");
        return 0;
    }
    bool valid = false;
    // Only a null result ends the call; the valid flag is not consulted, so a window that was not
    // analysed is shown with the values its record holds.
    const HHRV_Timedomain_para* t = GetTimedomainResult(valid, index);
    if (t == nullptr)
        return 1;
    std::string title;
    FormatIndexTime(title, index);
    out.push_back(title);
    for (int label : {2, 3, 4})
        out.push_back(Label(label));
    const std::string ms = Label(6);
    Row(out, 5, Fixed2(t->MeanNN), ms);
    Row(out, 7, Fixed2(t->SDNN), ms);
    Row(out, 8, Fixed2(t->MeanHR), Label(9));
    Row(out, 10, Fixed2(t->RMSSD), ms);
    Row(out, 11, Fixed2(t->SDSD), ms);
    Row(out, 12, Integer(t->NN50), Label(13));
    Row(out, 14, Fixed2(t->pNN50), "(%)");
    Row(out, 15, Fixed2(t->TriIndex), "");
    Row(out, 16, Integer(t->TINN), ms);
    return 0;
}

long CHolterHRVDataManager::GetFreqDomain(std::vector<std::string>& out)
{
    for (int label : {1, 2, 3, 4})
        out.push_back(Label(label));
    const std::string unit = Label(18);
    const HHRV_Spectrum_para& w = m_total.Fredomain.Welch;
    const HHRV_Spectrum_para& a = m_total.Fredomain.AR;
    // The Welch rows come first and the AR rows after them, all with the same unit. The table
    // takes m_total as it stands and has no failure case.
    const std::pair<int, float> rows[] = {{17, w.TP}, {19, w.VLF}, {20, w.LF}, {21, w.HF},
                                          {22, a.TP}, {23, a.VLF}, {24, a.LF}, {25, a.HF}};
    for (const auto& [label, value] : rows)
        Row(out, label, Fixed2(value), unit);
    return 0;
}

long CHolterHRVDataManager::GetNonLinear(std::vector<std::string>& out, int index)
{
    bool valid = false;
    const HHRV_Nonlinear_para* n = GetNonlinearResult(valid, index);
    // Tested before the first cell is added, so a failed call leaves the list as it was.
    if (n == nullptr)
        return 1;
    std::string title;
    FormatIndexTime(title, index);
    out.push_back(title);
    // The title and nine labels fill ten cells, and the empty cell and nine values below fill ten
    // more, so each value stands ten cells after its label. The two empty values belong to labels
    // 31 and 34.
    for (int label = 26; label <= 34; ++label)
        out.push_back(Label(label));
    out.push_back("");
    for (std::string value : {Fixed2(n->RQA_Lmean), Integer(n->RQA_Lmax), Fixed2(n->RQA_REC), Fixed2(n->RQA_DET),
                              Fixed2(n->RQA_ShanEn), std::string(), Fixed2(n->ApEn), Fixed2(n->SampEn),
                              std::string()})
        out.push_back(std::move(value));
    // Four unit cells close the table. The last two are empty but still count as cells.
    for (std::string unit : {Label(35), std::string("(%)"), std::string(), std::string()})
        out.push_back(std::move(unit));
    return 0;
}

long CHolterHRVDataManager::GetShortFreqDomain(std::vector<std::string>& welch, std::vector<std::string>& ar,
                                               int index)
{
    GetInstance();
    const int count = Results() != nullptr ? Results()->GetSize() : 0;
    if (count == 0 || index >= count || index < -1)
        return kNoShortSegment;
    bool valid = false;
    // For index -1 the pointer stays null on purpose, and fill then writes a table without values.
    // For a real window a null result is an error, reported before either list is touched.
    const HHRV_Fredomain_para* f = index >= 0 ? GetFredomainResult(valid, index) : nullptr;
    if (index >= 0 && f == nullptr)
        return kNoShortSegment;
    std::string title = Label(1);
    if (index >= 0)
        FormatIndexTime(title, index);
    // Writes the title, seven labels, seven values and seven units, 22 cells in all. At index -1
    // the values are left out and 15 cells remain.
    const auto fill = [&](Table& out, std::initializer_list<int> labels, const HHRV_Spectrum_para* s) {
        out.push_back(title);
        for (int label : labels)
            out.push_back(Label(label));
        if (s != nullptr)
            for (float v : {s->TP, s->VLF, s->LF, s->HF, s->LF_HF, s->LFnorm, s->HFnorm})
                out.push_back(Fixed2(v));
        const std::string unit = Label(18);
        for (int i = 0; i < 4; ++i)
            out.push_back(unit);
        for (const char* cell : {"-", "(%)", "(%)"})
            out.push_back(cell);
    };
    fill(welch, {17, 19, 20, 21, 36, 37, 38}, f != nullptr ? &f->Welch : nullptr);
    fill(ar, {22, 23, 24, 25, 39, 40, 41}, f != nullptr ? &f->AR : nullptr);
    return 0;
}

long CHolterHRVDataManager::GetSleepParam(std::vector<std::string>& a, std::vector<std::string>& b,
                                          std::vector<std::string>& c, float x, float y)
{
    // Adds one cell to each of the three lists, so they keep equal lengths. The difference is
    // rounded from the unrounded values and may differ by 0.01 from that of the two printed
    // figures.
    a.push_back(Fixed2(x));
    b.push_back(Fixed2(y));
    c.push_back(Fixed2(x - y));
    return 0;
}

long CHolterHRVDataManager::GetSleepRiskParam(std::vector<std::string>& values, std::vector<std::string>& marks,
                                              float x, float y, float threshold)
{
    // The mark depends on the unrounded difference, with the threshold included. Day 40 and night
    // 55 give -15, which is marked at -11; a difference of -10.996 prints as -11.00 but is not
    // marked.
    const float difference = x - y;
    values.push_back(Fixed2(difference));
    marks.push_back(difference <= threshold ? kCheck : "");
    return 0;
}

long CHolterHRVDataManager::GetSleepParam(std::vector<std::string>& time, std::vector<std::string>& freq)
{
    const HHRV_Timedomain_para& dt = m_day.Timedomain;
    const HHRV_Timedomain_para& nt = m_night.Timedomain;
    const HHRV_Spectrum_para& dw = m_day.Fredomain.Welch;
    const HHRV_Spectrum_para& nw = m_night.Fredomain.Welch;
    const HHRV_Spectrum_para& da = m_day.Fredomain.AR;
    const HHRV_Spectrum_para& na = m_night.Fredomain.AR;
    struct Parameter {
        int label;
        std::string unit;
        float day, night;
    };
    const std::string ms = Label(6);
    const std::string power = Label(18);
    // Eleven parameters go into each of the two tables, so the Welch bands begin in this one and
    // continue in the next.
    const Parameter timeRows[] = {
        {5, ms, dt.MeanNN, nt.MeanNN},
        {7, ms, dt.SDNN, nt.SDNN},
        {10, ms, dt.RMSSD, nt.RMSSD},
        {11, ms, dt.SDSD, nt.SDSD},
        {12, Label(13), static_cast<float>(dt.NN50), static_cast<float>(nt.NN50)},
        {14, "(%)", dt.pNN50, nt.pNN50},
        {15, "", dt.TriIndex, nt.TriIndex},
        {16, ms, static_cast<float>(dt.TINN), static_cast<float>(nt.TINN)},
        {17, power, dw.TP, nw.TP},
        {19, power, dw.VLF, nw.VLF},
        {20, power, dw.LF, nw.LF},
    };
    const Parameter freqRows[] = {
        {21, power, dw.HF, nw.HF},         {36, "-", dw.LF_HF, nw.LF_HF}, {37, "(%)", dw.LFnorm, nw.LFnorm},
        {38, "(%)", dw.HFnorm, nw.HFnorm}, {22, power, da.TP, na.TP},     {23, power, da.VLF, na.VLF},
        {24, power, da.LF, na.LF},         {25, power, da.HF, na.HF},     {39, "-", da.LF_HF, na.LF_HF},
        {40, "(%)", da.LFnorm, na.LFnorm}, {41, "(%)", da.HFnorm, na.HFnorm},
    };
    // Title, the parameter labels, their units, then the day, night and day - night rows.
    const auto fill = [&](Table& out, const auto& rows) {
        out.push_back(Label(1));
        for (const Parameter& p : rows)
            out.push_back(Label(p.label));
        for (const Parameter& p : rows)
            out.push_back(p.unit);
        // Each row starts with its own label, and the values are appended behind it by the short
        // GetSleepParam overload.
        Table day{Label(42)}, night{Label(43)}, difference{Label(44)};
        for (const Parameter& p : rows)
            GetSleepParam(day, night, difference, p.day, p.night);
        for (Table* row : {&day, &night, &difference})
            out.insert(out.end(), row->begin(), row->end());
    };
    fill(time, timeRows);
    fill(freq, freqRows);
    return 0;
}

int CHolterHRVDataManager::RecordingHours(const SDiagnosisInfo& info)
{
    // Rounds seconds up to whole hours: 3600 give 1 and 3601 give 2. A negative length counts as
    // 0.
    const int lastDayHours = (std::max(info.Record.TimeLenth, 0) + 3599) / 3600;
    if (info.DayCount < 2)
        return lastDayHours;
    // The day of a multi-day recording is the number between the last "_" and the "." after it.
    const std::string& path = info.Record.DataFilePath;
    const size_t underscore = path.rfind('_');
    int day = -1;
    if (underscore != std::string::npos) {
        const size_t dot = path.find('.', underscore);
        const char* first = path.data() + underscore + 1;
        const char* last = path.data() + (dot == std::string::npos ? path.size() : dot);
        int value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // The whole text between the two marks has to be a number. Otherwise the day stays -1,
        // matches no day count and gives 24 hours.
        if (error == std::errc() && end == last && first != last)
            day = value;
    }
    // Only the last day can be shorter than a full one. With a DayCount of 3, a path ending in
    // "_3.dat" gets the hours from its length and "_2.dat" gets 24.
    return day == info.DayCount ? lastDayHours : 24;
}

int CHolterHRVDataManager::CalcQTcDiffDayNight()
{
    // The sums are 64 bits wide because a long recording adds up a very large number of beats.
    int64_t daySum = 0, nightSum = 0;
    int64_t dayBeats = 0, nightBeats = 0;
    const auto add = [&](bool day, int32_t qtc) {
        (day ? daySum : nightSum) += qtc;
        ++(day ? dayBeats : nightBeats);
    };
    const holter_engine::HrvBeatProvider& source = m_caseSource.beats;
    if (source.qtc) {
        // A supplied beat source may come without a day rule; the manager's own rule is used then.
        const std::function<bool(int)> isDay = source.isDay ? source.isDay : DayRule();
        for (const holter_engine::HrvQtcBeat& beat : source.qtc())
            add(isDay(beat.R), beat.QTc);
    } else {
        GetInstance();
        const int n = s_pQRSRst != nullptr ? s_pQRSRst->GetSize() : 0;
        const auto isDay = DayRule();
        for (int i = 0; i < n; ++i) {
            tagDecResult* beat = nullptr;
            if (s_pQRSRst->GetAt(i, nullptr, &beat) && beat != nullptr)
                add(isDay(beat->R), beat->QTc);
        }
    }
    // Each mean is cut to a whole number before the subtraction: sums of 801 and 841 over two
    // beats each give 400 - 420 = -20.
    if (dayBeats > 0 && nightBeats > 0)
        return static_cast<int>(daySum / dayBeats - nightSum / nightBeats);
    // A period without beats counts as a mean of 0, so the result is then the day mean or the
    // negated night mean, not a real difference.
    if (dayBeats > 0)
        return static_cast<int>(daySum / dayBeats);
    if (nightBeats > 0)
        return static_cast<int>(-(nightSum / nightBeats));
    return 0;
}

long CHolterHRVDataManager::GetSleepParam(std::vector<std::string>& table)
{
    const SHrvOverviewFigures o = OverviewFigures();
    const SOverviewHrv& hrv = o.Hrv;
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    const int hours = RecordingHours(info);

    // Four lists are built side by side and joined at the end. Each helper below adds exactly one
    // cell to every list, which keeps a label, its threshold, value and mark at the same position.
    Table labels, thresholds, values, marks;
    const auto empty = [&](int label) {
        labels.push_back(Label(label));
        thresholds.push_back("");
        values.push_back("");
        marks.push_back("");
    };
    // The threshold is given twice, as the text to show and as the number to compare with, so both
    // have to be changed together.
    const auto difference = [&](int label, float day, float night, const char* text, float threshold) {
        labels.push_back(Label(label));
        thresholds.push_back(text);
        GetSleepRiskParam(values, marks, day, night, threshold);
    };
    // For rows with a single figure, the caller does the comparison and passes the outcome in
    // marked.
    const auto single = [&](int label, std::string value, bool marked, const char* text) {
        labels.push_back(Label(label));
        thresholds.push_back(text);
        values.push_back(std::move(value));
        marks.push_back(marked ? kCheck : "");
    };
    const HHRV_Spectrum_para& dw = m_day.Fredomain.Welch;
    const HHRV_Spectrum_para& nw = m_night.Fredomain.Welch;
    const HHRV_Spectrum_para& da = m_day.Fredomain.AR;
    const HHRV_Spectrum_para& na = m_night.Fredomain.AR;
    empty(74);
    empty(75);
    difference(76, hrv.DaySDNN, hrv.NightSDNN, ">-11", -11);
    difference(92, hrv.DaySDNNIndex, hrv.NightSDNNIndex, ">-20", -20);
    difference(77, hrv.DayRMSSD, hrv.NightRMSSD, ">-13", -13);
    difference(78, dw.TP, nw.TP, ">-500", -500);
    difference(79, da.TP, na.TP, ">-500", -500);
    difference(80, dw.VLF, nw.VLF, ">-400", -400);
    difference(81, da.VLF, na.VLF, ">-400", -400);
    // Rows 82 and 83 compare the day and night LFnorm (Welch, AR).
    difference(82, dw.LFnorm, nw.LFnorm, ">70%", 70);
    difference(83, da.LFnorm, na.LFnorm, ">70%", 70);
    difference(84, dw.LF, nw.LF, "-70", -70);
    difference(85, da.LF, na.LF, "-70", -70);
    difference(86, dw.LF_HF, nw.LF_HF, ">0.5", 0.5f);
    difference(87, da.LF_HF, na.LF_HF, ">0.5", 0.5f);
    // Ventricular beats per hour; a recording without a length has no rate to show.
    const float perHour = hours > 0 ? static_cast<float>(o.VentricularBeats) / static_cast<float>(hours) : 0.0f;
    // The limit itself is included: 240 ventricular beats in 24 hours give 10.00 per hour and are
    // marked.
    single(93, Fixed2(perHour), perHour <= 10.0f, ">10/hour");
    const int qtc = CalcQTcDiffDayNight();
    single(88, Integer(qtc), qtc <= -20, ">-20ms");
    single(89, Integer(o.MeanHR), o.MeanHR <= 72, ">72bpm");

    // One title cell, then four rows of one heading and 18 cells each, 77 in all. The mark row has
    // an empty heading, which keeps its columns under those of the other rows.
    table.push_back(Label(1));
    table.push_back(Label(73));
    table.insert(table.end(), labels.begin(), labels.end());
    table.push_back(Label(90));
    table.insert(table.end(), thresholds.begin(), thresholds.end());
    table.push_back(Label(91));
    table.insert(table.end(), values.begin(), values.end());
    table.push_back("");
    table.insert(table.end(), marks.begin(), marks.end());
    return 0;
}

void CHolterHRVDataManager::GetLongHRVParam(HHRV_LongTime_Param& param)
{
    const SHrvOverviewFigures o = OverviewFigures();
    const HCCHRV_Out_Parameter& whole = o.Hrv.Whole;
    param.MeanHR = o.MeanHR;
    // Derived from the heart rate by the same rule as in GetTimeDomain, so the two agree, and a
    // rate of zero gives 0.
    param.MeanNN = o.MeanHR != 0 ? 60000.0f / static_cast<float>(o.MeanHR) : 0.0f;
    param.SDNN = whole.SDNN;
    param.SDANN = whole.SDANN;
    param.RMSSD = whole.RMSSD;
    param.SDNN_Index = whole.SDNN_Index;
    param.SDSD = whole.SDSD;
    param.NN50 = whole.NN50;
    param.pNN50 = whole.pNN50;
    param.TriIndex = whole.TriIndex;
}

namespace {

template <typename Field>
void EveryResult(CHolterVectorData<HHRV_Out_Parameter>* results, std::vector<float>& out, Field field)
{
    const int n = results != nullptr ? results->GetSize() : 0;
    // Appends to the list without clearing it. Records that can't be read are skipped, so a
    // position in the list need not be the window index, while the zero records of windows that
    // were not analysed are included.
    for (int i = 0; i < n; ++i) {
        HHRV_Out_Parameter* r = nullptr;
        if (results->GetAt(i, nullptr, &r) && r != nullptr)
            out.push_back(field(*r));
    }
}

}  // namespace

void CHolterHRVDataManager::GetSDNN(std::vector<float>& out)
{
    GetInstance();
    EveryResult(Results(), out, [](const HHRV_Out_Parameter& r) { return r.Timedomain.SDNN; });
}

void CHolterHRVDataManager::GetRMSSD(std::vector<float>& out)
{
    GetInstance();
    EveryResult(Results(), out, [](const HHRV_Out_Parameter& r) { return r.Timedomain.RMSSD; });
}

void CHolterHRVDataManager::GetpNN50(std::vector<float>& out)
{
    GetInstance();
    EveryResult(Results(), out, [](const HHRV_Out_Parameter& r) { return r.Timedomain.pNN50; });
}

bool CHolterHRVDataManager::BeReadyToPrint()
{
    SDiagnosisInfo open;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
    // The held results count as ready only for the case that is open now, and only if its analysis
    // time is still the same. After a new analysis of that case the times differ and the answer is
    // false.
    return std::memcmp(open.CaseId, m_case.CaseId, sizeof open.CaseId) == 0 &&
           open.Record.AnalysisTime == m_case.Record.AnalysisTime;
}
