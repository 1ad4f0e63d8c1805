// The FCG dialog as a host reaches it: the C entry ShowFcgDlg loaded by name from the program
// folder, offscreen on 1920 x 1080 at 96 dpi, with the shipped texts and layout. The recording
// is MIT-BIH 100 (MLII as II, V5 as V5) resampled to 500 Hz and written as a packed ECG record
// file. Segments, the curves against FcgCalc on the same buffers, the spectrum's harmonic of the
// annotated heart rate, scale buttons, enlarging by double-click, the diagnosis text reaching
// the printed page (PDF checked with pdfinfo, pdftotext, pdftoppm and zbarimg), a shorter record
// after a longer one, unusable rates, and the system language steering units and fonts.
// The WFDB reader names a parameter like a Qt keyword: it comes before any Qt header.
#include <Wfdb.h>

#include <RecordingPaintDevice.h>
#include <TextLookupRecorder.h>
#include <WindowPlacement.h>
#include <WindowTexts.h>

#include <VelmoraFCG/FcgPlot.h>
#include <VelmoraFCG/FcgState.h>
#include <VelmoraFCG/VelmoraFCG.h>

#include <EcgRecordFile/EcgRecordFile.h>
#include <FcgCalc/FcgCalc.h>
#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/ReportLines.h>
#include <SpecialAnalysisPlugins.h>
#include <platform/Library.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

// Names the product folder that the settings, texts and pictures are put in. RunFcgEntry passes
// the same name to the entry as a literal, so the two must stay equal or the plug-in would look in
// another folder.
const QString kFcgProduct = QStringLiteral("TavrinNET");

QString FcgArtefact(const QString& name) {
  QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
  return QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/") + name;
}

