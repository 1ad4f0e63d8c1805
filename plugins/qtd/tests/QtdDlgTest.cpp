// The QT-dispersion dialog as a host opens it: the C entry loaded by name from the plug-in
// folder, on PTB s0010_re (12 leads at 1000 Hz) written as a packed record file, offscreen on
// 1920 x 1080 with real mouse events: the lists and first beat against QtdCalc, a T-end cursor
// grabbed, moved and dropped, beat picking, the caliper, the speed and gain menus, the doctor's
// advice and the printed report read back with pdfinfo, pdftotext, pdftoppm and zbarimg; short,
// beatless and missing records.
#include <EcgRecordFile/EcgRecordFile.h>
#include <QtdCalc/QtdCalc.h>
#include <VelmoraQTd/QtdView.h>
#include <VelmoraQTd/VelmoraQTd.h>

#include <PluginFrame/PluginTexts.h>
#include <SpecialAnalysisPlugins.h>
#include <platform/Library.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include "TwelveLeadRecord.h"
#include <PluginDialogTestKit.h>
#include <TextLookupRecorder.h>
#include <WindowTexts.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plugintest::Control;
using plugintest::FindDialog;
using plugintest::PrintAtOnce;
using plugintest::RunTool;
using plugintest::SettleDeletes;
using plugintest::TestFolder;
using qtddlg::TheQtdView;

const char* const kProduct = "TavrinNET";

QString Artefact(const QString& name) {
  QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
  return QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/") + name;
}

// The product folder without texts of its own (the entry puts the shipped ones in place).
void WriteSettings() {
  const fs::path folder = *plugin::ProductFolder(QString::fromLatin1(kProduct));
  fs::create_directories(folder);
  fs::remove(folder / "QTdAnanlysis.ini");
  std::ofstream(folder / "SystemSet.ini", std::ios::binary)
      << "[System]\nHospitalName=City Hospital\nSignature=Dr Interval\nECGPrintPaper=9\n";
}

std::unique_ptr<ECGRECORD> S0010() {
  std::string error;
  auto record = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
  EXPECT_NE(record, nullptr) << error;
  if (!record) return nullptr;
  std::strcpy(record->recordNumber, "QT2026");
  std::strcpy(record->patientName, "Ada Lovelace");
  record->sex = 0;
  record->age = 45;
  record->ageUnit = 'Y';
  record->examDate = 2026u << 16 | 12u << 8 | 19u;
  record->examTime = 9u << 16 | 5u << 8 | 7u;
  return record;
}

fs::path WriteRecord(const ECGRECORD& record, const char* name) {
  const fs::path path = TestFolder("qtd-dialog") / name;
  EXPECT_EQ(WritePackedEcgRecord(path.c_str(), &record), 0);
  return path;
}

// What QtdCalc finds on the record as the plug-in reads it back.
struct Expected {
  std::vector<int> r, onsets, ends;
  int meanRR = 0;
};

Expected Analyse(const fs::path& path) {
  auto record = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
  EXPECT_EQ(ReadPackedEcgRecord(path.c_str(), record.get()), 0);
  Expected e;
  CQtdCalc calc;
  e.r.resize(kQtdListCapacity);
  e.onsets.resize(kQtdListCapacity);
  e.ends.resize(kQtdListCapacity);
  int n = 0, q = 0, t = 0;
  calc.DetectRPosition(record.get(), e.r.data(), &n, e.meanRR);
  calc.DetectQTPosition(record.get(), e.onsets.data(), &q, e.ends.data(), &t);
  e.r.resize(static_cast<std::size_t>(n));
  e.onsets.resize(static_cast<std::size_t>(q));
  e.ends.resize(static_cast<std::size_t>(t));
  return e;
}

struct Outcome {
  int result = 0;
  std::u16string feature;
  std::u16string diagnosis;
  std::vector<platform::ui::MessageBoxRequest> boxes;
  bool shown = false;
};

