// The diagnosis and report page as a user reaches it: the review main dialog opened on the
// day-long case, the page shown by its button "报告", the shipped texts and layout, the clock
// fixed at 2024-03-01 09:30:05. Conclusion and template saving, the conclusion PDF's name by the
// naming rule, copy and paste between the texts, the item list, the page list the print frame
// asks for, "生成PDF" with its progress bar, print preview and printing through the stand-in
// printer, the questions on hiding and the gating of the controls.
#include "AbpReviewSupport.h"

#include <VelmoraAbpMajor/AbpDiagnosisDlg.h>
#include <VelmoraAbpMajor/AbpProgressDlgs.h>

#include <AbpReference.h>
#include <PdfPages.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterReport/PrintFrame.h>
#include <HolterHtmlView/VelmoraShowHtml.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <platform/Folders.h>
#include <platform/Process.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace abpreviewtest;
namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

// Stands in for the page's clock, so that the analysis time and the time in suggested file names
// (20240301093005) can be compared exactly.
COleDateTime FixedNow() { return COleDateTime(2024, 3, 1, 9, 30, 5); }

// Records the positions the progress bar of "生成PDF" takes while it is shown.
class ProgressWatch : public QObject {
public:
    // A filter on the application sees the events of its objects, so the progress dialog is caught
    // although the page creates it later and hands out no pointer beforehand.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    std::vector<int> values;
    int shown = 0;

protected:
    // Waits for the progress dialog's show event and then follows its bar. Positions set before
    // the show are not recorded, and neither is setting the same value twice, since valueChanged
    // reports changes only.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<CAbpDiagnosisPdfProcessDlg*>(watched);
                dialog != nullptr && dialog->ProgressBar() != nullptr) {
                ++shown;
                connect(dialog->ProgressBar(), &QProgressBar::valueChanged, this,
                        [this](int v) { values.push_back(v); });
            }
        // The event is only watched and goes on to its receiver.
        return false;
    }
};