// Waits up to two minutes for the tool and returns its standard output only. A tool that cannot be
// started fails the expectation and yields an empty string; the exit code is not looked at, so
// callers judge the output itself.
QString FcgRunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The stream is a temporary, so the file is flushed and closed before the function returns and the
// plug-in can read it at once. Binary mode keeps the line ends as given.
void FcgWriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The product folder: SystemSet.ini, and no texts of its own (the entry puts the shipped ones in
// place).
void FcgWriteSettings(const std::string& language) {
  const fs::path folder = *plugin::ProductFolder(kFcgProduct);
  // Removing both text files before each test makes the entry put its own in place again, whatever
  // an earlier test left behind.
  fs::remove(folder / "FCGAnanlysis.ini");
  fs::remove(folder / "DiagnoseSet.ini");
  // The hospital name and the signature come back in the printed report's text. With an empty
  // language the Language key is left out altogether, not written empty.
  FcgWriteFile(folder / "SystemSet.ini", "[System]\nHospitalName=City Hospital\nSignature=Dr Rhythm\nECGPrintPaper=9\n" +
                                             (language.empty() ? std::string() : "Language=" + language + "\n"));
}

fs::path FcgTestFolder() {
  // The process id keeps test programs running at the same time from overwriting each other's
  // records.
  const fs::path dir = fs::temp_directory_path() / ("fcg-dialog-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// Record 100's two leads at 500 Hz (MLII, V5; less the ADC zero), read once.
struct Mit100 {
  // Both leads share one index: element i of each is the same instant, i / 500 seconds into the
  // recording. The values are in ADC units, which FcgWriteRecord declares as 200 to the millivolt.
  std::vector<int32_t> ii, v5;
  std::vector<int64_t> beats;  // annotated beats, at 500 Hz
};

const Mit100& Mit100At500() {
  // The static is filled on the first call and shared by every later one, so reading and
  // resampling are paid for once per process.
  static const Mit100 data = [] {
    Mit100 d;
    const fs::path hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea";
    wfdb::Header header;
    std::vector<std::vector<int32_t>> leads;
    std::string error;
    // 300000 frames at 500 Hz last 600 seconds, which is 216000 samples at 360 Hz. The ten samples
    // on top give the resampling some input past the last frame wanted.
    const int64_t source = 300000 * 360 / 500 + 10;
    EXPECT_TRUE(wfdb::ReadSignals(hea, &header, &leads, &error, 0, source)) << error;
    // After a failed read the vectors stay empty. FcgWriteRecord then writes zeros for the missing
    // samples and does not index past their end.
    if (leads.size() < 2) return d;
    for (auto& lead : leads) {
      for (int32_t& v : lead) v -= 1024;
    }
    d.ii = wfdb::Resample(leads[0], 360, 500);
    d.v5 = wfdb::Resample(leads[1], 360, 500);
    std::vector<wfdb::Annotation> annotations;
    EXPECT_TRUE(wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "100.atr", &annotations, &error)) << error;
    for (const wfdb::Annotation& a : annotations) {
      // Only beat codes are kept, since the annotation file also marks other events. The positions
      // are moved to the 500 Hz time base so that they can be compared with segment limits counted
      // in frames.
      if (wfdb::IsBeatCode(a.code)) d.beats.push_back(wfdb::ResampleIndex(a.sample, 360, 500));
    }
    return d;
  }();
  return data;
}

// A packed record of `frames` frames of record 100 (or of a constant where `constant` is set),
// at `rate` Hz, 200 units per millivolt, record number "12345".
fs::path FcgWriteRecord(const char* name, int frames, int rate = 500, uint8_t leadSet = 0, int constant = 0) {
  auto rec = std::make_unique<ECGRECORD>();
  // Everything not set below, including all leads other than II and V5, is zero in the file.
  std::memset(static_cast<void*>(rec.get()), 0, sizeof(ECGRECORD));
  rec->kind = kEcgRecordKindEcg;
  rec->recordSize = kEcgRecordSize;
  rec->sampleRate = static_cast<uint16_t>(rate);
  rec->countsPerMillivolt = 200;
  rec->frameCount = static_cast<uint32_t>(frames);
  rec->leadSet = leadSet;
  // Date and time are packed with the year and the hour in the upper 16 bits: here 2026-12-19 and
  // 09:30:00, the form in which the printed page is expected to show them.
  rec->examDate = 2026 << 16 | 12 << 8 | 19;
  rec->examTime = 9 << 16 | 30 << 8;
  std::strcpy(rec->recordNumber, "12345");
  std::strcpy(rec->patientName, "Ada Lovelace");
  rec->sex = 0;
  rec->age = 69;
  rec->ageUnit = 'Y';
  const Mit100& mit = Mit100At500();
  for (int f = 0; f < frames; ++f) {
    const std::size_t i = static_cast<std::size_t>(f);
    // A non-zero constant replaces the recording, with the sign turned for V5 so that swapped
    // leads would show. Frames past the end of the recording become zero.
    rec->samples[f][fcg::kLeadII] = static_cast<int16_t>(constant ? constant : (i < mit.ii.size() ? mit.ii[i] : 0));
    rec->samples[f][fcg::kLeadV5] = static_cast<int16_t>(constant ? -constant : (i < mit.v5.size() ? mit.v5[i] : 0));
  }
  const fs::path path = FcgTestFolder() / name;
  EXPECT_EQ(WritePackedEcgRecord(path.c_str(), rec.get()), 0);
  // The packed size follows from the frame count, so this catches a record written at its full,
  // unpacked size or with the wrong number of frames.
  EXPECT_EQ(fs::file_size(path), PackedEcgRecordSize(static_cast<std::size_t>(frames)));
  return path;
}

QDialog* FcgFindDialog(const char* name) {
  // Looks only at visible top-level windows, as a closed dialog may still exist for a while. The
  // result is null when no such window is up, which RunFcgEntry relies on to tell whether the
  // dialog was closed.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return qobject_cast<QDialog*>(w);
  }
  return nullptr;
}

// Controls are addressed by the numeric ids that also key fcg::DialogLayout, for instance 1003 for
// the segment box and 1016 for the chart area.
template <class T = QWidget>
T* FcgControl(QWidget* dialog, int id) {
  return platform::ui::FindChildById<T>(dialog, id);
}

// Sends a real click to the middle of the button. The call returns after the button's handler has
// run, so a press that opens a modal dialog blocks until that dialog closes; whatever has to act
// on it must be queued beforehand. A missing button ends only this helper, not the calling script.
void FcgPress(QWidget* d, int id) {
  auto* button = FcgControl<QAbstractButton>(d, id);
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
}

// The dialog publishes how often it has drawn its charts as a property. Tests compare the number
// before and after an action, because the count at opening is not fixed; without the property it
// reads as 0.
int Draws(QWidget* d) { return d->property("chartDraws").toInt(); }

// What the host gets back from one call: the return value, both text buffers after the call, and
// the message boxes in the order they were requested.
struct FcgOutcome {
  int result = 0;
  QString feature;
  QString conclusion;
  std::vector<platform::ui::MessageBoxRequest> boxes;
};

// Runs the C entry loaded by name from the program folder; `script` acts on the dialog once it
// shows and closes it.
FcgOutcome RunFcgEntry(const fs::path& path, const char* language, const std::function<void(QDialog*)>& script) {
  FcgOutcome out;
  // The library object has to outlive the call of the entry, so it stays in this scope until the
  // outcome is complete.
  platform::Library library("VelmoraFCG", fs::path(QUENTA_PLUGIN_FOLDER));
  EXPECT_TRUE(library) << library.LastError();
  const auto entry = library.Function<ShowSpecialDlgFn>("ShowFcgDlg");
  EXPECT_NE(entry, nullptr);
  if (!entry) return out;
  // Message boxes are recorded and answered with Yes at once, so none waits for a user. The
  // closing question of the diagnosis dialog depends on this answer.
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
    out.boxes.push_back(request);
    return platform::ui::IDYES;
  });
  bool shown = false;
  // Queued before the entry is called, because the entry blocks in the dialog's own event loop;
  // the shot fires inside that loop. When the entry refuses the record no dialog is found and the
  // script is not run.
  QTimer::singleShot(0, [&] {
    QDialog* d = FcgFindDialog("VelmoraFCG");
    if (!d) return;
    shown = true;
    script(d);
    // A script that forgets to close the dialog, or leaves early through a failed ASSERT, would
    // keep the entry blocked for good. The dialog is closed here and the test marked as failed.
    if (FcgFindDialog("VelmoraFCG") == d) {
      ADD_FAILURE() << "the dialog is still open";
      d->done(platform::ui::IDCANCEL);
    }
  });
  // Both buffers have the full capacity agreed with the host and start as zeros, so the short
  // texts copied in are terminated. They serve as input and output alike.
  std::vector<char16_t> feature(kSpecialTextCapacity, u'\0');
  std::vector<char16_t> diagnosis(kSpecialTextCapacity, u'\0');
  std::u16string f = u"Sinus rhythm", c = u"Normal";
  std::copy(f.begin(), f.end(), feature.begin());
  std::copy(c.begin(), c.end(), diagnosis.begin());
  out.result = entry(path.c_str(), feature.data(), diagnosis.data(), "TavrinNET", language);
  out.feature = QString::fromUtf16(feature.data());
  out.conclusion = QString::fromUtf16(diagnosis.data());
  // The hook refers to the local outcome, so it must be gone before this function returns.
  platform::ui::SetMessageBoxHook({});
  // If no dialog's event loop ran, the single shot is still pending and holds references to locals
  // of this function. It has to fire now, finding no dialog, and not in a later test.
  if (!shown) QApplication::processEvents();
  return out;
}

// Each test starts with settings that name no language. The printer source and the message box
// hook outlive a test, so they are reset in TearDown, which also runs after a failed assertion.
class FcgDialog : public testing::Test {
protected:
  void SetUp() override { FcgWriteSettings(""); }
  void TearDown() override {
    platform::ui::SetPrinterSource({});
    platform::ui::SetMessageBoxHook({});
  }
};

// The six curves of a drawing, in chart order.
std::vector<RecordedOp> FcgCurves(const RecordingPaintDevice& device) {
  std::vector<RecordedOp> out;
  for (const RecordedOp& op : device.Ops()) {
    // A curve is told from axes and frames by its pure blue pen alone. The order is that in which
    // DrawCharts paints, and callers index the result by chart number.
    if (op.kind == RecordedOp::Polygon && op.pen.color() == QColor(0, 0, 255)) out.push_back(op);
  }
  return out;
}

