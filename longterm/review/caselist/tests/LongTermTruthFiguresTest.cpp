// One long-term case, one set of facts and figures. A case made from a recorder card (MIT-BIH 100
// then 208, three leads at 256 Hz) through the case list's 新建, analysed, and opened through the
// list (the product's one case opening); then every place that shows a fact or a figure of the
// case is read: the patient form of the card, the patient page, the summary tables, the hourly
// tables in their three modes, the event page's type list, and the printed report (pdftotext).
// Each row of the table names one quantity and compares every place that shows it with the
// engine's value (or the case record's, for the recording facts). Where two places show two
// differently defined quantities, the row says so and each is compared with its own source.
// The table is printed, and kept as build/artefacts/longterm-truth/figures.txt.
#include "CaseListSupport.h"
#include "LongTermRoadKit.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/Kinds.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCaseWindow/DlgPatientInfoMain.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEvents/DlgEventSelectList.h>
#include <HolterSummary/StatisticDlg.h>
#include <HolterSummary/SummaryAovDlg.h>
#include <HolterSummary/SummaryMainDlg.h>
#include <HolterView/ReportMainDlg.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace longtermroad;

namespace {

// The text a control shows, whatever its kind.
std::string Shown(QWidget* owner, int id)
{
    QWidget* widget = platform::ui::FindChildById(owner, id);
    if (widget == nullptr)
        return "(no control " + std::to_string(id) + ")";
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText().toStdString();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        return spin->text().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text().toStdString();
    return widget->property("text").toString().toStdString();
}

// The hourly table of one mode: the header texts and the cells.
struct HourTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // The column whose header is `title` (-1 when none).
    int Column(const std::string& title) const
    {
        for (size_t c = 0; c < header.size(); ++c)
            if (header[c] == title)
                return static_cast<int>(c);
        return -1;
    }
    long Sum(int column) const
    {
        long sum = 0;
        for (const auto& row : rows)
            if (column >= 0 && column < static_cast<int>(row.size()))
                sum += std::stol(row[static_cast<size_t>(column)]);
        return sum;
    }
};

HourTable ReadHourTable(CStatisticDlg* page)
{
    HourTable table;
    QTableWidget* list = page != nullptr ? page->List() : nullptr;
    if (list == nullptr)
        return table;
    for (int c = 0; c < list->columnCount(); ++c)
        table.header.push_back(list->horizontalHeaderItem(c) != nullptr ? list->horizontalHeaderItem(c)->text().toStdString()
                                                                        : std::string());
    for (int r = 0; r < list->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < list->columnCount(); ++c)
            row.push_back(list->item(r, c) != nullptr ? list->item(r, c)->text().toStdString() : std::string());
        table.rows.push_back(row);
    }
    return table;
}

// Everything the places showed, read while the case was open.
struct Places {
    std::map<std::string, std::string> form;     // the new-case dialog, by control id
    std::map<std::string, std::string> patient;  // the patient page, by control id
    std::map<int, std::string> summary;          // the summary tables, by control id
    HourTable hours[3];                          // the hourly tables, modes 0, 1, 2
    std::map<int, int> eventRows;                // the event page: type -> count
    std::string printed;                         // the printed report, pdftotext -layout
    // The engine and the case record as the pages were shown.
    SDiagnosisInfo record;
    SOverViewInfo overview{};
    std::vector<SHourHRInfo> engineHours;
    std::vector<SHRInfo> engineMinutes;
    int stLead = -1;                             // the lead of the printed ST1 column
    std::map<int, int> engineEvents;             // type -> events
    std::string extremeBeats;                    // diagnostic
};

std::string Digits(long value) { return std::to_string(value); }

std::string Clock(int64_t time) { return CVelmoraDateTime::TimeToString(time, "%Y-%m-%d %H:%M:%S"); }

std::string Hms(int64_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return text;
}

