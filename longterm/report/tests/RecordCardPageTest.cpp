// The record card and the activity page: the card shows no case value, skips the third name of
// its label list, leaves fields without a label when the list is short, and always has 15 ruled
// diary rows; 21 activity pairs fill the image-drawn table's body. Both pages are also rendered
// through both page sets and kept as PNGs.
#include "ReportTestSupport.h"

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterCases/PatientManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

// Card drawn at 96 dpi with scale 1 (a unit is a pixel): the fields' width is the page's less the
// 5 mm margins, 2000 - 100.
constexpr double kFieldsWidth = 1900;
constexpr double kHalf = (kFieldsWidth - 40) / 2;
constexpr double kQuarter = (kHalf - 20) / 2;

class RecordCardPages : public testing::Test {
protected:
    void TearDown() override
    {
        WriteLanguage();
        OpenCase(1, "/data/case/case.dat");
    }
    static void DrawCard(RecordingPaintDevice& page, double height)
    {
        DeviceContext dc(&page);
        CReportPainterPlus painter(1.0f, &dc);
        CPrintInfo info = PageInfo(2000, static_cast<int>(height));
        report_plus::DrawRecordCard(painter, QRectF(0, 0, 2000, height), &info);
    }
    // Horizontal lines of the 2-pixel pen of `length` (to half a pixel).
    static int TwoPixelLines(const RecordingPaintDevice& page, double length)
    {
        int n = 0;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
            n += op.line.y1() == op.line.y2() && std::abs(op.pen.widthF() - 2) < 1e-3 &&
                         std::abs(std::abs(op.line.dx()) - length) < 0.5
                     ? 1
                     : 0;
        return n;
    }
    // The texts of the page, less the print time of the footer (it moves with the clock).
    static std::vector<QString> StableTexts(const RecordingPaintDevice& page)
    {
        std::vector<QString> texts;
        for (const QString& t : page.Texts())
            if (!t.startsWith(QString::fromStdString(TestText(49539))))
                texts.push_back(t);
        return texts;
    }
    static void WriteDiary(const QString& file, int pairs)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (int k = 0; k < pairs; ++k) {
            const char record[7] = {static_cast<char>(k), 0, 0, static_cast<char>(k), 30, 0, static_cast<char>(k % 8)};
            out.write(record, 7);
        }
    }
};

TEST_F(RecordCardPages, CardIsTheSameForEveryCaseWithFifteenRuledRows)
{
    WriteLanguage({{49541, "NAME\\NUMBER\\DEPT\\SEX\\AGE"}, {49542, "RECORDED\\LENGTH"}, {49557, "Time"},
                   {49656, "Activity"}, {49644, "NOTES"}, {49648, "note one"}, {49655, "note eight"}});
    std::vector<QString> first;
    for (const char* name : {"Li Wei", "Wang Fang"}) {
        OpenCase(1, std::string("/data/") + name + "/case.dat");
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        info.Patient.Name = name;
        info.PatientNo = std::string("No-") + name;
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
        for (double height : {3000.0, 4200.0}) {
            RecordingPaintDevice page(2000, static_cast<int>(height), 96);
            DrawCard(page, height);
            const std::vector<QString> texts = StableTexts(page);
            if (first.empty())
                first = texts;
            EXPECT_EQ(texts, first) << name << " " << height;
            for (const QString& t : texts) {
                EXPECT_FALSE(t.contains(QString::fromLatin1(name)) || t.contains(QStringLiteral("No-")))
                    << t.toStdString();
            }
            // The diary's body rows are parted by 14 rules of the 2-pixel pen across the table.
            EXPECT_EQ(TwoPixelLines(page, kFieldsWidth), 14) << height;
        }
    }
    for (const char* shown : {"NAME", "NUMBER", "SEX", "AGE", "RECORDED", "Time", "Activity", "NOTES"})
        EXPECT_NE(std::find(first.begin(), first.end(), QString::fromLatin1(shown)), first.end()) << shown;
    // The third name of the list and the recording list's later names are not fields of the card.
    for (const char* hidden : {"DEPT", "LENGTH"})
        EXPECT_EQ(std::find(first.begin(), first.end(), QString::fromLatin1(hidden)), first.end()) << hidden;
    // Notes from their first to their last.
    auto has = [&](const QString& part) {
        return std::any_of(first.begin(), first.end(), [&](const QString& t) { return t.contains(part); });
    };
    EXPECT_TRUE(has(QStringLiteral("note one")));
    EXPECT_TRUE(has(QStringLiteral("note eight")));
}

