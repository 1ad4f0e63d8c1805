// The about box: the version line with and without the algorithm library, the second line cut
// at its backslashes, and the picture by language.
#include "CaseListSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterView/AboutDlg.h>

#include <QLabel>

#include <gtest/gtest.h>

using caselisttest::T;

namespace {

// Runs the box, hands it to `check` inside its loop and ends it.
void RunAbout(CAboutDlg& box, const std::function<void()>& check)
{
    // The timer is queued before DoModal blocks, so it fires inside the modal loop, when the box
    // is on show. The references captured here stay valid because DoModal returns only after
    // EndDialog has ended that loop.
    QTimer::singleShot(0, &box, [&] {
        caselisttest::ProcessEvents();
        check();
        box.EndDialog(1);
    });
    box.DoModal();
}

QString LabelText(CAboutDlg& box, int id) { return box.FindChildById<QLabel>(id)->text(); }

}  // namespace

TEST(AboutBox, VersionLineWithAndWithoutTheAlgorithmLibrary)
{
    ASSERT_EQ(CIniReadWrite::SaveString("GlobeParam", "Version", "3.1.4", INI_LAB), 0);
    ASSERT_EQ(CIniReadWrite::SaveString("GlobeParam", "DebugTime", "2026-12-01 10:00", INI_LAB), 0);
    {
        // A library name that cannot be loaded leaves the letter A without a number, so the line
        // reads "3.1.4  A 2026-12-01 10:00". With the default library the same place reads
        // "A2.21".
        CAboutDlg box("NoSuchAlgorithmLibrary");
        RunAbout(box, [&] {
            EXPECT_EQ(LabelText(box, IDC_ABOUT_VERSION), T(336) + QStringLiteral("3.1.4  A 2026-12-01 10:00"));
        });
    }
    CAboutDlg box;
    RunAbout(box, [&] {
        EXPECT_EQ(box.AlgorithmVersion(), QStringLiteral("2.21"));
        EXPECT_EQ(LabelText(box, IDC_ABOUT_VERSION), T(336) + QStringLiteral("3.1.4  A2.21 2026-12-01 10:00"));
        EXPECT_EQ(LabelText(box, IDC_ABOUT_LINE2), QStringLiteral("动态心电图分析系统"));
        EXPECT_EQ(LabelText(box, IDC_ABOUT_LINE3), T(1407));
        EXPECT_EQ(box.GetTitle(), T(333));
        EXPECT_EQ(box.PictureId(), IDB_ABOUT_CHINESE);
        caselisttest::SaveArtefact(box, QStringLiteral("AboutBox"));
    });
}

TEST(AboutBox, SecondLinePiecesAndPictureByLanguage)
{
    EXPECT_EQ(CAboutDlg::SecondLine(QStringLiteral("one line")), QStringLiteral("one line"));
    EXPECT_EQ(CAboutDlg::SecondLine(QStringLiteral("a\\b")), QStringLiteral("a\nb"));
    // With two backslashes the middle piece is dropped: a, b and c give the two lines a and c.
    EXPECT_EQ(CAboutDlg::SecondLine(QStringLiteral("a\\b\\c")), QStringLiteral("a\nc"));
    // A picture of 0 means the language has no picture, and the label must then hold a null
    // pixmap.
    struct Row {
        ELanguage language;
        unsigned picture;
    } rows[] = {{LANGUAGE_ENGLISH, IDB_ABOUT_OTHER}, {LANGUAGE_TURKISH, IDB_ABOUT_OTHER}, {LANGUAGE_ITALIAN, 0}};
    for (const Row& row : rows) {
        // The language is set before the box is constructed, so the box sees it from the start.
        CEnvSingleton::Instance()->SetLanguage(row.language);
        CAboutDlg box;
        RunAbout(box, [&] {
            EXPECT_EQ(box.PictureId(), row.picture) << row.language;
            if (row.picture == 0) {
                EXPECT_TRUE(box.FindChildById<QLabel>(IDC_ABOUT_PICTURE)->pixmap().isNull());
            }
        });
    }
    // The language lives in a process-wide singleton, so it is put to Chinese for the tests that
    // run afterwards and compare Chinese texts.
    CEnvSingleton::Instance()->SetLanguage(LANGUAGE_CHINESE);
}