// Runs pdftotext with "-" as its output file, so that the text arrives on standard output. All
// white space is removed, because the layout may break or space out a label; texts searched for in
// the result must therefore contain none.
QString PdfText(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // Also false when the program can't be started, so a missing tool gives an empty text and the
    // caller's search fails.
    if (!text.waitForFinished(60000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
}

// The entries of a folder.
int EntriesOf(const QString& folder)
{
    // Hidden entries count too, so a leftover folder whose name begins with a dot is not missed.
    return static_cast<int>(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size());
}

// The system temporary folder of the test's own while the object lives.
class PrivateTemporaryFolder {
public:
    // The members are set up before the body runs: the folder is made in the old temporary folder
    // and the old value is kept, and only then is the variable changed.
    PrivateTemporaryFolder() : m_previous(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_folder.path().toUtf8()); }
    ~PrivateTemporaryFolder()
    {
        // A null value means that the variable was not set at all, which differs from set but
        // empty, so it is unset again. The folder itself goes afterwards, when the members are
        // destroyed.
        if (m_previous.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previous);
    }
    QString Path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

// Adds to the opened case what the report page takes from outside: clock, desktop opener, file
// chooser, naming rule and user. These outlive a single test, so SetUp keeps the previous hooks
// and TearDown puts them back.
class AbpDiagnosisPageTest : public AbpReviewCase {
protected:
    void SetUp() override
    {
        AbpReviewCase::SetUp();
        previousClock = CAbpDiagnosisDlg::SetClock(FixedNow);
        // Notes the folder the page wants to show instead of opening it, and reports success. The
        // lambda holds the fixture's address, so it must be replaced before the fixture ends.
        previousOpener = platform::SetDesktopOpener([this](const fs::path& target) {
            opened.push_back(target);
            return true;
        });
        previousChooser = CAbpDiagnosisDlg::SetSaveFileChooser({});
        // Under rule 0 the conclusion PDF takes the data file's name, which the saving test relies
        // on when it looks for the file.
        SetRule(0);
        CPatientManager::GetPatientInInstance()->SetQuentaUserID("doc01");
    }
    void TearDown() override
    {
        CAbpDiagnosisDlg::SetClock(previousClock);
        platform::SetDesktopOpener(previousOpener);
        CAbpDiagnosisDlg::SetSaveFileChooser(previousChooser);
        CPatientManager* patient = CPatientManager::GetPatientInInstance();
        patient->SetQuentaUserID("");
        // Tests change the verification flag and the diagnosis status on the shared patient
        // object. Left as they are, they would disable or show controls in the next test.
        patient->SetVerifyFlag(0, "");
        patient->SetDiagnoseStatus(0);
        CIniReadWrite::SaveInt("System", "FileNameRule", 1, INI_SYSTEM);
        // Objects released with deleteLater are deleted here, ahead of the base fixture's own
        // clean-up, rather than whenever an event loop next runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AbpReviewCase::TearDown();
    }
    static void SetRule(int rule) { CIniReadWrite::SaveInt("System", "FileNameRule", rule, INI_SYSTEM); }
    // Returns a copy. Changes to it reach the open case only through SetRecord.
    static SDiagnosisInfo Record()
    {
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        return info;
    }
    static void SetRecord(const SDiagnosisInfo& info) { CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info); }

    // Opens the review on the case, shows the report page by its button, runs `body`, then
    // leaves by the return button as a user does.
    void OnReportPage(const std::function<void(CVelmoraAbpMainDlg&, CAbpDiagnosisDlg&)>& body)
    {
        CVelmoraAbpMainDlg main;
        // The body runs while the dialog is modal, and everything in it must end with the return
        // click. A fatal assertion inside the body leaves only the body, so the click below still
        // takes place.
        RunModal(main, [&] {
            // The page buttons have consecutive ids starting with the patient information button
            // for page 1, so page n has that id plus n - 1.
            ClickId(main, IDC_ABP_BTN_PATIENTINFO + CVelmoraAbpMainDlg::eWndReport - 1);
            ProcessEvents();
            auto* page = qobject_cast<CAbpDiagnosisDlg*>(main.Page(CVelmoraAbpMainDlg::eWndReport));
            // Not fatal on purpose: returning here would skip the return button and leave the
            // modal dialog open.
            EXPECT_NE(page, nullptr) << "the report button shows no report page";
            if (page != nullptr) {
                EXPECT_TRUE(page->isVisible());
                body(main, *page);
            }
            // Leaving hides the page, which asks about a changed conclusion or template. A body
            // that doesn't want those questions has to leave both texts unmodified.
            ClickId(main, IDC_ABP_BTN_RETURN);
        });
    }
    static void ClickRow(CAbpDiagnosisDlg& page, int row)
    {
        // An item's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the list. A click on the row toggles its check.
        QListWidget* list = page.ItemList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
    }
    static void Click(CAbpDiagnosisDlg& page, int id)
    {
        QWidget* control = ui::FindChildById(&page, id);
        ASSERT_NE(control, nullptr) << id;
        // A check box reacts only over its indicator and label, and the centre of a wide one may
        // lie beyond both. It is therefore clicked 8 pixels from its left edge, on the indicator;
        // other controls are clicked in the middle.
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                          qobject_cast<QCheckBox*>(control) != nullptr ? QPoint(8, control->height() / 2)
                                                                       : control->rect().center());
    }
    // The states in row order, so the result can be indexed with the page's item constants.
    static std::vector<bool> Checks(CAbpDiagnosisDlg& page)
    {
        std::vector<bool> checks;
        for (int i = 0; i < page.ItemList()->count(); ++i)
            checks.push_back(page.ItemList()->item(i)->checkState() == Qt::Checked);
        return checks;
    }
    // Only the given items checked (through the list, as a user checks them).
    static void CheckOnly(CAbpDiagnosisDlg& page, const std::vector<int>& items)
    {
        for (int i = 0; i < CAbpDiagnosisDlg::kItemCount; ++i) {
            const bool wanted = std::find(items.begin(), items.end(), i) != items.end();
            // A click toggles, so only rows whose state differs from the wanted one are clicked.
            // An empty list unchecks everything.
            if ((page.ItemList()->item(i)->checkState() == Qt::Checked) != wanted)
                ClickRow(page, i);
        }
    }
    // Adds deviation records, one hour long each, until the manager holds the given total. A
    // refused record ends the loop through the assertion. With 85 records the deviation item takes
    // three pages.
    static void MakeSdRecords(std::size_t total)
    {
        CAbpDataMgr* data = CAbpDataMgr::GetInstance();
        while (data->GetAbpStdDeviation().size() < total)
            ASSERT_EQ(data->CalcDev(0, 3600, "range"), 0);
    }

    CAbpDiagnosisDlg::Clock previousClock;
    platform::DesktopOpener previousOpener;
    CAbpDiagnosisDlg::SaveFileChooser previousChooser;
    std::vector<fs::path> opened;
};

TEST_F(AbpDiagnosisPageTest, PageListOfTheCheckedItemsAndAPagePastTheEnd)
{
    MessageRecorder messages;
    OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
        MakeSdRecords(85);
        CheckOnly(page, {CAbpDiagnosisDlg::eItemSummary, CAbpDiagnosisDlg::eItemStdDev});
        intptr_t count = 0;
        // The return value says that the message was handled; the number of pages comes back in
        // the last argument.
        ASSERT_TRUE(page.OnWindowMessage(WM_HOLTER_PRINT_PREPARE, 0, 0, count));
        EXPECT_EQ(count, 4);
        // An entry holds the item in its low 16 bits and the page within that item above them. The
        // summary is item 0 with one page; item 5 has pages 0, 1 and 2, the last one being 5 + 2 *
        // 65536 = 131077.
        EXPECT_EQ(page.PageList(), (std::vector<int32_t>{0, 5, 5 | 1 << 16, 5 | 2 << 16}));

        // An A4 sheet at 96 dots per inch.
        QImage sheet(794, 1123, QImage::Format_RGB32);
        ui::DeviceContext dc(&sheet);
        CPrintInfo info;
        info.SetMaxPage(4);
        info.m_rectDraw = RECT{0, 0, sheet.width(), sheet.height()};
        // Pages count from 1. With four pages, 1 and 4 are drawn and answer 0, while 5 and also 0
        // lie outside and answer 1.
        for (const auto& [current, answer] : std::vector<std::pair<unsigned, intptr_t>>{{1, 0}, {4, 0}, {5, 1}, {0, 1}}) {
            info.m_nCurPage = current;
            // Starts at a value that is neither answer, so a handler that sets nothing is noticed.
            intptr_t result = -1;
            ASSERT_TRUE(page.OnWindowMessage(WM_HOLTER_PRINT_PAGE, reinterpret_cast<uintptr_t>(&dc),
                                             reinterpret_cast<intptr_t>(&info), result));
            EXPECT_EQ(result, answer) << "page " << current;
        }
    });
}