// The first number that follows `label` in the printed text (blanks between), "" when none.
std::string PrintedAfter(const std::string& printed, const QString& label, const QString& value = QStringLiteral("[-0-9.:/ ]+?"))
{
    const QRegularExpression find(QRegularExpression::escape(label) + QStringLiteral("\\s*(") + value + QStringLiteral(")(\\s{2,}|\\s*$|[^-0-9.:/ ])"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = find.match(QString::fromStdString(printed));
    return match.hasMatch() ? match.captured(1).trimmed().toStdString() : std::string();
}

// The rows of the printed hour-by-hour table whose heading holds `column` (pdftotext -layout):
// each hour row's value in that column, counted from the row's end as the heading counts it.
std::vector<std::string> PrintedHourColumn(const std::string& printed, const std::string& column)
{
    std::vector<std::string> values;
    std::istringstream lines(printed);
    std::string line;
    int fromEnd = 0;
    const QRegularExpression hourRow(QStringLiteral("^\\s*\\d\\d:\\d\\d\\s"));
    while (std::getline(lines, line)) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fromEnd == 0) {
            const qsizetype at = words.indexOf(QString::fromStdString(column));
            if (at >= 0)
                fromEnd = static_cast<int>(words.size() - at);
            continue;
        }
        if (line.find("动态心电图报告") != std::string::npos)
            break;
        if (hourRow.match(QString::fromStdString(line)).hasMatch() && words.size() >= fromEnd)
            values.push_back(words[words.size() - fromEnd].toStdString());
    }
    return values;
}

// One quantity, its source and every place that shows it.
struct Row {
    std::string quantity;
    std::string source;   // where the true value comes from
    std::string truth;
    std::vector<std::pair<std::string, std::string>> places;  // place, shown
};

