// The late-potential main dialog through its entries, offscreen on 1920 x 1080, driven with real
// mouse events: the Frank leads of PTB s0010_re written as Tmp.vlp by the workstation's
// EcgSignal library; the detection once under the wait dialog; the result block against
// SaecgCalc; the four views; both reports printed to PDF and read back with pdfinfo, pdftotext,
// pdftoppm and zbarimg; refusals; keys that never close; the workstation's bridge loading the
// library by name.
// The WFDB reader names a parameter like a Qt keyword: it comes before any Qt header.
#include <Wfdb.h>

#include <VelmoraVLP/VelmoraVLP.h>
#include <VelmoraVLP/VlpAnalysis.h>
#include <VelmoraVLP/VlpPlot.h>
#include <VelmoraVLP/VlpReport.h>

#include <IEcgSignal.h>
#include <PluginDialogTools.h>
#include <PluginFrame/PluginTexts.h>
#include <SaecgCalc/DetectSAECG.h>
#include <platform/Ini.h>
#include <platform/Library.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>
#ifdef VLP_TEST_BRIDGE
#include <WorkstationCases/SpecialReportBridge.h>
#endif

#include <QApplication>
#include <QComboBox>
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
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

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

fs::path Shipped() { return fs::path(QUENTA_PLUGIN_FOLDER) / "VelmoraVLP" / "Vlp.ini"; }
QString ShippedText(const char* section, const char* key) {
  return QString::fromStdString(platform::IniGetString(Shipped(), section, key, ""));
}

// The product folder without texts of its own (the entry puts the shipped Vlp.ini in place)
// and SystemSet.ini.
void WriteSettings() {
  const fs::path folder = *plugin::ProductFolder(kProduct);
  fs::remove(folder / "Vlp.ini");
  fs::remove(folder / "DiagnoseSet.ini");
  WriteFile(folder / "SystemSet.ini", "[System]\nHospitalName=City Hospital\nSignature=Dr Potential\nECGPrintPaper=9\n");
}

fs::path TestFolder() {
  const fs::path dir = fs::temp_directory_path() / ("vlp-dialog-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

int16_t* AllocateSamples(uint32_t count) { return new int16_t[count]; }

// The first `seconds` of s0010_re's Frank X, Y and Z (1000 Hz, 2000 units per mV) written as a
// late-potential file by the workstation's writer, with the settings HP 0.35 Hz, LP 100 Hz,
// notch 50 Hz.
fs::path WriteTmpVlp(double seconds, const char* name) {
  const fs::path hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
  wfdb::Header header;
  std::vector<std::vector<int32_t>> leads;
  std::string error;
  const int count = static_cast<int>(seconds * 1000);
  EXPECT_TRUE(wfdb::ReadSignals(hea, &header, &leads, &error, 0, count)) << error;
  EXPECT_EQ(leads.size(), 15u);
  std::vector<int16_t> samples(3 * static_cast<std::size_t>(count));
  for (int lead = 0; lead < 3; ++lead)
    for (int i = 0; i < count; ++i)
      samples[static_cast<std::size_t>(lead * count + i)] = static_cast<int16_t>(leads[12 + lead][static_cast<std::size_t>(i)]);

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
  std::memcpy(exam.PatientNo, u"VLP2026", 14);
  exam.CollectTime = (static_cast<uint64_t>(2016u << 16 | 8u << 8 | 18u) << 32) | (9u << 16 | 5u << 8 | 7u);
  wave.Resolution = 2000;
  wave.SampleRate = 1000;
  wave.LeadSet = 7;
  wave.HighPass = 4;  // 0.35 Hz
  wave.LowPass = 4;   // 100 Hz
  wave.Notch = 1;     // 50 Hz
  wave.SampleCount = count;
  wave.Samples = samples.data();
  const fs::path path = TestFolder() / name;
  EXPECT_EQ(signal->WriteSarvoFile(path.c_str(), exam, patient, wave, rhythm, results, kEcgMarkVlp), 1);
  signal->Release();
  return path;
}

struct Outcome {
  int result = 0;
  QString feature;
  QString conclusion;
  std::vector<platform::ui::MessageBoxRequest> boxes;
  std::vector<bool> waitVisibleAtBox;
};

Outcome RunEntry(const QString& path, const QString& language, const std::function<void(QDialog*)>& script) {
  Outcome out;
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
    out.boxes.push_back(request);
    out.waitVisibleAtBox.push_back(FindDialog("VelmoraVLPWait") != nullptr);
    // The diagnosis dialog's question whether to keep the edited texts gets Yes.
    const unsigned buttons = request.type & 0xFu;
    return buttons == 3 || buttons == 4 ? platform::ui::IDYES : platform::ui::IDOK;
  });
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QDialog* d = FindDialog("VelmoraVLP");
    if (!d) return;
    shown = true;
    script(d);
    if (FindDialog("VelmoraVLP") == d) {
      ADD_FAILURE() << "the dialog is still open";
      d->done(platform::ui::IDCANCEL);
    }
  });
  QString feature = QStringLiteral("Sinus rhythm");
  QString conclusion = QStringLiteral("No late potentials");
  CExportVLPDlg entry;
  out.result = entry.ShowDlg(path, feature, conclusion, kProduct, language);
  out.feature = feature;
  out.conclusion = conclusion;
  platform::ui::SetMessageBoxHook({});
  if (!shown) QApplication::processEvents();
  return out;
}