TEST_F(AbpDiagnosisPageTest, ConclusionSavedUnderTheLimitRefusedAtIt)
{
    // One attempt at saving: the text length, the checked items, and whether the text is stored
    // and a PDF written. The last two differ when nothing is checked.
    struct Row {
        int length;
        std::vector<int> items;  // checked report items
        bool stored;
        bool pdf;
    };
    const Row rows[] = {
        {999, {CAbpDiagnosisDlg::eItemSummary}, true, true},
        {1000, {CAbpDiagnosisDlg::eItemSummary}, false, false},
        {12, {}, true, false},  // nothing checked: stored, no PDF
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        // The rows share one case, so a PDF from an earlier row is removed first; otherwise it
        // would pass for this row's file.
        const fs::path pdf = fs::path(day.dataPath).replace_extension(".pdf");
        std::error_code ignored;
        fs::remove(pdf, ignored);
        MessageRecorder messages;
        SDiagnosisInfo before;
        OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
            before = Record();
            CheckOnly(page, row.items);
            // The character takes three bytes in UTF-8, so 999 of them are 2997 bytes. Storing
            // them shows that the limit counts characters, not bytes.
            const QString text(row.length, QChar(0x8840));  // 血
            page.ConclusionEdit()->setPlainText(text);
            // Drops boxes recorded before the click, so that the one counted below belongs to the
            // save.
            messages.boxes.clear();
            Click(page, IDC_ABP_DIAG_SAVE_CONCLUSION);
            ASSERT_EQ(messages.Texts().size(), 1);
            EXPECT_EQ(messages.boxes[0].caption, T(51578));
            const SDiagnosisInfo after = Record();
            if (row.stored) {
                EXPECT_EQ(messages.Texts()[0], T(51666));
                EXPECT_EQ(QString::fromStdString(after.Diagnosis1), text);
                // A successful save stamps the record with the page's clock. A refused one must
                // leave both the text and the time as they were.
                EXPECT_EQ(after.Record.AnalysisTime, CVelmoraDateTime::OleTimeConvertToVelmoraTime(FixedNow()));
                EXPECT_FALSE(page.ConclusionModified());
            } else {
                EXPECT_EQ(messages.Texts()[0], QStringLiteral("失败!字符总长度必须小于1000！"));
                EXPECT_EQ(after.Diagnosis1, before.Diagnosis1);
                EXPECT_EQ(after.Record.AnalysisTime, before.Record.AnalysisTime);
                // Still modified: hiding the page asks again instead of dropping the text.
                EXPECT_TRUE(page.ConclusionModified());
                page.ConclusionEdit()->setPlainText(QString());
                // Brings the stored conclusion back in place of the refused text, so that the
                // return button finds nothing unsaved.
                page.OnBnClickedReadConclusion();
            }
            EXPECT_EQ(fs::exists(pdf), row.pdf);
            if (row.pdf) {
                EXPECT_EQ(page.LastConclusionPdf(), pdf.string());
                // The conclusion PDF holds the checked summary, a single page.
                EXPECT_EQ(holtertest::PdfPageSizes(QString::fromStdString(pdf.string())).size(), 1u);
            }
        });
    }
}

TEST_F(AbpDiagnosisPageTest, TemplateSavedUnderTheLimitRefusedAtIt)
{
    MessageRecorder messages;
    OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
        for (const auto& [length, stored] : std::vector<std::pair<int, bool>>{{999, true}, {1000, false}}) {
            SCOPED_TRACE(length);
            // Read anew in each pass: in the second, the stored template is the 999 characters of
            // the first, and the refused save must leave exactly those.
            SAbpSystemSetting before;
            CEnvSingleton::Instance()->GetCfgABPSys(before);
            const QString text(length, QChar(0x6a21));  // 模
            page.TemplateEdit()->setPlainText(text);
            messages.boxes.clear();
            Click(page, IDC_ABP_DIAG_SAVE_TEMPLATE);
            SAbpSystemSetting after;
            CEnvSingleton::Instance()->GetCfgABPSys(after);
            ASSERT_EQ(messages.Texts().size(), 1);
            EXPECT_EQ(messages.boxes[0].caption, T(51578));
            EXPECT_EQ(messages.Texts()[0], stored ? T(51666) : QStringLiteral("失败!字符总长度必须小于1000！"));
            EXPECT_EQ(QString::fromStdString(after.Diagnosis), stored ? text : QString::fromStdString(before.Diagnosis));
            // A refused template stays marked as modified, so its text is not taken for saved.
            EXPECT_EQ(page.TemplateModified(), !stored);
        }
        // The stored one is what "读入模板" brings back.
        page.TemplateEdit()->setPlainText(QString());
        Click(page, IDC_ABP_DIAG_READ_TEMPLATE);
        EXPECT_EQ(page.TemplateEdit()->toPlainText(), QString(999, QChar(0x6a21)));
        page.AskSaveChanges();
    });
}