// Runs the C entry loaded by name from the plug-in folder; `script` acts on the dialog.
Outcome RunEntry(const fs::path& path, const std::function<void(QDialog*, Outcome&)>& script,
                 const char* language = "English") {
  Outcome out;
  platform::Library library("VelmoraQTd", fs::path(QUENTA_PLUGIN_FOLDER));
  EXPECT_TRUE(library) << library.LastError();
  const auto entry = library.Function<ShowSpecialDlgFn>("ShowQtdDlg");
  EXPECT_NE(entry, nullptr);
  if (!entry) return out;
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
    out.boxes.push_back(request);
    return platform::ui::IDOK;
  });
  QTimer::singleShot(0, [&] {
    QDialog* d = FindDialog("VelmoraQTd");
    if (!d) return;
    out.shown = true;
    script(d, out);
    if (FindDialog("VelmoraQTd") == d) {
      ADD_FAILURE() << "the dialog is still open";
      d->done(2);
    }
  });
  std::vector<char16_t> feature(kSpecialTextCapacity, 0), diagnosis(kSpecialTextCapacity, 0);
  const std::u16string featureIn = u"Sinus rhythm", diagnosisIn = u"Normal";
  std::copy(featureIn.begin(), featureIn.end(), feature.begin());
  std::copy(diagnosisIn.begin(), diagnosisIn.end(), diagnosis.begin());
  out.result = entry(path.string().c_str(), feature.data(), diagnosis.data(), kProduct, language);
  out.feature = feature.data();
  out.diagnosis = diagnosis.data();
  platform::ui::SetMessageBoxHook({});
  QApplication::processEvents();
  return out;
}

void Close(QDialog* d) { QTest::mouseClick(Control<QWidget>(d, 1008), Qt::LeftButton); }

// Opens the menu of `button` and chooses the item reading `item`.
void ChooseFromMenu(QDialog* d, int button, const QString& item) {
  bool chosen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || chosen) return;
    for (QAction* a : menu->actions()) {
      if (a->text() == item) {
        chosen = true;
        menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    }
  });
  poll.start(20);
  QTest::mouseClick(Control<QWidget>(d, button), Qt::LeftButton);
  poll.stop();
  EXPECT_TRUE(chosen) << item.toStdString();
}

