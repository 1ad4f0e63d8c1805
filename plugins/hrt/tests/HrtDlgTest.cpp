// The HRT dialog through its entry CExportVelmoraHRTDlg::ShowDlg, offscreen on 1920 x 1080 with
// the shipped texts and images and the real kernel: the refusals at start, the close button and
// the swallowed keys, the record built from the PTB s0010_re median beat with inserted premature
// beats (labels, markers, modes, selection by a click, scrolling), a steady rhythm's mean rate,
// two dialogs in a row, Russian, and PTB s0010_re itself. Pictures of both modes are kept.
// The WFDB reader names a parameter like a Qt keyword: it comes before any Qt header.
#include <Wfdb.h>

#include <VelmoraHRT/HrtReport.h>
#include <VelmoraHRT/HrtView.h>
#include <VelmoraHRT/PublicBase.h>
#include <VelmoraHRT/VelmoraHRT.h>

#include <HrtSynthRecord.h>
#include <PythonReference.h>
#include <PdfRaster.h>

#include <EcgRecordFile/EcgRecordFile.h>
#include <RecordingPaintDevice.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>
#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PrintHost.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::u16string kHrtProduct = u"TavrinNET";

QString Artefact(const QString& name) {
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    return QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/") + name;
}

fs::path HrtTestFolder() {
    const fs::path dir = fs::temp_directory_path() / ("hrt-dialog-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

fs::path WriteRecord(const ECGRECORD& record, const std::string& name) {
    const fs::path path = HrtTestFolder() / name;
    EXPECT_EQ(WritePackedEcgRecord(path.c_str(), &record), 0) << name;
    return path;
}

void SetPatient(ECGRECORD& record, const char* number, const char* name) {
    std::strncpy(record.recordNumber, number, sizeof record.recordNumber - 1);
    std::strncpy(record.patientName, name, sizeof record.patientName - 1);
    record.sex = 1;
    record.age = 61;
    record.ageUnit = 'Y';
}

// The synthetic record of the kernel tests, built once.
const hrtsynth::SynthRecord& Synth() {
    static const hrtsynth::SynthRecord synth = [] {
        hrtsynth::SynthRecord s = hrtsynth::BuildSynthRecord();
        if (s.record) SetPatient(*s.record, "HRT-0001", "Ada Lovelace");
        return s;
    }();
    return synth;
}

// A steady rhythm of `beats` beats 800 ms apart.
// `beats` normal beats 800 ms apart, the first `firstMs` after the record's first 2 s.
std::unique_ptr<ECGRECORD> SteadyRecord(int beats, std::vector<int>* r, int firstMs = 800) {
    const auto normal = hrtsynth::MedianBeat();
    std::vector<std::vector<double>> wide;
    for (const auto& b : normal) wide.push_back(hrtsynth::WideBeat(b));
    std::vector<int> rr(static_cast<std::size_t>(beats), 800);
    if (!rr.empty()) rr[0] = firstMs;
    auto record = hrtsynth::RecordOfRhythm(normal, wide, rr, std::vector<bool>(static_cast<std::size_t>(beats), false), r);
    SetPatient(*record, "HRT-0002", "Grace Hopper");
    return record;
}

QDialog* FindHrtDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("VelmoraHRT") && w->isVisible()) return qobject_cast<QDialog*>(w);
    }
    return nullptr;
}

template <class T = QWidget>
T* Control(QWidget* dialog, int id) {
    return platform::ui::FindChildById<T>(dialog, id);
}

QString TextOf(QWidget* dialog, int id) {
    if (auto* label = Control<QLabel>(dialog, id)) return label->text();
    if (auto* button = Control<QAbstractButton>(dialog, id)) return button->text();
    return {};
}

void Press(QWidget* dialog, int id) {
    auto* button = Control<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
}

struct Outcome {
    int result = 0;
    bool shown = false;
    std::vector<platform::ui::MessageBoxRequest> boxes;
};

// Runs the entry; `script` acts on the dialog once it shows and should close it.
Outcome RunEntry(const std::u16string& path, const std::u16string& language,
                 const std::function<void(QDialog*)>& script) {
    Outcome out;
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
        out.boxes.push_back(request);
        return platform::ui::IDOK;
    });
    QTimer::singleShot(0, [&] {
        QDialog* d = FindHrtDialog();
        if (!d) return;
        out.shown = true;
        script(d);
        if (FindHrtDialog() == d) {
            ADD_FAILURE() << "the dialog is still open";
            Press(d, 1000);
        }
    });
    CExportVelmoraHRTDlg entry;
    out.result = entry.ShowDlg(path.c_str(), kHrtProduct.c_str(), language.c_str());
    platform::ui::SetMessageBoxHook({});
    if (!out.shown) QApplication::processEvents();
    return out;
}

std::u16string U16(const fs::path& path) { return QString::fromStdString(path.string()).toStdU16String(); }

// The texts of the strip the dialog shows: its painter run again over the dialog's state on the
// recording device (the control itself holds only the finished bitmap).
std::vector<QString> StripTexts(QDialog* d) {
    QWidget* strip = Control(d, 1021);
    RecordingPaintDevice device(strip->width(), strip->height(), 96);
    HrtViewState view = TheHrtView();
    {
        platform::ui::DeviceContext dc(&device);
        hrtplot::DrawStrip(dc, RECT{0, 0, strip->width(), strip->height()}, view);
    }
    EXPECT_EQ(view.visibleSamples, TheHrtView().visibleSamples);
    return device.Texts();
}

class HrtDialog : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Synth().record); }
    void TearDown() override { platform::ui::SetMessageBoxHook({}); }
};