TEST_F(AbpDiagnosisPageTest, ConclusionPdfNamedByTheRuleOnlyWithPlainNames)
{
    // One case of the naming rule. Only the path is worked out here, so no file has to exist under
    // Cases/A01.
    struct Row {
        int rule;
        const char* caseNumber;
        const char* user;
        const char* name;  // expected, in Cases/A01/ ("": the case has no data path, and no PDF)
    };
    // Rule 1 names the file after the case number and rule 2 after the user, both with ".PDF";
    // rule 0 and the unknown rule 7 use the data file's name with ".pdf". A name with a slash, a
    // backslash or ".." falls back to the data file's name: "../x" gives Cases/A01/rec.pdf and
    // never leaves the folder.
    const Row rows[] = {
        {1, "A01", "doc01", "A01.PDF"},  {0, "A01", "doc01", "rec.pdf"},   {2, "A01", "doc01", "doc01.PDF"},
        {1, "../x", "doc01", "rec.pdf"}, {1, "a/b", "doc01", "rec.pdf"},   {1, "..", "doc01", "rec.pdf"},
        {2, "A01", "../u", "rec.pdf"},   {2, "A01", "a\\b", "rec.pdf"},    {7, "A01", "doc01", "rec.pdf"},
        {1, "A01", "doc01", ""},
    };
    OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
        const SDiagnosisInfo saved = Record();
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(row.rule) + " " + row.caseNumber + " " + row.user);
            SDiagnosisInfo info = saved;
            info.PatientNo = row.caseNumber;
            info.Record.DataFilePath = row.name[0] != 0 ? "Cases/A01/rec.abp" : "";
            // Record, user and rule are changed while the page is open, so the path must be
            // derived from their current values at each call.
            SetRecord(info);
            CPatientManager::GetPatientInInstance()->SetQuentaUserID(row.user);
            SetRule(row.rule);
            EXPECT_EQ(page.ConclusionPdfPath(), row.name[0] != 0 ? std::string("Cases/A01/") + row.name : std::string());
        }
        // The last row leaves the record without a data path. The real one returns before the page
        // is left.
        SetRecord(saved);
        CPatientManager::GetPatientInInstance()->SetQuentaUserID("doc01");
    });
}

