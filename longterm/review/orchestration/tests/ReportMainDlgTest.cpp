// The report page: conclusion of the day, template rows, page choice, rights and signature.
#include "AnalysisDialogsSupport.h"
#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterView/ReportMainDlg.h>
#include <HolterView/ReportPageStore.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterCases/PatientManager.h>
#include <HolterHtmlView/HolterHtmlDlg.h>
#include <HolterHtmlView/VelmoraShowHtml.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/Ini.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

using namespace analysistest;

namespace {

// Asks the settings layer where the report ini lies, so a test can append sections to the same
// file the page reads, or load what the page has just written.
std::filesystem::path ReportIni()
{
    std::string path;
    CIniReadWrite::GetIniFile(path, INI_REPORT);
    return path;
}

// Looks the conclusion edit up by its control id on each call. The page owns the edit, so the
// pointer must not outlive the page.
QPlainTextEdit* Conclusion(CReportMainDlg& page)
{
    return platform::ui::FindChildById<QPlainTextEdit>(&page, 46502);
}

// Takes a fresh copy of the open case from the patient manager, so the checks see what was really
// stored and not the text still standing in the page.
SDiagnosisInfo Stored()
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    return info;
}

}  // namespace

// The day folder in the data file path decides which conclusion is shown and stored. With day2 of
// three days the page loads "two", and a save changes Diagnosis2 while Diagnosis1 stays "one".
TEST(ReportMainDlg, ConclusionOfTheDayIsStoredWithItsLimit)
{
    SDiagnosisInfo info = CaseInfo(DataHome() / "case7" / "day2" / "rec_2.DAT", 3, 256);
    info.DayCount = 3;
    OpenCase(info);
    MessageRecorder messages;
    CReportMainDlg page;
    page.OnInitDialog();
    EXPECT_EQ(Conclusion(page)->toPlainText(), "two");
    Conclusion(page)->setPlainText("A\nB");
    EXPECT_TRUE(page.IsDiagnosisChanged());
    EXPECT_TRUE(page.SaveDiagnosis());
    // A line break in the edit is stored as the two characters "$&", so "A\nB" becomes "A$&B".
    EXPECT_EQ(Stored().Diagnosis2, "A$&B");
    EXPECT_EQ(Stored().Diagnosis1, "one");
    EXPECT_FALSE(page.IsDiagnosisChanged());

    // The limit is 850 characters inclusive: 851 are refused with one message and leave the stored
    // text as it was, while 850 are saved without a further message.
    Conclusion(page)->setPlainText(QString(851, 'x'));
    EXPECT_FALSE(page.SaveDiagnosis());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, T(45921));
    EXPECT_EQ(Stored().Diagnosis2, "A$&B");
    Conclusion(page)->setPlainText(QString(850, 'x'));
    EXPECT_TRUE(page.SaveDiagnosis());

    // Day 4 cannot be stored: the user is told instead of the text being dropped.
    info.Record.DataFilePath = (DataHome() / "case7" / "day4" / "rec_4.DAT").string();
    // Replaces the case under the page that is already open. The save must therefore work out the
    // day from the case as it stands then, not from what was read at initialisation.
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    Conclusion(page)->setPlainText("lost?");
    EXPECT_FALSE(page.SaveDiagnosis());
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, holter_view::ConclusionDayMissingText());
    EXPECT_EQ(messages.boxes[1].caption, T(45920));
    page.resize(1000, 700);
    page.show();
    SaveArtefact(page, QStringLiteral("report_main_45501"));
}

// Destroying the page is what saves here: neither block calls SaveDiagnosis, so each check has to
// come after the closing brace that ends the page's life.
TEST(ReportMainDlg, AChangedConclusionIsKeptWhenThePageGoesUnlessTheCaseClosesWithoutSaving)
{
    OpenCase(DataHome() / "rec.DAT", 3, 256);
    {
        CReportMainDlg page;
        page.OnInitDialog();
        Conclusion(page)->setPlainText("kept");
    }
    EXPECT_EQ(Stored().Diagnosis1, "kept");
    {
        CReportMainDlg page;
        page.OnInitDialog();
        Conclusion(page)->setPlainText("dropped");
        // Must be set before the page is destroyed. The changed text is then discarded and the
        // "kept" of the first block survives.
        page.m_bNoSaveOnDestroy = 1;
    }
    EXPECT_EQ(Stored().Diagnosis1, "kept");
}