TEST_F(HrtDialog, RecordsThatCannotBeUsedAreRefusedWithTheirMessage) {
    // A record the kernel would find beats in, spoilt one way at a time.
    auto variant = [](const std::function<void(ECGRECORD&)>& spoil, const char* name) {
        auto record = std::make_unique<ECGRECORD>(*Synth().record);
        spoil(*record);
        return U16(WriteRecord(*record, name));
    };
    const fs::path whole = WriteRecord(*Synth().record, "whole.ecg");
    const fs::path cut = HrtTestFolder() / "cut.ecg";
    fs::copy_file(whole, cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, fs::file_size(whole) / 2);
    const QString noFile = QStringLiteral("The record file cannot be read.");
    const QString notSupport = QStringLiteral("Only records of the twelve standard leads are supported.");
    struct Case {
        const char* what;
        std::u16string path;
        QString message;
    } cases[] = {
        {"empty path", u"", noFile},
        {"missing file", U16(HrtTestFolder() / "missing.ecg"), noFile},
        {"cut file", U16(cut), noFile},
        {"a folder", U16(HrtTestFolder()), noFile},
        {"lead set 1", variant([](ECGRECORD& r) { r.leadSet = 1; }, "leadset1.ecg"), notSupport},
        {"50 Hz", variant([](ECGRECORD& r) { r.sampleRate = 50; }, "rate50.ecg"), notSupport},
        {"1300 Hz", variant([](ECGRECORD& r) { r.sampleRate = 1300; }, "rate1300.ecg"), notSupport},
        {"no frames", variant([](ECGRECORD& r) { r.frameCount = 0; }, "empty.ecg"), notSupport},
    };
    for (const Case& c : cases) {
        const Outcome out = RunEntry(c.path, u"English", [](QDialog* d) { Press(d, 1000); });
        EXPECT_EQ(out.result, 2) << c.what;
        EXPECT_FALSE(out.shown) << c.what;
        ASSERT_EQ(out.boxes.size(), 1u) << c.what;
        EXPECT_EQ(out.boxes[0].text, c.message) << c.what;
        EXPECT_EQ(out.boxes[0].caption, QStringLiteral("Heart Rate Turbulence Analysis")) << c.what;
        EXPECT_EQ(out.boxes[0].type & 0xF0u, 0x40u) << c.what;
        EXPECT_EQ(out.boxes[0].buttonTexts[platform::ui::IDOK], QStringLiteral("OK")) << c.what;
        // No analysis ran: no beat was looked for.
        EXPECT_EQ(TheHrtView().rCount, 0) << c.what;
    }
    // The same in Chinese, from the shipped texts.
    const Outcome out = RunEntry(u"", u"Chinese", [](QDialog* d) { Press(d, 1000); });
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_FALSE(out.boxes[0].text.isEmpty());
    EXPECT_NE(out.boxes[0].text, noFile);
}

TEST_F(HrtDialog, OnlyTheCloseButtonEndsTheDialog) {
    const fs::path path = WriteRecord(*Synth().record, "synth.ecg");
    bool stillOpen = false;
    const Outcome out = RunEntry(U16(path), u"English", [&](QDialog* d) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(d, key);
        QApplication::processEvents();
        stillOpen = d->isVisible();
        Press(d, 1000);
    });
    EXPECT_TRUE(out.shown);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(out.result, 1);
    EXPECT_TRUE(out.boxes.empty());
}

// The banner shows the plug-in's two shipped pictures, copied into a data folder that has none:
// bitmap 822 at the left (teal field, the white bars of a turbulence tachogram, the red heart),
// bitmap 823 (teal fading to the page colour) over the rest of the strip.
TEST_F(HrtDialog, TheBannerShowsTheShippedBitmaps) {
    const fs::path images = fs::path(CPublicBase::GetDataFolder(QString::fromStdU16String(kHrtProduct)).toStdString()) / "Images";
    fs::remove_all(images);
    const fs::path path = WriteRecord(*Synth().record, "synth.ecg");
    RunEntry(U16(path), u"English", [&](QDialog* d) {
        const QImage shot = d->grab().toImage();
        artefact::SavePng(shot.copy(0, 0, shot.width(), 40), Artefact(QStringLiteral("hrt-banner.png")));
        const QColor teal(0, 102, 153), white(255, 255, 255), red(230, 40, 40), pale(213, 228, 245);
        auto at = [&](int x, int y, QColor c, int tolerance) {
            const QColor s = shot.pixelColor(x, y);
            return std::abs(s.red() - c.red()) <= tolerance && std::abs(s.green() - c.green()) <= tolerance &&
                   std::abs(s.blue() - c.blue()) <= tolerance;
        };
        EXPECT_TRUE(at(2, 2, teal, 0));
        EXPECT_TRUE(at(10, 28, white, 0));   // the foot of the first bar
        EXPECT_TRUE(at(14, 28, teal, 0));    // the gap after it
        EXPECT_TRUE(at(136, 16, red, 0));    // the heart
        EXPECT_TRUE(at(152, 16, teal, 6));   // the band's start
        // Further on, the fade as far as it has come there (the band's static reaches past the
        // dialog's right edge).
        const QRect band = Control(d, 1018)->geometry();
        const int x = shot.width() - 70;
        const double f = double(x - band.left()) / band.width();
        const QColor faded(int(teal.red() + f * (pale.red() - teal.red())), int(teal.green() + f * (pale.green() - teal.green())),
                           int(teal.blue() + f * (pale.blue() - teal.blue())));
        EXPECT_TRUE(at(x, 5, faded, 8)) << shot.pixelColor(x, 5).name().toStdString() << " " << faded.name().toStdString();
        Press(d, 1000);
    });
    EXPECT_TRUE(fs::exists(images / "Hrt822.bmp"));
    EXPECT_TRUE(fs::exists(images / "Hrt823.bmp"));
}