TEST_F(RecordCardPages, ShortLabelListLeavesFieldsWithoutLabelTheirWholeWidth)
{
    struct Case {
        const char* labels;
        int bareQuarters;  // short fields whose line runs over their whole width
        int bareHalves;    // the two upper fields: name and number
    } cases[] = {
        {"NAME\\NUMBER\\DEPT\\SEX\\AGE", 0, 0},
        {"NAME\\NUMBER", 2, 0},
        {"", 2, 2},
    };
    for (const Case& c : cases) {
        WriteLanguage({{49541, c.labels}, {49542, "RECORDED"}});
        RecordingPaintDevice page(2000, 3000, 96);
        DrawCard(page, 3000);
        EXPECT_EQ(TwoPixelLines(page, kQuarter), c.bareQuarters) << c.labels;
        EXPECT_EQ(TwoPixelLines(page, kHalf), c.bareHalves) << c.labels;
    }
}

TEST_F(RecordCardPages, TwentyOneActivityPairsFillTheImageTableBody)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("Zhao"))));
    WriteDiary(root.filePath(QStringLiteral("Zhao/Zhao.Act")), 21);
    OpenCase(1, root.filePath(QStringLiteral("Zhao/Zhao.dat")).toStdString());
    RecordingPaintDevice page(2400, 3000, 96);
    DeviceContext dc(&page);
    CReportPainterPlus painter(1.0f, &dc);
    const QRectF body(100, 100, 2000, 2520);
    report_plus::DrawActivityBody(painter, body);
    // Time texts in the left column, one a row, from under the header rule to the body's foot.
    std::vector<double> rows;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
        if (op.text.contains(QStringLiteral("--")))
            rows.push_back(op.at.y());
    ASSERT_EQ(rows.size(), 21u);
    double headerRule = body.bottom();
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
        if (op.line.y1() == op.line.y2() && op.line.y1() > body.top() + 1)
            headerRule = std::min(headerRule, op.line.y1());
    const double pitch = (body.bottom() - headerRule) / 21;
    for (size_t k = 1; k < rows.size(); ++k)
        EXPECT_NEAR(rows[k] - rows[k - 1], pitch, 0.1) << k;
    // The last row's text stands in the body's last twenty-first.
    EXPECT_GT(rows.back(), body.bottom() - pitch);
    EXPECT_LT(rows.back(), body.bottom());
}

TEST_F(RecordCardPages, BothSetsDrawTheCardAndTheActivityPage)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("Zhao"))));
    WriteDiary(root.filePath(QStringLiteral("Zhao/Zhao.Act")), 6);
    OpenCase(1, root.filePath(QStringLiteral("Zhao/Zhao.dat")).toStdString());
    WriteLanguage({{49541, "Name\\No.\\Department\\Sex\\Age"}, {49542, "Recorded from"}, {49557, "Time"},
                   {49656, "Activity"}, {49644, "Notes for the patient"}, {49645, "Record card"},
                   {49648, "Keep the recorder dry."}, {49649, "Write down what you do and when."}});
    CHolterReportGDI direct;
    CPrintManager* image = CPrintManager::GetInstance();
    const struct {
        QString name;
        unsigned title;
        PageDraw draw;
    } pages[] = {
        {"record_card_direct", 49645, [&](CDC* dc, CPrintInfo* info) { return direct.PrintRecordCard(dc, info); }},
        {"record_card_image", 49645, [&](CDC* dc, CPrintInfo* info) { return image->PrintRecordCard(dc, info); }},
        {"activity_direct", 49656, [&](CDC* dc, CPrintInfo* info) { return direct.PrintActivity(dc, info); }},
        {"activity_image", 49656, [&](CDC* dc, CPrintInfo* info) { return image->PrintActivity(dc, info); }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name.toStdString());
        RenderPagePicture(page.draw, 2480, 3508, 300, page.name);  // kept to be looked at
        ExpectTitle(page.draw, page.title, 2480, 3508, 300);
    }
}

}  // namespace