// A two-click move of the cursor at (x, y) of the plot by dx pixels.
// A pointer move delivered to the plot at once. Under a window manager QTest::mouseMove warps the
// real pointer, and the move event can then arrive after the next click.
void SendMove(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

void MoveCursor(QLabel* plot, QPoint at, int dx) {
  QTest::mouseClick(plot, Qt::LeftButton, {}, at);
  SendMove(plot, at + QPoint(dx / 2, 0));
  SendMove(plot, at + QPoint(dx, 0));
  QTest::mouseClick(plot, Qt::LeftButton, {}, at + QPoint(dx, 0));
}

class QtdDialog : public testing::Test {
protected:
  void SetUp() override { WriteSettings(); }
  void TearDown() override {
    platform::ui::SetPrinterSource({});
    platform::ui::SetMessageBoxHook({});
  }
};

// The dialog as it opens through its entry, offscreen and under a real window manager
// (VelmoraQTdDialogUnderWindowManager): a window without caption over the whole work area, every
// control of the layout shown inside it and on the screen, the close button top right, and a
// T-end cursor that follows the pointer between the two clicks.
TEST_F(QtdDialog, OpensOverTheWorkAreaWithEveryControlShown) {
  auto record = S0010();
  ASSERT_NE(record, nullptr);
  const fs::path path = WriteRecord(*record, "placed.ecg");
  const Outcome out = RunEntry(path, [&](QDialog* d, Outcome&) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    const QRect area = d->screen()->availableGeometry();
    // A window manager may place a window after it is mapped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->frameGeometry() == area; }, 3000));
    EXPECT_EQ(d->frameGeometry(), area);
    const QRect screen = d->screen()->geometry();
    for (const auto& [id, rect] : qtddlg::DialogLayout(d->size())) {
      if (id == 1009 || id == 1010) continue;  // the title band's pictures run under the close button
      SCOPED_TRACE(testing::Message() << "control " << id);
      QWidget* control = id == 0 ? d->findChild<QWidget*>(QStringLiteral("static_results")) : Control<QWidget>(d, id);
      ASSERT_NE(control, nullptr);
      EXPECT_TRUE(control->isVisible());
      const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
      EXPECT_TRUE(screen.contains(global));
      EXPECT_GE(control->width(), 20);
      EXPECT_GE(control->height(), 18);
    }
    QWidget* close = Control<QWidget>(d, 1008);
    const QRect closeRect(close->mapToGlobal(QPoint(0, 0)), close->size());
    EXPECT_LE(area.right() - closeRect.right(), 10);
    EXPECT_LE(closeRect.top() - area.top(), 10);
    // The crossing zones are found while the plot is drawn at its size: let the window manager's
    // last configure events arrive before they are used.
    QTest::qWait(100);
    QApplication::processEvents();
    // V1's T end picked up, moved 50 pixels right with no button held, kept where it is dropped.
    qtddlg::QtdView& view = TheQtdView();
    auto* plot = Control<QLabel>(d, 1007);
    const qtddlg::CrossingZone zone = view.zones[7][6];
    ASSERT_TRUE(zone.set);
    const double pps = d->property("perSample").toDouble();
    const QPoint at(d->property("plotOrigin").toInt() + static_cast<int>(pps * view.liveEnd[6]), (zone.top + zone.bottom) / 2);
    const int before = view.end[6];
    MoveCursor(plot, at, 50);
    EXPECT_GT(view.end[6], before);
    EXPECT_LE(view.end[6], std::min(view.dragLast, before + static_cast<int>(51 / pps)));
    // V3's T end dragged left past the onset stops 20 ms after it.
    const qtddlg::CrossingZone v3 = view.zones[9][8];
    ASSERT_TRUE(v3.set);
    MoveCursor(plot, QPoint(d->property("plotOrigin").toInt() + static_cast<int>(pps * view.liveEnd[8]), (v3.top + v3.bottom) / 2),
               -static_cast<int>(pps * (view.liveEnd[8] - view.onset)) - 40);
    EXPECT_EQ(view.end[8], view.onset + 20);
    QApplication::processEvents();
    artefact::SavePng(d->screen()->grabWindow(0).toImage(), Artefact(QStringLiteral("qtd-dialog-on-screen.png")));
    Close(d);
  });
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(out.result, 1);
}