TEST_F(HrtDialog, SyntheticRecordLabelsModesSelectionAndScrolling) {
    const hrtsynth::SynthRecord& synth = Synth();
    const fs::path path = WriteRecord(*synth.record, "synth.ecg");
    const Outcome out = RunEntry(U16(path), u"English", [&](QDialog* d) {
        QApplication::processEvents();
        HrtViewState& view = TheHrtView();
        // Opens over the work area with the shipped texts and images.
        EXPECT_EQ(d->geometry(), d->screen()->availableGeometry());
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Heart Rate Turbulence Analysis"));
        EXPECT_EQ(TextOf(d, 1002), QStringLiteral("Single mode"));
        EXPECT_EQ(TextOf(d, 1022), QStringLiteral("HRT results:"));
        EXPECT_EQ(TextOf(d, 1023), QStringLiteral("TO(Turbulence Onset):"));
        EXPECT_FALSE(Control<QAbstractButton>(d, 1000)->icon().isNull());
        EXPECT_FALSE(Control<QAbstractButton>(d, 1002)->icon().isNull());
        auto* combo = Control<QComboBox>(d, 1012);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentText(), QStringLiteral("Yes"));
        const QString patient = d->findChild<QLabel*>(QStringLiteral("patient_line"))->text();
        EXPECT_TRUE(patient.contains(QStringLiteral("HRT-0001"))) << patient.toStdString();
        EXPECT_TRUE(patient.contains(QStringLiteral("Ada Lovelace"))) << patient.toStdString();

        // Every designed beat, with V on exactly the inserted ones.
        ASSERT_EQ(view.rCount, static_cast<int>(synth.r.size()));
        for (int i = 0; i < view.rCount; ++i) {
            EXPECT_EQ(view.beatLabel[i], synth.v[static_cast<std::size_t>(i)] ? 1 : 0) << i;
        }
        EXPECT_EQ(d->property("analysisRuns").toInt(), 1);

        // Single mode: the first premature beat's values; mean mode: the averaged ones.
        const QString rate = TextOf(d, 1011);
        EXPECT_TRUE(rate.endsWith(QStringLiteral(" bpm"))) << rate.toStdString();
        EXPECT_EQ(TextOf(d, 1007), QString::asprintf("%.4f", static_cast<double>(view.firstBeat.to)));
        EXPECT_NEAR(TextOf(d, 1007).toDouble(), synth.to[0], 0.1);
        EXPECT_NEAR(TextOf(d, 1008).toDouble(), synth.ts[0], 0.1);
        EXPECT_EQ(TextOf(d, 1009), TextOf(d, 1007));
        EXPECT_EQ(TextOf(d, 1010), TextOf(d, 1008));
        Press(d, 1003);
        double meanTo = 0;
        for (double to : synth.to) meanTo += to / static_cast<double>(synth.to.size());
        EXPECT_NEAR(TextOf(d, 1007).toDouble(), meanTo, 0.1);
        EXPECT_EQ(TextOf(d, 1007), QString::asprintf("%.4f", static_cast<double>(view.average.to)));
        EXPECT_EQ(TextOf(d, 1008), QString::asprintf("%.4f", static_cast<double>(view.average.ts)));
        EXPECT_EQ(TextOf(d, 1011), rate);
        EXPECT_EQ(view.mode, 0);
        // Scroll so that the first premature beat is in view, and keep both modes' pictures.
        int firstV = 0;
        while (!synth.v[static_cast<std::size_t>(firstV)]) ++firstV;
        auto* bar = Control<QScrollBar>(d, 1006);
        ASSERT_NE(bar, nullptr);
        bar->setSliderPosition((view.rPos[firstV] - 1000) / 100);
        bar->triggerAction(QAbstractSlider::SliderMove);
        EXPECT_EQ(view.scrollPos, (view.rPos[firstV] - 1000) / 100);
        QApplication::processEvents();
        const std::vector<QString> meanTexts = StripTexts(d);
        EXPECT_NE(std::find(meanTexts.begin(), meanTexts.end(), QStringLiteral("V")), meanTexts.end());
        EXPECT_EQ(std::find(meanTexts.begin(), meanTexts.end(), QStringLiteral("aVR")), meanTexts.end());
        artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("hrt-dialog-mean.png")));
        Press(d, 1002);
        EXPECT_NEAR(TextOf(d, 1007).toDouble(), synth.to[0], 0.1);
        EXPECT_EQ(TextOf(d, 1011), rate);
        const std::vector<QString> singleTexts = StripTexts(d);
        EXPECT_NE(std::find(singleTexts.begin(), singleTexts.end(), QStringLiteral("aVR")), singleTexts.end());
        EXPECT_EQ(d->property("analysisRuns").toInt(), 1);

        // Selection: a click in the marker band over beat i selects it; below the band, nothing.
        QWidget* strip = Control(d, 1021);
        const double perFrame = view.pxPerMmX / (synth.record->sampleRate / 25.0);
        auto markerAt = [&](int beat, int dy) {
            const int start = view.scrollPos * 100;
            return strip->mapTo(d, QPoint(22 + static_cast<int>((view.rPos[beat] - start) * perFrame), dy));
        };
        QTest::mouseClick(d, Qt::LeftButton, {}, markerAt(firstV, 10));
        EXPECT_EQ(view.selectedBeat, firstV);
        EXPECT_EQ(view.selectedR, view.rPos[firstV]);
        QTest::mouseClick(d, Qt::LeftButton, {}, markerAt(firstV + 2, 20));
        EXPECT_EQ(view.selectedBeat, firstV);
        artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("hrt-dialog-single.png")));
        // Beat 0 never: back at the start, a click on it leaves the selection.
        bar->setSliderPosition(0);
        bar->triggerAction(QAbstractSlider::SliderMove);
        QTest::mouseClick(d, Qt::LeftButton, {}, markerAt(0, 10));
        EXPECT_EQ(view.selectedBeat, firstV);
        QTest::mouseClick(d, Qt::LeftButton, {}, markerAt(1, 10));
        EXPECT_EQ(view.selectedBeat, 1);

        // Scrolling.
        struct Step {
            int from;
            QAbstractSlider::SliderAction action;
            int to;
        } steps[] = {{3, QAbstractSlider::SliderPageStepSub, 0},
                     {15, QAbstractSlider::SliderPageStepSub, 5},
                     {5, QAbstractSlider::SliderSingleStepSub, 4},
                     {4, QAbstractSlider::SliderPageStepAdd, 14}};
        for (const Step& s : steps) {
            bar->setSliderPosition(s.from);
            bar->triggerAction(QAbstractSlider::SliderMove);
            bar->triggerAction(s.action);
            EXPECT_EQ(view.scrollPos, s.to) << s.from;
            EXPECT_EQ(bar->value(), s.to) << s.from;
        }
        const int frames = static_cast<int>(synth.record->frameCount);
        EXPECT_EQ(bar->maximum(), (frames - view.visibleSamples) / 100);
        bar->setSliderPosition(bar->maximum() - 1);
        bar->triggerAction(QAbstractSlider::SliderMove);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(view.scrollPos, bar->maximum());
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(view.scrollPos, bar->maximum());
        EXPECT_GT((view.scrollPos + 1) * 100 + view.visibleSamples, frames);
        Press(d, 1000);
    });
    EXPECT_TRUE(out.shown);
    EXPECT_EQ(out.result, 1);
}