// Checks the drawing of the dialog's current segment against FcgCalc called here on the same
// buffers; returns the II spectrum.
std::vector<float> ExpectCurvesFollowFcgCalc(QLabel* area, int segment) {
  // The test reads the plug-in's state directly. This works only as long as the loaded library and
  // the test program share one instance of it.
  fcg::FcgState& s = fcg::TheFcgState();
  short* ii = s.segmentII.data();
  short* v5 = s.segmentV5.data();
  const QSize size = area->contentsRect().size();
  RecordingPaintDevice device(size.width(), size.height(), 96);
  {
    platform::ui::DeviceContext dc(&device);
    // Draws the charts a second time, into a recorder of the same size as the label, so that the
    // points can be read as numbers. A return of 0 means that the calculation succeeded; an
    // unusable rate gives 1.
    EXPECT_EQ(CPlotFcgCalc().DrawCharts(dc, RECT{0, 0, size.width(), size.height()}, ii, v5), 0);
  }
  const std::vector<RecordedOp> curves = FcgCurves(device);
  EXPECT_EQ(curves.size(), 6u) << segment;
  // Without six curves the indexing below would run out of range. The empty result then fails the
  // caller's size check as well.
  if (curves.size() != 6u) return {};
  // 4 and 3 are the screen's pixels per millimetre across and down, the values expected in
  // screenPx and screenPy.
  const std::array<RECT, 6> cells = CPlotFcgCalc::ChartCells(RECT{0, 0, size.width(), size.height()}, 4, 3);
  ECGRECORD* rec = s.plugin.record.get();
  CFcgCalc calc;
  std::vector<float> a(256), b(256);
  int count = 0;
  // Rebuilds one curve from its values: aMm shifts it right, zeroMm places its zero line below the
  // chart's origin, k is pixels per unit, and top and bottom are limits relative to the origin.
  // The ASSERT leaves only the lambda, but keeps the loop from reading past a curve with too few
  // points.
  auto expectPoints = [&](int chart, const float* v, int n, int widthMm, int aMm, int zeroMm, float k, int top,
                          int bottom, bool clipFirst) {
    const POINT o = CPlotFcgCalc::ScreenOrigin(cells[chart], widthMm, 4, 3);
    const QPolygonF& p = curves[chart].points;
    ASSERT_EQ(p.size(), n) << segment << " chart " << chart;
    // The plot is 73.5 mm wide in the 81 mm charts and 72 mm in the others. A spectrum of 103
    // values gets 294 / 103 = 2.854 pixels per point, so point 10 lies 28 pixels to the right: the
    // position is cut, not rounded, and the drawing must do the same.
    const float step = static_cast<float>((widthMm == 81 ? 73.5 : 72.0) * 4) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      int y = CPlotFcgCalc::CurveY(o.y + zeroMm * 3, v[i], k);
      // INT_MAX as bottom stands for no limit and is not added to the origin, which would
      // overflow. The open top is INT_MIN / 2 for the same reason. With clipFirst false the first
      // point stays where its value puts it, even outside the limits.
      if (i > 0 || clipFirst) y = std::clamp(y, o.y + top, bottom == INT_MAX ? INT_MAX : o.y + bottom);
      EXPECT_EQ(p[i].x(), o.x + aMm * 4 + static_cast<int>(static_cast<float>(i) * step)) << chart << " " << i;
      EXPECT_EQ(p[i].y(), y) << segment << " chart " << chart << " point " << i;
    }
  };
  POWERSPECTRUM flags{};
  calc.PowerSpectrum(rec, 3, ii, fcg::kSegmentFrames, 500, 1, a.data(), b.data(), &count, &flags);
  // Bins are 100 / 512 Hz apart, so 103 of them reach from 0 to about 19.9 Hz.
  EXPECT_EQ(count, 103);
  // Copied now, because the same two buffers are filled again for V5 and the later charts.
  std::vector<float> iiSpectrum(a.begin(), a.begin() + 103);
  expectPoints(0, a.data(), count, 81, 0, 30, CPlotFcgCalc::SpectrumFactor(3, s.iiScale, 200), 0, INT_MAX, true);
  // The marks of the II spectrum: each sign right after its name.
  const std::vector<QString> texts = device.Texts();
  // Values and names are paired by position, so both arrays must keep the same order. The search
  // takes the first text equal to a name, which belongs to the II spectrum as it is drawn first.
  const int values[] = {flags.firstPeakRatio, flags.spacingIrregular, flags.firstPeakLow,
                        flags.harmonicsLow,   flags.laterPeakHigher,  flags.peaksHigh};
  const char* const names[] = {"H", "U", "N", "A", "A5", "Ra"};
  for (int m = 0; m < 6; ++m) {
    const auto it = std::find(texts.begin(), texts.end(), QString::fromLatin1(names[m]));
    EXPECT_TRUE(it != texts.end() && it + 1 != texts.end() &&
                *(it + 1) == (values[m] ? QStringLiteral("+") : QStringLiteral("-")))
        << segment << " " << names[m];
  }
  POWERSPECTRUM v5Flags{};
  calc.PowerSpectrum(rec, 3, v5, fcg::kSegmentFrames, 500, 2, a.data(), b.data(), &count, &v5Flags);
  expectPoints(1, a.data(), count, 81, 0, 30, CPlotFcgCalc::SpectrumFactor(3, s.v5Scale, 200), 0, INT_MAX, true);
  int flag = 0;
  calc.RF(rec, 3, ii, v5, fcg::kSegmentFrames, 500, a.data(), b.data(), &count, &flag);
  // 75 pixels per unit are 25 mm at 3 pixels per millimetre. This curve has no limits, so values
  // may leave the plot.
  expectPoints(2, a.data(), count, 81, 0, 30, 75.0f, INT_MIN / 2, INT_MAX, false);
  const auto rf = std::find(texts.begin(), texts.end(), QStringLiteral("Rf"));
  EXPECT_TRUE(rf != texts.end() && *(rf + 1) == (flag ? QStringLiteral("+") : QStringLiteral("-")));
  calc.PhaseFrequency(ii, v5, fcg::kSegmentFrames, 500, a.data(), b.data(), &count, &flag);
  // The factor turns radians into degrees and then plots 12 degrees per millimetre. Half a turn is
  // 180 / 12 * 3 = 45 pixels, which is just the distance of the zero line from the origin (15 mm *
  // 3).
  expectPoints(3, a.data(), count, 81, 0, 15, 3.0f / 12.0f * 180.0f / static_cast<float>(M_PI), INT_MIN / 2, INT_MAX,
               false);
  std::vector<int> corr(361);
  std::vector<float> lag(361), h(361);
  calc.Xcorr(ii, v5, fcg::kSegmentFrames, 500, corr.data(), lag.data(), &count);
  // Works on the correlation values in place, so it has to come before they are copied to floats
  // for the comparison.
  calc.UpdateDataFun(corr.data(), count);
  std::vector<float> corrValues(corr.begin(), corr.end());
  // 200 units make 0.5 mm, or 1.5 pixels. The lower limit of 90 pixels is the zero line itself (30
  // mm * 3), so negative values lie flat on it.
  expectPoints(4, corrValues.data(), count, 80, 4, 30, static_cast<float>(3 * 0.5 / 200), 0, 90, true);
  IMPULSERESPONSE impulse{};
  calc.PIH(ii, v5, fcg::kSegmentFrames, 500, h.data(), lag.data(), &count, &impulse);
  // One unit is 150 pixels, so 0.2 rises 30 pixels, or 10 mm. The lower limit is 43.5 * 3, cut to
  // 130 pixels, which leaves 40 pixels below the zero line for negative values; the first point is
  // not clipped.
  expectPoints(5, h.data(), count, 80, 4, 30, static_cast<float>(10000.0 * 3 / 200), 0, static_cast<int>(43.5 * 3),
               false);
  return iiSpectrum;
}