TEST_F(QtdDialog, RealRecordTEndDragPickingCaliperMenusAndTheReportAgree) {
  auto record = S0010();
  ASSERT_NE(record, nullptr);
  const fs::path path = WriteRecord(*record, "s0010_re.ecg");
  const Expected e = Analyse(path);
  ASSERT_GT(e.r.size(), 30u);
  ASSERT_GT(e.onsets.size(), 30u);
  ASSERT_GT(e.ends.size(), 30u);
  const QString pdf = Artefact(QStringLiteral("qtd-report.pdf"));
  QFile::remove(pdf);
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  int v2Growth = 0;
  int qtdOnPanel = -1;

  const Outcome out = RunEntry(path, [&](QDialog* d, Outcome& o) {
    EXPECT_EQ(d->geometry(), d->screen()->availableGeometry());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("QT dispersion analysis"));
    EXPECT_EQ(Control<QAbstractButton>(d, 1000)->text(), QStringLiteral("Paper speed"));
    EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
    for (const auto& [id, rect] : qtddlg::DialogLayout(d->size())) {
      if (id == 1009 || id == 1010) continue;  // the title band's pictures run under the close button
      QWidget* control = id == 0 ? d->findChild<QWidget*>(QStringLiteral("static_results")) : Control<QWidget>(d, id);
      ASSERT_NE(control, nullptr) << id;
      EXPECT_EQ(control->geometry(), rect) << id;
      EXPECT_TRUE(control->isVisible()) << id;
      EXPECT_TRUE(d->rect().contains(control->geometry())) << id;
    }
    qtddlg::QtdView& view = TheQtdView();
    // The lists and the first beat are the library's for the record.
    ASSERT_EQ(view.rCount, static_cast<int>(e.r.size()));
    ASSERT_EQ(view.onsetCount, static_cast<int>(e.onsets.size()));
    ASSERT_EQ(view.endCount, static_cast<int>(e.ends.size()));
    EXPECT_TRUE(std::equal(e.r.begin(), e.r.end(), view.r.begin()));
    EXPECT_TRUE(std::equal(e.onsets.begin(), e.onsets.end(), view.onsets.begin()));
    EXPECT_TRUE(std::equal(e.ends.begin(), e.ends.end(), view.ends.begin()));
    EXPECT_EQ(view.selectedBeat, 1);
    EXPECT_EQ(view.selectedR, e.r[1]);
    EXPECT_EQ(view.onset, e.onsets[0]);
    EXPECT_EQ(view.liveOnset, e.onsets[0]);
    for (int k = 0; k < kEcgRecordLeads; ++k) EXPECT_EQ(view.end[static_cast<std::size_t>(k)], e.ends[0]) << k;
    EXPECT_EQ(view.dragFirst, (e.r[0] + e.r[1]) / 2);
    EXPECT_EQ(view.dragLast, e.onsets[1]);
    EXPECT_EQ(view.results.qtd, 0);
    EXPECT_EQ(view.results.rr, e.meanRR);
    EXPECT_EQ(view.results.qtMax, (e.ends[0] - e.onsets[0]) * 1000 / 1000);
    EXPECT_TRUE(d->property("marks").toBool());

    // Grab V2's T-end cursor on its crossing, move it 20 ms (2 pixels) right, drop it.
    auto* plot = Control<QLabel>(d, 1007);
    const int origin = d->property("plotOrigin").toInt();
    const double pps = d->property("perSample").toDouble();
    ASSERT_GT(pps, 0.0);
    const qtddlg::CrossingZone zone = view.zones[8][7];
    ASSERT_TRUE(zone.set);
    const QPoint at(origin + static_cast<int>(pps * e.ends[0]), (zone.top + zone.bottom) / 2);
    const int pixel = static_cast<int>(1 / pps + 0.5);  // samples per pixel (ms at 1000 Hz)
    QTest::mouseClick(plot, Qt::LeftButton, {}, at);
    EXPECT_EQ(d->property("grabbed").toInt(), 9);
    EXPECT_EQ(view.end[7], e.ends[0]);  // the grabbing click commits nothing
    SendMove(plot, at + QPoint(1, 0));
    const int dx = static_cast<int>(20 * pps + 0.5);  // 20 ms in pixels
    SendMove(plot, at + QPoint(dx, 0));
    EXPECT_EQ(view.end[7], e.ends[0]);  // following the mouse, not yet committed
    QTest::mouseClick(plot, Qt::LeftButton, {}, at + QPoint(dx, 0));
    EXPECT_EQ(d->property("grabbed").toInt(), 0);
    // The cursor went to the sample under the pointer: the first drag lands on the pixel grid.
    const int offset = view.scrollPos * view.scrollUnit;
    const int grid = static_cast<int>((at.x() + dx - origin) / pps) + offset;
    EXPECT_EQ(view.end[7], grid);
    EXPECT_GE(view.end[7] - e.ends[0], 20 - pixel);
    EXPECT_LE(view.end[7] - e.ends[0], 20 + pixel);
    // From the grid, a drag of 20 ms (two pixels) moves the T end by exactly 20 ms.
    {
      const QPoint from(origin + static_cast<int>(pps * (grid - offset)), at.y());
      QTest::mouseClick(plot, Qt::LeftButton, {}, from);
      ASSERT_EQ(d->property("grabbed").toInt(), 9);
      SendMove(plot, from + QPoint(1, 0));
      SendMove(plot, from + QPoint(dx, 0));
      QTest::mouseClick(plot, Qt::LeftButton, {}, from + QPoint(dx, 0));
      EXPECT_EQ(d->property("grabbed").toInt(), 0);
      EXPECT_EQ(view.end[7] - grid, 20);
    }
    v2Growth = view.end[7] - e.ends[0];
    for (int k = 0; k < kEcgRecordLeads; ++k) {
      if (k != 7) {
        EXPECT_EQ(view.end[static_cast<std::size_t>(k)], e.ends[0]) << k;
      }
    }
    EXPECT_EQ(view.results.qtMaxLead, QStringLiteral("V2"));
    EXPECT_EQ(view.results.qtd, v2Growth);
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("qtd-dialog-v2-moved.png")));
    qtdOnPanel = view.results.qtd;

    // The doctor's advice, three lines, through its dialog.
    QTimer::singleShot(50, [] {
      QDialog* advice = FindDialog("VelmoraQTd_advice");
      ASSERT_NE(advice, nullptr);
      EXPECT_EQ(advice->windowTitle(), QStringLiteral("Doctor's advice"));
      Control<QPlainTextEdit>(advice, 1004)->setPlainText(QStringLiteral("Advice one\nAdvice two\nAdvice three"));
      QTest::mouseClick(Control<QWidget>(advice, 1), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QWidget>(d, 1005), Qt::LeftButton);
    EXPECT_EQ(view.advice, QStringLiteral("Advice one\nAdvice two\nAdvice three"));
    // Printed at once on the PDF printer, with the values the panel shows.
    PrintAtOnce(d, 1012);


    // The onset cursor dragged past every T end stops 20 ms before the earliest.
    const qtddlg::CrossingZone onsetTop = view.zones[0][0];
    ASSERT_TRUE(onsetTop.set);
    MoveCursor(plot, QPoint(origin + static_cast<int>(pps * e.onsets[0]), (onsetTop.top + onsetTop.bottom) / 2),
               static_cast<int>(pps * (e.ends[0] - e.onsets[0])) + 30);
    EXPECT_EQ(view.onset, e.ends[0] - 20);
    EXPECT_EQ(view.results.qtMin, 20);

    // Beat picking in the marker strip: beat 3 by its heart; far from every R nothing.
    const int rate = 1000;
    const int px = view.px;
    auto heartX = [&](int r) { return static_cast<int>(static_cast<double>(r) * view.speed * px / rate) + 22; };
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(heartX(e.r[3]), 18));
    EXPECT_EQ(view.selectedBeat, 3);
    EXPECT_EQ(view.onset, e.onsets[2]);
    EXPECT_EQ(view.end[0], e.ends[2]);
    EXPECT_EQ(view.dragFirst, e.ends[1]);
    EXPECT_EQ(view.dragLast, e.onsets[3]);
    const int between = (e.r[4] + e.r[5]) / 2;
    if (e.r[5] - e.r[4] > 2 * 160) {
      QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(heartX(between), 18));
      EXPECT_EQ(view.selectedBeat, 3);
    }
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(heartX(e.r[0]), 18));
    EXPECT_EQ(view.selectedBeat, 3);  // R 0 is never a beat

    // Caliper: 100 pixels across, then straight up and down.
    QTest::mouseClick(Control<QWidget>(d, 1003), Qt::LeftButton);
    o.boxes.clear();
    // It starts on the onset cursor's line, which it does not pick up.
    const qtddlg::CrossingZone onsetZone = view.zones[0][5];
    ASSERT_TRUE(onsetZone.set);
    const QPoint from(origin + static_cast<int>(pps * view.liveOnset), (onsetZone.top + onsetZone.bottom) / 2);
    QTest::mouseClick(plot, Qt::LeftButton, {}, from);
    EXPECT_EQ(d->property("caliperState").toInt(), 1);
    EXPECT_EQ(d->property("grabbed").toInt(), 0);
    SendMove(plot, from + QPoint(50, 0));
    SendMove(plot, from + QPoint(100, 0));
    EXPECT_TRUE(d->property("caliperText").toString().startsWith(QStringLiteral("Time difference")))
        << d->property("caliperText").toString().toStdString();
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("qtd-dialog-caliper.png")));
    QTest::mouseClick(plot, Qt::LeftButton, {}, from + QPoint(100, 0));
    ASSERT_EQ(o.boxes.size(), 1u);
    EXPECT_EQ(view.onset, e.onsets[2]);
    EXPECT_TRUE(o.boxes[0].text.contains(QStringLiteral("Time difference:  1000.00 ms"))) << o.boxes[0].text.toStdString();
    EXPECT_TRUE(o.boxes[0].text.contains(QStringLiteral("Heart rate:  60 bpm"))) << o.boxes[0].text.toStdString();
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(500, 200));
    SendMove(plot, QPoint(500, 240));
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(500, 240));
    ASSERT_EQ(o.boxes.size(), 2u);
    EXPECT_TRUE(o.boxes[1].text.contains(QStringLiteral("Time difference:  0.00 ms"))) << o.boxes[1].text.toStdString();
    EXPECT_TRUE(o.boxes[1].text.contains(QStringLiteral("Amplitude difference:  1.00 mV"))) << o.boxes[1].text.toStdString();
    EXPECT_FALSE(o.boxes[1].text.contains(QStringLiteral("Heart rate"))) << o.boxes[1].text.toStdString();
    // The right button switches the caliper off.
    QTest::mouseClick(plot, Qt::RightButton, {}, QPoint(500, 240));
    EXPECT_FALSE(Control<QAbstractButton>(d, 1003)->isChecked());

    // Speed resets the view to the start; gain keeps it.
    auto* bar = Control<QScrollBar>(d, 1006);
    bar->setSliderPosition(5);
    EXPECT_EQ(view.scrollPos, 5);
    ChooseFromMenu(d, 1001, QStringLiteral("20mm/mV"));
    EXPECT_EQ(view.gain, 20);
    EXPECT_EQ(view.scrollPos, 5);
    ChooseFromMenu(d, 1000, QStringLiteral("50mm/s"));
    EXPECT_EQ(view.speed, 50.0f);
    EXPECT_EQ(view.scrollPos, 0);
    EXPECT_EQ(bar->value(), 0);
    // Line right at the end of the recording stays: the shown samples would run past it.
    bar->setSliderPosition(bar->maximum());
    const int last = view.scrollPos;
    EXPECT_GT((last + 1) * 100 + view.shownSamples, static_cast<int>(record->frameCount));
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.scrollPos, last);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view.scrollPos, last - 1);
    // Page left from 5 goes to 0.
    bar->setSliderPosition(5);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(view.scrollPos, 0);
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("qtd-dialog-50mms.png")));
    Close(d);
  });
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(out.result, 1);
  // No texts: the host's buffers come back as they went.
  EXPECT_EQ(out.feature, u"Sinus rhythm");
  EXPECT_EQ(out.diagnosis, u"Normal");

  ASSERT_TRUE(QFile::exists(pdf));
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841\\.\\d+|842) x 595(\\.\\d+)? pts \\(A4\\)"))))
      << info.toStdString();
  const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("City Hospital QT dispersion report"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Record no.:QT2026"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Doctor's signature:Dr Interval"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("QTmax\\(V2\\):\\s+\\d+ms")))) << text.toStdString();
  // QTd is V2's growth: 20 ms less what the pixel grid takes (at most one pixel's worth).
  EXPECT_EQ(qtdOnPanel, v2Growth);
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("QTd:\\s+%1ms\\n").arg(v2Growth)))) << text.toStdString();
  // The advice: three lines under its heading, each on its own line and indented.
  const QStringList lines = text.split(QLatin1Char('\n'));
  int heading = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].trimmed().endsWith(QStringLiteral("Doctor's advice"))) heading = i;
  }
  ASSERT_GE(heading, 0) << text.toStdString();
  QStringList advice;
  for (int i = heading + 1; i < lines.size() && advice.size() < 3; ++i) {
    const int at = lines[i].indexOf(QStringLiteral("Advice "));
    if (at >= 0) {
      advice << lines[i].mid(at).trimmed();
      EXPECT_GT(at, lines[heading].indexOf(QStringLiteral("Doctor's advice"))) << "indented: " << lines[i].toStdString();
    }
  }
  EXPECT_EQ(advice, QStringList({QStringLiteral("Advice one"), QStringLiteral("Advice two"), QStringLiteral("Advice three")}));
  const QString top = Artefact(QStringLiteral("qtd-report-top"));
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                       QStringLiteral("-x"), QStringLiteral("5400"), QStringLiteral("-y"),
                                       QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("1616"),
                                       QStringLiteral("-H"), QStringLiteral("500"), QStringLiteral("-singlefile"), pdf,
                                       top});
  const QString decoded = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), top + ".png"});
  EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-128:QT2026"))) << decoded.toStdString();
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf, Artefact(QStringLiteral("qtd-report-page"))});
}

