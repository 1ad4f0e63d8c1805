// The HF-ECG dialog as a host opens it: the C entry loaded by name from the plug-in folder, on
// PTB s0010_re (12 leads at 1000 Hz, the notched QRS of a right bundle branch block) written as a
// packed record file, offscreen on 1920 x 1080 with real mouse and key events: the first beat,
// picking beats on the strip, the scroll rules, the gain box, a count typed into the list reaching
// the printed report (PDF read back with pdfinfo, pdftotext, pdftoppm and zbarimg), a record on
// which lead II misses a QRS the analysis counts, and a scripted analysis reporting more than the
// dialog's arrays hold.
#include <EcgRecordFile/EcgRecordFile.h>
#include <HfEcgCalc/HfEcgCalc.h>
#include <VelmoraHFECG/HfEcgView.h>
#include <VelmoraHFECG/VelmoraHFECG.h>

#include <PluginFrame/PluginTexts.h>
#include <SpecialAnalysisPlugins.h>
#include <platform/Library.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include "TwelveLeadRecord.h"
#include <PluginDialogTestKit.h>
#include <TextLookupRecorder.h>
#include <WindowTexts.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plugintest::Control;
using plugintest::FindDialog;
using plugintest::PrintAtOnce;
using plugintest::RunTool;
using plugintest::SettleDeletes;
using plugintest::TestFolder;

const char* const kProduct = "TavrinNET";

QString Artefact(const QString& name) {
  QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
  return QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/") + name;
}

// The product folder without texts of its own (the entry puts the shipped ones in place).
void WriteSettings() {
  const fs::path folder = *plugin::ProductFolder(QString::fromLatin1(kProduct));
  fs::create_directories(folder);
  fs::remove(folder / "HFECGAnanlysis.ini");
  fs::remove(folder / "DiagnoseSet.ini");
  std::ofstream(folder / "SystemSet.ini", std::ios::binary)
      << "[System]\nHospitalName=City Hospital\nSignature=Dr Notch\nECGPrintPaper=9\n";
}

std::unique_ptr<ECGRECORD> S0010() {
  std::string error;
  auto record = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
  EXPECT_NE(record, nullptr) << error;
  if (!record) return nullptr;
  std::strcpy(record->recordNumber, "HF2026");
  std::strcpy(record->patientName, "Ada Lovelace");
  record->sex = 0;
  record->age = 45;
  record->ageUnit = 'Y';
  record->examDate = 2026u << 16 | 12u << 8 | 19u;
  record->examTime = 9u << 16 | 5u << 8 | 7u;
  return record;
}

fs::path WriteRecord(const ECGRECORD& record, const char* name) {
  const fs::path path = TestFolder("hfecg-dialog") / name;
  EXPECT_EQ(WritePackedEcgRecord(path.c_str(), &record), 0);
  return path;
}

// What the library finds on the record as the plug-in reads it back.
struct Expected {
  std::vector<int> r;
  std::vector<int> beats;
  std::vector<std::array<int, kHfEcgRowLength>> table;
  // The library beat of R wave i (nearest within 150 ms), -1 when none.
  int Paired(int i, int rate) const {
    int best = -1;
    for (int b = 0; b < static_cast<int>(beats.size()) && b < kHfEcgRowLength; ++b) {
      const int d = std::abs(beats[static_cast<std::size_t>(b)] - r[static_cast<std::size_t>(i)]);
      if (d <= rate * 15 / 100 && (best < 0 || d < std::abs(beats[static_cast<std::size_t>(best)] - r[static_cast<std::size_t>(i)])))
        best = b;
    }
    return best;
  }
};

Expected Analyse(const fs::path& path) {
  auto record = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
  EXPECT_EQ(ReadPackedEcgRecord(path.c_str(), record.get()), 0);
  Expected e;
  CHfEcgCalc calc;
  std::vector<int> r(kHfEcgPositionCapacity);
  int count = 0;
  calc.DetectRPosition(record.get(), r.data(), &count);
  r.resize(static_cast<std::size_t>(count));
  e.r = r;
  e.table.assign(kHfEcgRows, {});
  calc.MyNotchSlurDetectFun(record.get(), reinterpret_cast<int (*)[kHfEcgRowLength]>(e.table.data()));
  e.beats = calc.LastBeatPositions();
  return e;
}

