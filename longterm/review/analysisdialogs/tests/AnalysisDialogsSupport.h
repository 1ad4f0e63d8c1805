// Support of the analysis dialog tests: the language texts they install ("T<id>"), the lab ini
// of the test's private data home, an open case over a recording written for the test, beats
// in the engine's container, a recorder of message boxes and of window messages, and a modal
// run driven by a step inside the dialog's loop.
#pragma once

#include <HolterWidgets/VelmoraBaseWnd.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <CaseRecords.h>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace analysistest {

// The main() of the long-term window tests: offscreen, one application object, the shipped
// Chinese language file, an empty data home, the settings and the long-term thread pool.
int RunWindowTests(int argc, char** argv);
// The text `id` of the shipped language file the tests run under; a test that asks for a text the
// file lacks fails, so that a blank control cannot pass for the right one.
QString T(unsigned id);

std::filesystem::path DataHome();
std::filesystem::path LabIni();
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
std::optional<std::string> LabValue(const std::string& section, const std::string& key);

// A recording of `frames` frames of `channels` samples: one synthetic beat a second (R peak at
// sample 100 x rate / 128 of each second), channel c scaled down by 5 % per channel and offset by
// 3 c, so that no two channels of a frame are equal; `frame` may overwrite a frame.
void WriteRecording(const std::filesystem::path& file, int channels, int rate, int64_t frames,
                    const std::function<void(int64_t, int16_t*)>& frame = {});
std::vector<int16_t> ReadSamples(const std::filesystem::path& file);

// A case over `dataFile` (the file need not exist) with a name and an examination id; `seconds`
// is the recording's stated length.
SDiagnosisInfo CaseInfo(const std::filesystem::path& dataFile, int leadType, int rate, int seconds = 0);
// Opens the case (client type 1) through the review's one opening, reading no results.
SDiagnosisInfo OpenCase(const SDiagnosisInfo& info);
// Opens CaseInfo(dataFile, leadType, rate, seconds).
SDiagnosisInfo OpenCase(const std::filesystem::path& dataFile, int leadType, int rate, int seconds = 0);
// Replaces the engine's beats by beats at the given R positions.
void SetBeats(const std::vector<int>& rPositions);

// Answers every message box with IDOK and keeps what it would have shown.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<VelmoraMessageBoxRequest> boxes;
    QStringList Texts() const;

private:
    VelmoraMessageBoxHook m_previous;
};

// A window that records the window messages it gets (posted ones after processing events).
class MessageSpy : public CVelmoraBaseWnd {
public:
    struct Message {
        uint32_t id;
        uintptr_t wParam;
        intptr_t lParam;
    };
    MessageSpy();
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    std::vector<Message> messages;
    int Count(uint32_t id) const;
};

// Delivers posted messages and pending events.
void ProcessEvents();

// Runs the dialog modally; `step` runs inside its loop and must end it (a guard ends it with -1).
int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step);

// Saves a grab of the widget as <artefacts>/<name>.png; returns whether it was written.
bool SaveArtefact(QWidget& widget, const QString& name);

}  // namespace analysistest
