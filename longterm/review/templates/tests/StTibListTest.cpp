// The time-in-band list: hour rows from the recording's length, hour labels, the records of the
// hours and the two summary rows; printing one portrait page.
#include "StFixture.h"

#include <HolterTemplates/DlgSTTIBList.h>

#include <HolterWidgets/UiText.h>
#include <HolterReport/PrintFrame.h>

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QTableWidget>

namespace {

using namespace sttest;
using holter_ui::Text;

// Checks the time-in-band table from its row arithmetic up to the printed page. A test opens a
// case of a given byte length, puts records into the data manager and then builds the dialog,
// which reads them as it is set up; records changed later need a FillList call. Printing goes
// through the preview window into a PDF, whose pages are counted by an outside program.
constexpr uint64_t kTwoHours = 11059200;  // 3 channels, 256 Hz, 2 h

TEST(StTibRows, HourRowsRoundTheLengthUp)
{
    struct Case {
        uint64_t bytes;
        int rate;
        int channels;
        int rows;
    };
    // A sample takes two bytes, so 3 channels at 256 Hz make 1536 bytes a second. 11059200 bytes
    // are 7200 seconds and two rows; one second more starts a third. No data or a rate of 0 gives
    // no rows.
    const Case cases[] = {
        {kTwoHours, 256, 3, 2},
        {kTwoHours + 1536, 256, 3, 3},               // one second more
        {kTwoHours * 12, 256, 3, 24},                // a day: bytes x 1000 far beyond 32 bits
        {uint64_t{24} * 3600 * 1000 * 12 * 2, 1000, 12, 24},
        {0, 256, 3, 0},
        {kTwoHours, 0, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgSTTIBList::HourRows(c.bytes, c.rate, c.channels), c.rows) << c.bytes;
}

class StTibList : public StCase {
protected:
    CDlgSTTIBList& MakeList()
    {
        list = std::make_unique<CDlgSTTIBList>();
        list->resize(900, 400);
        list->OnInitDialog();
        return *list;
    }
    QStringList Row(int row) const
    {
        QStringList cells;
        // A cell without an item reads as an empty string, so a comparison with "" accepts both a
        // missing item and an empty text.
        for (int c = 0; c < list->List()->columnCount(); ++c)
            cells << (list->List()->item(row, c) != nullptr ? list->List()->item(row, c)->text() : QString());
        return cells;
    }
    // Values are in hundredths, so 150 is shown as 1.50. The list must not be longer than Burden;
    // a shorter one leaves the remaining entries as built.
    static void AddRecord(int position, std::vector<int> values)
    {
        STIBHourInfo info;
        info.Position = position;
        for (size_t i = 0; i < values.size(); ++i)
            info.Burden[i] = values[i];
        CHolterDataManager::GetInstance()->GetTIBHourInfo()->Add(info);
    }
    void TearDown() override
    {
        // The dialog goes before the base class takes the case down.
        list.reset();
        StCase::TearDown();
    }
    std::unique_ptr<CDlgSTTIBList> list;
};

TEST_F(StTibList, HoursAndSummariesFromTheRecords)
{
    OpenCaseBytes(3, 256, kTwoHours, -3600000);  // begins 09:00
    AddBeat(256);
    AddBeat(512);
    // Position 356 lies between the two beats, in the first hour. The order of adding matters:
    // with three records the last two fill the summary rows, first the mean and then the total.
    AddRecord(256 + 100, {150, -25, 0});
    AddRecord(0, {1234, 7, 0});
    AddRecord(0, {-5, 0, 99});
    CDlgSTTIBList& l = MakeList();
    QTableWidget* table = l.List();
    ASSERT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), Text(11007));
    EXPECT_FALSE(table->horizontalHeaderItem(1)->text().isEmpty());
    EXPECT_NE(table->horizontalHeaderItem(1)->text(), table->horizontalHeaderItem(3)->text());
    // Two hour rows from the length plus the two summary rows.
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(Row(0), (QStringList{"09:00 - 10:00", "1.50", "-0.25", "0.00"}));
    // An hour without a record shows zeros, while a summary row without one stays blank.
    EXPECT_EQ(Row(1), (QStringList{"10:00 - 11:00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(Row(2), (QStringList{Text(11016), "12.34", "0.07", "0.00"}));
    // -5 becomes -0.05: the minus sign has to survive although the whole part is zero.
    EXPECT_EQ(Row(3), (QStringList{Text(11015), "-0.05", "0.00", "0.99"}));
    l.show();
    reviewkit::GrabToPng(&l, "st-tib-list");

    // One record only: no hour matches and the summary row without a record stays empty.
    CHolterDataManager::GetInstance()->GetTIBHourInfo()->Clear();
    // The same record that filled the first hour above is now the last one, so it is taken as the
    // total.
    AddRecord(256 + 100, {150, -25, 0});
    l.FillList();
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(Row(0), (QStringList{"09:00 - 10:00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(Row(2), (QStringList{Text(11016), "", "", ""}));
    EXPECT_EQ(Row(3), (QStringList{Text(11015), "1.50", "-0.25", "0.00"}));
}

// The page count pdfinfo reads from a PDF file; -1 when it reads none.
int PdfPageCount(const std::filesystem::path& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    // The wait also fails when the program cannot be started, so a machine without pdfinfo gives
    // -1 as well.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.section(':', 1).trimmed().toInt();
    return -1;
}

}  // namespace

namespace sttest {

// Prints what `open` opens as a preview through the stand-in PDF printer; the page count and
// whether the page is portrait, or -1 when no preview opened.
std::pair<int, bool> PrintThroughPreview(const std::filesystem::path& pdf, const std::function<void()>& open)
{
    // The variable belongs to the whole process, so its value is put back at the end for the tests
    // that follow.
    const QByteArray saved = qgetenv("QUENTA_PRINTER_PDF");
    qputenv("QUENTA_PRINTER_PDF", QByteArray::fromStdString(pdf.string()));
    open();
    CPreviewPrint* preview = nullptr;
    // Hidden previews are passed over; if several are visible, the last one found is used.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<CPreviewPrint*>(top); shown != nullptr && shown->isVisible())
            preview = shown;
    std::pair<int, bool> out{-1, false};
    if (preview != nullptr) {
        // The page's shape is taken before printing, while the preview is certain to be there.
        out.second = preview->PageImage().height() > preview->PageImage().width();
        preview->PageImage().save(QString::fromStdString((pdf.parent_path() / "preview.png").string()));
        // Accepts the print dialog without showing it and leaves the range as it was given; a real
        // modal dialog would stop the test.
        const auto previous = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
        preview->OnPreviewPrint();
        CPrintFrame::SetPrintDialogHook(previous);
        // Events posted by the print are delivered before the PDF is read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        out.first = PdfPageCount(pdf);
    }
    qputenv("QUENTA_PRINTER_PDF", saved);
    return out;
}

}  // namespace sttest

namespace {

TEST_F(StTibList, PrintsOnePortraitPage)
{
    OpenCaseBytes(3, 256, kTwoHours);
    AddBeat(256);
    AddRecord(300, {150, -25, 0});
    AddRecord(0, {1234, 7, 0});
    AddRecord(0, {-5, 0, 99});
    CDlgSTTIBList& l = MakeList();
    // The preview's picture is saved in the same folder as the PDF. If OnPrint opened no preview,
    // pages would be -1 and the check would fail.
    const auto [pages, portrait] = PrintThroughPreview(folder / "tib.pdf", [&] { l.OnPrint(); });
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(portrait);
}

}  // namespace