TEST_F(HrtDialog, SteadyRhythmMeanRateAndTwoDialogsInARow) {
    std::vector<int> r;
    const auto steady = SteadyRecord(30, &r);
    const fs::path first = WriteRecord(*Synth().record, "first.ecg");
    const fs::path second = WriteRecord(*steady, "second.ecg");
    QString firstPatient;
    RunEntry(U16(first), u"English", [&](QDialog* d) {
        firstPatient = d->findChild<QLabel*>(QStringLiteral("patient_line"))->text();
        Press(d, 1000);
    });
    EXPECT_TRUE(firstPatient.contains(QStringLiteral("Ada Lovelace")));
    const Outcome out = RunEntry(U16(second), u"English", [&](QDialog* d) {
        const QString patient = d->findChild<QLabel*>(QStringLiteral("patient_line"))->text();
        EXPECT_TRUE(patient.contains(QStringLiteral("Grace Hopper"))) << patient.toStdString();
        EXPECT_FALSE(patient.contains(QStringLiteral("Ada"))) << patient.toStdString();
        EXPECT_EQ(TheHrtView().rCount, 30);
        EXPECT_EQ(TheHrtView().meanRR, 800);
        EXPECT_EQ(TextOf(d, 1011), QStringLiteral("75 bpm"));
        // No premature beat: the mean mode has no averaged tachogram.
        EXPECT_EQ(TheHrtView().analysisResult, 0);
        Press(d, 1000);
    });
    EXPECT_EQ(out.result, 1);
    // A cut file after a good one shows the missing-file message, not the previous patient.
    const fs::path cut = HrtTestFolder() / "cut-second.ecg";
    fs::copy_file(second, cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, 1000);
    const Outcome refused = RunEntry(U16(cut), u"English", [](QDialog* d) { Press(d, 1000); });
    EXPECT_EQ(refused.result, 2);
    EXPECT_FALSE(refused.shown);
}

TEST_F(HrtDialog, FewerThanTwoBeatsLeaveNothingToSelect) {
    for (int beats : {1, 0}) {
        std::vector<int> r;
        // A lone beat 5 s into the record, where the R pass finds it (one 2.8 s in goes unfound:
        // the pass has nothing before it to learn from).
        const auto record = SteadyRecord(beats, &r, 3000);
        const fs::path path = WriteRecord(*record, "beats" + std::to_string(beats) + ".ecg");
        const Outcome out = RunEntry(U16(path), u"English", [&](QDialog* d) {
            HrtViewState& view = TheHrtView();
            ASSERT_EQ(view.rCount, beats);
            EXPECT_EQ(view.selectedR, 0);
            // One R position: no interval, so no rate; none: no analysis, the template texts stay.
            EXPECT_EQ(TextOf(d, 1011), view.rCount == 1 ? QStringLiteral(" bpm") : QStringLiteral("Static"));
            EXPECT_EQ(TextOf(d, 1007), view.rCount == 1 ? QStringLiteral("0.0000") : QStringLiteral("Static"));
            QWidget* strip = Control(d, 1021);
            for (int x = 30; x < 400; x += 10) QTest::mouseClick(d, Qt::LeftButton, {}, strip->mapTo(d, QPoint(x, 10)));
            EXPECT_EQ(view.selectedBeat, 1);
            Press(d, 1003);
            Press(d, 1002);
            const std::vector<QString> texts = StripTexts(d);
            EXPECT_EQ(std::find(texts.begin(), texts.end(), QStringLiteral("N")), texts.end());
            Press(d, 1000);
        });
        EXPECT_EQ(out.result, 1) << beats;
    }
}

TEST_F(HrtDialog, RussianUnitsAndOtherCaseUnchanged) {
    std::vector<int> r;
    const auto steady = SteadyRecord(20, &r);
    const fs::path path = WriteRecord(*steady, "russian.ecg");
    RunEntry(U16(path), u"Russian", [](QDialog* d) {
        EXPECT_EQ(TextOf(d, 1011), QStringLiteral("75 уд/мин"));
        EXPECT_EQ(TextOf(d, 1026), QStringLiteral("TS <= 2.5 мс/RR"));
        EXPECT_FALSE(TextOf(d, 1002).isEmpty());
        EXPECT_NE(TextOf(d, 1002), QStringLiteral("Single mode"));
        const std::vector<QString> texts = StripTexts(d);
        EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const QString& t) { return t.contains(QStringLiteral("мм/мВ")); }),
                  texts.end());
        artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("hrt-dialog-russian.png")));
        Press(d, 1000);
    });
    RunEntry(U16(path), u"russian", [](QDialog* d) {
        EXPECT_EQ(TextOf(d, 1011), QStringLiteral("75 bpm"));
        EXPECT_EQ(TextOf(d, 1026), QStringLiteral("TS <= 2.5ms/RR"));
        Press(d, 1000);
    });
}