TEST(FcgDialogLayout, ControlsFollowTheClientArea) {
  // The expected numbers hold for this window size only. Control 1015 starts two units to the
  // right of 1013 (1432 + 2 * 158 = 1748), and the chart area keeps 10 pixels free at the left,
  // right and bottom.
  const auto r = fcg::DialogLayout(QSize(1920, 1080));
  // u = 158, g = 1432, d = 40.
  EXPECT_EQ(r.at(1013), QRect(1432, 40, 158, 40));
  EXPECT_EQ(r.at(1015), QRect(1748, 40, 158, 40));
  EXPECT_EQ(r.at(1003).topLeft(), QPoint(1367, 50));
  EXPECT_EQ(r.at(1002), QRect(1222, 40, 140, 40));
  EXPECT_EQ(r.at(1007), QRect(1132, 44, 27, 16));
  EXPECT_EQ(r.at(1012), QRect(1192, 60, 27, 16));
  EXPECT_EQ(r.at(1005), QRect(10, 40, 1087, 40));
  EXPECT_EQ(r.at(1016), QRect(10, 90, 1900, 980));
  EXPECT_EQ(r.at(1004), QRect(1870, 3, 47, 27));
}

TEST_F(FcgDialog, RecordsThatCannotBeUsedAreRefusedWithTheirMessage) {
  // The samples are in order here; only the lead set differs from the 0 that the other records
  // carry, so the refusal can come from nothing else.
  const fs::path otherLeads = FcgWriteRecord("OtherLeads.ecg", 1000, 500, 3);
  struct Case {
    fs::path path;
    const char* message;
  } cases[] = {
      {FcgTestFolder() / "missing.ecg", "The ECG record file cannot be found."},
      {otherLeads, "This ECG record is not supported."},
  };
  for (const Case& c : cases) {
    // The script must not run. Should the dialog appear after all, it is closed so that the test
    // fails and does not hang.
    const FcgOutcome out = RunFcgEntry(c.path, "English", [](QDialog* d) {
      ADD_FAILURE() << "shown";
      d->done(2);
    });
    EXPECT_EQ(out.result, 2) << c.message;
    ASSERT_EQ(out.boxes.size(), 1u) << c.message;
    EXPECT_EQ(out.boxes[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(out.boxes[0].caption, QStringLiteral("FCG analysis"));
    EXPECT_EQ(out.boxes[0].buttonTexts[platform::ui::IDOK], QStringLiteral("OK"));
    // A refused record must leave the host's texts as they were.
    EXPECT_EQ(out.feature, QStringLiteral("Sinus rhythm"));
    EXPECT_EQ(out.conclusion, QStringLiteral("Normal"));
  }
}

TEST_F(FcgDialog, MitBih100SegmentsCurvesHarmonicScalesEnlargingDiagnosisAndThePrintedPage) {
  // 300000 frames make exactly five segments of 60000 frames, or two minutes, each.
  const fs::path path = FcgWriteRecord("Mit100.ecg", 300000);
  const QString pdf = FcgArtefact(QStringLiteral("fcg-report.pdf"));
  // A file left by an earlier run would satisfy the existence check at the end, so it goes first.
  QFile::remove(pdf);
  // The path is captured by value, since the function is called later, when the plug-in asks for a
  // printer.
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  const QString edited = QStringLiteral("Regular spectra.");

  // The script runs inside the dialog's event loop, with the entry still on the stack. A failed
  // ASSERT in it ends the script only; RunFcgEntry then closes the dialog.
  const FcgOutcome out = RunFcgEntry(path, "English", [&](QDialog* d) {
    fcg::FcgState& s = fcg::TheFcgState();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("FCG analysis"));
    EXPECT_EQ(FcgControl<QAbstractButton>(d, 1014)->text(), QStringLiteral("Print preview"));
    EXPECT_EQ(FcgControl<QLabel>(d, 1002)->text(), QStringLiteral("Segment"));
    EXPECT_EQ(FcgControl<QLabel>(d, 1005)->text(),
              QStringLiteral("Record no.:12345     Name:Ada Lovelace     Sex:Female     Age:69Y"));
    for (const auto& [id, rect] : fcg::DialogLayout(d->size())) {
      if (QWidget* control = FcgControl<QWidget>(d, id)) EXPECT_EQ(control->geometry(), rect) << id;
    }
    EXPECT_EQ(s.screenPx, 4);
    EXPECT_EQ(s.screenPy, 3);
    auto* box = FcgControl<QComboBox>(d, 1003);
    auto* area = FcgControl<QLabel>(d, 1016);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(box->count(), 5);
    EXPECT_EQ(box->itemText(4), QStringLiteral("5th"));
    const Mit100& mit = Mit100At500();

    // Every segment draws; its buffers hold its frames; its curves follow FcgCalc; the II
    // spectrum's largest peak above 0.8 Hz lies on a harmonic of the annotated heart rate.
    for (int k = 4; k >= 0; --k) {
      const int before = Draws(d);
      box->setCurrentIndex(k);
      if (k != 4) EXPECT_EQ(Draws(d), before + 1);
      EXPECT_EQ(s.segmentIndex, k);
      // First, an inner and the last frame of the segment, which shows an offset that is wrong by
      // even one frame wherever neighbouring samples differ.
      for (int i : {0, 12345, 59999}) {
        EXPECT_EQ(s.segmentII[static_cast<std::size_t>(i)], mit.ii[static_cast<std::size_t>(60000 * k + i)]) << k;
        EXPECT_EQ(s.segmentV5[static_cast<std::size_t>(i)], mit.v5[static_cast<std::size_t>(60000 * k + i)]) << k;
      }
      ASSERT_FALSE(area->pixmap().isNull());
      artefact::SavePng(area->pixmap().toImage(), FcgArtefact(QStringLiteral("fcg-segment-%1.png").arg(k + 1)));
      const std::vector<float> spectrum = ExpectCurvesFollowFcgCalc(area, k);
      ASSERT_EQ(spectrum.size(), 103u);
      int peak = -1;
      for (int b = 5; b + 1 < 103; ++b) {  // above 0.8 Hz (bin 4 is 0.78 Hz)
        // A peak is higher than its left neighbour and not lower than its right one, so a flat top
        // counts once, at its left edge. The loop limits keep both neighbours inside the 103 bins.
        if (spectrum[b] > spectrum[b - 1] && spectrum[b] >= spectrum[b + 1] && (peak < 0 || spectrum[b] > spectrum[peak]))
          peak = b;
      }
      const int64_t first = 60000LL * k;
      const auto beats = std::count_if(mit.beats.begin(), mit.beats.end(),
                                       [&](int64_t b) { return b >= first && b < first + 60000; });
      const double rate = static_cast<double>(beats) / 120.0;  // beats per second
      const double bin = 100.0 / 512.0;
      // At 75 beats a minute the rate is 1.25 per second. A peak in bin 19 lies at 3.71 Hz, and
      // 3.71 / 1.25 = 2.97 gives harmonic 3; that harmonic belongs at bin 19.2, so the distance of
      // 0.2 bins is within the limit of 1.
      const int harmonic = static_cast<int>(std::lround(peak * bin / rate));
      testing::Test::RecordProperty("segment" + std::to_string(k + 1),
                                    QStringLiteral("peak bin %1 (%2 Hz), heart rate %3/min, harmonic %4")
                                        .arg(peak)
                                        .arg(peak * bin, 0, 'f', 2)
                                        .arg(rate * 60, 0, 'f', 1)
                                        .arg(harmonic)
                                        .toStdString());
      // Harmonic 0 would compare the peak with 0 Hz and say nothing about the heart rate.
      EXPECT_GE(harmonic, 1) << k;
      EXPECT_LE(std::abs(peak - harmonic * rate / bin), 1.0)
          << "segment " << k << ": peak at bin " << peak << ", heart rate " << rate * 60 << "/min";
    }
    artefact::SavePng(d->grab().toImage(), FcgArtefact(QStringLiteral("fcg-dialog-six-charts.png")));

    // Scale buttons: 50 -> 25 -> 25 (no redraw) -> 50 -> 100 -> 100 (no redraw); V5 stays.
    const struct {
      int button;
      int scale;
      int draws;
    } presses[] = {{1008, 25, 1}, {1008, 25, 0}, {1007, 50, 1}, {1007, 100, 1}, {1007, 100, 0}};
    for (const auto& p : presses) {
      const int before = Draws(d);
      FcgPress(d, p.button);
      EXPECT_EQ(s.iiScale, p.scale) << p.button;
      EXPECT_EQ(Draws(d) - before, p.draws) << p.button << " " << p.scale;
      EXPECT_EQ(s.v5Scale, 50);
    }
    // Takes V5 down to 25 and up again, then II from 100 to 50, so that the enlarging below starts
    // from the scales the dialog opened with.
    FcgPress(d, 1012);
    EXPECT_EQ(s.v5Scale, 25);
    FcgPress(d, 1011);
    FcgPress(d, 1008);
    EXPECT_EQ(s.iiScale, 50);

    // Enlarging: a double-click inside the impulse-response cell, then anywhere to return; a
    // double-click in the gap between the columns enlarges nothing; outside, nothing happens.
    const QPoint origin = area->mapToGlobal(QPoint(0, 0));
    // The cells are laid out in screen coordinates from the label's global position. Mouse events
    // take positions relative to the widget, which is why each point goes back through the lambda
    // below.
    const std::array<RECT, 6> cells =
        CPlotFcgCalc::ChartCells(RECT{origin.x(), origin.y(), origin.x() + area->width(), origin.y() + area->height()}, 4, 3);
    auto local = [&](int x, int y) { return area->mapFromGlobal(QPoint(x, y)); };
    const RECT& last = cells[5];
    QTest::mouseDClick(area, Qt::LeftButton, {}, local((last.left + last.right) / 2, (last.top + last.bottom) / 2));
    // Enlarged charts use 8 by 7 pixels per millimetre in place of 4 by 3, so the two directions
    // do not grow by the same factor.
    EXPECT_EQ(s.currentPx, 8);
    EXPECT_EQ(s.currentPy, 7);
    artefact::SavePng(area->pixmap().toImage(), FcgArtefact(QStringLiteral("fcg-enlarged-impulse-response.png")));
    QTest::mouseDClick(area, Qt::LeftButton, {}, local(cells[0].left + 5, cells[0].top + 5));
    EXPECT_EQ(s.currentPx, 4);
    EXPECT_EQ(s.currentPy, 3);
    const QImage sixCharts = area->pixmap().toImage();
    int before = Draws(d);
    // A point 2 pixels right of the first cell hits no chart. The charts are drawn once more, but
    // at the same size and with an identical picture.
    QTest::mouseDClick(area, Qt::LeftButton, {}, local(cells[0].right + 2, (cells[0].top + cells[0].bottom) / 2));
    EXPECT_EQ(Draws(d), before + 1);
    EXPECT_EQ(s.currentPx, 4);
    EXPECT_EQ(area->pixmap().toImage(), sixCharts);
    before = Draws(d);
    QTest::mouseDClick(FcgControl<QWidget>(d, 1005), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Draws(d), before);

    // The diagnosis dialog: the conclusion is replaced (the closing question gets Yes).
    QTimer::singleShot(0, [&] {
      QDialog* diagnose = FcgFindDialog("VelmoraDiagnose");
      ASSERT_NE(diagnose, nullptr);
      auto* conclusion = FcgControl<QPlainTextEdit>(diagnose, 1008);
      // A text edit receives mouse events through its viewport, not through the widget itself.
      // With everything selected, the first key typed replaces the old conclusion.
      QTest::mouseClick(conclusion->viewport(), Qt::LeftButton);
      conclusion->selectAll();
      QTest::keyClicks(conclusion, edited);
      FcgPress(diagnose, 1039);
    });
    FcgPress(d, 1013);
    // The report keeps the conclusion in the form laid out for the page, whereas the host gets the
    // plain text back, as checked after the run.
    EXPECT_EQ(s.reportConclusion, plugin::FormatReportConclusion(edited, 5, 312));

    // The preview: a maximised frame titled with the window title, closed by its own button.
    FcgPress(d, 1014);
    QApplication::processEvents();
    QMainWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* frame = qobject_cast<QMainWindow*>(w); frame && frame->isVisible()) preview = frame;
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("FCG analysis"));
    holtertest::ExpectOverTheWorkArea(preview);
    artefact::SavePng(preview->grab().toImage(), FcgArtefact(QStringLiteral("fcg-print-preview.png")));
    auto* closePreview = preview->findChild<QToolButton*>(QStringLiteral("preview_e300"));
    ASSERT_NE(closePreview, nullptr);
    closePreview->click();
    // Deferred deletions are not delivered by processEvents alone, so they are sent explicitly.
    // Several rounds let deletions triggered by earlier ones finish before the dialog is used
    // again.
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(d->isVisible());

    // Printed at once on the PDF printer, the print dialog accepted as a user would.
    box->setCurrentIndex(1);
    bool printDialogShown = false;
    // A repeating timer is used since the print dialog opens at an unknown moment inside the
    // blocking press below. Each tick looks for it until it is visible and can be accepted.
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
    FcgPress(d, 1015);
    accept.stop();
    EXPECT_TRUE(printDialogShown);
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FcgPress(d, 1004);
  });
  EXPECT_EQ(out.result, 1);
  EXPECT_EQ(out.feature, QStringLiteral("Sinus rhythm"));
  EXPECT_EQ(out.conclusion, edited);

  ASSERT_TRUE(QFile::exists(pdf));
  const QString info = FcgRunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  // A4 in landscape: 297 by 210 mm are about 841.9 by 595.3 points.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841\\.\\d+|842) x 595(\\.\\d+)? pts"))))
      << info.toStdString();
  const QString text = FcgRunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  for (const char* part : {"City Hospital FCG analysis report", "Regular spectra.", "Record no.:12345",
                           "Examined:2026-12-19 09:30:00", "Physician:Dr Rhythm", "Lead II auto power spectrum",
                           "Impulse response", "RSR", "Diagnosis:"}) {
    EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << "\n" << text.toStdString();
  }
  // The barcode at the top right, decoded from the page at 600 dpi.
  const QString prefix = FcgArtefact(QStringLiteral("fcg-report-barcode"));
  // At 600 dpi the page is 7016 pixels wide. The cut-out starts at 5500 and is 1516 wide, so it
  // ends at the right edge, and it covers the top 500 pixels, about 21 mm.
  FcgRunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                          QStringLiteral("-x"), QStringLiteral("5500"), QStringLiteral("-y"),
                                          QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("1516"),
                                          QStringLiteral("-H"), QStringLiteral("500"), QStringLiteral("-singlefile"),
                                          pdf, prefix});
  const QString decoded = FcgRunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), prefix + ".png"});
  EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-128:12345"))) << decoded.toStdString();
  // Kept as a picture of the whole page for viewing; nothing is checked on it.
  FcgRunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, FcgArtefact(QStringLiteral("fcg-report-page"))});
}

