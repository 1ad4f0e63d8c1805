// The conclusion template editor and the conclusion term editor.
#include "AnalysisDialogsSupport.h"
#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterView/ConclusionEditors.h>
#include <HolterView/ReportPageStore.h>

#include <HolterWidgets/VelmoraEdit.h>
#include <platform/Ini.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

// Points at the report settings file in the data folder. Template tests hand this same path to the
// editor's m_strReportIni, so what a test writes or reads here is what the editor works on.
std::filesystem::path Ini()
{
    return DataHome() / "VelmoraReport.ini";
}

}  // namespace

// A field token is the field's name up to its first colon, ASCII or full-width, followed by "[#",
// the whole name, "-", the id and "]". Field 99 is expected to keep its whole name in front, so
// "SDNN: ms" is not cut there.
TEST(ConclusionEditors, TokensAndTheCaretRule)
{
    EXPECT_EQ(holter_view::ReportFieldToken(21, "Beats: total"), "Beats[#Beats: total-21]");
    EXPECT_EQ(holter_view::ReportFieldToken(21, "心搏：总数"), "心搏[#心搏：总数-21]");
    EXPECT_EQ(holter_view::ReportFieldToken(99, "SDNN: ms"), "SDNN: ms[#SDNN: ms-99]");
    EXPECT_EQ(holter_view::ReportFieldToken(5, "Age"), "Age[#Age-5]");
    // The caret counts characters from the start of the text. In "A[#x-1]" position 4 lies between
    // "x" and "-" and is inside, while 7 is behind the "]" and outside. An opened "[#" counts as a
    // token even before its "]" is typed; a plain "[" does not.
    const struct {
        const char* text;
        int caret;
        bool inside;
    } cases[] = {
        {"A[#", 3, true}, {"A[#x-1]", 7, false}, {"A[#x-1]", 0, false}, {"A[#x-1]", 4, true},
        {"[a] b", 5, false}, {"", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holter_view::CaretInsideToken(QString::fromUtf8(c.text), c.caret), c.inside) << c.text << " " << c.caret;
}

TEST(ConclusionEditors, NewTemplateIsWrittenAndExistingNamesAreRefused)
{
    // The section name has to be spelled exactly as the editor spells it, because the reads below
    // use the same key. The value "old" shows whether a refused save has touched the existing
    // entry.
    WriteFile(Ini(), "[DefautTemplate]\r\nNormal=old\r\n");
    MessageRecorder messages;
    // Runs a fresh editor for one name and text and returns what OnSave answered. The dialog is
    // ended by hand just after a refusal; after a successful save the lambda relies on OnSave to
    // end the modal run.
    const auto run = [&](const QString& name, const QString& text) {
        CEditTemplateDlg editor;
        editor.m_strReportIni = Ini();
        bool saved = false;
        RunModal(editor, [&] {
            platform::ui::FindChildById<CVelmoraEditEx>(&editor, 46520)->setText(name);
            platform::ui::FindChildById<QPlainTextEdit>(&editor, 46523)->setPlainText(text);
            saved = editor.OnSave();
            if (!saved) editor.EndDialog(platform::ui::IDCANCEL);
        });
        return saved;
    };
    EXPECT_FALSE(run("Normal", "x"));
    // Names are compared without regard to case, so "normal" collides with "Normal".
    EXPECT_FALSE(run("normal", "x"));
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, T(45702));
    EXPECT_EQ(platform::IniGetString(Ini(), "DefautTemplate", "Normal", ""), "old");
    EXPECT_TRUE(run("Tachy", "A\nB"));
    // An ini value takes up one line, so the line break in "A\nB" is stored as "$&".
    EXPECT_EQ(platform::IniGetString(Ini(), "DefautTemplate", "Tachy", ""), "A$&B");
}

TEST(ConclusionEditors, FieldGoesToTheCaretUnlessInsideAToken)
{
    MessageRecorder messages;
    CEditTemplateDlg editor;
    editor.m_strReportIni = Ini();
    RunModal(editor, [&] {
        auto* text = platform::ui::FindChildById<QPlainTextEdit>(&editor, 46523);
        auto* fields = platform::ui::FindChildById<QListWidget>(&editor, 46524);
        ASSERT_GT(fields->count(), 21);
        fields->setCurrentRow(21);
        // The text ends in an opened token, so with the caret at the end the insertion is refused
        // with one message box.
        text->setPlainText("x [#");
        text->moveCursor(QTextCursor::End);
        EXPECT_FALSE(editor.InsertField());
        EXPECT_EQ(messages.boxes.size(), 1u);
        text->setPlainText("x");
        QTextCursor cursor = text->textCursor();
        // Moving the caret to 0 tells insertion at the caret from appending: the token must land
        // in front of the "x".
        cursor.setPosition(0);
        text->setTextCursor(cursor);
        EXPECT_TRUE(editor.InsertField());
        EXPECT_EQ(text->toPlainText(), T(45549) + "[#" + T(45549) + "-21]x");
        SaveArtefact(editor, QStringLiteral("edit_template_45522"));
        editor.EndDialog(platform::ui::IDCANCEL);
    });
}

TEST(ConclusionEditors, TermEditorWritesLinesAndReportsAFailedWrite)
{
    MessageRecorder messages;
    const auto file = DataHome() / "Language" / "en.ini";
    std::filesystem::create_directories(file.parent_path());
    CEditTermDlg editor;
    editor.m_strTermFile = file;
    editor.m_strTerms = "old\r\n";
    RunModal(editor, [&] {
        // The empty middle line keeps its number. "A" becomes term[0] and "B" term[2], not
        // term[1].
        platform::ui::FindChildById<QPlainTextEdit>(&editor, 46569)->setPlainText("A\n\nB");
        EXPECT_TRUE(editor.OnSave());
        SaveArtefact(editor, QStringLiteral("edit_term_45502"));
        editor.EndDialog(platform::ui::IDCANCEL);
    });
    EXPECT_EQ(platform::IniGetString(file, "Term", "term[0]", ""), "A");
    EXPECT_EQ(platform::IniGetString(file, "Term", "term[2]", ""), "B");
    // A successful save reports itself with a message too, so the recorder already holds one box
    // when the second editor starts.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, T(45814));

    CEditTermDlg nowhere;  // a language without a term file
    // m_strTermFile stays unset here, so OnSave has nowhere to write and must return false with
    // the file-not-written message.
    nowhere.m_strTerms = "old\r\n";
    RunModal(nowhere, [&] {
        platform::ui::FindChildById<QPlainTextEdit>(&nowhere, 46569)->setPlainText("A");
        EXPECT_FALSE(nowhere.OnSave());
        nowhere.EndDialog(platform::ui::IDCANCEL);
    });
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, holter_view::FileNotWrittenText());
}