void WaitForDetection(QDialog* d) {
  ASSERT_TRUE(QTest::qWaitFor([d] { return d->property("analysisRuns").toInt() >= 1; }, 60000));
  QTest::qWait(50);
}

void PrintAtOnce(QDialog* d) {
  QTimer accept;
  QObject::connect(&accept, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) dialog->accept();
    }
  });
  accept.start(20);
  Press(d, 1017);
  accept.stop();
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class VlpDialog : public testing::Test {
protected:
  void SetUp() override { WriteSettings(); }
  void TearDown() override {
    platform::ui::SetPrinterSource({});
    platform::ui::SetMessageBoxHook({});
  }
};

TEST(VlpDialogLayout, ControlsFollowTheClientArea) {
  // c = 237 on 1916 x 1050.
  const auto main = vlpdlg::DialogLayout(QSize(1916, 1050));
  EXPECT_EQ(main.at(1004), QRect(247, 42, 237, 40));
  EXPECT_EQ(main.at(1012), QRect(484, 42, 237, 40));
  EXPECT_EQ(main.at(1017), QRect(1669, 42, 237, 40));
  EXPECT_EQ(main.at(1003), QRect(10, 87, 1540, 25));
  EXPECT_EQ(main.at(1006).x(), 1550);
  EXPECT_EQ(main.at(1018), QRect(10, 117, 1896, 923));
  const auto page = vlpdlg::AnalysisPageLayout(QSize(1895, 921));
  EXPECT_EQ(page.at(1001), QRect(0, 0, 567, 901));
  EXPECT_EQ(page.at(1007), QRect(0, 901, 567, 20));
  EXPECT_EQ(page.at(1002), QRect(572, 0, 1323, 921));
  const auto rr = vlpdlg::RrPageLayout(QSize(1895, 921));
  EXPECT_EQ(rr.at(1019), QRect(0, 0, 1880, 300));
  EXPECT_EQ(rr.at(1021), QRect(1410, 300, 20, 621));
  EXPECT_EQ(rr.at(1036), QRect(1450, 320 + 16 * 29, 445, 29));
}

