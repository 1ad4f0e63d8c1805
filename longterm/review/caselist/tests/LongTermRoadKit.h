// What the long-term road tests through the stand-alone case list share: pictures of windows,
// clicks on skinned buttons, message boxes answered and recorded, a driver of the modal windows
// as they come up, a run of the case list as its program runs it, the print preview's print, and
// a fixture with a three-lead recorder card (MIT-BIH 100 then 208) as the only removable medium.
// The including target defines QUENTA_ARTEFACTS_DIR, where the pictures go.
#pragma once

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterAnalysisManager/ProgressDlg.h>
#include <HolterReport/PrintFrame.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterView/DlgNewPatient.h>
#include <HolterView/VelmoraEcgLabDlg.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <FileBytes.h>
#include <RecorderCards.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace longtermroad {

namespace fs = std::filesystem;


inline void SavePicture(QWidget* widget, const QString& name)
{
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    EXPECT_TRUE(widget->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/%1.png")).arg(name))) << name.toStdString();
}

inline std::optional<std::string> Bytes(const std::string& file)
{
    if (!std::ifstream(file, std::ios::binary))
        return std::nullopt;
    return quentatest::FileBytes(file);
}

inline void Click(QWidget* owner, int id)
{
    auto* button = platform::ui::FindChildById<CVelmoraBTN>(owner, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The print preview once it is on show (null when none shows within `ms`).
inline CPreviewPrint* ShownPreview(int ms)
{
    CPreviewPrint* preview = nullptr;
    QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<CPreviewPrint*>(widget); shown && shown->isVisible())
                preview = shown;
        return preview != nullptr;
    }, ms);
    return preview;
}

// Presses the preview's Print... as a click through the window system; true when the preview
// has ended within `ms`.
inline bool PrintFromPreview(CPreviewPrint* preview, int ms)
{
    auto* print = preview->findChild<QPushButton*>(QStringLiteral("preview_print"));
    EXPECT_NE(print, nullptr);
    if (print == nullptr)
        return false;
    QPointer<CPreviewPrint> alive(preview);
    QTest::mouseClick(preview->windowHandle(), Qt::LeftButton, {}, print->mapTo(preview, print->rect().center()));
    QTest::qWaitFor([&] { return alive.isNull() || !alive->isVisible(); }, ms);
    return alive.isNull() || !alive->isVisible();
}

// Every message box of the review: its text and caption kept, answered by `answer` (OK by
// default, No to the close question of the case window so that nothing is saved by accident).
struct Boxes {
    struct Shown {
        QString text;
        QString caption;
    };
    std::vector<Shown> shown;
    VelmoraMessageBoxHook previous;
    // `question`: the answer to a yes/no/cancel question.
    explicit Boxes(int question = platform::ui::IDNO)
    {
        previous = SetVelmoraMessageBoxHook([this, question](const VelmoraMessageBoxRequest& request) {
            shown.push_back({request.text, request.caption});
            return request.layout == VELMORA_MB_YESNOCANCEL ? question : platform::ui::IDOK;
        });
    }
    ~Boxes() { SetVelmoraMessageBoxHook(previous); }
    QStringList Texts() const
    {
        QStringList texts;
        for (const Shown& box : shown)
            texts << box.text;
        return texts;
    }
};

// Acts on the modal windows as they come up: `handlers` by class name, each run once per window
// shown. A handler may itself run modal loops (an analysis behind its progress dialogs).
class ModalDriver : public QObject {
public:
    using Handler = std::function<void(QWidget*)>;
    explicit ModalDriver(std::map<std::string, Handler> handlers) : m_handlers(std::move(handlers))
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }
    std::vector<std::string> seen;

private:
    void Poll()
    {
        if (m_busy)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal == m_last)
            return;
        const auto found = m_handlers.find(modal->metaObject()->className());
        if (found == m_handlers.end())
            return;
        m_last = modal;
        seen.push_back(found->first);
        m_busy = true;
        found->second(modal);
        m_busy = false;
    }
    std::map<std::string, Handler> m_handlers;
    QTimer m_timer;
    QWidget* m_last = nullptr;
    bool m_busy = false;
};