TEST_F(HrtDialog, PtbRecordHasNoPrematureBeatAndNoAverage) {
    std::string error;
    std::unique_ptr<ECGRECORD> ptb = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
    ASSERT_TRUE(ptb) << error;
    SetPatient(*ptb, "s0010_re", "PTB");
    const fs::path path = WriteRecord(*ptb, "s0010_re.ecg");
    const Outcome out = RunEntry(U16(path), u"English", [](QDialog* d) {
        const HrtViewState& view = TheHrtView();
        EXPECT_NEAR(view.rCount, 52, 3);
        for (int i = 0; i < view.rCount; ++i) EXPECT_NE(view.beatLabel[i], 1) << i;
        EXPECT_EQ(view.analysisResult, 0);
        Press(d, 1003);
        QWidget* tachogram = Control(d, 1019);
        RecordingPaintDevice device(tachogram->width(), tachogram->height(), 96);
        tachogram->render(&device);
        EXPECT_NE(device.FindText(QStringLiteral("No virtual value!")), nullptr);
        artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("hrt-dialog-ptb-mean.png")));
        Press(d, 1000);
    });
    EXPECT_EQ(out.result, 1);
}

// The numpy computation of the turbulence rules (the kernel tests' script) over beats at `rate` Hz:
// their positions and labels (1 ventricular premature beat).
testsupport::ReferenceValues TurbulenceReference(int rate, const std::vector<std::pair<int64_t, int>>& beats) {
    std::ostringstream input;
    input << rate << ' ' << beats.size() << '\n';
    for (const auto& [position, label] : beats) input << position << ' ' << label << '\n';
    return testsupport::RunReferenceScript(
        std::string(QUENTA_SOURCE_DIR) + "/analysis/special/hrtkernel/tests/hrt_reference.py", {}, input.str());
}

// The whole of MIT-BIH 800 (30 minutes at its own 128 Hz, its two signals as leads II and V1)
// through the entry: the one ventricular premature beat of the reference labels whose neighbourhood
// meets the rules (at 1753.5 s) is found, and the TO and TS the dialog shows, of the beat and of the
// averaged tachogram, are those of an independent numpy computation of the rules, to the four
// decimals shown: over the dialog's R positions and labels, and over the reference annotations'
// beats and labels (ventricular and fusion beats labelled 1), which type the beats independently.
TEST_F(HrtDialog, MitBih800ShowsTheTurbulenceOfAnIndependentComputation) {
    std::string error;
    std::unique_ptr<ECGRECORD> mit = wfdb::LoadTwoLeadRecord("800", 128.0, 0, 1800, &error);
    ASSERT_TRUE(mit) << error;
    std::vector<wfdb::Annotation> annotations;
    ASSERT_TRUE(wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "800.atr", &annotations, &error)) << error;
    std::vector<std::pair<int64_t, int>> annotated;
    for (const wfdb::Annotation& a : annotations)
        if (wfdb::IsBeatCode(a.code))
            annotated.emplace_back(a.sample, wfdb::IsVentricularCode(a.code) || a.code == wfdb::kFusion ? 1 : 0);
    const testsupport::ReferenceValues byAnnotations = TurbulenceReference(128, annotated);
    ASSERT_EQ(byAnnotations.count("qualifying"), 1u);
    ASSERT_EQ(byAnnotations.at("qualifying"), 1.0);
    SetPatient(*mit, "mitdb-800", "SVDB 800");
    const fs::path path = WriteRecord(*mit, "800.ecg");
    const Outcome out = RunEntry(U16(path), u"English", [&](QDialog* d) {
        const HrtViewState& view = TheHrtView();
        ASSERT_GT(view.rCount, 1800);
        ASSERT_LT(view.rCount, kHrtViewMaxBeats);
        std::vector<std::pair<int64_t, int>> found;
        for (int i = 0; i < view.rCount; ++i) found.emplace_back(view.rPos[i], view.beatLabel[i]);
        const testsupport::ReferenceValues ref = TurbulenceReference(128, found);
        ASSERT_EQ(ref.count("qualifying"), 1u);
        ASSERT_GE(ref.at("qualifying"), 1.0);
        EXPECT_EQ(view.analysisResult, static_cast<int>(ref.at("qualifying")));
        EXPECT_NEAR(view.rPos[static_cast<int>(ref.at("beat_0"))] / 128.0, 1753.46, 0.15);
        // Shown with four decimals: the reference rounded the same way (a float's error is far
        // below the last decimal).
        const auto shown = [](double value) { return QString::asprintf("%.4f", value); };
        EXPECT_EQ(TextOf(d, 1007), shown(ref.at("to_0")));
        EXPECT_EQ(TextOf(d, 1008), shown(ref.at("ts_0")));
        EXPECT_EQ(TextOf(d, 1007), shown(byAnnotations.at("to_0")));
        EXPECT_EQ(TextOf(d, 1008), shown(byAnnotations.at("ts_0")));
        EXPECT_NEAR(view.rPos[static_cast<int>(ref.at("beat_0"))],
                    annotated[static_cast<std::size_t>(byAnnotations.at("beat_0"))].first, 0.15 * 128);
        Press(d, 1003);
        EXPECT_EQ(TextOf(d, 1007), shown(ref.at("average_to")));
        EXPECT_EQ(TextOf(d, 1008), shown(ref.at("average_ts")));
        std::printf("MIT-BIH 800 in the HRT dialog: %d R positions, %d qualifying; TO %s %%, TS %s ms/RR "
                    "(reference %.4f, %.4f; over the annotations %.4f, %.4f)\n",
                    view.rCount, view.analysisResult, TextOf(d, 1007).toUtf8().constData(),
                    TextOf(d, 1008).toUtf8().constData(), ref.at("average_to"), ref.at("average_ts"),
                    byAnnotations.at("average_to"), byAnnotations.at("average_ts"));
        artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("hrt-dialog-mitdb800-mean.png")));
        Press(d, 1000);
    });
    EXPECT_EQ(out.result, 1);
}