QWidget* Page(QWidget* d) { return d->findChild<QWidget*>(QStringLiteral("VelmoraHFECG_page")); }
int Prop(QWidget* d, const char* name) { return Page(d)->property(name).toInt(); }
QString Cell(QWidget* d, int row, int column) {
  QTableWidgetItem* item = Control<QTableWidget>(d, 1013)->item(row, column);
  return item ? item->text() : QStringLiteral("<none>");
}

int ScreenSx() {
  auto memory = platform::ui::DeviceContext::CreateMemory(nullptr, 1, 1);
  return (memory->GetDeviceCaps(platform::ui::LOGPIXELSX) * 10 + 253) / 254;
}

// Scrolls the strip so that frame f is on it, and clicks the strip at frame f.
void ClickFrame(QWidget* d, int f, int rate) {
  auto* bar = Control<QScrollBar>(d, 1009);
  const int wanted = std::clamp((f - 2000) / 100, 0, bar->maximum());
  if (bar->value() != wanted) bar->setSliderPosition(wanted);
  const int first = bar->value() * 100;
  const int sx = ScreenSx();
  const int x = 5 * sx + static_cast<int>((f - first) * (sx * 25.0 / rate));
  QLabel* strip = Control<QLabel>(d, 1015);
  QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(x, strip->height() / 2));
}

void ExpectListShows(QWidget* d, const Expected& e, int paired, const char* why) {
  for (int k = 0; k < kEcgRecordLeads; ++k) {
    const QString notch = paired < 0 ? QString() : QString::number(e.table[static_cast<std::size_t>(2 * k)][static_cast<std::size_t>(paired)]);
    const QString slur = paired < 0 ? QString() : QString::number(e.table[static_cast<std::size_t>(2 * k + 1)][static_cast<std::size_t>(paired)]);
    EXPECT_EQ(Cell(d, k, 1), notch) << why << ", lead " << k;
    EXPECT_EQ(Cell(d, k, 2), slur) << why << ", lead " << k;
  }
}

struct Outcome {
  int result = 0;
  std::u16string feature;
  std::u16string conclusion;
  std::vector<platform::ui::MessageBoxRequest> boxes;
  bool shown = false;
};

// Runs the C entry loaded by name from the plug-in folder; `script` acts on the dialog.
Outcome RunEntry(const fs::path& path, const std::function<void(QDialog*)>& script,
                 std::u16string conclusion = u"Normal", const char* language = "English") {
  Outcome out;
  platform::Library library("VelmoraHFECG", fs::path(QUENTA_PLUGIN_FOLDER));
  EXPECT_TRUE(library) << library.LastError();
  const auto entry = library.Function<ShowSpecialDlgFn>("ShowHfEcgDlg");
  EXPECT_NE(entry, nullptr);
  if (!entry) return out;
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
    out.boxes.push_back(request);
    return platform::ui::IDYES;  // also keeps the diagnosis dialog's edits when it asks
  });
  QTimer::singleShot(0, [&] {
    QDialog* d = FindDialog("VelmoraHFECG");
    if (!d) return;
    out.shown = true;
    script(d);
    if (FindDialog("VelmoraHFECG") == d) {
      ADD_FAILURE() << "the dialog is still open";
      d->done(2);
    }
  });
  std::vector<char16_t> feature(kSpecialTextCapacity, 0), diagnosis(kSpecialTextCapacity, 0);
  const std::u16string featureIn = u"Sinus rhythm";
  std::copy(featureIn.begin(), featureIn.end(), feature.begin());
  std::copy(conclusion.begin(), conclusion.end(), diagnosis.begin());
  out.result = entry(path.string().c_str(), feature.data(), diagnosis.data(), kProduct, language);
  out.feature = feature.data();
  out.conclusion = diagnosis.data();
  platform::ui::SetMessageBoxHook({});
  QApplication::processEvents();
  return out;
}

