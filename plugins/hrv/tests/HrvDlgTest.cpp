// The HRV main dialog through its entries, offscreen on 1920 x 1080, driven with real mouse
// events: the layout, the refusals at start, the first five minutes of MIT-BIH 100 written as
// Tmp.hrv by the workstation's EcgSignal library, tabs and detrending, the diagnosis dialog's
// texts reaching the printed report (PDF checked with pdfinfo, pdftotext and zbarimg), and the
// C entry loaded by name through the workstation's plug-in bridge.
// The WFDB reader names a parameter like a Qt keyword: it comes before any Qt header.
#include <Wfdb.h>

#include <VelmoraHRV/HrvRecord.h>
#include <VelmoraHRV/VelmoraHRV.h>

#include <IEcgSignal.h>
#include <PluginDialogTools.h>
#include <PluginFrame/PluginTexts.h>
#include <WindowPlacement.h>
#include <WindowTexts.h>
#include <platform/Library.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>
#ifdef HRV_TEST_BRIDGE
#include <WorkstationCases/SpecialReportBridge.h>
#include <WorkstationConfig/SystemSet.h>
#include <platform/Ini.h>
#endif

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using plugintest::Control;
using plugintest::FindDialog;
using plugintest::Press;
using plugintest::RunTool;
using plugintest::WriteFile;

const QString kProduct = QStringLiteral("TavrinNET");

QString Artefact(const QString& name) {
  QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
  return (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + name;
}

// The product folder: the shipped HrvSet.ini and DiagnoseSet.ini, which the entry puts in place
// when the folder holds none, and SystemSet.ini.
void WriteSettings(const std::string& hospital) {
  const fs::path folder = *plugin::ProductFolder(kProduct);
  fs::remove(folder / "HrvSet.ini");
  fs::remove(folder / "DiagnoseSet.ini");
  WriteFile(folder / "SystemSet.ini",
            "[System]\nHospitalName=" + hospital + "\nSignature=Dr Rhythm\nECGPrintPaper=9\n");
}

fs::path TestFolder() {
  const fs::path dir = fs::temp_directory_path() / ("hrv-dialog-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

int16_t* AllocateSamples(uint32_t count) { return new int16_t[count]; }

// The first `seconds` of record 100's MLII written as an HRV file by the workstation's writer.
// The record number comes from the examination, as the workstation's case hands it over.
fs::path WriteTmpHrv(int seconds, const char* name) {
  const fs::path hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea";
  wfdb::Header header;
  std::vector<std::vector<int32_t>> leads;
  std::string error;
  const int rate = 360;
  const int count = seconds * rate;
  EXPECT_TRUE(wfdb::ReadSignals(hea, &header, &leads, &error, 0, count)) << error;
  std::vector<int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) samples[static_cast<std::size_t>(i)] = static_cast<int16_t>(leads[0][i] - 1024);

  platform::Library library("EcgSignal");
  EXPECT_TRUE(library) << library.LastError();
  const auto get = library.Function<GetEcgSignalFn>("GetEcgSignal");
  IEcgSignal* signal = get ? get(&AllocateSamples) : nullptr;
  EXPECT_NE(signal, nullptr);
  tagECGCheckList exam{};
  tagECGPatient patient{};
  SEcgWaveSettings wave{};
  SEcgRhythmBlock rhythm{};
  tagECGResult results{};
  std::memcpy(patient.FirstName, u"Ada", 6);
  patient.Sex = 1;
  std::memcpy(exam.OutpatientNo, u"C-77", 8);
  std::memcpy(exam.PatientNo, u"HRV2026", 16);
  wave.Resolution = 200;
  wave.SampleRate = rate;
  wave.LeadSet = 7;  // one lead
  wave.SampleCount = count;
  wave.Samples = samples.data();
  const fs::path path = TestFolder() / name;
  EXPECT_EQ(signal->WriteSarvoFile(path.c_str(), exam, patient, wave, rhythm, results, kEcgMarkHrv), 1);
  signal->Release();
  return path;
}

int Runs(QWidget* d) { return d->property("analysisRuns").toInt(); }

struct Outcome {
  int result = 0;
  QString feature;
  QString conclusion;
  std::vector<platform::ui::MessageBoxRequest> boxes;
};

// Runs the entry; `script` acts on the dialog once it shows and should close it.
Outcome RunEntry(const QString& path, const QString& language, const std::function<void(QDialog*)>& script,
                 QString feature = QStringLiteral("Sinus rhythm"), QString conclusion = QStringLiteral("Normal")) {
  Outcome out;
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
    out.boxes.push_back(request);
    return platform::ui::IDYES;
  });
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QDialog* d = FindDialog("VelmoraHRV");
    if (!d) return;
    shown = true;
    script(d);
    if (FindDialog("VelmoraHRV") == d) {
      ADD_FAILURE() << "the dialog is still open";
      d->done(platform::ui::IDCANCEL);
    }
  });
  CExportHRVDlg entry;
  out.result = entry.ShowDlg(path, feature, conclusion, kProduct, language);
  out.feature = feature;
  out.conclusion = conclusion;
  platform::ui::SetMessageBoxHook({});
  if (!shown) QApplication::processEvents();
  return out;
}