// The printed report: a tool's standard output.
QString RunHrtTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void WriteHrtSettings(const std::string& hospital, int paper = 9) {
    const fs::path folder = CPublicBase::GetDataFolder(QString::fromStdU16String(kHrtProduct)).toStdString();
    fs::create_directories(folder);
    std::ofstream(folder / "SystemSet.ini", std::ios::binary)
        << "[System]\nHospitalName=" << hospital << "\nECGPrintPaper=" << paper << "\n";
}

void SettleHrtEvents() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Presses `id` while a timer accepts the print dialog as a user would; true when it showed.
bool PressAndAcceptPrintDialog(QDialog* d, int id) {
    bool shown = false;
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
                shown = true;
                dialog->accept();
            }
        }
    });
    accept.start(20);
    Press(d, id);
    accept.stop();
    SettleHrtEvents();
    return shown;
}

// Where the painter's origin lies on the PDF page: the printable rectangle of the job's printer.
QPoint PrintedOrigin() {
    auto printer = platform::ui::PdfPrinter("/dev/null");
    plugin::SetUpPrinter(*printer, 9, true);
    return printer->pageLayout().paintRectPixels(600).topLeft();
}

bool HrtDark(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
    const QRgb c = image.pixel(x, y);
    return qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128;
}

// The dark vertical runs of column x (any of x-2 .. x+2 dark) between y0 and y1 at least `least` long.
std::vector<int> DarkRuns(const QImage& image, int x, int y0, int y1, int least) {
    std::vector<int> runs;
    int run = 0;
    for (int y = y0; y <= y1; ++y) {
        bool dark = false;
        for (int dx = -2; dx <= 2; ++dx) dark = dark || HrtDark(image, x + dx, y);
        if (dark) {
            ++run;
        } else {
            if (run >= least) runs.push_back(run);
            run = 0;
        }
    }
    if (run >= least) runs.push_back(run);
    return runs;
}

struct PrintedCase {
    const char* name;
    bool synthetic;       // the turbulence record, else PTB s0010_re
    int modeButton;       // 1002 single, 1003 mean
    std::string hospital;
    const char* recordNumber;  // Code 39 carries upper case, digits and "-. $/+%" only
    bool barcode;
    const char16_t* language;
    int rows;             // the tachogram's height in W / 40
    int leadColumns, leadsPerColumn;
    double pulseMm;
};

void PrintTo(const PrintedCase& c, std::ostream* os) { *os << c.name; }

class HrtPrintedReport : public HrtDialog, public testing::WithParamInterface<PrintedCase> {
protected:
    void TearDown() override {
        platform::ui::SetPrinterSource({});
        WriteHrtSettings("");
        HrtDialog::TearDown();
    }
};