TEST(ReportMainDlg, PageChoiceIsReadAndWrittenInTheReportIni)
{
    OpenCase(DataHome() / "rec.DAT", 3, 256);
    // Written before OnInitDialog, which reads it. Each digit stands for one row, and the value
    // may be shorter than the list: "101" checks rows 0 and 2 and leaves the other 17 unchecked.
    CIniReadWrite::SaveString("ReportSetting", "Setting", "101", INI_REPORT);
    CReportMainDlg page;
    page.OnInitDialog();
    auto* list = platform::ui::FindChildById<QListWidget>(&page, 46510);
    auto* all = platform::ui::FindChildById<QCheckBox>(&page, 46515);
    ASSERT_EQ(list->count(), 19);
    for (int row = 0; row < 19; ++row)
        EXPECT_EQ(list->item(row)->checkState() == Qt::Checked, row == 0 || row == 2) << row;
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(list->item(18)->text(), "3" + T(45919));
    // Switches row 0 over from checked to unchecked. The whole choice is then written with one
    // digit for each of the 19 rows, so the short "101" comes back as "001" followed by sixteen
    // zeros.
    page.OnPageRow(0);
    platform::IniDocument ini;
    ini.Load(ReportIni());
    EXPECT_EQ(ini.Get("ReportSetting", "Setting"), "0010000000000000000");
    all->setChecked(true);
    page.OnAllPages();
    // The document still holds the earlier choice, so the file is loaded again after the page has
    // rewritten it.
    ini.Load(ReportIni());
    EXPECT_EQ(ini.Get("ReportSetting", "Setting"), std::string(19, '1'));
}

// The row's caption and its text come from different sections: "Standard" is the key under
// DefautGerman, while the inserted text is the value under DefautEN. The row from DefautTemplate
// follows it.
TEST(ReportMainDlg, GermanShowsItsOwnDefaultRowButInsertsTheEnglishText)
{
    OpenCase(DataHome() / "rec.DAT", 3, 256);
    // Opened for appending so that the settings already in the file stay. This must happen before
    // the page initialises, since that is when the template rows are filled.
    std::ofstream(ReportIni(), std::ios::binary | std::ios::app)
        << "\r\n[DefautGerman]\r\nStandard=x\r\n[DefautEN]\r\nDefault=Leads %s/%s/%s, 50% of [#n-0]\r\n"
           "[DefautTemplate]\r\nNormal=A$&B\r\n";
    const ELanguage before = CEnvSingleton::Instance()->GetLanguage();
    CEnvSingleton::Instance()->SetLanguage(static_cast<ELanguage>(6));
    CReportMainDlg page;
    page.OnInitDialog();
    // The language belongs to a singleton shared with the other tests, so it is put back as soon
    // as the list is built. The checks below already run under the former language.
    CEnvSingleton::Instance()->SetLanguage(before);
    auto* list = platform::ui::FindChildById<QListWidget>(&page, 46507);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Standard");
    // Each %s takes the next lead name, the bare percent sign after 50 must survive that step, and
    // [#n-0] gives way to the patient's name.
    EXPECT_EQ(page.TemplateRowText(0), "Leads CH1/CH2/CH3, 50% of 张三");
    EXPECT_EQ(page.TemplateRowText(1), "A\r\nB");
    EXPECT_EQ(page.TemplateMenuCommands(0).size(), 3u);
    // The template command works on the current row, so the row is selected first.
    list->setCurrentRow(1);
    Conclusion(page)->setPlainText("x");
    EXPECT_TRUE(page.OnTemplateCommand(CReportMainDlg::kAppend));
    // Appending adds no separator: "x" and "A\r\nB" give "xA\nB", as the edit reports its line
    // breaks as a single \n.
    EXPECT_EQ(Conclusion(page)->toPlainText(), "xA\nB");
}

// The consultation button opens the consultation frame with the address of the open case; its
// page holds the web view of the library opened by name (the notice in builds without it).
TEST(ReportMainDlg, ConsultButtonOpensTheConsultationPage)
{
    // The web view starts at the click: offscreen, software drawing and, as the test user may be
    // root, without the browser's sandbox.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Flags already set in the environment win, so a machine can supply its own.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --single-process");
    qputenv("QT_QUICK_BACKEND", "software");
    OpenCase(DataHome() / "rec.DAT", 3, 256);
    const std::string address = "http://127.0.0.1:9/consult?case=R1";
    // The page takes the address from the open case, so it has to be set there before the click.
    // No server need answer, as the checks compare just the address and the title.
    CPatientManager::GetPatientInInstance()->SetVerifyFlag(3, address);
    CReportMainDlg page;
    page.OnInitDialog();
    int shown = 0;
    QString title;
    QString pageAddress;
    bool webView = false;
    QTimer poll;
    // The click does not return while the frame runs modally, so a timer has to inspect the frame
    // from inside that loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* frame = qobject_cast<CVelmoraShowHtml*>(window);
            if (frame == nullptr || !frame->isVisible() || frame->Page() == nullptr) continue;
            ++shown;
            title = frame->GetTitle();
            pageAddress = frame->Page()->Address();
            webView = frame->Page()->View() != nullptr;
            // Ends the modal loop and lets the click below return. Without it the test would hang.
            frame->EndDialog(platform::ui::IDOK);
        }
    });
    poll.start(10);
    platform::ui::FindChildById<CVelmoraBTN>(&page, 46517)->click();
    poll.stop();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, T(12677));
    EXPECT_EQ(pageAddress, QString::fromStdString(address));