void ReadCaseWindow(QWidget* modules, Places& seen, const fs::path& printedPdf)
{
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(seen.record);
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    seen.overview = *store->GetOverViewInfo();
    for (int i = 0; i < store->GetHRHourInfo()->GetSize(); ++i) {
        SHourHRInfo* hour = nullptr;
        if (store->GetHRHourInfo()->GetAt(i, nullptr, &hour) && hour != nullptr)
            seen.engineHours.push_back(*hour);
    }
    for (int i = 0; i < store->GetMinHRInfo()->GetSize(); ++i) {
        SHRInfo* minute = nullptr;
        if (store->GetMinHRInfo()->GetAt(i, nullptr, &minute) && minute != nullptr)
            seen.engineMinutes.push_back(*minute);
    }
    {
        SPrintSettingInfo print;
        CEnvSingleton::Instance()->GetPrintSetting(print);
        if (!print.ThreeLeads.empty())
            seen.stLead = static_cast<int>(print.ThreeLeads[0]);
    }
    {
        std::ostringstream out;
        CHolterMapData<tagDecResult>* beats = store->GetQrsRst();
        int previous = -1;
        int previousR = 0;
        for (int i = 0; i < beats->GetSize(); ++i) {
            tagDecResult* beat = nullptr;
            if (!beats->GetAt(i, nullptr, &beat) || beat == nullptr)
                continue;
            const double hr = beat->RR > 0 ? 128.0 * 60 / beat->RR : 0;
            const bool rated = beat->TemplateType != TEMPLATE_A && previous != TEMPLATE_A &&
                               beat->TemplateType != TEMPLATE_X && previous != TEMPLATE_X;
            if (i > 0 && rated && (hr > 200 || hr < 30))
                out << "beat " << i << " R " << beat->R << " (" << beat->R / 128.0 << " s) RR " << beat->RR << " hr " << hr
                    << " type " << beat->TemplateType << " previous " << previous << " at " << previousR << "\n";
            previous = beat->TemplateType;
            previousR = beat->R;
        }
        seen.extremeBeats = out.str();
    }
    HolterEventMap* events = store->GetEventRst();
    for (int i = 0; i < events->GetSize(); ++i) {
        int type = 0;
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (events->GetAt(i, &type, &list) && list != nullptr)
            seen.engineEvents[type] = list->GetSize();
    }

    // 病人信息
    Click(modules, IDC_MODULE_PATIENT);
    QTest::qWait(100);
    if (auto* page = modules->findChild<CDlgPatientInfoMain*>()) {
        for (int id : {IDC_PATIENT_NAME, IDC_PATIENT_SEX, IDC_PATIENT_AGE, IDC_CASE_NUMBER, IDC_RECORD_DATE,
                       IDC_RECORD_TIME, IDC_RECORD_RATE, IDC_RECORD_LENGTH, IDC_RECORD_PACE, IDC_RECORD_LIST,
                       IDC_RECORD_LEADS, 16084, 16085, 16088, 16089, 16090, 16091, 16092})
            seen.patient[std::to_string(id)] = Shown(page, id);
        SavePicture(modules, QStringLiteral("FiguresPatientPage"));
    } else {
        ADD_FAILURE() << "no patient page";
    }
    // 统计: the summary tables and the three hourly tables.
    Click(modules, IDC_MODULE_SUMMARY);
    QTest::qWait(100);
    auto* overview = modules->findChild<CSummaryAovDlg*>();
    if (overview == nullptr) {
        ADD_FAILURE() << "no summary page";
        return;
    }
    Click(overview, IDC_SUMMARY_PAGE1);
    QTest::qWait(100);
    if (auto* tables = overview->findChild<CSummaryMainDlg*>()) {
        for (int id : {48509, 48524, 48525, 48526, 48531, 48707, 48540, 48541, 48572, 48568, 48569, 48570, 48571, 48574, 48629,
                       48595, 48597, 48599, 48696, 48730, 48732, 48716, 48718, 48720, 48722, 48634, 48635, 48643, 48644,
                       48647, 48649})
            seen.summary[id] = tables->ControlText(id).toStdString();
        SavePicture(modules, QStringLiteral("FiguresSummaryTables"));
    }
    const int buttons[3] = {IDC_SUMMARY_PAGE2, IDC_SUMMARY_PAGE3, IDC_SUMMARY_PAGE4};
    for (int mode = 0; mode < 3; ++mode) {
        Click(overview, buttons[mode]);
        QTest::qWait(100);
        for (auto* page : overview->findChildren<CStatisticDlg*>())
            if (page->GetMode() == mode && page->isVisible())
                seen.hours[mode] = ReadHourTable(page);
        SavePicture(modules, QStringLiteral("FiguresHourlyTable%1").arg(mode));
    }
    // 事件
    Click(modules, IDC_MODULE_EVENT);
    QTest::qWait(100);
    if (auto* types = modules->findChild<CDlgEventSelectList*>()) {
        for (const auto& [type, count] : types->Rows())
            seen.eventRows[static_cast<int>(type)] = count;
        SavePicture(modules, QStringLiteral("FiguresEventPage"));
    } else {
        ADD_FAILURE() << "no event page";
    }
    // 心搏直方图 and 散点图, as pictures.
    Click(modules, IDC_MODULE_HB_HISTOGRAM);
    QTest::qWait(200);
    SavePicture(modules, QStringLiteral("FiguresBeatHistogramPage"));
    Click(modules, IDC_MODULE_PLOT);
    QTest::qWait(200);
    SavePicture(modules, QStringLiteral("FiguresScatterPage"));
    // 报告: the summary, heart-rate, beat and ST pages printed.
    Click(modules, IDC_MODULE_REPORT);
    auto* report = modules->findChild<CReportMainDlg*>();
    ASSERT_NE(report, nullptr);
    auto* list = platform::ui::FindChildById<QListWidget>(report, 46510);
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < list->count(); ++row) {
        const bool wanted = row == 0 || row == 1 || row == 2 || row == 3 || row == 6 || row == 11;
        if ((list->item(row)->checkState() == Qt::Checked) != wanted) {
            list->scrollToItem(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        }
    }
    ::setenv("QUENTA_PRINTER_PDF", printedPdf.c_str(), 1);
    Click(report, 46512);
    CPreviewPrint* preview = ShownPreview(20000);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(PrintFromPreview(preview, 120000));
    ::unsetenv("QUENTA_PRINTER_PDF");
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(printedPdf.string()),
                                             QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    seen.printed = QString::fromUtf8(text.readAllStandardOutput()).toStdString();
}

std::string Table(const std::vector<Row>& rows, int* disagreements)
{
    std::ostringstream out;
    *disagreements = 0;
    for (const Row& row : rows) {
        out << row.quantity << "  [" << row.source << " = " << row.truth << "]\n";
        for (const auto& [place, shown] : row.places) {
            const bool same = shown == row.truth;
            *disagreements += same ? 0 : 1;
            out << "    " << (same ? "  " : "≠ ") << place << ": " << shown << "\n";
        }
    }
    return out.str();
}