TEST_F(AbpDiagnosisPageTest, CopyFromTheTemplatePasteIntoTheConclusion)
{
    MessageRecorder messages;
    OnReportPage([&](CVelmoraAbpMainDlg& main, CAbpDiagnosisDlg& page) {
        // Keyboard focus reaches an edit only in the active window, and the copy button's state
        // depends on focus and selection.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QPlainTextEdit* conclusion = page.ConclusionEdit();
        QPlainTextEdit* templ = page.TemplateEdit();
        conclusion->setPlainText(QStringLiteral("血压偏高"));
        templ->setPlainText(QStringLiteral("结果异常"));
        QWidget* copy = ui::FindChildById(&page, IDC_ABP_DIAG_COPY);
        QWidget* paste = ui::FindChildById(&page, IDC_ABP_DIAG_PASTE);
        // Both edits hold text, but nothing is selected and nothing has been copied yet, so
        // neither button is available.
        EXPECT_FALSE(copy->isEnabled());
        EXPECT_FALSE(paste->isEnabled());

        // Select 异常 with the keyboard in the template.
        templ->setFocus();
        QTextCursor at = templ->textCursor();
        // Position 2 lies between the two words, so two steps to the right with Shift select the
        // last two characters.
        at.setPosition(2);
        templ->setTextCursor(at);
        QTest::keyClick(templ, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(templ, Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_TRUE(copy->isEnabled());
        Click(page, IDC_ABP_DIAG_COPY);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("异常"));
        EXPECT_TRUE(paste->isEnabled());
        // Copying uses up the offer: the copy button goes off again while paste comes on.
        EXPECT_FALSE(copy->isEnabled());

        // Click right after 血压 in the conclusion, then paste.
        QTextCursor place = conclusion->textCursor();
        place.setPosition(2);
        // The caret's rectangle gives the point to click for position 2, whatever the font's
        // width.
        const QPoint after = conclusion->cursorRect(place).center();
        QTest::mouseClick(conclusion->viewport(), Qt::LeftButton, Qt::NoModifier, after);
        EXPECT_EQ(conclusion->textCursor().position(), 2);
        Click(page, IDC_ABP_DIAG_PASTE);
        EXPECT_EQ(conclusion->toPlainText(), QStringLiteral("血压异常偏高"));
        // The caret ends behind the pasted text: 2 + 2 = 4.
        EXPECT_EQ(conclusion->textCursor().position(), 4);
        EXPECT_TRUE(page.ConclusionModified());

        // Pasting over a selection replaces it.
        QTest::keyClick(conclusion, Qt::Key_Right, Qt::ShiftModifier);
        // From position 4 this selects the last two characters. The paste replaces them, so the
        // text stays six long and the caret ends at 6.
        QTest::keyClick(conclusion, Qt::Key_Right, Qt::ShiftModifier);
        Click(page, IDC_ABP_DIAG_PASTE);
        EXPECT_EQ(conclusion->toPlainText(), QStringLiteral("血压异常异常"));
        EXPECT_EQ(conclusion->textCursor().position(), 6);

        // A selection in the template makes copy available; the focus moving into the
        // conclusion, where nothing is selected, takes it away again.
        templ->setFocus();
        templ->selectAll();
        EXPECT_TRUE(copy->isEnabled());
        QTest::mouseClick(conclusion->viewport(), Qt::LeftButton, Qt::NoModifier, after);
        EXPECT_FALSE(copy->isEnabled());

        // Ctrl+C in an edit makes paste available as well.
        paste->setEnabled(false);
        conclusion->selectAll();
        QTest::keyClick(conclusion, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(paste->isEnabled());
        // The page as it lies in the review on a 1366 x 768 work area.
        const QSize size = page.size();
        // The page gets the work area less 152 pixels in width and 34 in height, 1214 x 734. Its
        // old size is put back after the picture is taken.
        page.resize(1366 - 152, 768 - 34);
        SaveArtefact(page, QStringLiteral("abp-diagnosis-page"));
        page.resize(size);
        // Leave without the questions.
        conclusion->setPlainText(QString());
        page.OnBnClickedReadConclusion();
        page.OnBnClickedReadTemplate();
        page.AskSaveChanges();
    });
}

TEST_F(AbpDiagnosisPageTest, SelectAllAndUncheckingOneItem)
{
    OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
        EXPECT_EQ(page.ItemList()->count(), CAbpDiagnosisDlg::kItemCount);
        // The stored choice: the summary only (the settings' defaults).
        EXPECT_EQ(Checks(page), (std::vector<bool>{true, false, false, false, false, false, false, false, false}));
        Click(page, IDC_ABP_DIAG_SELECT_ALL);
        EXPECT_TRUE(page.SelectAllBox()->isChecked());
        EXPECT_EQ(Checks(page), std::vector<bool>(9, true));
        // Unchecking a single item also clears the box for all, while the other items keep their
        // checks.
        ClickRow(page, 3);
        EXPECT_FALSE(page.SelectAllBox()->isChecked());
        EXPECT_EQ(Checks(page), (std::vector<bool>{true, true, true, false, true, true, true, true, true}));
        ClickRow(page, 3);
        EXPECT_TRUE(Checks(page)[3]);
        // Stored and read back.
        ClickRow(page, 0);
        // Item 0 is unchecked at this point, so the stored choice is everything but the summary.
        // The last step expects that choice back.
        Click(page, IDC_ABP_DIAG_SAVE_ITEMS);
        SAbpSystemSetting settings;
        CEnvSingleton::Instance()->GetCfgABPSys(settings);
        EXPECT_EQ(settings.ReportSummary, 0);
        EXPECT_EQ(settings.ReportWave, 1);
        // The box is clear because one item is missing, so the first click completes the selection
        // and only the second empties it.
        Click(page, IDC_ABP_DIAG_SELECT_ALL);  // checks all
        EXPECT_EQ(Checks(page), std::vector<bool>(9, true));
        Click(page, IDC_ABP_DIAG_SELECT_ALL);  // unchecks all
        EXPECT_EQ(Checks(page), std::vector<bool>(9, false));
        // Loading replaces the emptied list with the stored choice, not with the defaults.
        Click(page, IDC_ABP_DIAG_LOAD_ITEMS);
        EXPECT_EQ(Checks(page), (std::vector<bool>{false, true, true, true, true, true, true, true, true}));
    });
}