class HrvDialog : public testing::Test {
protected:
  void SetUp() override { WriteSettings("City Hospital"); }
  void TearDown() override {
    platform::ui::SetPrinterSource({});
    platform::ui::SetMessageBoxHook({});
  }
};

TEST(HrvDialogLayout, ControlsFollowTheClientArea) {
  struct Case {
    QSize client;
    QRect patient, diagnose, preview, print, rrPlot, detrend, firstCheck, smooth, nonlinearTab, result;
  };
  const Case cases[] = {
      // U 64, V 42: Y1 104, D 26, Y2 324, Y3 376.
      {{1920, 1050}, {20, 42, 1280, 52}, {1332, 42, 192, 52}, {1524, 42, 192, 52}, {1716, 42, 192, 52},
       {20, 104, 1570, 210}, {1600, 104, 320, 210}, {1602, 156, 315, 26}, {1602, 260, 315, 26},
       {660, 324, 320, 42}, {20, 376, 1900, 664}},
      // U 45, V 29: the half units truncate (20 + 922.5, 20 + 1057.5, 20 + 1192.5); D 18.
      {{1366, 728}, {20, 42, 900, 39}, {942, 42, 135, 39}, {1077, 42, 135, 39}, {1212, 42, 135, 39},
       {20, 91, 1095, 145}, {1125, 91, 225, 145}, {1127, 127, 220, 18}, {1127, 199, 220, 18},
       {470, 246, 225, 29}, {20, 285, 1330, 433}},
  };
  for (const Case& c : cases) {
    const auto r = hrvdlg::DialogLayout(c.client);
    EXPECT_EQ(r.at(23001), c.patient) << c.client.width();
    EXPECT_EQ(r.at(1027), c.diagnose) << c.client.width();
    EXPECT_EQ(r.at(1025), c.preview) << c.client.width();
    EXPECT_EQ(r.at(1026), c.print) << c.client.width();
    EXPECT_EQ(r.at(1020), c.rrPlot) << c.client.width();
    EXPECT_EQ(r.at(1011), c.detrend) << c.client.width();
    EXPECT_EQ(r.at(1015), c.firstCheck) << c.client.width();
    EXPECT_EQ(r.at(1019), c.smooth) << c.client.width();
    EXPECT_EQ(r.at(1024), c.nonlinearTab) << c.client.width();
    EXPECT_EQ(r.at(1021), c.result) << c.client.width();
    EXPECT_EQ(r.at(1002), QRect(c.client.width() - 50, 3, 47, 27));
  }
}