void Close(QDialog* d) { QTest::mouseClick(Control<QWidget>(d, 1002), Qt::LeftButton); }

class HfEcgDialog : public testing::Test {
protected:
  void SetUp() override { WriteSettings(); }
  void TearDown() override {
    hfecgdlg::SetHfEcgAnalysis({});
    platform::ui::SetPrinterSource({});
    platform::ui::SetMessageBoxHook({});
  }
};

// The dialog as it opens through its entry, offscreen and under a real window manager
// (VelmoraHFECGDialogUnderWindowManager): a window without caption over the whole work area, every
// control of both layouts shown inside it and on the screen, the close button top right.
TEST_F(HfEcgDialog, OpensOverTheWorkAreaWithEveryControlShown) {
  auto record = S0010();
  ASSERT_NE(record, nullptr);
  const fs::path path = WriteRecord(*record, "placed.ecg");
  const Outcome out = RunEntry(path, [&](QDialog* d) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    const QRect area = d->screen()->availableGeometry();
    // A window manager may place a window after it is mapped.
    QTest::qWaitFor([&] { return d->frameGeometry() == area; }, 3000);
    EXPECT_EQ(d->frameGeometry(), area);
    EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = d->screen()->geometry();
    std::map<int, QRect> controls = hfecgdlg::DialogLayout(d->size());
    controls.erase(1000);  // the title bar's pictures run under the close button
    controls.erase(1001);
    for (const auto& [id, rect] : hfecgdlg::PageLayout(Page(d)->size())) controls[id] = rect;
    for (const auto& [id, rect] : controls) {
      SCOPED_TRACE(testing::Message() << "control " << id);
      QWidget* control = Control<QWidget>(d, id);
      ASSERT_NE(control, nullptr);
      EXPECT_TRUE(control->isVisible());
      const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
      EXPECT_TRUE(screen.contains(global));
      EXPECT_TRUE(QRect(d->mapToGlobal(QPoint(0, 0)), d->size()).contains(global));
      EXPECT_GE(control->width(), 20);
      EXPECT_GE(control->height(), 18);
    }
    const QRect close(Control<QWidget>(d, 1002)->mapToGlobal(QPoint(0, 0)), Control<QWidget>(d, 1002)->size());
    EXPECT_LE(area.right() - close.right(), 10);
    EXPECT_LE(close.top() - area.top(), 10);
    QApplication::processEvents();
    artefact::SavePng(d->screen()->grabWindow(0).toImage(), Artefact(QStringLiteral("hfecg-dialog-on-screen.png")));
    Close(d);
  });
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(out.result, 1);
}

