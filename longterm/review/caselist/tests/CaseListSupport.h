// Support of the case list window tests: the texts they install ("T<id>", with the conversions
// the window fills in), cases stored through the case database access into the real SQLite file
// of the test's data folder, message boxes answered with OK and recorded, and a modal run of the
// window driven by a step inside its loop.
#pragma once

#include <HolterView/VelmoraEcgLabDlg.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterWidgets/ListCtrlCl.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <LongTermTestLanguage.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace caselisttest {

// The text `id` of the shipped language file the tests run under (holtertest::ShippedText).
inline QString T(unsigned id) { return holtertest::ShippedText(id); }

// A long-term time: `day` days after 1899-12-30 plus `ms` milliseconds.
inline int64_t At(int64_t day, int64_t ms) { return (day << 32) | ms; }

// A recorded one-day case named `name`.
inline SDiagnosisInfo RecordedCase(const std::string& name, int64_t minute = 0)
{
    SDiagnosisInfo info;
    info.Patient.Name = name;
    info.PatientNo = "N-" + name;
    info.Record.BeginRecordTime = At(45356, (8 * 60 + minute) * 60000);
    info.Record.TimeLenth = 24 * 3600;
    info.Record.SampleRate = 128;
    info.Record.LeadType = 3;
    info.Record.DataFilePath = "/cases/" + name + "/" + name + ".DAT";
    return info;
}

// Stores the cases; returns false when one could not be stored.
inline bool StoreCases(std::vector<SDiagnosisInfo> cases)
{
    CVelmoraDataBaseEx db;
    for (SDiagnosisInfo& info : cases)
        if (db.SaveDiagnosisInfo(info) != 0)
            return false;
    return true;
}

class BoxRecorder {
public:
    BoxRecorder()
    {
        m_previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
            texts << request.text;
            return 1;
        });
    }
    ~BoxRecorder() { SetVelmoraMessageBoxHook(m_previous); }
    QStringList texts;

private:
    VelmoraMessageBoxHook m_previous;
};

inline void ProcessEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Runs `step` once the window is on show (start-up runs the splash window's own loop first).
inline void WhenShown(QWidget& window, const std::function<void()>& step)
{
    QTimer::singleShot(20, &window, [&window, step] {
        if (!window.isVisible()) {
            WhenShown(window, step);
            return;
        }
        ProcessEvents();
        step();
    });
}

// Runs the window modally; `step` runs inside its loop, after which the window ends.
inline int RunWindow(CVelmoraEcgLabDlg& window, const std::function<void()>& step)
{
    WhenShown(window, [&] {
        step();
        window.EndDialog(2);
    });
    return window.DoModal();
}

// Makes the list hold exactly `rows` rows a page and loads the first page again.
inline void SetPageSize(CVelmoraEcgLabDlg& window, int rows)
{
    CListCtrlCl* list = window.List();
    const int header = list->horizontalHeader()->sizeHint().height();
    // The list spans from 178 to the height less 54.
    window.resize(window.width(), 178 + 54 + header + rows * list->RowHeight() + 5);
    ProcessEvents();
    window.OnBnClickedAll();
}

// Ticks a row as a click on its box does: the list's tick record, then the message.
inline void Tick(CVelmoraEcgLabDlg& window, int row)
{
    window.List()->GetItemSelFlag()[static_cast<size_t>(row)].check = 1;
    intptr_t result = 0;
    window.OnWindowMessage(WM_LISTCTRL_CHECK_CLICK, 1, row, result);
}

inline bool SaveArtefact(QWidget& widget, const QString& name)
{
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    return widget.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/%1.png")).arg(name));
}

}  // namespace caselisttest