TEST_F(HrvDialog, RecordsThatCannotBeUsedAreRefusedWithTheirMessage) {
  const fs::path tooShort = WriteTmpHrv(200, "Short.hrv");
  const fs::path truncated = TestFolder() / "Truncated.hrv";
  WriteFile(truncated, std::string(605835, '\0'));
  struct Case {
    QString path;
    const char* message;
  } cases[] = {
      {QString::fromStdString((TestFolder() / "missing.hrv").string()), "The ECG record cannot be read."},
      {QString::fromStdString(truncated.string()), "The ECG record cannot be read."},
      {QString::fromStdString(tooShort.string()), "The record must last 250 to 390 seconds."},
  };
  for (const Case& c : cases) {
    const Outcome out = RunEntry(c.path, QStringLiteral("English"), [](QDialog* d) {
      ADD_FAILURE() << "shown";
      d->done(2);
    });
    EXPECT_EQ(out.result, platform::ui::IDCANCEL) << c.message;
    ASSERT_EQ(out.boxes.size(), 1u) << c.message;
    EXPECT_EQ(out.boxes[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(out.boxes[0].caption, QStringLiteral("Prompt"));
    EXPECT_EQ(out.boxes[0].type & 0xF0u, platform::ui::MB_ICONWARNING);
    EXPECT_EQ(out.boxes[0].buttonTexts[platform::ui::IDOK], QStringLiteral("OK"));
    EXPECT_EQ(out.feature, QStringLiteral("Sinus rhythm"));
    EXPECT_EQ(out.conclusion, QStringLiteral("Normal"));
  }
}

// The dialog as it opens through its entry, offscreen and under a real window manager
// (HrvDialogUnderWindowManager): a window without caption over the whole work area of its
// screen, every control of the layout shown inside it and on the screen (the smoothing check
// box stays hidden), the close button in the top right corner; every text the dialog and its
// painted panels ask for is there (an absent one leaves a blank row label or panel header).
TEST_F(HrvDialog, OpensOverTheWorkAreaWithEveryControlShown) {
  const fs::path path = WriteTmpHrv(300, "Placed.hrv");
  holtertest::TextLookupRecorder texts;
  const Outcome out = RunEntry(QString::fromStdString(path.string()), QStringLiteral("english"), [&](QDialog* d) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    const QRect area = d->screen()->availableGeometry();
    // A window manager may place a window after it is mapped.
    QTest::qWaitFor([&] { return d->frameGeometry() == area; }, 3000);
    EXPECT_EQ(d->frameGeometry(), area);
    EXPECT_EQ(d->geometry(), area);
    EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = d->screen()->geometry();
    for (const auto& [id, rect] : hrvdlg::DialogLayout(d->size())) {
      if (id == 1000 || id == 1001) continue;  // the title bar's pictures run under the close button
      SCOPED_TRACE(testing::Message() << "control " << id);
      QWidget* control = Control<QWidget>(d, id);
      ASSERT_NE(control, nullptr);
      if (id == 1019) {
        EXPECT_FALSE(control->isVisible());
        continue;
      }
      EXPECT_TRUE(control->isVisible());
      EXPECT_EQ(control->geometry(), rect);
      EXPECT_TRUE(d->rect().contains(control->geometry()));
      EXPECT_TRUE(screen.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())));
      EXPECT_GE(control->width(), 20);
      EXPECT_GE(control->height(), 18);
    }
    const QRect close(Control<QWidget>(d, 1002)->mapToGlobal(QPoint(0, 0)), Control<QWidget>(d, 1002)->size());
    EXPECT_LE(area.right() - close.right(), 10);
    EXPECT_LE(close.top() - area.top(), 10);
    // What the screen shows (the whole desktop under a window manager).
    QApplication::processEvents();
    artefact::SavePng(d->screen()->grabWindow(0).toImage(), Artefact(QStringLiteral("hrv-dialog-on-screen.png")));
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("hrv-dialog-opened.png")));
    Press(d, 1002);
  });
  EXPECT_EQ(out.result, platform::ui::IDCANCEL);
  EXPECT_NO_TEXT_MISSES(texts);
}