TEST_F(FcgDialog, AShorterRecordAfterALongerOneOffersItsSegmentsAndNeverTheOldSamples) {
  const fs::path longer = FcgWriteRecord("Long.ecg", 300000);
  // 150000 frames are two and a half segments. The constant is not zero, so zeros in the last
  // segment can only be filling, and samples of the longer record would be neither 77 nor 0
  // throughout.
  const fs::path shorter = FcgWriteRecord("Short.ecg", 150000, 500, 0, 77);
  // Choosing the fifth segment leaves index 4 and real samples in the state, both of which the
  // second run has to replace.
  RunFcgEntry(longer, "English", [](QDialog* d) {
    FcgControl<QComboBox>(d, 1003)->setCurrentIndex(4);
    FcgPress(d, 1004);
  });
  RunFcgEntry(shorter, "English", [](QDialog* d) {
    const fcg::FcgState& s = fcg::TheFcgState();
    auto* box = FcgControl<QComboBox>(d, 1003);
    // The half-filled third segment is offered too: the count is rounded up.
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(s.segmentIndex, 0);
    box->setCurrentIndex(2);
    EXPECT_EQ(s.segmentIndex, 2);
    // Frames 120000 to 149999 are recorded, the rest of the segment is zero.
    EXPECT_EQ(std::count(s.segmentII.begin(), s.segmentII.begin() + 30000, 77), 30000);
    EXPECT_EQ(std::count(s.segmentV5.begin(), s.segmentV5.begin() + 30000, -77), 30000);
    EXPECT_EQ(std::count(s.segmentII.begin() + 30000, s.segmentII.end(), 0), 30000);
    EXPECT_EQ(std::count(s.segmentV5.begin() + 30000, s.segmentV5.end(), 0), 30000);
    EXPECT_FALSE(FcgControl<QLabel>(d, 1016)->pixmap().isNull());
    FcgPress(d, 1004);
  });
}