// The user's path: a real recording, the detection under the wait dialog, the four views, the
// keys that never close the dialog, both reports on paper.
TEST_F(VlpDialog, RealRecordDetectionViewsAndBothReports) {
  const fs::path path = WriteTmpVlp(38.4, "Tmp.vlp");
  const QString pdf1 = Artefact(QStringLiteral("vlp-report-1.pdf"));
  const QString pdf2 = Artefact(QStringLiteral("vlp-report-2.pdf"));
  QFile::remove(pdf1);
  QFile::remove(pdf2);
  QString currentPdf = pdf1;
  platform::ui::SetPrinterSource([&currentPdf] { return platform::ui::PdfPrinter(currentPdf.toUtf8().constData()); });

  const Outcome out = RunEntry(QString::fromStdString(path.string()), QStringLiteral("English"), [&](QDialog* d) {
    EXPECT_EQ(d->geometry(), d->screen()->availableGeometry());
    EXPECT_EQ(d->windowTitle(), ShippedText("English", "ID_DLG_Title"));
    EXPECT_EQ(Control<QPushButton>(d, 1012)->text(), ShippedText("English", "IDC_Btn_FDA1"));
    WaitForDetection(d);
    EXPECT_EQ(d->property("analysisRuns").toInt(), 1);
    EXPECT_TRUE(d->property("waitShownDuringRun").toBool());
    EXPECT_EQ(d->property("waitText").toString(), ShippedText("English", "ID_STR_Wait"));
    EXPECT_EQ(d->property("analysisResult").toInt(), 0);

    vlp::VlpAnalysisState& s = vlp::TheVlpState();
    EXPECT_GE(s.beatCount, 22);
    EXPECT_EQ(s.Rate(), 1000);
    EXPECT_EQ(s.Gain(), 2000u);
    // The library's own output for the plug-in's beats.
    std::vector<int32_t> samples = s.x;
    samples.insert(samples.end(), s.y.begin(), s.y.end());
    samples.insert(samples.end(), s.z.begin(), s.z.end());
    std::vector<int32_t> flags(static_cast<std::size_t>(s.beatCount), 0);
    saecgcalc::SAECG_IN in{samples.data(), static_cast<int32_t>(s.x.size()), 1000, 2000, s.beatCount,
                           s.rPositions, flags.data(), 0};
    auto lib = std::make_unique<saecgcalc::SAECG_OUT>();
    CDetectSAECG saecg;
    saecg.GetBeatAccFlag(&in);
    ASSERT_EQ(saecg.SAECG_Detect(lib.get(), &in), saecgcalc::kSaecgDone);
    const VLPRECORD& rec = s.record;
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kFqrsDuration), lib->fqrsDuration);
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kLas40), lib->las40);
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kAveragedBeats), lib->averagedBeats);
    EXPECT_EQ(rec.Get<int32_t>(vlprec::kVerdict), lib->lateVerdict);
    EXPECT_EQ(rec.Get<double>(vlprec::kRms40), lib->rms40);
    EXPECT_EQ(rec.Get<double>(vlprec::kNoise), lib->noiseLevel);
    EXPECT_EQ(std::memcmp(rec.Curve(6), lib->curves[6], 800 * sizeof(double)), 0);
    // What the pane shows.
    const vlp::ResultValues v = vlp::ReadResultValues(rec);
    EXPECT_GE(v.fqrsMs, 80);
    EXPECT_LE(v.fqrsMs, 160);
    EXPECT_DOUBLE_EQ(v.rms40uV, lib->rms40 * 1000.0 / 2000.0);
    EXPECT_EQ(v.verdict, lib->lateVerdict != 0);
    const vlp::Criterion fqrs = vlp::DurationCriterion(QString(), v.fqrsMs, s.qrstMs, QString());
    const vlp::Criterion las = vlp::DurationCriterion(QString(), v.las40Ms, s.las40Ms, QString());
    const vlp::Criterion rms = vlp::Rms40Criterion(QString(), v.rms40uV, s.rms40uV, QString());
    std::cout << "s0010_re: beats " << s.beatCount << ", averaged " << v.beats << ", fQRS " << v.fqrsMs
              << " ms " << fqrs.Mark().toStdString() << ", LAS40 " << v.las40Ms << " ms " << las.Mark().toStdString()
              << ", RMS40 " << v.rms40uV << " uV " << rms.Mark().toStdString() << ", noise " << v.noiseuV
              << " uV, verdict " << (v.verdict ? "( + )" : "( - )") << ", mean RR " << s.meanRR << std::endl;
    EXPECT_EQ(fqrs.positive, v.fqrsMs > 120);
    EXPECT_EQ(rms.positive, v.rms40uV <= 20);
    EXPECT_EQ(vlp::FilterText(rec.Get<uint16_t>(vlprec::kFilter) & 0xFF),
              QStringLiteral("HP:0.35Hz  LP:100Hz  Notch:50Hz"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("frame_patient"))->property("patientLine").toString().toStdString(),
              "  Record no.:VLP2026     Name:Ada     Sex:Male     Age:0Y");

    // The four views.
    auto result = [d] { return Control<QLabel>(d, 1002); };
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(result()->pixmap().isNull());
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vlp-time-domain.png")));
    Press(d, 1012);
    EXPECT_EQ(s.displayMode, 1);
    double peak = 0;
    for (const double value : s.spectrum) peak = std::max(peak, value);
    EXPECT_GT(peak, 0.0);
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vlp-time-frequency-1.png")));
    Press(d, 1013);
    EXPECT_EQ(s.displayMode, 2);
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vlp-time-frequency-2.png")));
    Press(d, 1014);
    EXPECT_EQ(s.displayMode, 2);
    EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("VelmoraVLPRR"))->isVisible());
    EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("VelmoraVLPAnalysis"))->isVisible());
    EXPECT_GT(s.insideWindow, 0);
    QApplication::processEvents();
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vlp-rr-page.png")));
    const QString total = Control<QLabel>(d, 1024)->text();
    EXPECT_EQ(total, ShippedText("English", "IDC_STATIC_RRTotalBeats") + QStringLiteral(" %1").arg(s.beatCount - 1));
    EXPECT_EQ(Control<QLabel>(d, 1022)->text(), ShippedText("English", "IDC_STATIC_RRTotalTime") + QStringLiteral(" 38s"));

    // The RR window's lower slider: the percentage, the window and the statistics follow it.
    auto* lower = Control<QSlider>(d, 1035);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->value(), 10);
    EXPECT_EQ(s.lowerPercent, 7);
    lower->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(s.lowerPercent, 11);
    EXPECT_TRUE(Control<QLabel>(d, 1036)->text().endsWith(QStringLiteral(" 11%")));
    EXPECT_EQ(Control<QLabel>(d, 1025)->text(),
              ShippedText("English", "IDC_STATIC_RRValidBeats") + QStringLiteral(" %1").arg(s.insideWindow));
    Press(d, 1004);
    // The lead pane's scroll bar: page right twice, then page left twice (the second stays at 10).
    auto* bar = Control<QScrollBar>(d, 1007);
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->maximum(), 20);
    for (const auto& [action, position] :
         {std::pair<QAbstractSlider::SliderAction, int>{QAbstractSlider::SliderPageStepAdd, 10},
          {QAbstractSlider::SliderPageStepAdd, 20}, {QAbstractSlider::SliderPageStepSub, 10},
          {QAbstractSlider::SliderPageStepSub, 10}, {QAbstractSlider::SliderSingleStepSub, 9}}) {
      bar->triggerAction(action);
      EXPECT_EQ(bar->value(), position);
    }
    Press(d, 1014);

    // Keys and the caption area never close the dialog.
    QTest::keyClick(d, Qt::Key_Return);
    QTest::keyClick(d, Qt::Key_Escape);
    QTest::mouseDClick(Control<QWidget>(d, 1009), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(d->isVisible());

    // The diagnosis dialog: the conclusion is replaced and kept (the closing question gets Yes).
    QTimer::singleShot(0, [&] {
      QDialog* diagnose = FindDialog("VelmoraDiagnose");
      ASSERT_NE(diagnose, nullptr);
      auto* conclusion = Control<QPlainTextEdit>(diagnose, 1008);
      QTest::mouseClick(conclusion->viewport(), Qt::LeftButton);
      conclusion->selectAll();
      QTest::keyClicks(conclusion, QStringLiteral("Late potentials absent."));
      Press(diagnose, 1039);
    });
    Press(d, 1015);
    EXPECT_EQ(FindDialog("VelmoraDiagnose"), nullptr);

    // The preview: a frame titled with the chosen report's name over the dialog.
    Press(d, 1016);
    QApplication::processEvents();
    QMainWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* frame = qobject_cast<QMainWindow*>(w); frame && frame->isVisible()) preview = frame;
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), ShippedText("English", "ID_STR_Report1"));
    artefact::SavePng(preview->grab().toImage(), Artefact(QStringLiteral("vlp-print-preview.png")));
    auto* closePreview = preview->findChild<QToolButton*>(QStringLiteral("preview_e300"));
    ASSERT_NE(closePreview, nullptr);
    closePreview->click();
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(d->isVisible());

    // Report 1, then report 2 from the second time-frequency view (report 2 draws it first and
    // the first view last): the screen's view comes back after it.
    Press(d, 1013);
    const std::vector<double> screen = s.spectrum;
    auto* combo = Control<QComboBox>(d, 1006);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(1), ShippedText("English", "ID_STR_Report2"));
    combo->setCurrentIndex(0);
    currentPdf = pdf1;
    PrintAtOnce(d);
    combo->setCurrentIndex(1);
    currentPdf = pdf2;
    PrintAtOnce(d);
    EXPECT_EQ(s.displayMode, 2);
    EXPECT_TRUE(s.spectrum == screen);
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vlp-after-report-2.png")));
    Press(d, 1010);
  });
  EXPECT_EQ(out.result, platform::ui::IDCANCEL);
  // Only the diagnosis dialog's question.
  ASSERT_EQ(out.boxes.size(), 1u);
  EXPECT_EQ(out.boxes[0].type & 0xFu, 4u);
  EXPECT_EQ(out.feature, QStringLiteral("Sinus rhythm"));
  EXPECT_EQ(out.conclusion, QStringLiteral("Late potentials absent."));

  for (const QString& pdf : {pdf1, pdf2}) {
    SCOPED_TRACE(pdf.toStdString());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841\\.\\d+|842) x 595(\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("City Hospital ") + ShippedText("English", "ID_STR_PrintTitle")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("2016-08-18\\s+09:05:07")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Record no.:VLP2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Outpatient no.:C-77"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Late potentials absent."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Doctor:Dr Potential"))) << text.toStdString();
    const QString stem = pdf.left(pdf.size() - 4);
    // The barcode box: 50 x 10 mm at the top right, 1200 x 240 pixels at 600 dpi.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                         QStringLiteral("-x"), QStringLiteral("5400"), QStringLiteral("-y"),
                                         QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("1616"),
                                         QStringLiteral("-H"), QStringLiteral("600"), QStringLiteral("-singlefile"), pdf,
                                         stem + QStringLiteral("-top")});
    const QString decoded = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), stem + "-top.png"});
    EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-128:VLP2026"))) << decoded.toStdString();
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, stem + QStringLiteral("-page")});
  }
  const QString text1 = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf1, QStringLiteral("-")});
  EXPECT_TRUE(text1.contains(ShippedText("English", "ID_STR_AddBeats"))) << text1.toStdString();
  const QString text2 = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf2, QStringLiteral("-")});
  EXPECT_TRUE(text2.contains(ShippedText("English", "ID_STR_FDA1Title").left(20))) << text2.toStdString();
}

