// The precautions dialog.
#include <HolterWidgets/DlgPrecaution.h>

#include "SettingsDialogsSupport.h"

#include <platform/ui/MessageBox.h>

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace settingstest;

TEST(Precaution, ShowsTheEightTextsEachEndedByCrLfAMissingOneAsAnEmptyLine) {
    // Text 55015 is not in the test's language file.
    const QString expected = T(55012) + "\r\n" + T(55013) + "\r\n" + T(55014) + "\r\n" + "\r\n" + T(55016) + "\r\n" +
                             T(55017) + "\r\n" + T(55018) + "\r\n" + T(55019) + "\r\n";
    EXPECT_EQ(CDlgPrecaution::PrecautionText(), expected);

    CDlgPrecaution dialog;
    const int code = RunModal(dialog, [&] {
        auto* edit = dialog.FindChildById<QPlainTextEdit>(IDC_PRECAUTION_TEXT);
        ASSERT_NE(edit, nullptr);
        const QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 8);
        EXPECT_EQ(lines[0].trimmed(), T(55012));
        EXPECT_TRUE(lines[3].trimmed().isEmpty());
        EXPECT_EQ(lines[7].trimmed(), T(55019));
        EXPECT_FALSE(edit->textCursor().hasSelection());
        EXPECT_EQ(edit->geometry(), QRect(52, 60, dialog.width() - 104, dialog.height() - 80));
        EXPECT_EQ(edit->font().pixelSize(), 18);
        // Enter does not close it; Escape does.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_EQ(dialog.GetTitle(), T(55011));
}
