/*
 * Builds the surroundings in which the analysis dialog tests run and observes what the dialogs do.
 * RunWindowTests() sets up the application, language, settings and thread pool in that order, then
 * runs the tests. A test usually writes a synthetic recording, opens a case over it and puts beats
 * into the engine's container. The settings, patient manager and beats are singletons that outlive
 * a test, so each test has to set the state it relies on. Message boxes are caught through a hook,
 * window messages by a spy window.
 */
#include "AnalysisDialogsSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <platform/Ini.h>
#include <platform/Text.h>
#include <platform/ui/Application.h>

#include <LongTermTestLanguage.h>

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace analysistest {

QString T(unsigned id) { return holtertest::ShippedText(id); }

std::filesystem::path DataHome()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    // Created on each call, so callers can open a file in it at once.
    const std::filesystem::path folder = std::filesystem::path(home ? home : "/tmp") / "TavrinNET";
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path LabIni() { return DataHome() / "VelmoraEcgLab.ini"; }

std::string ReadFile(const std::filesystem::path& file)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::optional<std::string> LabValue(const std::string& section, const std::string& key)
{
    // Loaded again on each call, so the value is the one on disk now.
    platform::IniDocument ini;
    ini.Load(LabIni());
    return ini.Get(section, key);
}

void WriteRecording(const std::filesystem::path& file, int channels, int rate, int64_t frames,
                    const std::function<void(int64_t, int16_t*)>& frame)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::vector<int16_t> samples(static_cast<size_t>(channels));
    // The beat is described in samples at 128 a second. At a rate of 256 the scale is 2, which
    // puts the R peak at frame 200.
    const double scale = rate / 128.0;
    // A bell curve: the full height at the centre and height / e one width away, so 1000 falls to
    // about 368.
    const auto bump = [](double x, double centre, double width, double height) {
        const double d = (x - centre) / width;
        return height * std::exp(-d * d);
    };
    for (int64_t f = 0; f < frames; ++f) {
        // One beat a second with its R peak at sample 100 x rate / 128 of the second.
        const double x = static_cast<double>(f % rate) / scale;
        const double beat = bump(x, 80, 4, 80) + bump(x, 100, 2.5, 1000) - bump(x, 104, 2, 150) + bump(x, 125, 8, 220);
        // For a beat value of 1000, channel 0 gets 1000 and channel 2 gets 1000 * 0.9 + 6 = 906.
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(c)] = static_cast<int16_t>(beat * (1.0 - 0.05 * c) + 3 * c);
        if (frame)
            frame(f, samples.data());
        // Written low byte first whatever the host's byte order, as Sample() in LeadCorrection.cpp
        // reads it.
        for (int16_t s : samples) {
            const auto u = static_cast<uint16_t>(s);
            const char bytes[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
            out.write(bytes, 2);
        }
    }
}

std::vector<int16_t> ReadSamples(const std::filesystem::path& file)
{
    const std::string bytes = ReadFile(file);
    std::vector<int16_t> samples(bytes.size() / 2);
    // Each char goes through uint8_t first; a negative low byte would otherwise spread its sign
    // bits over the high byte.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                                                (static_cast<uint8_t>(bytes[2 * i + 1]) << 8)));
    return samples;
}

SDiagnosisInfo CaseInfo(const std::filesystem::path& dataFile, int leadType, int rate, int seconds)
{
    SDiagnosisInfo info;
    info.Patient.Name = "张三";
    (void)platform::Utf8ToField("EXAM-1", info.CaseId, std::size(info.CaseId));
    info.Record.DataFilePath = dataFile.string();
    info.Record.RstFilePath = dataFile.string() + "Rst";
    info.Record.RstOrgFilePath = dataFile.string() + "RstOrg";
    info.Record.LeadType = static_cast<int16_t>(leadType);
    info.Record.SampleRate = rate;
    info.Record.BeginRecordTime = 0;
    info.Record.TimeLenth = seconds;
    // The texts are filled so that a test can tell whether an analysis cleared or kept them.
    info.FreeText = "free";
    info.Diagnosis1 = "one";
    info.Diagnosis2 = "two";
    info.Diagnosis3 = "three";
    return info;
}

SDiagnosisInfo OpenCase(const SDiagnosisInfo& info)
{
    // Set on every opening, because an earlier test may have left the singleton at client type 0.
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
    return info;
}

SDiagnosisInfo OpenCase(const std::filesystem::path& dataFile, int leadType, int rate, int seconds)
{
    return OpenCase(CaseInfo(dataFile, leadType, rate, seconds));
}

void SetBeats(const std::vector<int>& rPositions)
{
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    beats->Clear();
    for (int r : rPositions) {
        // Fields other than R stay zero.
        tagDecResult beat{};
        beat.R = r;
        beats->AddKey(r, beat);
    }
}

MessageRecorder::MessageRecorder()
{
    // The hook holds `this`, so the recorder must stay in place until its destructor restores the
    // previous hook. Nested recorders must end in reverse order.
    m_previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
        boxes.push_back(request);
        return 1;
    });
}

MessageRecorder::~MessageRecorder() { SetVelmoraMessageBoxHook(m_previous); }

QStringList MessageRecorder::Texts() const
{
    QStringList texts;
    for (const auto& box : boxes)
        texts << box.text;
    return texts;
}

MessageSpy::MessageSpy() : CVelmoraBaseWnd(0, nullptr) { resize(1200, 800); }

bool MessageSpy::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    messages.push_back({message, wParam, lParam});
    // Every message is reported as handled with result 0, so a sender gets no other answer from
    // the spy.
    result = 0;
    return true;
}

int MessageSpy::Count(uint32_t id) const
{
    int n = 0;
    for (const Message& m : messages)
        n += m.id == id ? 1 : 0;
    return n;
}

void ProcessEvents()
{
    // Several rounds, because handling one message may post another; each is limited to 50 ms.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step)
{
    // A zero timer fires only once an event loop runs, which puts the step inside DoModal().
    QTimer::singleShot(0, &dialog, [&] { step(); });
    // Ends a dialog that the step left open after 30 seconds. The timer is local, so it cannot
    // fire after this function returns.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    guard.start(30000);
    return dialog.DoModal();
}

bool SaveArtefact(QWidget& widget, const QString& name)
{
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    return widget.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/%1.png")).arg(name));
}

int RunWindowTests(int argc, char** argv)
{
    // Must precede the application object, which picks its platform when constructed. A value set
    // by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);

    // Without the language file no test runs and the program reports failure.
    if (!holtertest::UseShippedLanguage())
        return 1;
    DataHome();
    CEnvSingleton::Instance()->InitParam();
    CThreadManager::GetInstance()->RunThreadPool(2);
    const int result = RUN_ALL_TESTS();
    // Stopped while the application object still exists; it is destroyed on return.
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}

}  // namespace analysistest