TEST_F(VlpDialog, RecordsThatCannotBeUsedAreRefusedWithTheirMessage) {
  const fs::path truncated = TestFolder() / "Truncated.vlp";
  {
    const fs::path whole = WriteTmpVlp(10, "Whole.vlp");
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() - 4);
    WriteFile(truncated, bytes);
  }
  for (const fs::path& path : {TestFolder() / "missing.vlp", truncated}) {
    SCOPED_TRACE(path.string());
    const Outcome out = RunEntry(QString::fromStdString(path.string()), QStringLiteral("English"), [](QDialog* d) {
      ADD_FAILURE() << "shown";
      d->done(2);
    });
    EXPECT_EQ(out.result, platform::ui::IDCANCEL);
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].text, ShippedText("English", "ID_STR_NoData"));
    EXPECT_EQ(out.boxes[0].type & 0xF0u, platform::ui::MB_ICONINFORMATION);
    EXPECT_EQ(out.feature, QStringLiteral("Sinus rhythm"));
    EXPECT_EQ(out.conclusion, QStringLiteral("No late potentials"));
  }
}

// The title strip shows the plug-in's own pictures, shipped with it and copied into a product folder
// that has none: the logo (bitmap 509: the blue field, the white trace and the red heart) at the
// left, the band (bitmap 510, blue fading to the page colour) over the rest, the close and page
// buttons with their images, the icon (502) as the window's icon.
TEST_F(VlpDialog, TheTitleStripShowsTheShippedLogoBandAndButtonImages) {
  fs::remove_all(*plugin::ProductFolder(kProduct) / "Images");
  const fs::path path = WriteTmpVlp(20, "Tmp.vlp");
  RunEntry(QString::fromStdString(path.string()), QStringLiteral("English"), [&](QDialog* d) {
    WaitForDetection(d);
    const QImage shot = d->grab().toImage();
    artefact::SavePng(shot.copy(0, 0, shot.width(), 40), Artefact(QStringLiteral("vlp-title-strip.png")));
    const QColor blue(14, 109, 199), white(255, 255, 255), red(230, 40, 40), pale(213, 228, 245);
    EXPECT_TRUE(plugintest::ColourAt(shot, {2, 2}, blue));
    EXPECT_TRUE(plugintest::ColourAt(shot, {20, 21}, white));   // the trace's baseline
    EXPECT_TRUE(plugintest::ColourAt(shot, {134, 16}, red));    // the heart
    EXPECT_TRUE(plugintest::ColourAt(shot, {152, 16}, blue, 6));  // the band's start
    EXPECT_TRUE(plugintest::ColourAt(shot, {shot.width() - 70, 5}, pale, 12));  // and its end
    auto* close = Control<QAbstractButton>(d, 1010);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->icon().isNull());
    EXPECT_EQ(close->iconSize(), QSize(47, 27));
    EXPECT_EQ(close->text(), QString());
    for (int id : {1004, 1012, 1013, 1014}) EXPECT_EQ(Control<QAbstractButton>(d, id)->iconSize(), QSize(20, 20)) << id;
    EXPECT_EQ(d->windowIcon().pixmap(32, 32).toImage().pixelColor(1, 1), blue);
    Press(d, 1010);
  });
  for (const char* picture : {"Vlp502.bmp", "Vlp509.bmp", "Vlp510.bmp", "Close.bmp", "CheckIn.bmp", "CheckOut.bmp"})
    EXPECT_TRUE(fs::exists(*plugin::ProductFolder(kProduct) / "Images" / picture)) << picture;
}