TEST_F(HrvDialog, RealRecordTabsDetrendingDiagnosisAndPrintedReport) {
  const fs::path path = WriteTmpHrv(300, "Tmp.hrv");
  const QString pdf = Artefact(QStringLiteral("hrv-report.pdf"));
  QFile::remove(pdf);
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  const QString edited = QStringLiteral("Reduced variability.\r\nLine two.");

  const Outcome out = RunEntry(QString::fromStdString(path.string()), QStringLiteral("english"), [&](QDialog* d) {
    EXPECT_EQ(d->geometry(), d->screen()->availableGeometry());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Heart rate variability"));
    EXPECT_EQ(Control<QPushButton>(d, 1023)->text(), QStringLiteral("Frequency domain"));
    EXPECT_EQ(Control<QPushButton>(d, 1025)->text(), QStringLiteral("Print preview"));
    EXPECT_EQ(Control<QWidget>(d, 1021)->geometry(), hrvdlg::DialogLayout(d->size()).at(1021));
    EXPECT_FALSE(Control<QWidget>(d, 1019)->isVisible());
    EXPECT_TRUE(Control<QCheckBox>(d, 1015)->isChecked());
    EXPECT_EQ(Runs(d), 1);
    const HrvAnalysisState& s = TheHrvState();
    EXPECT_GT(s.rrCount, 300);
    EXPECT_EQ(s.lengthText.left(5), QStringLiteral("00:04"));
    const HRV_parameter first = s.params;

    // Tabs never run the analysis; each panel is kept as a picture.
    const char* const names[] = {"hrv-dialog-time-domain.png", "hrv-dialog-frequency-domain.png",
                                 "hrv-dialog-nonlinear.png"};
    for (int k = 2; k >= 0; --k) {
      Press(d, 1022 + k);
      EXPECT_EQ(d->property("selectedPanel").toInt(), k);
      EXPECT_EQ(Runs(d), 1);
      EXPECT_FALSE(Control<QLabel>(d, 1021)->pixmap().isNull());
      artefact::SavePng(d->grab().toImage(), Artefact(QString::fromLatin1(names[k])));
    }
    // Detrending: only the clicked box stays checked; the same box again runs again.
    const int order2Runs[] = {2, 3};
    for (const int expected : order2Runs) {
      Press(d, 1017);
      EXPECT_EQ(Runs(d), expected);
      for (int k = 0; k < 5; ++k) EXPECT_EQ(Control<QCheckBox>(d, 1015 + k)->isChecked(), k == 2) << k;
      EXPECT_EQ(s.detrendOrder, 2);
      EXPECT_GT(s.trendCount, 1000);
      EXPECT_EQ(s.params.meanRR, first.meanRR);
      EXPECT_EQ(s.params.NN50, first.NN50);
      EXPECT_EQ(s.params.pNN50, first.pNN50);
      EXPECT_EQ(std::memcmp(&s.params.SD1, &first.SD1, 13 * 4), 0);
    }
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("hrv-dialog-detrended.png")));

    // The diagnosis dialog: the conclusion is replaced and kept (the closing question gets Yes).
    QTimer::singleShot(0, [&] {
      QDialog* diagnose = FindDialog("VelmoraDiagnose");
      ASSERT_NE(diagnose, nullptr);
      auto* conclusion = Control<QPlainTextEdit>(diagnose, 1008);
      conclusion->selectAll();
      QTest::mouseClick(conclusion->viewport(), Qt::LeftButton);
      conclusion->selectAll();
      QTest::keyClicks(conclusion, QStringLiteral("Reduced variability."));
      QTest::keyClick(conclusion, Qt::Key_Return);
      QTest::keyClicks(conclusion, QStringLiteral("Line two."));
      Press(diagnose, 1039);
    });
    Press(d, 1027);
    EXPECT_EQ(FindDialog("VelmoraDiagnose"), nullptr);

    // The preview: a maximised frame titled with the dialog's title and the preview text; the
    // dialog (its modal run goes on) is hidden under it and comes back when it closes.
    Press(d, 1025);
    QApplication::processEvents();
    QMainWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* frame = qobject_cast<QMainWindow*>(w); frame && frame->isVisible()) preview = frame;
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Heart rate variabilityPrint preview"));
    holtertest::ExpectOverTheWorkArea(preview);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(preview->parentWidget(), nullptr);
    artefact::SavePng(preview->grab().toImage(), Artefact(QStringLiteral("hrv-print-preview.png")));
    auto* closePreview = preview->findChild<QToolButton*>(QStringLiteral("preview_e300"));
    ASSERT_NE(closePreview, nullptr);
    closePreview->click();
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(d->isVisible());

    // Printed at once on the PDF printer without any repaint in between; the print dialog (the
    // plug-in's own, a user's OK) is accepted as it shows.
    bool printDialogShown = false;
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
          printDialogShown = true;
          dialog->accept();
        }
      }
    });
    accept.start(20);
    Press(d, 1026);
    accept.stop();
    EXPECT_TRUE(printDialogShown);
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(d->isVisible());
    Press(d, 1002);
  });
  EXPECT_EQ(out.result, platform::ui::IDCANCEL);
  EXPECT_EQ(out.feature, QStringLiteral("Sinus rhythm"));
  EXPECT_EQ(out.conclusion, edited);

  ASSERT_TRUE(QFile::exists(pdf));
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x (841\\.\\d+|842) pts \\(A4\\)"))))
      << info.toStdString();
  const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("City Hospital Heart rate variability report"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Reduced variability."))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Line two."))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Outpatient no.:C-77"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Inpatient no.:"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Sex:Male"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Doctor:Dr Rhythm"))) << text.toStdString();
  const QString prefix = Artefact(QStringLiteral("hrv-report-top"));
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                       QStringLiteral("-x"), QStringLiteral("3000"), QStringLiteral("-y"),
                                       QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("1960"),
                                       QStringLiteral("-H"), QStringLiteral("500"), QStringLiteral("-singlefile"), pdf,
                                       prefix});
  const QString decoded = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), prefix + ".png"});
  EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-128:HRV2026"))) << decoded.toStdString();
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf, Artefact(QStringLiteral("hrv-report-page"))});
}