TEST_F(HfEcgDialog, RealRecordFirstBeatPickingGainAndTheListsCountsOnThePrintedReport) {
  auto record = S0010();
  ASSERT_NE(record, nullptr);
  const fs::path path = WriteRecord(*record, "s0010_re.ecg");
  const Expected e = Analyse(path);
  ASSERT_GT(e.r.size(), 30u);
  const int rate = 1000;
  const QString pdf = Artefact(QStringLiteral("hfecg-report.pdf"));
  QFile::remove(pdf);
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  std::u16string conclusion;
  for (int line = 1; line <= 10; ++line) conclusion += u"Conclusion line " + std::u16string(1, u'0' + line % 10) + u"\r\n";

  const Outcome out = RunEntry(path, [&](QDialog* d) {
    EXPECT_EQ(d->geometry(), d->screen()->availableGeometry());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("High-frequency ECG analysis"));
    EXPECT_EQ(Control<QAbstractButton>(d, 1005)->text(), QStringLiteral("Print preview"));
    for (const auto& [id, rect] : hfecgdlg::DialogLayout(d->size())) {
      if (id == 1000 || id == 1001) continue;
      EXPECT_EQ(Control<QWidget>(d, id)->geometry(), rect) << id;
    }
    for (const auto& [id, rect] : hfecgdlg::PageLayout(Page(d)->size())) {
      if (id == 1011) {  // the gain box closed: its own height, at most the layout's
        EXPECT_EQ(Control<QWidget>(d, id)->geometry().topLeft(), rect.topLeft());
        EXPECT_LE(Control<QWidget>(d, id)->height(), rect.height());
      } else {
        EXPECT_EQ(Control<QWidget>(d, id)->geometry(), rect) << id;
      }
      EXPECT_TRUE(Control<QWidget>(d, id)->isVisible()) << id;
    }
    // The second R wave is shown first, highlighted 300 ms either side, with its own counts.
    EXPECT_EQ(Prop(d, "rCount"), static_cast<int>(e.r.size()));
    EXPECT_EQ(Prop(d, "beatIndex"), 1);
    EXPECT_EQ(Prop(d, "currentR"), e.r[1]);
    EXPECT_EQ(Prop(d, "windowFirst"), e.r[1] - 300);
    EXPECT_EQ(Prop(d, "windowLast"), e.r[1] + 300);
    EXPECT_EQ(Cell(d, 3, 0), QStringLiteral("aVR"));
    auto* results = Control<QTableWidget>(d, 1013);
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(results->columnWidth(column), (results->width() - 2 * results->frameWidth()) / 3) << column;
    }
    EXPECT_EQ(Control<QComboBox>(d, 1011)->currentText(), QStringLiteral("10 mm/mV"));
    ASSERT_GE(e.Paired(1, rate), 0);
    ExpectListShows(d, e, e.Paired(1, rate), "first beat");
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("hfecg-dialog-10mm.png")));

    // Every beat picked by a click 50 ms beside its R; 150 ms beside picks nothing.
    for (int i = 1; i < static_cast<int>(e.r.size()); ++i) {
      SCOPED_TRACE(testing::Message() << "R wave " << i << " at " << e.r[static_cast<std::size_t>(i)]);
      ClickFrame(d, e.r[static_cast<std::size_t>(i)] + 50, rate);
      ASSERT_EQ(Prop(d, "beatIndex"), i);
      EXPECT_EQ(Prop(d, "currentR"), e.r[static_cast<std::size_t>(i)]);
      ExpectListShows(d, e, e.Paired(i, rate), "picked");
      for (const int beside : {-150, 150}) {
        ClickFrame(d, e.r[static_cast<std::size_t>(i)] + beside, rate);
        EXPECT_EQ(Prop(d, "beatIndex"), i) << beside;
      }
    }
    ClickFrame(d, e.r[3] + 50, rate);
    ASSERT_EQ(Prop(d, "beatIndex"), 3);

    // The third gain item: 30 mm/mV in the twelve-lead view's legend.
    auto* gain = Control<QComboBox>(d, 1011);
    ASSERT_EQ(gain->count(), 6);
    EXPECT_EQ(gain->itemText(2), QStringLiteral("30 mm/mV"));
    gain->setCurrentIndex(2);
    EXPECT_EQ(Prop(d, "gain"), 30);
    EXPECT_EQ(Page(d)->property("legend").toString(), QStringLiteral("30mm/mV  100mm/s"));
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("hfecg-dialog-30mm.png")));

    // The physician corrects lead V1's notch count in the list.
    auto* list = Control<QTableWidget>(d, 1013);
    const QRect cell = list->visualRect(list->model()->index(6, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    auto* edit = list->findChild<QLineEdit*>(QStringLiteral("list_cell_edit"));
    ASSERT_NE(edit, nullptr);
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("97531"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Cell(d, 6, 1), QStringLiteral("97531"));
    EXPECT_TRUE(d->isVisible());  // Return ended the edit, not the dialog
    // A new size lays the page out again and keeps the typed count.
    const QRect placed = d->geometry();
    d->resize(placed.width() - 200, placed.height() - 100);
    QApplication::processEvents();
    EXPECT_EQ(Control<QWidget>(d, 1007)->geometry(), hfecgdlg::DialogLayout(d->size()).at(1007));
    EXPECT_EQ(Cell(d, 6, 1), QStringLiteral("97531"));
    d->setGeometry(placed);
    QApplication::processEvents();

    // Printed at once on the PDF printer.
    PrintAtOnce(d, 1006);
    EXPECT_EQ(Cell(d, 6, 1), QStringLiteral("97531"));  // printing never ran the library again
    Close(d);
  }, conclusion);
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(out.result, 1);
  EXPECT_EQ(out.feature, u"Sinus rhythm");
  EXPECT_EQ(out.conclusion, conclusion);

  ASSERT_TRUE(QFile::exists(pdf));
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841\\.\\d+|842) x 595(\\.\\d+)? pts \\(A4\\)"))))
      << info.toStdString();
  const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("City Hospital High-frequency ECG report"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("97531"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Notch"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Record no.:HF2026"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Doctor's signature:Dr Notch"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Conclusion line 8"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Conclusion line 9"))) << text.toStdString();
  const QString top = Artefact(QStringLiteral("hfecg-report-top"));
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                       QStringLiteral("-x"), QStringLiteral("5400"), QStringLiteral("-y"),
                                       QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("1616"),
                                       QStringLiteral("-H"), QStringLiteral("500"), QStringLiteral("-singlefile"), pdf,
                                       top});
  const QString decoded = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), top + ".png"});
  EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-128:HF2026"))) << decoded.toStdString();
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf, Artefact(QStringLiteral("hfecg-report-page"))});
}

