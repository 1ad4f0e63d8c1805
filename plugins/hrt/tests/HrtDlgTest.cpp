// The HRT dialog through its entry CExportVelmoraHRTDlg::ShowDlg, offscreen on 1920 x 1080 with
// the shipped texts and images and the real kernel: the refusals at start, the close button and
// the swallowed keys, the record built from the PTB s0010_re median beat with inserted premature
// beats (labels, markers, modes, selection by a click, scrolling), a steady rhythm's mean rate,
// two dialogs in a row, Russian, and PTB s0010_re itself. Pictures of both modes are kept.
#include <VelmoraHRT/HrtView.h>
#include <VelmoraHRT/PublicBase.h>
#include <VelmoraHRT/VelmoraHRT.h>

#include <HrtSynthRecord.h>

#include <EcgRecordFile/EcgRecordFile.h>
#include <RecordingPaintDevice.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
std::unique_ptr<ECGRECORD> SteadyRecord(int beats, std::vector<int>* r) {
    const auto normal = hrtsynth::MedianBeat();
    std::vector<std::vector<double>> wide;
    for (const auto& b : normal) wide.push_back(hrtsynth::WideBeat(b));
    auto record = hrtsynth::RecordOfRhythm(normal, wide, std::vector<int>(static_cast<std::size_t>(beats), 800),
                                           std::vector<bool>(static_cast<std::size_t>(beats), false), r);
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
        d->grab().save(Artefact(QStringLiteral("hrt-dialog-mean.png")));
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
        d->grab().save(Artefact(QStringLiteral("hrt-dialog-single.png")));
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
        const auto record = SteadyRecord(beats, &r);
        const fs::path path = WriteRecord(*record, "beats" + std::to_string(beats) + ".ecg");
        const Outcome out = RunEntry(U16(path), u"English", [&](QDialog* d) {
            HrtViewState& view = TheHrtView();
            // The R pass needs more than one beat to learn from: a lone beat may go unfound.
            ASSERT_LT(view.rCount, 2);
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
        d->grab().save(Artefact(QStringLiteral("hrt-dialog-russian.png")));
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
        d->grab().save(Artefact(QStringLiteral("hrt-dialog-ptb-mean.png")));
        Press(d, 1000);
    });
    EXPECT_EQ(out.result, 1);
}

}  // namespace