TEST_F(QtdDialog, ShortBeatlessAndMissingRecords) {
  auto record = S0010();
  ASSERT_NE(record, nullptr);
  // Eight seconds: beats but no QT detection, so no cursors and no marks.
  record->frameCount = 8000;
  const fs::path shortPath = WriteRecord(*record, "short.ecg");
  Outcome out = RunEntry(shortPath, [](QDialog* d, Outcome&) {
    const qtddlg::QtdView& view = TheQtdView();
    EXPECT_GT(view.rCount, 2);
    EXPECT_EQ(view.onsetCount, 0);
    EXPECT_EQ(view.endCount, 0);
    EXPECT_FALSE(d->property("marks").toBool());
    EXPECT_EQ(view.results.qtd, 0);
    // A press where a cursor would be grabs nothing.
    QTest::mouseClick(Control<QWidget>(d, 1007), Qt::LeftButton, {}, QPoint(d->property("plotOrigin").toInt(), 200));
    EXPECT_EQ(d->property("grabbed").toInt(), 0);
    Close(d);
  });
  EXPECT_EQ(out.result, 1);

  // A flat record with a single spike: at most one R wave, no beat selected, nothing divided by 0.
  std::memset(record->samples, 0, sizeof(record->samples));
  record->frameCount = 20000;
  for (int f = 5000; f < 5030; ++f) {
    for (int c = 0; c < kEcgRecordLeads; ++c) record->samples[f][c] = static_cast<int16_t>(300 - 20 * std::abs(f - 5015));
  }
  const fs::path onePath = WriteRecord(*record, "one.ecg");
  out = RunEntry(onePath, [](QDialog* d, Outcome&) {
    const qtddlg::QtdView& view = TheQtdView();
    EXPECT_LE(view.rCount, 1);
    EXPECT_EQ(view.selectedBeat, -1);
    EXPECT_EQ(view.results.qtcMax, 0);
    EXPECT_EQ(view.results.qtdr, 0);
    QTest::mouseClick(Control<QWidget>(d, 1007), Qt::LeftButton, {}, QPoint(100, 18));
    EXPECT_EQ(view.selectedBeat, -1);
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("qtd-dialog-one-spike.png")));
    Close(d);
  });
  EXPECT_EQ(out.result, 1);

  out = RunEntry(TestFolder("qtd-dialog") / "missing.ecg", [](QDialog*, Outcome&) {});
  EXPECT_FALSE(out.shown);
  EXPECT_EQ(out.result, 2);
  ASSERT_EQ(out.boxes.size(), 1u);
  EXPECT_EQ(out.boxes[0].text, QStringLiteral("The ECG record file does not exist!"));
  EXPECT_EQ(out.boxes[0].caption, QStringLiteral("QT dispersion analysis"));
}