// The diagnosis dialog's conclusion reaches the printed report and the caller; the preview
// shows in the dialog's place and gives it back when closed.
TEST_F(HfEcgDialog, DiagnosisTextsReachTheReportAndThePreviewClosesBackToTheDialog) {
  auto record = S0010();
  ASSERT_NE(record, nullptr);
  const fs::path path = WriteRecord(*record, "s0010_re.ecg");
  const QString pdf = Artefact(QStringLiteral("hfecg-report-diagnosis.pdf"));
  QFile::remove(pdf);
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  const Outcome out = RunEntry(path, [&](QDialog* d) {
    QTimer::singleShot(0, [&] {
      QDialog* diagnose = FindDialog("VelmoraDiagnose");
      ASSERT_NE(diagnose, nullptr);
      auto* conclusion = Control<QPlainTextEdit>(diagnose, 1008);
      QTest::mouseClick(conclusion->viewport(), Qt::LeftButton);
      conclusion->selectAll();
      QTest::keyClicks(conclusion, QStringLiteral("Notched QRS in V1."));
      QTest::mouseClick(Control<QWidget>(diagnose, 1039), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QWidget>(d, 1004), Qt::LeftButton);
    EXPECT_EQ(FindDialog("VelmoraDiagnose"), nullptr);

    QTest::mouseClick(Control<QWidget>(d, 1005), Qt::LeftButton);
    QApplication::processEvents();
    QMainWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* frame = qobject_cast<QMainWindow*>(w); frame && frame->isVisible()) preview = frame;
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("High-frequency ECG analysisPrint preview"));
    EXPECT_FALSE(d->isVisible());  // stepped aside, its modal loop kept
    artefact::SavePng(preview->grab().toImage(), Artefact(QStringLiteral("hfecg-print-preview.png")));
    auto* closePreview = preview->findChild<QToolButton*>(QStringLiteral("preview_e300"));
    ASSERT_NE(closePreview, nullptr);
    closePreview->click();
    SettleDeletes();
    EXPECT_TRUE(d->isVisible());

    PrintAtOnce(d, 1006);
    Close(d);
  });
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(out.conclusion, u"Notched QRS in V1.");
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("Notched QRS in V1."))) << text.toStdString();
}