TEST_F(FcgDialog, RatesFcgCalcCannotUseOpenTheDialogWithChartsWithoutCurves) {
  // The entry accepts both records and still returns 1. Only the calculation fails, so the charts
  // keep their titles and axes but get no blue curve.
  for (const int rate : {0, 50}) {
    const fs::path path = FcgWriteRecord("Rate.ecg", 60000, rate);
    const FcgOutcome out = RunFcgEntry(path, "English", [rate](QDialog* d) {
      EXPECT_GE(Draws(d), 1) << rate;
      auto* area = FcgControl<QLabel>(d, 1016);
      const QSize size = area->contentsRect().size();
      RecordingPaintDevice device(size.width(), size.height(), 96);
      {
        platform::ui::DeviceContext dc(&device);
        fcg::FcgState& s = fcg::TheFcgState();
        EXPECT_EQ(CPlotFcgCalc().DrawCharts(dc, RECT{0, 0, size.width(), size.height()}, s.segmentII.data(),
                                            s.segmentV5.data()),
                  1)
            << rate;
      }
      EXPECT_TRUE(FcgCurves(device).empty()) << rate;
      EXPECT_NE(device.FindText(QStringLiteral("Impulse response")), nullptr) << rate;
      FcgPress(d, 1004);
    });
    EXPECT_EQ(out.result, 1) << rate;
  }
}