#ifdef HRV_TEST_BRIDGE
TEST_F(HrvDialog, TheWorkstationBridgeLoadsTheLibraryByNameAndGetsTheEditedConclusion) {
  const fs::path path = WriteTmpHrv(300, "Tmp.hrv");
  workstation::CSpecialReportBridge bridge(fs::path(QUENTA_PLUGIN_FOLDER));
  std::u16string feature = u"Sinus rhythm";
  std::u16string diagnosis = u"Normal";
  platform::ui::SetMessageBoxHook([](const platform::ui::MessageBoxRequest&) { return platform::ui::IDYES; });
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QDialog* d = FindDialog("VelmoraHRV");
    ASSERT_NE(d, nullptr);
    shown = true;
    QTimer::singleShot(0, [&] {
      QDialog* diagnose = FindDialog("VelmoraDiagnose");
      ASSERT_NE(diagnose, nullptr);
      auto* conclusion = Control<QPlainTextEdit>(diagnose, 1008);
      QTest::mouseClick(conclusion->viewport(), Qt::LeftButton);
      conclusion->moveCursor(QTextCursor::End);
      QTest::keyClicks(conclusion, QStringLiteral(", low HF power"));
      Press(diagnose, 1039);
    });
    Press(d, 1027);
    Press(d, 1002);
  });
  EXPECT_EQ(bridge.ShowHrvReport(path, feature, diagnosis), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(diagnosis, u"Normal, low HF power");
  EXPECT_EQ(feature, u"Sinus rhythm");
}