#ifdef HOLTERHTMLVIEW_WEB_VIEW
    EXPECT_TRUE(webView);
#else
    EXPECT_FALSE(webView);
#endif
}

TEST(ReportMainDlg, ClientTypeZeroOnlyShows)
{
    OpenCase(DataHome() / "rec.DAT", 3, 256);
    // Set before the page is built, as the initial state of the controls depends on it.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    CReportMainDlg page;
    page.OnInitDialog();
    page.resize(1000, 700);
    // A child of a window that is not shown reports itself invisible, so without this the hidden
    // checks below would pass for no reason.
    page.show();
    for (const int id : {46504, 46505, 46506, 46511, 46503, 46517, 46518})
        EXPECT_FALSE(platform::ui::FindChildById<QWidget>(&page, id)->isVisible()) << id;
    for (const int id : {46502, 46507})
        EXPECT_FALSE(platform::ui::FindChildById<QWidget>(&page, id)->isEnabled()) << id;
    for (const int id : {46510, 46512, 46516})
        EXPECT_TRUE(platform::ui::FindChildById<QWidget>(&page, id)->isVisible()) << id;
    // Setting the text from code works on a disabled edit too, so this shows that the save itself
    // refuses, not just the control.
    Conclusion(page)->setPlainText("changed");
    EXPECT_FALSE(page.SaveDiagnosis());
    EXPECT_EQ(Stored().Diagnosis1, "one");
    EXPECT_FALSE(page.OnTemplateCommand(CReportMainDlg::kReplace));
    SaveArtefact(page, QStringLiteral("report_main_45501_client0"));
    // The second message 1178 enables the template list; its commands still refuse.
    intptr_t result = -1;
    EXPECT_TRUE(page.OnWindowMessage(1178, 0, 0, result));
    EXPECT_FALSE(platform::ui::FindChildById<QWidget>(&page, 46507)->isEnabled());
    EXPECT_TRUE(page.OnWindowMessage(1178, 0, 0, result));
    EXPECT_TRUE(platform::ui::FindChildById<QWidget>(&page, 46507)->isEnabled());
    // The result started at -1, so a 0 proves that the handler wrote it.
    EXPECT_EQ(result, 0);
    // With a row selected, the refusal below cannot be put down to a missing selection.
    platform::ui::FindChildById<QListWidget>(&page, 46507)->setCurrentRow(0);
    EXPECT_FALSE(page.OnTemplateCommand(CReportMainDlg::kReplace));
}

TEST(ReportMainDlg, AnImportedSignatureIsStoredAsBmpForThisCaseOnly)
{
    OpenCase(DataHome() / "rec.DAT", 3, 256);
    const auto png = DataHome() / "sign.png";
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
    // The name ends in .png but the content is no image, so the import has to fail on decoding and
    // leave the flag unset.
    WriteFile(DataHome() / "broken.png", "not a picture");
    {
        CReportMainDlg page;
        page.OnInitDialog();
        EXPECT_FALSE(page.ImportSignature(QString::fromStdString((DataHome() / "broken.png").string())));
        EXPECT_FALSE(CEnvSingleton::Instance()->GetImportESignFlag());
        ASSERT_TRUE(page.ImportSignature(QString::fromStdString(png.string())));
        EXPECT_TRUE(CEnvSingleton::Instance()->GetImportESignFlag());
        const std::string bytes = ReadFile(page.SignatureFile().toStdString());
        // "BM" opens every BMP file, so the PNG was converted and not merely copied under a new
        // name.
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_NE(page.SignatureFile().toStdString().find("Signatrue/tempESignatrue.bmp"), std::string::npos);
    }
    // The flag lives in the singleton but goes back to false with the page, so the signature does
    // not carry over to the next case.
    EXPECT_FALSE(CEnvSingleton::Instance()->GetImportESignFlag());
}