// The menus under the Russian host: their items in Russian units, the current value as the
// default item; the preview shows in the dialog's place and gives it back when closed.
TEST_F(QtdDialog, RussianMenusKeepTheCurrentItemAsDefaultAndThePreviewClosesBack) {
  auto record = S0010();
  ASSERT_NE(record, nullptr);
  const fs::path path = WriteRecord(*record, "s0010_ru.ecg");
  const QString pdf = Artefact(QStringLiteral("qtd-report-preview.pdf"));
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  const Outcome out = RunEntry(path, [](QDialog* d, Outcome&) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Анализ дисперсии QT"));
    struct Menu {
      int button;
      QStringList items;
      int current;
    };
    const Menu menus[] = {{1000, {QStringLiteral("12.5мм/с"), QStringLiteral("25мм/с"), QStringLiteral("50мм/с")}, 1},
                          {1001, {QStringLiteral("5мм/мВ"), QStringLiteral("10мм/мВ"), QStringLiteral("20мм/мВ")}, 1}};
    for (const Menu& m : menus) {
      QStringList seen;
      QString byDefault;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions()) seen << a->text();
        if (menu->defaultAction()) byDefault = menu->defaultAction()->text();
        menu->close();
      });
      poll.start(20);
      QTest::mouseClick(Control<QWidget>(d, m.button), Qt::LeftButton);
      poll.stop();
      EXPECT_EQ(seen, m.items) << m.button;
      EXPECT_EQ(byDefault, m.items[m.current]) << m.button;
    }
    // Nothing chosen: speed, gain and view as they were.
    EXPECT_EQ(TheQtdView().speed, 25.0f);
    EXPECT_EQ(TheQtdView().gain, 10);
    ChooseFromMenu(d, 1000, QStringLiteral("12.5мм/с"));
    EXPECT_EQ(TheQtdView().speed, 12.5f);

    // The preview in the dialog's place (the dialog hidden, its modal loop kept); closing it
    // gives the dialog back.
    QTest::mouseClick(Control<QWidget>(d, 1011), Qt::LeftButton);
    QApplication::processEvents();
    QMainWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* frame = qobject_cast<QMainWindow*>(w); frame && frame->isVisible()) preview = frame;
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Анализ дисперсии QT"));
    EXPECT_FALSE(d->isVisible());
    artefact::SavePng(preview->grab().toImage(), Artefact(QStringLiteral("qtd-print-preview.png")));
    auto* closePreview = preview->findChild<QToolButton*>(QStringLiteral("preview_e300"));
    ASSERT_NE(closePreview, nullptr);
    closePreview->click();
    SettleDeletes();
    EXPECT_TRUE(d->isVisible());
    Close(d);
  }, "Russian");
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(out.result, 1);
}