// The printed page as a user of the workstation gets it: the plug-in loaded by name through the
// bridge, the product folder without texts of its own (the plug-in puts its shipped HrvSet.ini in
// place), the print button's page on the PDF printer. The page carries the shipped words of the
// workstation's language: title, patient labels, the two RR plots and the three panels' headings.
TEST_F(HrvDialog, ThroughTheBridgeThePrintedPageCarriesTheShippedHeadings) {
  const fs::path folder = *plugin::ProductFolder(kProduct);
  fs::remove(folder / "HrvSet.ini");
  const fs::path path = WriteTmpHrv(300, "Tmp.hrv");
  const QString pdf = Artefact(QStringLiteral("hrv-report-shipped-texts.pdf"));
  QFile::remove(pdf);
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  platform::ui::SetMessageBoxHook([](const platform::ui::MessageBoxRequest&) { return platform::ui::IDYES; });
  workstation::CSpecialReportBridge bridge(fs::path(QUENTA_PLUGIN_FOLDER));
  std::u16string feature = u"Sinus rhythm";
  std::u16string diagnosis = u"Normal";
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QDialog* d = FindDialog("VelmoraHRV");
    ASSERT_NE(d, nullptr);
    shown = true;
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) dialog->accept();
      }
    });
    accept.start(20);
    Press(d, 1026);
    accept.stop();
    Press(d, 1002);
  });
  EXPECT_EQ(bridge.ShowHrvReport(path, feature, diagnosis), 0);
  EXPECT_TRUE(shown);
  ASSERT_TRUE(fs::exists(folder / "HrvSet.ini"));
  ASSERT_TRUE(QFile::exists(pdf));
  const std::string section = workstation::PluginLanguageName(workstation::CSystemSet::GetInstance().Language);
  const fs::path shipped = fs::path(QUENTA_PLUGIN_FOLDER) / "VelmoraHRV" / "HrvSet.ini";
  // pdftotext without layout: each text run on its own line, so a heading is found whole.
  const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  for (const char* key : {"ID_STR_PrintTitle", "ID_STR_RecordNum", "IDC_STATIC_Name", "IDC_STATIC_Sex",
                          "ID_STR_RRplot", "ID_STR_DetrendRRplot", "ID_STR_TDAResult", "ID_STR_FDAResult",
                          "ID_STR_NLAResult", "ID_STR_DocAdvise", "ID_STR_PrintNote"}) {
    const QString heading = QString::fromStdString(platform::IniGetString(shipped, section, key, ""));
    ASSERT_FALSE(heading.isEmpty()) << section << "/" << key;
    EXPECT_TRUE(text.contains(heading)) << key << ": " << heading.toStdString() << "\n" << text.toStdString();
  }
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf,
                                       Artefact(QStringLiteral("hrv-report-shipped-texts"))});
}
#endif

}  // namespace

// ---- text sweep ----

namespace {

// The plug-in under each language name the workstation passes, with the product folder holding
// no texts of its own: the entry puts the shipped HrvSet.ini and DiagnoseSet.ini in place, and
// the dialog, its message-box texts and the diagnosis dialog show every text.
class TextSweep : public testing::TestWithParam<const char*> {
protected:
  void SetUp() override { WriteSettings("City Hospital"); }
  void TearDown() override { platform::ui::SetMessageBoxHook({}); }
};

// Pictures and painted areas of the two layouts: logo, banner, close, patient line, panels.
const std::set<int> kHrvPictures = {1000, 1001, 1002, 23001, 1011, 1020, 1021};
const std::set<int> kDiagnosePictures = {1000, 1001, 1002};

TEST_P(TextSweep, HrvPluginAndItsDiagnosisDialog) {
  const char* language = GetParam();
  const fs::path path = WriteTmpHrv(300, "Tmp.hrv");
  holtertest::TextLookupRecorder texts;
  const Outcome out = RunEntry(QString::fromStdString(path.string()), QString::fromLatin1(language), [&](QDialog* d) {
    EXPECT_FALSE(d->windowTitle().isEmpty());
    EXPECT_EQ(holtertest::BlankControls(*d, kHrvPictures).join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_EQ(holtertest::CutTexts(*d).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
    holtertest::SaveSweepPicture(*d, language, "hrv_plugin");
    QTimer::singleShot(0, [&] {
      QDialog* diagnose = FindDialog("VelmoraDiagnose");
      ASSERT_NE(diagnose, nullptr);
      EXPECT_FALSE(diagnose->windowTitle().isEmpty());
      EXPECT_EQ(holtertest::BlankControls(*diagnose, kDiagnosePictures).join(QLatin1Char(' ')).toStdString(), "");
      EXPECT_EQ(holtertest::CutTexts(*diagnose).join(QLatin1Char(' ')).toStdString(), "")
          << "texts wider than their control";
      holtertest::SaveSweepPicture(*diagnose, language, "hrv_diagnosis");
      Press(diagnose, 1039);
    });
    Press(d, 1027);
    d->done(platform::ui::IDCANCEL);
  });
  EXPECT_NO_TEXT_MISSES(texts);
  EXPECT_TRUE(fs::exists(*plugin::ProductFolder(kProduct) / "HrvSet.ini"));
}

INSTANTIATE_TEST_SUITE_P(WorkstationLanguages, TextSweep,
                         testing::Values("Chinese", "English", "Russian", "France", "German", "Spanish", "Itanian",
                                         "Portuguese", "Polish", "Czech"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