// The paper charts' 10-point font as the page selects it, in pixels.
int PaperFontPixels() {
  // 600 dpi are about 23.6 pixels per millimetre, hence the 24 set below. That resolution is
  // written into the shared state and stays there. The font is read from the axis text \"20\"; if
  // that is not drawn the result is -1, which fails the check for a positive size.
  RecordingPaintDevice device(6800, 4700, 600);
  {
    platform::ui::DeviceContext dc(&device);
    fcg::FcgState& s = fcg::TheFcgState();
    s.printerPx = s.printerPy = 24;
    CPlotFcgCalc().PrintPowerSpectrum(dc, RECT{0, 0, 3400, 1200}, s.segmentII.data(), 50, 1);
  }
  const RecordedOp* zero = device.FindText(QStringLiteral("20"));
  return zero ? zero->font.pixelSize() : -1;
}

TEST_F(FcgDialog, TheSystemLanguageRussianGivesRussianUnitsAndTallerFontsWhileTheTextsFollowTheEntry) {
  const fs::path path = FcgWriteRecord("Lang.ecg", 60000);
  struct Seen {
    QString title;
    QStringList units;
    int fontPixels = 0;
  };
  // The system language is written before the entry starts, while the entry itself is told English
  // both times. Any difference between the two runs therefore comes from SystemSet.ini.
  auto run = [&](const std::string& system) {
    FcgWriteSettings(system);
    Seen seen;
    RunFcgEntry(path, "English", [&](QDialog* d) {
      seen.title = d->windowTitle();
      auto* area = FcgControl<QLabel>(d, 1016);
      const QSize size = area->contentsRect().size();
      RecordingPaintDevice device(size.width(), size.height(), 96);
      {
        platform::ui::DeviceContext dc(&device);
        fcg::FcgState& s = fcg::TheFcgState();
        CPlotFcgCalc().DrawCharts(dc, RECT{0, 0, size.width(), size.height()}, s.segmentII.data(), s.segmentV5.data());
      }
      // The units found are listed in the order of this array, which the expected lists follow.
      // Searching for both languages also shows a chart that mixes them.
      for (const char* unit : {"Hz", "Гц", "мм/мВ", "mm/mV", "мс/мм", "ms/mm"}) {
        if (device.FindText(QString::fromUtf8(unit))) seen.units.append(QString::fromUtf8(unit));
      }
      seen.fontPixels = PaperFontPixels();
      artefact::SavePng(d->grab().toImage(), FcgArtefact(QStringLiteral("fcg-dialog-system-%1.png").arg(QString::fromStdString(system))));
      FcgPress(d, 1004);
    });
    return seen;
  };
  const Seen english = run("English");
  const Seen russian = run("Russian");
  EXPECT_EQ(english.title, QStringLiteral("FCG analysis"));
  EXPECT_EQ(russian.title, QStringLiteral("FCG analysis"));
  EXPECT_EQ(english.units, QStringList({"Hz", "mm/mV", "ms/mm"}));
  EXPECT_EQ(russian.units, QStringList({QString::fromUtf8("Гц"), QString::fromUtf8("мм/мВ"), QString::fromUtf8("мс/мм")}));
  EXPECT_GT(russian.fontPixels, english.fontPixels);
  EXPECT_GT(english.fontPixels, 0);
}

// The dialog as it opens through its entry, offscreen and under a real window manager
// (VelmoraFCGDialogUnderWindowManager): a window without caption over the whole work area,
// every control of the layout shown inside it, the close button in the top right corner.
TEST_F(FcgDialog, OpensOverTheWorkAreaWithEveryControlShown) {
  const fs::path path = FcgWriteRecord("Placed.ecg", 60000);
  // Has to exist before the entry runs in order to record the text lookups made while the dialog
  // opens; they are judged at the end.
  holtertest::TextLookupRecorder texts;
  const FcgOutcome out = RunFcgEntry(path, "English", [&](QDialog* d) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    const QRect area = d->screen()->availableGeometry();
    // A window manager may place the window a moment after it is exposed, so up to three seconds
    // are allowed. The result is ignored because the next line compares the geometry and reports
    // both values.
    QTest::qWaitFor([&] { return d->frameGeometry() == area; }, 3000);
    EXPECT_EQ(d->frameGeometry(), area);
    EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
    for (const auto& [id, rect] : fcg::DialogLayout(d->size())) {
      if (id == 1000 || id == 1001) continue;  // the title bar's pictures run under the close button
      SCOPED_TRACE(testing::Message() << "control " << id);
      QWidget* control = FcgControl<QWidget>(d, id);
      ASSERT_NE(control, nullptr);
      EXPECT_TRUE(control->isVisible());
      EXPECT_EQ(control->geometry(), rect);
      EXPECT_TRUE(d->rect().contains(control->geometry()));
    }
    QWidget* close = FcgControl<QWidget>(d, 1004);
    // On a work area 1920 wide the button's last column is 1870 + 47 - 1 = 1916, and the area's is
    // 1919: a distance of 3 pixels.
    EXPECT_LE(area.right() - QRect(close->mapToGlobal(QPoint(0, 0)), close->size()).right(), 10);
    artefact::SavePng(d->screen()->grabWindow(0).toImage(), FcgArtefact(QStringLiteral("fcg-dialog-on-screen.png")));
    FcgPress(d, 1004);
  });
  EXPECT_EQ(out.result, 1);
  EXPECT_NO_TEXT_MISSES(texts);
}