TEST_F(HfEcgDialog, StripScrollFollowsItsLineAndPageRules) {
  auto record = S0010();
  ASSERT_NE(record, nullptr);
  const fs::path path = WriteRecord(*record, "s0010_re.ecg");
  const int n = static_cast<int>(record->frameCount);
  const Outcome out = RunEntry(path, [&](QDialog* d) {
    auto* bar = Control<QScrollBar>(d, 1009);
    const int s = hfecgdlg::TheHfEcgView().stripFrames;
    ASSERT_GT(s, 0);
    EXPECT_EQ(bar->maximum(), (n - s) / 100);
    const int end = bar->maximum();
    ASSERT_GE(end, 20);
    struct Case {
      int from;
      QAbstractSlider::SliderAction action;
      int to;
    } cases[] = {
        {4, QAbstractSlider::SliderPageStepSub, 0},
        {15, QAbstractSlider::SliderPageStepSub, 5},
        {0, QAbstractSlider::SliderSingleStepSub, 0},
        {7, QAbstractSlider::SliderSingleStepSub, 6},
        {5, QAbstractSlider::SliderPageStepAdd, 15},
        // Fewer than 10 positions left: page right is refused, line right still moves by 1.
        {end - 5, QAbstractSlider::SliderPageStepAdd, end - 5},
        {end - 5, QAbstractSlider::SliderSingleStepAdd, end - 4},
        {end, QAbstractSlider::SliderSingleStepAdd, (end + 1) * 100 + s <= n ? end + 1 : end},
    };
    for (const Case& c : cases) {
      bar->setSliderPosition(c.from);
      ASSERT_EQ(hfecgdlg::TheHfEcgView().scrollPos, c.from);
      bar->triggerAction(c.action);
      EXPECT_EQ(bar->value(), c.to) << c.from << " action " << c.action;
      EXPECT_EQ(hfecgdlg::TheHfEcgView().scrollPos, c.to) << c.from << " action " << c.action;
    }
    Close(d);
  });
  EXPECT_TRUE(out.shown);
}

// Lead II loses one QRS (flattened), V2 and V6 keep it: the analysis counts a beat that has no R
// wave of lead II, so from there on the R index and the analysis' beat index differ by one. Each
// picked R wave still lists the counts of its own QRS.
TEST_F(HfEcgDialog, AQrsLeftOutOfLeadIIStillListsEachPickedQrsOwnCounts) {
  auto record = S0010();
  ASSERT_NE(record, nullptr);
  const fs::path full = WriteRecord(*record, "s0010_full.ecg");
  const Expected whole = Analyse(full);
  ASSERT_GT(whole.r.size(), 10u);
  const int removed = whole.r[4];
  // A straight line across the QRS, from 350 ms before to 350 ms after its R wave (P wave to T wave).
  const int a = record->samples[removed - 350][1], z = record->samples[removed + 350][1];
  for (int f = removed - 350; f <= removed + 350; ++f) {
    record->samples[f][1] = static_cast<int16_t>(a + (z - a) * (f - removed + 350) / 700);
  }
  const fs::path path = WriteRecord(*record, "s0010_gap.ecg");
  const Expected e = Analyse(path);
  ASSERT_EQ(e.r.size() + 1, whole.r.size()) << "lead II should miss exactly the flattened QRS";
  const int rate = 1000;
  // The fixture shows the fault: some R wave after the gap has counts other than the table entry
  // of its own index.
  bool differs = false;
  for (int i = 5; i < static_cast<int>(e.r.size()); ++i) {
    const int b = e.Paired(i, rate);
    ASSERT_EQ(b, i + 1) << i;
    for (int row = 0; row < kHfEcgRows; ++row) differs = differs || e.table[row][b] != e.table[row][i];
  }
  ASSERT_TRUE(differs);

  const Outcome out = RunEntry(path, [&](QDialog* d) {
    for (int i = 1; i < static_cast<int>(e.r.size()); ++i) {
      ClickFrame(d, e.r[static_cast<std::size_t>(i)] + 50, rate);
      ASSERT_EQ(Prop(d, "beatIndex"), i);
      EXPECT_EQ(Page(d)->property("pairedBeat").toInt(), e.Paired(i, rate)) << i;
      ExpectListShows(d, e, e.Paired(i, rate), "after the gap");
    }
    Close(d);
  });
  EXPECT_TRUE(out.shown);
}