// Runs the stand-alone case list as its program does (constructed, run modally, destroyed: a
// start and a close of the program); `step` runs inside its loop once it is on show.
inline void RunCaseList(const std::function<void(CVelmoraEcgLabDlg&)>& step)
{
    CVelmoraEcgLabDlg window(nullptr);
    bool ran = false;
    std::function<void()> poll;
    poll = [&] {
        if (!window.isVisible() || QApplication::activeModalWidget() != &window) {
            QTimer::singleShot(50, &window, poll);
            return;
        }
        ran = true;
        step(window);
        window.EndDialog(platform::ui::IDCANCEL);
    };
    QTimer::singleShot(50, &window, poll);
    window.DoModal();
    EXPECT_TRUE(ran);
}

// A recorder card of the ini type with 3 leads, the only removable medium.
class CardCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cards.isValid());
        card = fs::path(cards.path().toStdString()) / "card";
        fs::create_directories(card);
        ASSERT_TRUE(recorder_cards::BuildIniCard3(card));
        ::setenv("QUENTA_REMOVABLE", card.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("QUENTA_REMOVABLE");
        holter_base::SetAlgorithmLibraryFolder({});
        CHolterRstFileReadAndWrite::SetFileWriter({});
    }

    // 新建 → the patient form of the card → store and open; `more` acts on the windows the
    // opening brings up (the analysis data dialog, the case window).
    // `readForm` sees the patient form as the card filled it, before it is stored.
    std::vector<std::string> CreateCaseFromCard(CVelmoraEcgLabDlg& window, std::map<std::string, ModalDriver::Handler> more,
                                                const std::function<void(CDlgNewPatient*)>& readForm = {})
    {
        more["CDlgNewPatient"] = [&](QWidget* dialog) {
            auto* form = static_cast<CDlgNewPatient*>(dialog);
            EXPECT_TRUE(form->CardFound());
            SavePicture(form, QStringLiteral("NewPatientForm"));
            if (readForm)
                readForm(form);
            Click(form, IDC_NEWPAT_STORE_OPEN);
        };
        ModalDriver driver(more);
        Click(&window, IDC_LAB_CREATE);
        // The form first; on a Zelo 3 card the choice of its recording comes before it.
        const size_t form = !driver.seen.empty() && driver.seen.front() == "CZelo3CaseListDlg" ? 1 : 0;
        EXPECT_GT(driver.seen.size(), form);
        if (driver.seen.size() > form) {
            EXPECT_EQ(driver.seen[form], "CDlgNewPatient");
        }
        return driver.seen;
    }

    QTemporaryDir cards;
    fs::path card;
};

// Runs `act` on the next modal window of class `className` once it is on show (polled, so
// that a window opened by a click still inside its handler is reached).
inline void WhenModal(const char* className, std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, className, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || std::string(modal->metaObject()->className()) != className)
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Counts the analysis progress dialogs as they show and presses the cancel button of the
// `cancelAt`-th (0: none), as a user does while that step runs.
class ProgressWatcher : public QObject {
public:
    explicit ProgressWatcher(int cancelAt) : m_cancelAt(cancelAt) { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    int shown = 0;
    bool cancelPressed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<CProgressDlg*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show) {
            ++shown;
            if (shown == m_cancelAt) {
                auto* cancel = platform::ui::FindChildById<CVelmoraBTN>(dialog, IDC_PROGRESS_CANCEL);
                EXPECT_NE(cancel, nullptr);
                if (cancel != nullptr) {
                    SavePicture(dialog, QStringLiteral("AnalysisProgressWithCancel"));
                    cancel->click();
                    cancelPressed = true;
                    EXPECT_FALSE(cancel->isEnabled());  // pressed once
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_cancelAt;
};

// Closes the case window through its return button, after a picture.
inline ModalDriver::Handler CloseCaseWindow(const QString& picture, int* beatsShown = nullptr)
{
    return [picture, beatsShown](QWidget* window) {
        SavePicture(window, picture);
        if (beatsShown != nullptr)
            *beatsShown = CHolterDataManager::GetInstance()->GetQrsRst()->GetSize();
        Click(window, IDC_MODULE_RETURN);
    };
}


// A case-window handler that runs `body` and then presses 返回, however the body ends (a failed
// assertion returns early).
inline ModalDriver::Handler ThenReturn(std::function<void(QWidget*)> body)
{
    return [body = std::move(body)](QWidget* modules) {
        struct Closer {
            QWidget* modules;
            ~Closer()
            {
                if (modules->isVisible())
                    Click(modules, IDC_MODULE_RETURN);
            }
        } closer{modules};
        body(modules);
    };
}

// The fixture of the suite that holds one long-term case to one truth: the same card.
class LongTermTruth : public CardCase {};

}  // namespace longtermroad