// ---- text sweep ----

// The plug-in under each language name a host passes, with the product folder holding no texts
// of its own: the entry puts the shipped QTdAnanlysis.ini in place, every key is found in the
// language's section, and the dialog and its doctor's advice dialog show every text, none cut by
// its control.
class QtdTextSweep : public testing::TestWithParam<const char*> {
protected:
  void SetUp() override { WriteSettings(); }
  void TearDown() override { platform::ui::SetMessageBoxHook({}); }
};

// Pictures and painted areas: logo, banner, the twelve-lead plot.
const std::set<int> kQtdPictures = {1009, 1010, 1007};

TEST_P(QtdTextSweep, DialogAndDoctorsAdvice) {
  const char* language = GetParam();
  static const fs::path path = [] {
    auto record = S0010();
    return WriteRecord(*record, "sweep.ecg");
  }();
  holtertest::TextLookupRecorder texts;
  const Outcome out = RunEntry(path, [&](QDialog* d, Outcome&) {
    EXPECT_FALSE(d->windowTitle().isEmpty());
    EXPECT_EQ(holtertest::BlankControls(*d, kQtdPictures).join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_EQ(holtertest::CutTexts(*d).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
    holtertest::SaveSweepPicture(*d, language, "qtd_dialog");
    bool adviceSeen = false;
    QTimer::singleShot(50, [&] {
      QDialog* advice = FindDialog("VelmoraQTd_advice");
      ASSERT_NE(advice, nullptr);
      adviceSeen = true;
      EXPECT_FALSE(advice->windowTitle().isEmpty());
      EXPECT_EQ(holtertest::BlankControls(*advice).join(QLatin1Char(' ')).toStdString(), "");
      EXPECT_EQ(holtertest::CutTexts(*advice).join(QLatin1Char(' ')).toStdString(), "")
          << "texts wider than their control";
      holtertest::SaveSweepPicture(*advice, language, "qtd_advice");
      QTest::mouseClick(Control<QWidget>(advice, 2), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QWidget>(d, 1005), Qt::LeftButton);
    EXPECT_TRUE(adviceSeen);
    Close(d);
  }, language);
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(out.result, 1);
  EXPECT_NO_TEXT_MISSES(texts);
  EXPECT_TRUE(fs::exists(*plugin::ProductFolder(QString::fromLatin1(kProduct)) / "QTdAnanlysis.ini"));
}

INSTANTIATE_TEST_SUITE_P(HostLanguages, QtdTextSweep,
                         testing::Values("Chinese", "English", "Russian", "France", "German", "Spanish", "Itanian",
                                         "Italian", "Portuguese", "Polish", "Czech"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