TEST_P(HrtPrintedReport, PrintedThroughTheHostAsTheScreenShowsIt) {
    const PrintedCase& c = GetParam();
    WriteHrtSettings(c.hospital);
    fs::path path;
    if (c.synthetic) {
        auto record = std::make_unique<ECGRECORD>(*Synth().record);
        std::memset(record->recordNumber, 0, sizeof record->recordNumber);
        std::strncpy(record->recordNumber, c.recordNumber, sizeof record->recordNumber - 1);
        path = WriteRecord(*record, "printed.ecg");
    } else {
        std::string error;
        std::unique_ptr<ECGRECORD> ptb = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
        ASSERT_TRUE(ptb) << error;
        SetPatient(*ptb, c.recordNumber, "PTB");
        path = WriteRecord(*ptb, "printed-ptb.ecg");
    }
    const QString base = QStringLiteral("hrt-report-%1").arg(QLatin1String(c.name));
    const QString pdf = Artefact(base + QStringLiteral(".pdf"));
    QFile::remove(pdf);
    platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });

    QString shownTo, shownTs;
    HrtReportLayout layout;
    QString windowTitle, reportTitle, recordLabel;
    const Outcome out = RunEntry(U16(path), c.language, [&](QDialog* d) {
        // The shipped texts of the language, as the entry loaded them.
        windowTitle = CPublicBase::GetWindowTitle();
        reportTitle = CPublicBase::GetReportTitle();
        recordLabel = CPublicBase::GetText(kHrtTextRecordNum);
        Press(d, c.modeButton);
        if (c.synthetic && c.modeButton == 1002) {
            // The first premature beat picked on the strip, as a physician does.
            const HrtViewState& view = TheHrtView();
            int firstV = 1;
            while (firstV < view.rCount && view.beatLabel[firstV] != 1) ++firstV;
            ASSERT_LT(firstV, view.rCount);
            auto* bar = Control<QScrollBar>(d, 1006);
            bar->setSliderPosition((view.rPos[firstV] - 1000) / 100);
            bar->triggerAction(QAbstractSlider::SliderMove);
            const double perFrame = view.pxPerMmX / (view.record->sampleRate / 25.0);
            const QPoint marker(22 + static_cast<int>((view.rPos[firstV] - view.scrollPos * 100) * perFrame), 10);
            QTest::mouseClick(d, Qt::LeftButton, {}, Control(d, 1021)->mapTo(d, marker));
            ASSERT_EQ(view.selectedBeat, firstV);
        }
        // The physician's entries; the history typed, selecting no item of the box.
        auto* combo = Control<QComboBox>(d, 1012);
        ASSERT_NE(combo, nullptr);
        combo->setEditText(QStringLiteral("Anterior MI 2019"));
        ASSERT_EQ(combo->findText(combo->currentText()), -1);
        Control<QLineEdit>(d, 1013)->setText(QStringLiteral("18.5"));
        Control<QLineEdit>(d, 1016)->setText(QStringLiteral("35"));
        shownTo = TextOf(d, 1007);
        shownTs = TextOf(d, 1008);
        const int scroll = TheHrtView().visibleSamples;

        // The preview: offscreen, over the dialog; the dialog is back when it closes.
        Press(d, 1004);
        QApplication::processEvents();
        QMainWindow* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* frame = qobject_cast<QMainWindow*>(w); frame && frame->isVisible()) preview = frame;
        }
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), windowTitle);
        auto* pages = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->pageCount(), 1);
        EXPECT_EQ(pages->orientation(), QPageLayout::Landscape);
        artefact::SavePng(preview->grab().toImage(), Artefact(base + QStringLiteral("-preview.png")));
        auto* close = preview->findChild<QToolButton*>(QStringLiteral("preview_e300"));
        ASSERT_NE(close, nullptr);
        close->click();
        SettleHrtEvents();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(FindHrtDialog(), d);

        // Printed at once on the PDF printer through the print dialog.
        EXPECT_TRUE(PressAndAcceptPrintDialog(d, 1005));
        layout = LastHrtReportLayout();
        // The screen's strip keeps its own geometry.
        EXPECT_EQ(TheHrtView().visibleSamples, scroll);
        EXPECT_EQ(TheHrtView().pxPerMmX, plugin::PixelsPerMillimetre(d->logicalDpiX()));
        Press(d, 1000);
    });
    EXPECT_EQ(out.result, 1);
    ASSERT_TRUE(QFile::exists(pdf));

    const QString info = RunHrtTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841\\.89|842) x (595\\.28|595) pts"))))
        << info.toStdString();

    const QString text = RunHrtTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("TO(Turbulence Onset) ="))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TO >= 0\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("TO >= 1.0"))) << text.toStdString();
    const bool russian = std::u16string_view(c.language) == u"Russian";
    EXPECT_TRUE(text.contains(russian ? QStringLiteral("TS <= 2.5 мс/RR") : QStringLiteral("TS <= 2.5 ms/RR")))
        << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("мм/мВ")), russian) << text.toStdString();
    // The mode's values as the dialog shows them, each printed twice (result and criterion).
    EXPECT_EQ(text.count(shownTo), shownTo == shownTs ? 4 : 2) << shownTo.toStdString() << "\n" << text.toStdString();
    EXPECT_GE(text.count(shownTs), 2) << shownTs.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Anterior MI 2019"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("18.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("35 %"))) << text.toStdString();
    EXPECT_EQ(layout.title, QString::fromStdString(c.hospital) + QLatin1Char(' ') + reportTitle);
    if (!c.hospital.empty()) {
        EXPECT_TRUE(text.contains(layout.title)) << text.toStdString();
    }
    // The title is centred with its blank: without a hospital name the visible words sit half a
    // blank (about 2 points at 16 points bold) right of the page's centre.
    const QString boxes = RunHrtTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(
        QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">(\\w+)<"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpression letters(QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
    const QString firstWord = letters.match(c.hospital.empty() ? reportTitle : QString::fromStdString(c.hospital)).captured();
    QString lastWord;
    for (auto it = letters.globalMatch(reportTitle); it.hasNext();) lastWord = it.next().captured();
    double titleLeft = -1, titleRight = -1;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString w = m.captured(3);
        if (titleLeft < 0 && w == firstWord) titleLeft = m.captured(1).toDouble();
        if (titleLeft >= 0 && titleRight < 0 && w == lastWord) titleRight = m.captured(2).toDouble();
    }
    ASSERT_GT(titleRight, titleLeft) << boxes.left(2000).toStdString();
    const double pageCentre = (PrintedOrigin().x() + layout.pageWidth / 2.0) * 72.0 / 600.0;
    const double offCentre = (titleLeft + titleRight) / 2 - pageCentre;
    if (c.hospital.empty()) {
        EXPECT_GT(offCentre, 1.0);
        EXPECT_LT(offCentre, 4.0);
    } else {
        EXPECT_NEAR(offCentre, 0.0, 0.6);
    }
    EXPECT_EQ(text.contains(QStringLiteral("No virtual value!")), !c.synthetic) << text.toStdString();

    // The layout: W / 40 rows of the tachogram, the leads of the mode, 24 printer pixels a mm.
    ASSERT_EQ(layout.pxPerMmX, 24);
    EXPECT_EQ(layout.tachogram.bottom - layout.tachogram.top, c.rows * (layout.pageWidth / 40));
    EXPECT_EQ(layout.leadColumns, c.leadColumns);
    EXPECT_EQ(layout.leadsPerColumn, c.leadsPerColumn);
    EXPECT_EQ(layout.barcodePrinted, c.barcode);
    EXPECT_TRUE(text.contains(recordLabel + QLatin1Char(':') + QLatin1String(c.recordNumber))) << text.toStdString();

    // The page at 600 dpi: the barcode, the tachogram's value axis and the calibration pulses.
    const QString page = Artefact(base + QStringLiteral("-600dpi"));
    const QImage image = artefact::PdfPageRaster(pdf, {QStringLiteral("-r"), QStringLiteral("600")}, page);
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width(), 7016, 2);  // 842 points wide
    const QPoint o = PrintedOrigin();
    const QRect code(o.x() + layout.barcode.left - 200, o.y() + layout.barcode.top, 1400,
                     layout.barcode.bottom - layout.barcode.top + 200);
    artefact::SavePng(image.copy(code), Artefact(base + QStringLiteral("-barcode.png")));
    const QString decoded =
        RunHrtTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), Artefact(base + QStringLiteral("-barcode.png"))});
    if (c.barcode) {
        EXPECT_EQ(decoded.trimmed(), QStringLiteral("CODE-39:") + QLatin1String(c.recordNumber));
    } else {
        EXPECT_EQ(decoded.trimmed(), QString());
    }

    const RECT& t = layout.tachogram;
    const int qLeft = o.x() + t.left + (t.right - t.left) / 12;
    const int qHeight = (t.bottom - t.top) - 20 - (c.modeButton == 1002 ? 250 : 500);
    // The axis runs from the plot's top to its bottom and on with the first position tick (21).
    const std::vector<int> axis = DarkRuns(image, qLeft, o.y() + t.top, o.y() + t.bottom, 200);
    ASSERT_EQ(axis.size(), 1u);
    EXPECT_NEAR(axis[0], qHeight + 21, 4);

    const double pxPerMm = 600 / 25.4;
    for (int column = 0; column < c.leadColumns; ++column) {
        const int x = o.x() + layout.pulseX[column] + layout.pxPerMmX;  // the pulse's rising edge
        const std::vector<int> pulses =
            DarkRuns(image, x, o.y() + layout.strips.top, o.y() + layout.strips.bottom, layout.pulseHeight / 2);
        ASSERT_EQ(static_cast<int>(pulses.size()), c.leadsPerColumn) << column;
        for (int run : pulses) EXPECT_NEAR((run - 3) / pxPerMm, c.pulseMm, 0.2) << column;
    }
    RunHrtTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), pdf, Artefact(base + QStringLiteral("-page"))});
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HrtPrintedReport,
    testing::Values(PrintedCase{"single", true, 1002, "City Hospital", "HRT-0001", true, u"English", 11, 2, 6, 5.0},
                    PrintedCase{"mean", true, 1003, "City Hospital", "HRT-0001", true, u"English", 12, 1, 3, 10.0},
                    // Not Code 39: no bars, the rest of the page as ever.
                    PrintedCase{"lowercase", true, 1003, "City Hospital", "hrt_0001", false, u"English", 12, 1, 3, 10.0},
                    // No qualifying beat, and no hospital name: the title starts with the blank.
                    PrintedCase{"ptb", false, 1003, "", "S0010-RE", true, u"English", 12, 1, 3, 10.0},
                    // Russian units and texts.
                    PrintedCase{"russian", true, 1002, "City Hospital", "HRT-0001", true, u"Russian", 11, 2, 6, 5.0}),
    [](const testing::TestParamInfo<PrintedCase>& info) { return std::string(info.param.name); });