// A scripted library on a five-minute record: R waves every 100 frames and a count of 5000, a
// full table and 3000 beats, the first 2000 of them far from every R wave. The dialog keeps the
// 2000 R waves its array holds, and an R wave whose beat lies past the table's 2000 entries has
// empty cells (AddressSanitizer builds see no read past either array).
TEST_F(HfEcgDialog, AScriptedLibraryReportingMoreThanTheArraysHoldIsBounded) {
  auto record = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
  record->sampleRate = 1000;
  record->frameCount = kEcgRecordMaxFrames;
  record->countsPerMillivolt = 1000;
  std::strcpy(record->recordNumber, "SCRIPT");
  const fs::path path = WriteRecord(*record, "scripted.ecg");
  hfecgdlg::HfEcgAnalysis scripted;
  scripted.detectR = [](ECGRECORD*, int* positions, int* count) {
    for (int i = 0; i < kHfEcgPositionCapacity; ++i) positions[i] = 100 * i + 1000;
    *count = 5000;
  };
  scripted.notchSlur = [](ECGRECORD*, int (*table)[kHfEcgRowLength]) {
    for (int row = 0; row < kHfEcgRows; ++row)
      for (int b = 0; b < kHfEcgRowLength; ++b) table[row][b] = row + b % 7;
  };
  scripted.lastBeats = [] {
    std::vector<int> beats(3000);
    for (int b = 0; b < 3000; ++b) beats[static_cast<std::size_t>(b)] = b < 2000 ? 290000 : 100 * (b - 2000) + 1000;
    return beats;
  };
  hfecgdlg::SetHfEcgAnalysis(scripted);
  const Outcome out = RunEntry(path, [&](QDialog* d) {
    EXPECT_EQ(Prop(d, "rCount"), kHfEcgPositionCapacity);
    EXPECT_EQ(Prop(d, "currentR"), 1100);
    EXPECT_EQ(Page(d)->property("pairedBeat").toInt(), -1);
    EXPECT_EQ(Cell(d, 0, 1), QString());
    // The last R wave the array holds can be picked; it has no beat either.
    const int last = 100 * (kHfEcgPositionCapacity - 1) + 1000;
    ClickFrame(d, last + 20, 1000);
    EXPECT_EQ(Prop(d, "beatIndex"), kHfEcgPositionCapacity - 1);
    EXPECT_EQ(Cell(d, 11, 2), QString());
    Close(d);
  });
  EXPECT_TRUE(out.shown);
}

TEST_F(HfEcgDialog, NoOrOneRWaveAndRefusedRecords) {
  auto record = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
  record->sampleRate = 1000;
  record->frameCount = 20000;
  record->countsPerMillivolt = 0;  // no scale: drawn flat, never divided by
  const fs::path flat = WriteRecord(*record, "flat.ecg");
  struct Case {
    int rCount;
    QString cell;
  } cases[] = {{0, QStringLiteral("0")}, {1, QString()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rCount);
    hfecgdlg::HfEcgAnalysis scripted;
    scripted.detectR = [c](ECGRECORD*, int* positions, int* count) {
      positions[0] = 5000;
      *count = c.rCount;
    };
    int runs = 0;
    scripted.notchSlur = [&runs](ECGRECORD*, int (*table)[kHfEcgRowLength]) {
      ++runs;
      table[0][0] = 9;
      table[0][1] = 9;
    };
    scripted.lastBeats = [] { return std::vector<int>{5000}; };
    hfecgdlg::SetHfEcgAnalysis(scripted);
    const Outcome out = RunEntry(flat, [&](QDialog* d) {
      EXPECT_EQ(Prop(d, "rCount"), c.rCount);
      EXPECT_EQ(Cell(d, 0, 1), c.cell);
      EXPECT_EQ(Cell(d, 11, 2), c.cell);
      ClickFrame(d, 5000, 1000);  // nothing can be picked
      EXPECT_EQ(Prop(d, "beatIndex"), 1);
      EXPECT_EQ(Prop(d, "currentR"), 0);
      Close(d);
    });
    EXPECT_TRUE(out.shown);
    EXPECT_EQ(runs, c.rCount == 0 ? 0 : 1);
  }

  // A missing file and a record of another lead set are refused with their texts.
  record->leadSet = 3;
  const fs::path other = WriteRecord(*record, "other-leads.ecg");
  struct Refusal {
    fs::path path;
    const char* text;
  } refusals[] = {{TestFolder("hfecg-dialog") / "missing.ecg", "The ECG record file does not exist!"},
                  {other, "Records of this lead set are not supported!"}};
  for (const Refusal& r : refusals) {
    const Outcome out = RunEntry(r.path, [](QDialog* d) {
      ADD_FAILURE() << "shown";
      d->done(2);
    });
    EXPECT_EQ(out.result, 2);
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].text, QString::fromLatin1(r.text));
    EXPECT_EQ(out.boxes[0].caption, QStringLiteral("High-frequency ECG analysis"));
    EXPECT_EQ(out.conclusion, u"Normal");
  }
}