TEST_F(AbpDiagnosisPageTest, MakePdfWritesEveryPageAndMovesTheBar)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // One export: the checked items, the pages they make and the positions the bar must pass
    // through in order.
    struct Row {
        std::vector<int> items;
        int pages;
        std::vector<int> bar;
    };
    using D = CAbpDiagnosisDlg;
    // The summary's page and three deviation pages make four, and the bar moves in steps of 20 to
    // 100. The long report has every item but the waves; there the bar reports only the final 100.
    const Row rows[] = {
        {{D::eItemSummary, D::eItemStdDev}, 4, {20, 40, 60, 80, 100}},
        {{D::eItemSummary, D::eItemTrend, D::eItemHistogram, D::eItemPie, D::eItemDifferential, D::eItemStdDev,
          D::eItemMeasureData, D::eItemPoint},
         12,
         {100}},
    };
    SDiagnosisInfo info = Record();
    info.Patient.Name = "TEST";
    SetRecord(info);
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pages);
        MessageRecorder messages;
        ProgressWatch watch;
        opened.clear();
        const QString pdf = out.filePath(QStringLiteral("report-%1.pdf").arg(++n));
        QString suggested;
        // Replaces the save dialog: it keeps the name the page suggests and answers with a path in
        // the test's own folder.
        CAbpDiagnosisDlg::SetSaveFileChooser([&](QWidget*, const QString& name) {
            suggested = name;
            return pdf;
        });
        // Created after the output folder, which therefore lies outside it. Whatever is found
        // inside later can only come from the export.
        PrivateTemporaryFolder temporary;
        std::vector<std::string> wavePaths;
        const auto previousSetter = CAbpDiagnosisDlg::SetWavePathSetter(
            [&](const std::string& path) { wavePaths.push_back(path); });
        OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
            MakeSdRecords(85);
            CheckOnly(page, row.items);
            Click(page, IDC_ABP_DIAG_MAKE_PDF);
            // The whole export runs within the click, so its progress dialog must already be gone.
            EXPECT_EQ(page.ProgressDialog(), nullptr);
        });
        EXPECT_EQ(QFileInfo(suggested).fileName(), QStringLiteral("TEST-doc01-20240301093005.pdf"));
        // The suggestion lies in the folder of the recording's data file.
        EXPECT_EQ(QFileInfo(suggested).absolutePath(), QString::fromStdString(day.dataPath.parent_path().string()));
        EXPECT_EQ(static_cast<int>(holtertest::PdfPageSizes(pdf).size()), row.pages);
        for (const QSizeF& size : holtertest::PdfPageSizes(pdf)) {
            // A4 in points, 1/72 inch, with one point of tolerance for rounding.
            EXPECT_NEAR(size.width(), 595, 1);
            EXPECT_NEAR(size.height(), 842, 1);
        }
        EXPECT_EQ(EntriesOf(temporary.Path()), 0) << "a page image folder stayed";
        // The replacement writes to a local list, so it is taken back before that list goes.
        CAbpDiagnosisDlg::SetWavePathSetter(previousSetter);
        // The older data controller hears of the recording's data file once per export.
        EXPECT_EQ(wavePaths, std::vector<std::string>{day.dataPath.string()});
        EXPECT_EQ(watch.shown, 1);
        EXPECT_EQ(watch.values, row.bar);
        ASSERT_FALSE(messages.Texts().isEmpty());
        EXPECT_EQ(messages.Texts().back(), T(51677));
        EXPECT_EQ(messages.boxes.back().caption, T(51591));
        ASSERT_EQ(opened.size(), 1u);  // confirmed: the recording's folder
        // Normalising keeps a final separator, and the joined empty path adds one to the expected
        // folder. The page must therefore open the folder with the separator at its end.
        EXPECT_EQ(fs::path(opened[0]).lexically_normal(), (day.dataPath.parent_path() / "").lexically_normal());
        // The short report is also rendered to small pictures, which are kept for looking at; the
        // test checks only that the tool succeeds.
        if (row.pages == 4) {
            const QString artefacts = QString::fromUtf8(ABP_REVIEW_ARTEFACTS) + QStringLiteral("/../abp-report");
            QDir().mkpath(artefacts);
            QProcess render;
            render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                                       pdf, artefacts + QStringLiteral("/made-pdf")});
            ASSERT_TRUE(render.waitForFinished(120000));
            EXPECT_EQ(render.exitCode(), 0);
        }
    }
    // The chooser refers to locals of the loop, so it is replaced before another export could call
    // it.
    CAbpDiagnosisDlg::SetSaveFileChooser({});
}

TEST_F(AbpDiagnosisPageTest, MakePdfDefaultNameIsPlainAndCancelAndNoItemWriteNothing)
{
    SDiagnosisInfo info = Record();
    // Both kinds of slash would make folders out of a patient's name. Each becomes an underscore
    // in the suggestion: a/b\c turns into a_b_c.
    info.Patient.Name = "a/b\\c";
    SetRecord(info);
    MessageRecorder messages;
    QString suggested;
    int asked = 0;
    CAbpDiagnosisDlg::SetSaveFileChooser([&](QWidget*, const QString& name) {
        ++asked;
        suggested = name;
        // An empty name means that the user cancelled.
        return QString();  // cancel
    });
    ProgressWatch watch;
    OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
        Click(page, IDC_ABP_DIAG_MAKE_PDF);
        EXPECT_EQ(QFileInfo(suggested).fileName(), QStringLiteral("a_b_c-doc01-20240301093005.pdf"));
        // Cancelling is silent: no message, no progress bar and no folder opened.
        EXPECT_TRUE(messages.Texts().isEmpty());
        CheckOnly(page, {});
        Click(page, IDC_ABP_DIAG_MAKE_PDF);
        // Still one, because the page refuses an empty selection before it asks for a file name.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(messages.Texts(), QStringList{T(51590)});
        EXPECT_EQ(messages.boxes[0].caption, T(51591));
    });
    EXPECT_EQ(watch.shown, 0);
    EXPECT_TRUE(opened.empty());
    CAbpDiagnosisDlg::SetSaveFileChooser({});
}