// The host's own printing after a landscape report: its default printer still prints portrait.
TEST_F(HrtDialog, HostJobAfterTheReportStillPrintsPortrait) {
    const QString report = Artefact(QStringLiteral("hrt-report-before-host.pdf"));
    const QString host = Artefact(QStringLiteral("hrt-host-job.pdf"));
    QString next = report;
    platform::ui::SetPrinterSource([&next] { return platform::ui::PdfPrinter(next.toUtf8().constData()); });
    const fs::path path = WriteRecord(*Synth().record, "host.ecg");
    const int hostResolution = platform::ui::DefaultPrinter()->resolution();
    RunEntry(U16(path), u"English", [&](QDialog* d) {
        EXPECT_TRUE(PressAndAcceptPrintDialog(d, 1005));
        Press(d, 1000);
    });
    next = host;
    const std::unique_ptr<QPrinter> printer = platform::ui::DefaultPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer->resolution(), hostResolution);
    {
        QPainter painter(printer.get());
        painter.drawText(100, 100, QStringLiteral("host job"));
    }
    platform::ui::SetPrinterSource({});
    EXPECT_TRUE(RunHrtTool(QStringLiteral("pdfinfo"), {report}).contains(QRegularExpression(QStringLiteral("(841\\.89|842) x (595\\.28|595) pts"))));
    const QString info = RunHrtTool(QStringLiteral("pdfinfo"), {host});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x (841\\.\\d+|842) pts")))) << info.toStdString();
}

// Without a default printer both buttons say so and draw no page; the dialog stays as it was.
TEST_F(HrtDialog, WithoutAPrinterBothButtonsSaySoAndTheDialogStays) {
    platform::ui::SetPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    const fs::path path = WriteRecord(*Synth().record, "no-printer.ecg");
    bool stillOpen = false;
    const HrtReportLayout before = LastHrtReportLayout();
    const Outcome out = RunEntry(U16(path), u"English", [&](QDialog* d) {
        Press(d, 1005);
        Press(d, 1004);
        SettleHrtEvents();
        stillOpen = d->isVisible();
        Press(d, 1000);
    });
    platform::ui::SetPrinterSource({});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(out.result, 1);
    ASSERT_EQ(out.boxes.size(), 2u);
    for (const auto& box : out.boxes) EXPECT_EQ(box.text, QStringLiteral("Not installed printers!"));
    EXPECT_EQ(LastHrtReportLayout().pageWidth, before.pageWidth);
}

// The paper code of the settings: A3 (8) prints one A3 landscape page, the tachogram still W / 40
// rows tall.
TEST_F(HrtDialog, ThePaperOfTheSettingsPrintsLandscape) {
    WriteHrtSettings("City Hospital", 8);
    const QString pdf = Artefact(QStringLiteral("hrt-report-a3.pdf"));
    QFile::remove(pdf);
    platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
    const fs::path path = WriteRecord(*Synth().record, "a3.ecg");
    HrtReportLayout layout;
    RunEntry(U16(path), u"English", [&](QDialog* d) {
        EXPECT_TRUE(PressAndAcceptPrintDialog(d, 1005));
        layout = LastHrtReportLayout();
        Press(d, 1000);
    });
    platform::ui::SetPrinterSource({});
    WriteHrtSettings("");
    const QString info = RunHrtTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(1190\\.55|1191) x (841\\.89|842) pts"))))
        << info.toStdString();
    EXPECT_GT(layout.pageWidth, 9000);
    EXPECT_EQ(layout.tachogram.bottom - layout.tachogram.top, 11 * (layout.pageWidth / 40));
}

}  // namespace