// A label as the reader compares it: without its colon and blanks.
std::string Bare(std::string label)
{
    QString text = QString::fromStdString(label).trimmed();
    while (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed().toStdString();
}

// What a column of an hourly table means, by its heading: the hour record's figure it must show
// (null: the heading names no quantity of that table). The generic headings of the event kinds
// (single, couplet, bigeminy, trigeminy) take the kind of the table they stand in: ventricular in
// mode 1, supraventricular in mode 2.
std::function<long(const SHourHRInfo&)> ColumnMeaning(int mode, const std::string& heading)
{
    using H = const SHourHRInfo&;
    const std::map<std::string, std::function<long(H)>> anyTable = {
        {"心搏数", [](H h) { return h.Beats; }},
        {"平均心率", [](H h) { return h.MeanHR; }},
        {"最低瞬时心率", [](H h) { return h.MinHR; }},
        {"最高瞬时心率", [](H h) { return h.MaxHR; }},
        {"室性心搏", [](H h) { return h.VentricularBeats; }},
        {"室上性心搏", [](H h) { return h.SupraventricularBeats; }},
        {"停搏", [](H h) { return h.Pauses; }},
        {"短阵室速", [](H h) { return h.VentricularEvents[2]; }},
        {"室速", [](H h) { return h.VentricularEvents[5]; }},
        {"R on T", [](H h) { return h.VentricularEvents[6]; }},
        {"室上速", [](H h) { return h.SupraventricularEvents[4]; }},
        // The older headings, each of one kind only.
        {"单发室早", [](H h) { return h.VentricularEvents[0]; }},
        {"成对室早", [](H h) { return h.VentricularEvents[1]; }},
        {"室早二联律", [](H h) { return h.VentricularEvents[3]; }},
        {"室早三联律", [](H h) { return h.VentricularEvents[4]; }},
    };
    if (const auto found = anyTable.find(heading); found != anyTable.end())
        return found->second;
    const int kind = mode == 1 ? 0 : mode == 2 ? 1 : -1;  // 0 ventricular, 1 supraventricular
    const std::map<std::string, int> generic = {{"单发早搏", 0}, {"成对早搏", 1}, {"二联律", 2}, {"三联律", 3}};
    const auto found = generic.find(heading);
    if (kind < 0 || found == generic.end())
        return {};
    static constexpr int kVentricular[4] = {0, 1, 3, 4};  // types 10, 11, 13, 14
    static constexpr int kSupra[4] = {0, 1, 2, 3};        // types 1, 2, 3, 4
    const int k = found->second;
    if (kind == 0)
        return [k](H h) { return h.VentricularEvents[kVentricular[k]]; };
    return [k](H h) { return h.SupraventricularEvents[kSupra[k]]; };
}

}  // namespace