TEST_F(AbpDiagnosisPageTest, PreviewShowsThePagesAndPrintsThroughTheStandInPrinter)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("printed.pdf"));
    const ui::PrinterSource previousSource = ui::SetPrinterSource({});
    // Printer source, environment variable and hooks all last beyond this test. Their old values
    // are kept here and put back before the results are checked.
    const QByteArray previousVariable = qgetenv("QUENTA_PRINTER_PDF");
    // Answers the print dialog with yes without showing it, so printing goes on unattended.
    const auto previousDialog = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    QStringList kitMessages;
    // Messages from the print code pass through this hook of their own, which lets the missing
    // printer's message be counted apart from those of the page.
    const auto previousKit = ui::SetMessageBoxHook([&](const ui::MessageBoxRequest& request) {
        kitMessages << request.text;
        return ui::IDOK;
    });
    MessageRecorder messages;
    OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
        CheckOnly(page, {CAbpDiagnosisDlg::eItemSummary, CAbpDiagnosisDlg::eItemTrend, CAbpDiagnosisDlg::eItemWave});
        const int pages = page.OnPreparePages();
        // One page each for summary and trend, plus the waves: seven readings at three a page need
        // 3 + 3 + 1, so three pages.
        EXPECT_EQ(pages, 5);  // seven marked readings, three waves a page

        // Without a printer and without the stand-in: a message, no preview.
        qunsetenv("QUENTA_PRINTER_PDF");
        Click(page, IDC_ABP_DIAG_PREVIEW);
        ProcessEvents();
        EXPECT_EQ(kitMessages.size(), 1);
        EXPECT_EQ(ShownDialog<CPreviewPrint>(), nullptr);

        // Set while the page is open. The second click succeeds, so the variable is looked up for
        // each preview and not once at the start.
        qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
        Click(page, IDC_ABP_DIAG_PREVIEW);
        ProcessEvents();
        CPreviewPrint* preview = ShownDialog<CPreviewPrint>();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->PageCount(), static_cast<unsigned>(pages));
        SaveArtefact(*preview, QStringLiteral("abp-diagnosis-preview"));
        preview->OnPreviewPrint();
        ProcessEvents();
    });
    if (previousVariable.isNull())
        qunsetenv("QUENTA_PRINTER_PDF");
    else
        qputenv("QUENTA_PRINTER_PDF", previousVariable);
    ui::SetPrinterSource(previousSource);
    CPrintFrame::SetPrintDialogHook(previousDialog);
    ui::SetMessageBoxHook(previousKit);

    EXPECT_EQ(holtertest::PdfPageSizes(pdf).size(), 5u);
    // The case is still open after the dialog has closed, so the expected figures come from the
    // same readings as the printed ones.
    const abpref::AbpRefResult ref = abpref::AbpReferenceStatistics(abpref::AbpReferenceInputOfOpenCase());
    const QString text = PdfText(pdf);
    const int readings = static_cast<int>(ref.readings.size());
    // The labels contain no spaces, because PdfText removes them. The count of successes is won
    // back from the ratio, and as that is a float whose product may fall just below a whole
    // number, it is rounded and not cut off.
    for (const QString& part :
         {QStringLiteral("总次数：%1").arg(readings),
          QStringLiteral("血压测量成功率：") + QString::asprintf("%.2f%%", static_cast<double>(ref.summary.successRatio) * 100),
          QStringLiteral("成功次数：%1").arg(std::lround(static_cast<double>(ref.summary.successRatio) * readings))})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
}

TEST_F(AbpDiagnosisPageTest, HidingWithBothTextsChangedAsksConclusionFirst)
{
    MessageRecorder messages;
    OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
        EXPECT_FALSE(page.ConclusionModified());
        EXPECT_FALSE(page.TemplateModified());
        // Typed key by key, so that the modified marks come from real input.
        QTest::keyClicks(page.ConclusionEdit(), QStringLiteral("ok"));
        QTest::keyClicks(page.TemplateEdit(), QStringLiteral("tpl"));
        EXPECT_TRUE(page.ConclusionModified());
        EXPECT_TRUE(page.TemplateModified());
        // With nothing checked, saving the conclusion writes no PDF and adds no further steps to
        // the sequence expected below.
        CheckOnly(page, {});
        messages.boxes.clear();
    });  // the return button hides the page
    // Question and confirmation for the conclusion, then the same pair for the template. Both
    // saves finish before the page is gone, as the stored texts show.
    EXPECT_EQ(messages.Texts(), (QStringList{T(51670), T(51666), T(51671), T(51666)}));
    EXPECT_EQ(Record().Diagnosis1, "ok");
    SAbpSystemSetting settings;
    CEnvSingleton::Instance()->GetCfgABPSys(settings);
    EXPECT_EQ(settings.Diagnosis, "tpl");
}