// ---- text sweep ----

// The plug-in under each language name a host passes, with the product folder holding no texts
// of its own: the entry puts the shipped HFECGAnanlysis.ini and DiagnoseSet.ini in place, and the
// dialog, its page and the diagnosis dialog show every text, none cut by its control.
class HfEcgTextSweep : public testing::TestWithParam<const char*> {
protected:
  void SetUp() override { WriteSettings(); }
  void TearDown() override { platform::ui::SetMessageBoxHook({}); }
};

// Pictures and painted areas: logo, banner, strip, twelve-lead view.
const std::set<int> kHfEcgPictures = {1000, 1001, 1015, 1016};
const std::set<int> kDiagnosePictures = {1000, 1001, 1002};

TEST_P(HfEcgTextSweep, PluginPageAndDiagnosisDialog) {
  const char* language = GetParam();
  static const fs::path path = [] {
    auto record = S0010();
    return WriteRecord(*record, "sweep.ecg");
  }();
  holtertest::TextLookupRecorder texts;
  const Outcome out = RunEntry(path, [&](QDialog* d) {
    EXPECT_FALSE(d->windowTitle().isEmpty());
    EXPECT_EQ(holtertest::BlankControls(*d, kHfEcgPictures).join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_EQ(holtertest::CutTexts(*d).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
    auto* list = Control<QTableWidget>(d, 1013);
    for (int column = 1; column < 3; ++column) {
      EXPECT_FALSE(list->horizontalHeaderItem(column)->text().isEmpty()) << column;
    }
    holtertest::SaveSweepPicture(*d, language, "hfecg_plugin");
    QTimer::singleShot(0, [&] {
      QDialog* diagnose = FindDialog("VelmoraDiagnose");
      ASSERT_NE(diagnose, nullptr);
      EXPECT_FALSE(diagnose->windowTitle().isEmpty());
      EXPECT_EQ(holtertest::BlankControls(*diagnose, kDiagnosePictures).join(QLatin1Char(' ')).toStdString(), "");
      holtertest::SaveSweepPicture(*diagnose, language, "hfecg_diagnosis");
      QTest::mouseClick(Control<QWidget>(diagnose, 1039), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QWidget>(d, 1004), Qt::LeftButton);
    Close(d);
  }, u"Normal", language);
  EXPECT_TRUE(out.shown);
  EXPECT_NO_TEXT_MISSES(texts);
  EXPECT_TRUE(fs::exists(*plugin::ProductFolder(QString::fromLatin1(kProduct)) / "HFECGAnanlysis.ini"));
}

INSTANTIATE_TEST_SUITE_P(HostLanguages, HfEcgTextSweep,
                         testing::Values("Chinese", "English", "Russian", "France", "German", "Spanish", "Itanian",
                                         "Portuguese", "Polish", "Czech"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