// The two refusals of the detection say what is wrong: a record too short for the detection, and
// one whose sampling rate (here 2000 Hz) the averaging does not take.
TEST_F(VlpDialog, EachRefusalOfTheDetectionNamesItsReason) {
  const fs::path fast = WriteTmpVlp(20, "Fast.vlp");
  {
    std::fstream file(fast, std::ios::binary | std::ios::in | std::ios::out);
    const uint16_t rate = 2000;
    file.seekp(vlprec::kSampleRate);
    file.write(reinterpret_cast<const char*>(&rate), sizeof rate);
  }
  struct Case {
    fs::path path;
    int result;
    const char* key;
  } cases[] = {{WriteTmpVlp(7.9, "Short.vlp"), vlp::kVlpCannotAnalyse, "ID_STR_CannotAnalyse"},
               {fast, vlp::kVlpRateOutOfRange, "ID_STR_RateOutOfRange"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    for (const char* language : {"English", "German"}) {
      const Outcome out = RunEntry(QString::fromStdString(c.path.string()), QString::fromLatin1(language), [&](QDialog* d) {
        WaitForDetection(d);
        EXPECT_EQ(d->property("analysisResult").toInt(), c.result);
        Press(d, 1010);
      });
      ASSERT_EQ(out.boxes.size(), 1u);
      EXPECT_FALSE(ShippedText(language, c.key).isEmpty());
      EXPECT_EQ(out.boxes[0].text, ShippedText(language, c.key)) << language;
    }
  }
  EXPECT_NE(ShippedText("English", "ID_STR_RateOutOfRange"), ShippedText("English", "ID_STR_CannotAnalyse"));
}

// A record of 7.9 s: the detection refuses it after the wait dialog is gone; the dialog stays
// open with the zero results.
TEST_F(VlpDialog, TooShortARecordIsAnnouncedAfterTheWaitDialog) {
  const fs::path path = WriteTmpVlp(7.9, "Short.vlp");
  const Outcome out = RunEntry(QString::fromStdString(path.string()), QStringLiteral("English"), [](QDialog* d) {
    WaitForDetection(d);
    EXPECT_EQ(d->property("analysisResult").toInt(), -1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(vlp::TheVlpState().record.Get<int32_t>(vlprec::kAveragedBeats), 0);
    Press(d, 1014);
    Press(d, 1004);
    // A picture whose memory surface cannot be made (a million pixels square, 4 TB: no machine
    // grants it, where a few gigabytes would be made and filled on a large one) is skipped; the
    // dialog goes on.
    auto* pane = Control<QLabel>(d, 1002);
    ASSERT_FALSE(pane->pixmap().isNull());
    const qint64 shown = pane->pixmap().cacheKey();
    pane->setGeometry(0, 0, 1000000, 1000000);
    Press(d, 1012);
    QTest::qWait(20);
    EXPECT_TRUE(d->isVisible());
    // The pane keeps the picture it had: nothing was drawn, and no empty picture replaced it.
    EXPECT_FALSE(pane->pixmap().isNull());
    EXPECT_EQ(pane->pixmap().cacheKey(), shown);
    pane->setGeometry(0, 0, 400, 400);
    Press(d, 1004);
    EXPECT_FALSE(Control<QLabel>(d, 1002)->pixmap().isNull());
    Press(d, 1010);
  });
  EXPECT_EQ(out.result, platform::ui::IDCANCEL);
  ASSERT_EQ(out.boxes.size(), 1u);
  EXPECT_EQ(out.boxes[0].text, ShippedText("English", "ID_STR_CannotAnalyse"));
  EXPECT_FALSE(out.waitVisibleAtBox[0]);
}

// Every language name the workstation passes: the dialog, its pages and the views read the
// section of that name (shipped for each), and only "Russian" takes the Russian units. Each call
// starts in the time-domain view, whatever the call before left.
TEST_F(VlpDialog, EveryWorkstationLanguageReadsItsOwnSection) {
  const fs::path path = WriteTmpVlp(20, "Tmp.vlp");
  for (const char* language : {"Chinese", "English", "Russian", "France", "German", "Spanish", "Itanian", "Portuguese",
                               "Polish", "Czech"}) {
    SCOPED_TRACE(language);
    const Outcome out = RunEntry(QString::fromStdString(path.string()), QString::fromLatin1(language), [&](QDialog* d) {
      EXPECT_EQ(vlp::TheVlpState().displayMode, 0);
      EXPECT_EQ(d->windowTitle(), ShippedText(language, "ID_DLG_Title"));
      EXPECT_FALSE(d->windowTitle().isEmpty());
      for (const int id : {1004, 1012, 1013, 1014, 1015, 1016, 1017}) {
        EXPECT_FALSE(Control<QPushButton>(d, id)->text().isEmpty()) << id;
      }
      WaitForDetection(d);
      Press(d, 1014);
      QApplication::processEvents();
      artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vlp-rr-page-%1.png").arg(QLatin1String(language))));
      const QString mean = Control<QLabel>(d, 1030)->text();
      EXPECT_TRUE(mean.startsWith(ShippedText(language, "IDC_STATIC_RRMeanRR"))) << mean.toStdString();
      EXPECT_TRUE(mean.endsWith(std::string(language) == "Russian" ? QStringLiteral("мс") : QStringLiteral("ms")))
          << mean.toStdString();
      Press(d, 1013);
      Press(d, 1010);
    });
    EXPECT_EQ(out.result, platform::ui::IDCANCEL);
  }
}

// The criteria thresholds of the product folder's Vlp.ini [Constant] reach the views.
TEST_F(VlpDialog, ConfiguredThresholdsDecideTheMarks) {
  const fs::path path = WriteTmpVlp(38.4, "Tmp.vlp");
  std::ifstream in(Shipped(), std::ios::binary);
  std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"IDC_QRST=120", "IDC_QRST=130"},
                                 {"IDC_LAS40=40", "IDC_LAS40=50"}, {"IDC_RMS40=20", "IDC_RMS40=30"}}) {
    ASSERT_NE(ini.find(from), std::string::npos);
    ini.replace(ini.find(from), from.size(), to);
  }
  WriteFile(*plugin::ProductFolder(kProduct) / "Vlp.ini", ini);
  RunEntry(QString::fromStdString(path.string()), QStringLiteral("English"), [](QDialog* d) {
    WaitForDetection(d);
    const vlp::VlpAnalysisState& s = vlp::TheVlpState();
    EXPECT_EQ(s.qrstMs, 130);
    EXPECT_EQ(s.las40Ms, 50);
    EXPECT_EQ(s.rms40uV, 30);
    // s0010_re: filtered QRS 122 ms, LAS40 48 ms, RMS40 27.7 uV: all three marks turn round.
    const vlp::ResultValues v = vlp::ReadResultValues(s.record);
    EXPECT_FALSE(vlp::DurationCriterion(QString(), v.fqrsMs, s.qrstMs, QString()).positive);
    EXPECT_FALSE(vlp::DurationCriterion(QString(), v.las40Ms, s.las40Ms, QString()).positive);
    EXPECT_TRUE(vlp::Rms40Criterion(QString(), v.rms40uV, s.rms40uV, QString()).positive);
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vlp-time-domain-thresholds.png")));
    Press(d, 1010);
  });
}

#ifdef VLP_TEST_BRIDGE
TEST_F(VlpDialog, TheWorkstationBridgeLoadsTheLibraryByName) {
  const fs::path path = WriteTmpVlp(38.4, "Tmp.vlp");
  workstation::CSpecialReportBridge bridge(fs::path(QUENTA_PLUGIN_FOLDER));
  std::u16string feature = u"Sinus rhythm";
  std::u16string diagnosis = u"Normal";
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QDialog* d = FindDialog("VelmoraVLP");
    ASSERT_NE(d, nullptr);
    shown = true;
    WaitForDetection(d);
    EXPECT_EQ(d->property("analysisResult").toInt(), 0);
    EXPECT_GE(vlp::TheVlpState().beatCount, 22);
    Press(d, 1010);
  });
  EXPECT_EQ(bridge.ShowVlpReport(path, feature, diagnosis), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(diagnosis, u"Normal");
  EXPECT_EQ(feature, u"Sinus rhythm");
  EXPECT_TRUE(fs::exists(*plugin::ProductFolder(kProduct) / "Vlp.ini"));
}
#endif

}  // namespace
