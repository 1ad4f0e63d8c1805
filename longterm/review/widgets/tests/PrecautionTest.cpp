// The precautions dialog.
#include <HolterWidgets/DlgPrecaution.h>

#include "SettingsDialogsSupport.h"

#include <HolterBase/LanguageLocale.h>
#include <LongTermTestLanguage.h>

#include <platform/ui/MessageBox.h>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace settingstest;

// Checks the precaution text twice: as the string PrecautionText builds and as the open dialog
// shows it. The expected lines come from the same language ids, so the test holds for whatever
// wording is installed. RunModal runs the checks inside the dialog's loop, where Escape ends it.
TEST(Precaution, ShowsTheEightTextsEachEndedByCrLf) {
    QString expected;
    for (unsigned id = 55012; id <= 55019; ++id)
        expected += T(id) + "\r\n";
    EXPECT_EQ(CDlgPrecaution::PrecautionText(), expected);

    CDlgPrecaution dialog;
    const int code = RunModal(dialog, [&] {
        auto* edit = dialog.FindChildById<QPlainTextEdit>(IDC_PRECAUTION_TEXT);
        // A failed ASSERT leaves only this step, with the dialog still open; RunModal's guard then
        // ends it with -1.
        ASSERT_NE(edit, nullptr);
        const QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
        // The closing line end may add an empty ninth line, so eight is a lower bound. Line i
        // holds id 55012 + i.
        ASSERT_GE(lines.size(), 8);
        EXPECT_EQ(lines[0].trimmed(), T(55012));
        EXPECT_EQ(lines[3].trimmed(), T(55015));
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

// A language file of an older install that lacks one of the texts: its line stays empty and the
// others keep their places.
TEST(Precaution, AMissingTextIsAnEmptyLine) {
    // Noted before the test language takes over, because the way back at the end starts from this
    // file's folder.
    const std::string shipped = CLanguageLocale::FileName();
    QTemporaryDir folder;
    QString file = QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n");
    for (unsigned id = 55012; id <= 55019; ++id)
        if (id != 55015) file += QStringLiteral("IDS%1=L%1\r\n").arg(id);
    ASSERT_TRUE(holtertest::UseTestLanguage(folder, file));
    // Read while the test language is still in force; the shipped one is put back before the
    // comparison.
    const QString text = CDlgPrecaution::PrecautionText();
    CLanguageLocale::GetInstance()->AddCatalogLookupPath(CLanguageLocale::GetInstance()->GetUpFolder(shipped));
    CLanguageLocale::GetInstance()->SetLanguage(0);
    EXPECT_EQ(text, QStringLiteral("L55012\r\nL55013\r\nL55014\r\n\r\nL55016\r\nL55017\r\nL55018\r\nL55019\r\n"));
}