// The scale buttons' pictures from the product folder's "Images", red left transparent; a
// button whose picture is missing keeps its caption.
TEST_F(FcgDialog, ButtonPicturesComeFromTheProductFolderAndAMissingOneLeavesTheCaption) {
  const fs::path images = *plugin::ProductFolder(kFcgProduct) / "Images";
  fs::create_directories(images);
  // The picture has the size of the scale buttons, 27 by 16. The black stroke covers columns 8 to
  // 18 of row 8, so pixel (10, 8) lies on it and pixel (0, 0) on the red ground.
  QImage plus(27, 16, QImage::Format_RGB32);
  plus.fill(QColor(255, 0, 0));
  for (int x = 8; x < 19; ++x) plus.setPixel(x, 8, qRgb(0, 0, 0));
  ASSERT_TRUE(plus.save(QString::fromStdString((images / "Plus.bmp").string())));
  // Both files are removed in case an earlier run left them, since the captions \"-\" and \"X\"
  // are expected only without a picture.
  fs::remove(images / "Minus.bmp");
  fs::remove(images / "Close.bmp");
  const fs::path path = FcgWriteRecord("Pictures.ecg", 60000);
  RunFcgEntry(path, "English", [](QDialog* d) {
    // Both enlarging buttons, for II and for V5, take their picture from the same Plus.bmp.
    for (const int id : {1007, 1011}) {
      auto* button = FcgControl<QAbstractButton>(d, id);
      EXPECT_FALSE(button->icon().isNull()) << id;
      EXPECT_EQ(button->iconSize(), QSize(27, 16)) << id;
      EXPECT_TRUE(button->text().isEmpty()) << id;
      const QImage shown = button->icon().pixmap(QSize(27, 16)).toImage();
      EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << id;      // red is transparent
      EXPECT_EQ(qAlpha(shown.pixel(10, 8)), 255) << id;   // the stroke is not
    }
    EXPECT_TRUE(FcgControl<QAbstractButton>(d, 1008)->icon().isNull());
    EXPECT_EQ(FcgControl<QAbstractButton>(d, 1008)->text(), QStringLiteral("-"));
    EXPECT_EQ(FcgControl<QAbstractButton>(d, 1004)->text(), QStringLiteral("X"));
    FcgPress(d, 1004);
  });
  // The folder is shared with the other tests, which should find the buttons with their captions.
  fs::remove(images / "Plus.bmp");
}

}  // namespace

// ---- text sweep ----

namespace {

// The plug-in under each language name a host passes, with the product folder holding no texts
// of its own: the entry puts the shipped FCGAnanlysis.ini and DiagnoseSet.ini in place, and the
// dialog and the diagnosis dialog show every text.
class FcgTextSweep : public testing::TestWithParam<const char*> {
protected:
  // The system language stays unset, so the language under test comes from the entry's argument
  // alone.
  void SetUp() override { FcgWriteSettings(""); }
  void TearDown() override { platform::ui::SetMessageBoxHook({}); }
};

// Pictures and painted areas: logo, banner, close, chart area.
const std::set<int> kFcgPictures = {1000, 1001, 1004, 1016};
// The ids are counted separately in each dialog: 1002 is a picture here but the segment label in
// the main dialog, so the two sets cannot be merged.
const std::set<int> kFcgDiagnosePictures = {1000, 1001, 1002};

TEST_P(FcgTextSweep, FcgPluginAndItsDiagnosisDialog) {
  const char* language = GetParam();
  const fs::path path = FcgWriteRecord("Sweep.ecg", 60000);
  holtertest::TextLookupRecorder texts;
  RunFcgEntry(path, language, [&](QDialog* d) {
    EXPECT_FALSE(d->windowTitle().isEmpty());
    // Comparing the joined list with an empty text makes a failure print the controls concerned.
    EXPECT_EQ(holtertest::BlankControls(*d, kFcgPictures).join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_EQ(holtertest::CutTexts(*d).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
    holtertest::SaveSweepPicture(*d, language, "fcg_plugin");
    // Queued ahead of the press on 1013, which does not return before the diagnosis dialog is
    // closed through its button 1039.
    QTimer::singleShot(0, [&] {
      QDialog* diagnose = FcgFindDialog("VelmoraDiagnose");
      ASSERT_NE(diagnose, nullptr);
      EXPECT_FALSE(diagnose->windowTitle().isEmpty());
      EXPECT_EQ(holtertest::BlankControls(*diagnose, kFcgDiagnosePictures).join(QLatin1Char(' ')).toStdString(), "");
      holtertest::SaveSweepPicture(*diagnose, language, "fcg_diagnosis");
      FcgPress(diagnose, 1039);
    });
    FcgPress(d, 1013);
    FcgPress(d, 1004);
  });
  EXPECT_NO_TEXT_MISSES(texts);
  // FcgWriteSettings removed this file in SetUp, so finding it shows that this run of the entry
  // put it there.
  EXPECT_TRUE(fs::exists(*plugin::ProductFolder(kFcgProduct) / "FCGAnanlysis.ini"));
}

// The names are passed to the entry exactly as spelled here. Each also becomes the suffix of its
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(HostLanguages, FcgTextSweep,
                         testing::Values("Chinese", "English", "Russian", "France", "German", "Spanish", "Itanian",
                                         "Portuguese", "Polish", "Czech"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