TEST_F(LongTermTruth, EveryPlaceShowsTheEnginesFigures)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    const CPrintFrame::PrintDialogHook previousHook =
        CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    const fs::path work = fs::path(cards.path().toStdString());
    Places seen;
    recorder_cards::CardFacts card;
    ASSERT_TRUE(recorder_cards::BuildIniCard3(work / "facts", &card));
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        Boxes boxes;
        CreateCaseFromCard(window, {{"CModules", ThenReturn([](QWidget*) {})}}, [&](CDlgNewPatient* form) {
            for (int id : {8500, 8513, 8519, 8520, 8557, 8559, 8561, 8575, 1425, 1433, 1434, 1437, 1438, 1439, 1440})
                seen.form[std::to_string(id)] = Shown(form, id);
        });
        // The case just made (the home may hold the cases of other tests of the suite).
        SDiagnosisInfo made;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(made);
        const std::u16string id(made.CaseId);
        int row = -1;
        for (size_t i = 0; i < window.PageCases().size(); ++i)
            if (std::u16string(window.PageCases()[i].CaseId) == id)
                row = static_cast<int>(i);
        ASSERT_GE(row, 0);
        ModalDriver driver({{"CModules", ThenReturn([&](QWidget* modules) {
                                 ReadCaseWindow(modules, seen, work / "printed.pdf");
                             })}});
        window.OnNMDblclkListPatientlist(row);
    });
    CPrintFrame::SetPrintDialogHook(previousHook);
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
    ASSERT_FALSE(seen.engineHours.empty());

    const SRecordInfo& r = seen.record.Record;
    const SOverViewInfo& o = seen.overview;
    const auto printed = [&](const QString& label, const QString& value = QStringLiteral("[-0-9.:/ ]+?")) {
        return PrintedAfter(seen.printed, label, value);
    };
    const auto before = [](const std::string& text, char stop) { return text.substr(0, text.find(stop)); };
    std::vector<Row> rows;

    // 1. A label shown in two places names one quantity: the places show the same value.
    struct Labelled {
        std::string place, label, value;
    };
    std::vector<Labelled> labelled;
    for (const auto& [label, value] : std::vector<std::pair<int, int>>{
             {1425, 8500}, {1433, 8519}, {1434, 8520}, {1437, 8557}, {1438, 8559}, {1439, 8561}, {1440, 8575}})
        labelled.push_back({"new-case dialog", Bare(seen.form[std::to_string(label)]), seen.form[std::to_string(value)]});
    for (const auto& [label, value] : std::vector<std::pair<int, int>>{{16084, IDC_RECORD_DATE}, {16085, IDC_RECORD_TIME},
                                                                        {16088, IDC_RECORD_LEADS}, {16089, IDC_RECORD_RATE},
                                                                        {16090, IDC_RECORD_PACE}, {16091, IDC_RECORD_LENGTH},
                                                                        {16092, IDC_RECORD_LIST}})
        labelled.push_back({"patient page", Bare(seen.patient[std::to_string(label)]), seen.patient[std::to_string(value)]});
    for (const QString& label : caselisttest::T(49542).split(QLatin1Char('\\')))
        labelled.push_back({"printed summary", Bare(label.toStdString()), printed(label, QStringLiteral("\\S+( \\S+)?"))});
    std::map<std::string, std::vector<const Labelled*>> byLabel;
    for (const Labelled& l : labelled)
        if (!l.label.empty() && !l.value.empty())
            byLabel[l.label].push_back(&l);
    for (const auto& [label, places] : byLabel) {
        if (places.size() < 2)
            continue;
        Row row{"label \"" + label + "\"", places.front()->place, places.front()->value, {}};
        for (size_t k = 1; k < places.size(); ++k)
            row.places.push_back({places[k]->place, places[k]->value});
        rows.push_back(row);
    }

    // 2. Each recording fact against its source.
    rows.push_back({"patient name", "case record", seen.record.Patient.Name,
                    {{"new-case dialog", seen.form["8500"]}, {"patient page", seen.patient["8500"]},
                     {"printed summary", printed(QStringLiteral("姓名"), QStringLiteral("\\S+( \\S+)?"))}}});
    rows.push_back({"recording start", "case record", Clock(r.BeginRecordTime),
                    {{"new-case dialog", seen.form["8519"] + " " + seen.form["8520"]},
                     {"patient page", seen.patient["8519"] + " " + seen.patient["8520"]},
                     {"printed summary", printed(QStringLiteral("记录时间"), QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"))}}});
    rows.push_back({"recorded length", "case record (the seconds copied)", Hms(r.TimeLenth),
                    {{"patient page", seen.patient[std::to_string(IDC_RECORD_LENGTH)]},
                     {"printed summary", printed(QStringLiteral("记录时长"), QStringLiteral("\\d\\d:\\d\\d:\\d\\d"))}}});
    rows.push_back({"recorded length", "recorder card (frames / card rate)", Hms(card.frames / card.rate), {}});
    rows.push_back({"programmed length", "recorder card (TimeLength 1: 24 hours)", "24:00:00",
                    {{"new-case dialog", seen.form["8561"]}}});
    rows.push_back({"sample rate of the case (the copy's 128 Hz)", "case record", Digits(r.SampleRate),
                    {{"patient page", seen.patient[std::to_string(IDC_RECORD_RATE)]}}});
    rows.push_back({"sample rate of the card", "recorder card", Digits(card.rate), {{"new-case dialog", seen.form["8559"]}}});
    rows.push_back({"pacing detection", "case record pace switch " + Digits(r.PaceSwitch),
                    caselisttest::T(r.PaceSwitch != 0 ? 49606 : 49607).toStdString(),
                    {{"printed summary", printed(caselisttest::T(49542).split(QLatin1Char('\\')).value(2), QStringLiteral("\\S+"))}}});
    rows.push_back({"pacemaker", "the patient form (none)", caselisttest::T(346).toStdString(),
                    {{"new-case dialog", seen.form["8575"]}, {"patient page", seen.patient[std::to_string(IDC_RECORD_LIST)]}}});

    // 3. The figures against the engine.
    rows.push_back({"beats", "engine summary", Digits(o.Beats),
                    {{"summary tables", seen.summary[48509]},
                     {"hourly table (sum)", Digits(seen.hours[0].Sum(seen.hours[0].Column("心搏数")))},
                     {"printed summary", printed(QStringLiteral("总心搏数"))}}});
    rows.push_back({"mean heart rate", "engine summary", Digits(o.MeanHR),
                    {{"summary tables", seen.summary[48524]}, {"printed summary", printed(QStringLiteral("平均心率"))}}});
    rows.push_back({"slowest heart rate (heart-rate event)", "engine summary", Digits(o.SlowestHR),
                    {{"summary tables", seen.summary[48525]},
                     {"printed summary", before(printed(QStringLiteral("最慢心率")), '/')}}});
    rows.push_back({"fastest heart rate (heart-rate event)", "engine summary", Digits(o.FastestHR),
                    {{"summary tables", seen.summary[48526]},
                     {"printed summary", before(printed(QStringLiteral("最快心率")), '/')}}});
    // Every column of the hourly tables, hour by hour, against the figure its heading names.
    for (int mode = 0; mode < 3; ++mode) {
        const HourTable& table = seen.hours[mode];
        for (size_t c = 1; c < table.header.size(); ++c) {
            const auto meaning = ColumnMeaning(mode, table.header[c]);
            for (size_t h = 0; h < table.rows.size() && h < seen.engineHours.size(); ++h) {
                Row row{"hourly table " + std::to_string(mode) + " \"" + table.header[c] + "\" " + table.rows[h][0],
                        "engine hour record", meaning ? Digits(meaning(seen.engineHours[h])) : "(no such figure in this table)",
                        {{"hourly table", table.rows[h][c]}}};
                rows.push_back(row);
            }
        }
        EXPECT_EQ(table.rows.size(), seen.engineHours.size()) << mode;
    }
    // The fastest beat-to-beat rate of each hour is a rate the heart made: the reference beats of
    // 100 and 208 are never closer than 389 ms (154 per minute), and after a beat the heart is
    // refractory for some 300 ms, so no rhythm of this recording reaches 200 per minute. A
    // faster figure is a spike or noise taken for a beat.
    {
        const HourTable& table = seen.hours[0];
        const int column = table.Column("最高瞬时心率");
        const auto within = [](long rate) { return rate > 0 && rate <= 200 ? std::string("at most 200") : Digits(rate); };
        for (size_t h = 0; h < seen.engineHours.size(); ++h) {
            const std::string shown = column >= 0 && h < table.rows.size() ? table.rows[h][static_cast<size_t>(column)] : "";
            rows.push_back({"fastest beat-to-beat rate of hour " + std::to_string(h + 1),
                            "the heart's reach (a beat needs 300 ms after the one before)", "at most 200",
                            {{"engine hour record", within(seen.engineHours[h].MaxHR)},
                             {"hourly table", shown.empty() ? "(no cell)" : within(std::stol(shown))}}});
        }
    }
    // The slowest beat-to-beat rate of each hour, and of each minute (the heart-rate trends and
    // the printed trend chart draw it), is a rate between two beats seen with readable signal
    // between them: outside the stretches the reference marks unreadable, the reference beats
    // of 100 and 208 are never more than 1.13 s apart (53 per minute). A rate below 45 is an
    // interval across noise or a dropout of the lead.
    {
        const HourTable& table = seen.hours[0];
        const int column = table.Column("最低瞬时心率");
        const auto within = [](long rate) { return rate >= 45 ? std::string("at least 45") : Digits(rate); };
        for (size_t h = 0; h < seen.engineHours.size(); ++h) {
            const std::string shown = column >= 0 && h < table.rows.size() ? table.rows[h][static_cast<size_t>(column)] : "";
            rows.push_back({"slowest beat-to-beat rate of hour " + std::to_string(h + 1),
                            "the reference's longest cycle between readable beats (1.13 s)", "at least 45",
                            {{"engine hour record", within(seen.engineHours[h].MinHR)},
                             {"hourly table", shown.empty() ? "(no cell)" : within(std::stol(shown))}}});
        }
        long slowestMinute = 1000;
        for (const SHRInfo& m : seen.engineMinutes)
            if (m.Beats > 0 && m.MinHR > 0)
                slowestMinute = std::min<long>(slowestMinute, m.MinHR);
        rows.push_back({"slowest beat-to-beat rate of any minute", "the reference's longest cycle between readable beats",
                        "at least 45", {{"engine minute records", within(slowestMinute)}}});
    }
    // The printed hour-by-hour table's ST1 column is the hour record's ST level of the first
    // print lead (the largest-magnitude beat level of the hour, in tenths of a millimetre).
    {
        const std::vector<std::string> printedST = PrintedHourColumn(seen.printed, "ST1");
        for (size_t h = 0; h < seen.engineHours.size(); ++h) {
            char truth[32] = "(no print lead)";
            if (seen.stLead >= 0 && seen.stLead < kHolterMaxLeads)
                std::snprintf(truth, sizeof truth, "%.1f", seen.engineHours[h].STLevel[seen.stLead] / 10.0);
            rows.push_back({"printed hourly ST1 of hour " + std::to_string(h + 1), "engine hour record", truth,
                            {{"printed hour-by-hour table", h < printedST.size() ? printedST[h] : "(no row)"}}});
        }
    }
    const auto events = [&](int type) { return seen.engineEvents.count(type) ? seen.engineEvents[type] : 0; };
    const auto eventRow = [&](int type) { return Digits(seen.eventRows.count(type) ? seen.eventRows[type] : 0); };
    long vRuns = 0, pauses = 0, tachy = 0;
    for (const SHourHRInfo& h : seen.engineHours) {
        vRuns += h.VentricularEvents[2];
        pauses += h.Pauses;
        tachy += h.TachyEpisodes;
    }
    rows.push_back({"ventricular runs (type 12)", "engine events", Digits(events(EVENT_V_RUN)),
                    {{"engine summary", Digits(o.VentricularEvents[2])}, {"engine hours (sum)", Digits(vRuns)},
                     {"summary tables", seen.summary[48572]},
                     {"ventricular hourly table (sum)", Digits(seen.hours[1].Sum(seen.hours[1].Column("短阵室速")))},
                     {"event page", eventRow(EVENT_V_RUN)}, {"printed summary", printed(QStringLiteral("短阵室速"))}}});
    rows.push_back({"pauses (type 71)", "engine events", Digits(events(EVENT_PAUSE)),
                    {{"engine summary", Digits(o.Pauses)}, {"engine hours (sum)", Digits(pauses)},
                     {"summary tables", seen.summary[48732]}, {"event page", eventRow(EVENT_PAUSE)},
                     {"printed summary", printed(QStringLiteral("停搏"))}}});
    rows.push_back({"tachycardia episodes (type 40)", "engine events", Digits(events(EVENT_TACHYCARDIA)),
                    {{"engine hours (sum)", Digits(tachy)}, {"event page", eventRow(EVENT_TACHYCARDIA)}}});
    // The summary's tachycardia and bradycardia words are words the engine leaves 0.
    rows.push_back({"summary words 116 to 144 (the engine fills none)", "engine summary",
                    Digits(o.Reserved25[4]),
                    {{"summary tables 48707", seen.summary[48707]},
                     {"printed summary 心动过速阵数", printed(QStringLiteral("心动过速阵数"))}}});
    rows.push_back({"pacing failures (type 60)", "engine events", Digits(events(EVENT_PACE_FAILURE)),
                    {{"event page", eventRow(EVENT_PACE_FAILURE)}}});
    rows.push_back({"paced beats", "engine summary", Digits(o.APBeats + o.VPBeats + o.AVPBeats),
                    {{"summary tables", Digits(std::stol(seen.summary[48716]) + std::stol(seen.summary[48718]) +
                                                std::stol(seen.summary[48720]))}}});
    rows.push_back({"beats of class PF", "engine summary", Digits(o.PFBeats),
                    {{"summary tables", seen.summary[48722]}, {"printed summary", printed(QStringLiteral("起搏失败"))}}});
    // A patient without a pacemaker, whose card holds no pacing pulse, has no paced beat.
    rows.push_back({"paced beats of a patient without pulses", "the card's empty pacing file", "0",
                    {{"engine", Digits(o.APBeats + o.VPBeats + o.AVPBeats + o.PFBeats)}}});

    int disagreements = 0;
    const std::string table = Table(rows, &disagreements);
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    {
        std::ofstream out(fs::path(QUENTA_ARTEFACTS_DIR) / "figures.txt");
        out << table << "---- extreme beat-to-beat rates\n" << seen.extremeBeats << "---- printed\n" << seen.printed;
    }
    std::printf("%d disagreements\n", disagreements);
    EXPECT_EQ(disagreements, 0) << table;
}