TEST_F(AbpDiagnosisPageTest, ControlsFollowClientTypeVerificationAndStatus)
{
    // Client type, verification flag and diagnosis status, followed by the state of the controls
    // that they must lead to.
    struct Row {
        int clientType, verify, status;
        bool conclusionOn, templateOn, consultationShown;
        unsigned saveCaption;
    };
    // The conclusion can be edited only with client type 1 and status 0, and the template with
    // client type 1 whatever the status. Verification 3 shows the consultation button, and
    // verification 2 changes the save button's caption.
    const Row rows[] = {
        {1, 0, 0, true, true, false, 51589},  {0, 0, 0, false, false, false, 51589},
        {1, 0, 3, false, true, false, 51589}, {1, 2, 0, true, true, false, 51588},
        {1, 3, 0, true, true, true, 51589},   {1, 3, 6, false, true, true, 51589},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.clientType) + " " + std::to_string(row.verify) + " " + std::to_string(row.status));
        // The case is made for the client type first, then flag and status are set on it. All
        // three must be in place before the page is shown.
        MakeOpenCase(row.clientType);
        CPatientManager::GetPatientInInstance()->SetVerifyFlag(row.verify, "");
        CPatientManager::GetPatientInInstance()->SetDiagnoseStatus(row.status);
        OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
            auto on = [&](int id) { return ui::FindChildById(&page, id)->isEnabled(); };
            for (int id : {IDC_ABP_DIAG_CONCLUSION, IDC_ABP_DIAG_SAVE_CONCLUSION, IDC_ABP_DIAG_CLEAR_CONCLUSION,
                           IDC_ABP_DIAG_READ_CONCLUSION})
                EXPECT_EQ(on(id), row.conclusionOn) << id;
            for (int id : {IDC_ABP_DIAG_TEMPLATE, IDC_ABP_DIAG_SAVE_TEMPLATE, IDC_ABP_DIAG_CLEAR_TEMPLATE,
                           IDC_ABP_DIAG_READ_TEMPLATE})
                EXPECT_EQ(on(id), row.templateOn) << id;
            // Preview, PDF and item choice are not tied to the right to edit, so they stay
            // available in every row.
            for (int id : {IDC_ABP_DIAG_PREVIEW, IDC_ABP_DIAG_MAKE_PDF, IDC_ABP_DIAG_ITEMS, IDC_ABP_DIAG_SELECT_ALL})
                EXPECT_TRUE(on(id)) << id;
            EXPECT_EQ(ui::FindChildById(&page, IDC_ABP_DIAG_CONSULTATION)->isVisible(), row.consultationShown);
            auto* save = qobject_cast<CVelmoraBTN*>(ui::FindChildById(&page, IDC_ABP_DIAG_SAVE_CONCLUSION));
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->GetCaption(), T(row.saveCaption));
        });
    }
}

TEST_F(AbpDiagnosisPageTest, ViewConsultationRunsTheConsultationPage)
{
    CPatientManager::GetPatientInInstance()->SetVerifyFlag(3, "");
    int shown = 0;
    OnReportPage([&](CVelmoraAbpMainDlg&, CAbpDiagnosisDlg& page) {
        // Queued before the click, because the click runs the consultation page modally and
        // returns only once that page has closed. The timer fires inside its event loop and ends
        // it.
        QTimer::singleShot(0, [&] {
            if (auto* html = ShownDialog<CVelmoraShowHtml>()) {
                ++shown;
                html->EndDialog(ui::IDOK);
            }
        });
        Click(page, IDC_ABP_DIAG_CONSULTATION);
    });
    EXPECT_EQ(shown, 1);
}

TEST_F(AbpDiagnosisPageTest, ReanalysisRebuildsTheWaveItemKeepingItsCheck)
{
    OnReportPage([&](CVelmoraAbpMainDlg& main, CAbpDiagnosisDlg& page) {
        // The wave item is unchecked by default. Checking it first makes sure that the check found
        // after the rebuild was carried over and is not the default.
        ClickRow(page, CAbpDiagnosisDlg::eItemWave);
        ASSERT_TRUE(Checks(page)[CAbpDiagnosisDlg::eItemWave]);
        int marked = 0;
        // The call fills in the number of marked readings, with three waves to a page. The item
        // shows that number after its name, so seven marks end it in "-7".
        CAbpDataMgr::GetInstance()->GetWaveReportPageCnt(3, marked);
        EXPECT_EQ(page.ItemList()->item(CAbpDiagnosisDlg::eItemWave)->text(), T(51587) + QStringLiteral("-%1").arg(marked));
        // The analysis settings' change: the main dialog relays it and shows the page again.
        intptr_t result = 0;
        // Sent to the main dialog as if it came from the analysis settings page, so that the relay
        // to the report page is tested too.
        main.OnWindowMessage(WM_ABP_REANALYSIS, CVelmoraAbpMainDlg::eWndAnalysisSetting, 0, result);
        ProcessEvents();
        ASSERT_EQ(page.ItemList()->count(), CAbpDiagnosisDlg::kItemCount);
        EXPECT_TRUE(Checks(page)[CAbpDiagnosisDlg::eItemWave]);
        EXPECT_EQ(page.ItemList()->item(CAbpDiagnosisDlg::eItemWave)->text(), T(51587) + QStringLiteral("-%1").arg(marked));
    });
}

}  // namespace
