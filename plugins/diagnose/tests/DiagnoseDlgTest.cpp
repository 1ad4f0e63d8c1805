// The diagnosis dialog through its entry, offscreen on 1920 x 1080, driven with real mouse and
// key events: layout, Save / Close / End and the closing question, token insertion, keys that
// must do nothing, the language table and the texts, and texts that come back byte for byte.
#include <VelmoraDiagnose/VelmoraDiagnose.h>

#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/ReportLines.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// The ini helpers and RunDialog share this product name, so a test writes the very file the dialog
// reads.
const QString kProduct = QStringLiteral("TavrinNET");

// The optional is dereferenced without a test, so the product folder must be resolvable.
fs::path IniFile() { return *plugin::ProductFolder(kProduct) / "DiagnoseSet.ini"; }

// Binary mode keeps CR LF and UTF-16 bytes as given. The temporary stream closes at the end of its
// statement, so the file is complete before a dialog reads it.
void WriteIni(const std::string& utf8) {
  fs::create_directories(IniFile().parent_path());
  std::ofstream(IniFile(), std::ios::binary) << utf8;
}

// Holds all seven keys that OnInitDialog asks for, so tests can append sections to a complete
// English one.
const std::string kEnglishIni =
    "[English]\nID_DLG_Title=Diagnosis\nIDC_BTN_Save=Save\nIDC_BTN_JS=End\nIDC_STATIC_XDTTZ=Features\n"
    "IDC_STATIC_XDTJL=Conclusion\nID_STR_ResultChanged=Keep the changes?\nID_STR_Prompt=Prompt\n";

// Only a visible dialog counts, so after a button press a null result means that the dialog has
// ended.
QDialog* FindDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("VelmoraDiagnose") && w->isVisible()) return qobject_cast<QDialog*>(w);
  }
  return nullptr;
}

template <class T>
T* Control(QWidget* dialog, int id) {
  return platform::ui::FindChildById<T>(dialog, id);
}

// The upper edit, the features, has the higher id 1009; the conclusion below it has 1008.
QPlainTextEdit* Features(QWidget* d) { return Control<QPlainTextEdit>(d, 1009); }
QPlainTextEdit* Conclusion(QWidget* d) { return Control<QPlainTextEdit>(d, 1008); }
void Press(QWidget* d, int id) {
  QPushButton* button = Control<QPushButton>(d, id);
  // A failed assertion leaves only this helper and the calling script goes on; RunDialog then
  // closes a dialog that was left open.
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}
// Types at the end of an edit.
void TypeAtEnd(QPlainTextEdit* edit, const QString& text) {
  // The viewport receives the mouse events of a scrolling edit. The click gives the edit the focus
  // but puts the caret where it lands, hence the move to the end before typing.
  QTest::mouseClick(edit->viewport(), Qt::LeftButton);
  edit->moveCursor(QTextCursor::End);
  QTest::keyClicks(edit, text);
}

// What one run leaves behind: the texts and result of the entry, and each message box request in
// the order it came.
struct Outcome {
  QString feature;
  QString conclusion;
  int result = 0;
  std::vector<platform::ui::MessageBoxRequest> boxes;
};

// Runs the dialog; `script` acts on it once it shows (and should close it; the dialog is
// cancelled after the script otherwise). Closing questions get `answer`.
Outcome RunDialog(const QString& feature, const QString& conclusion, const QString& language,
            const std::function<void(QDialog*)>& script, int answer = platform::ui::IDNO) {
  Outcome outcome;
  // No real box appears: each request is recorded and answered at once, so a closing question
  // cannot block the script.
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
    outcome.boxes.push_back(request);
    return answer;
  });
  // Queued before ShowDlg blocks, so it fires inside the dialog's own event loop. The captured
  // references stay valid because ShowDlg does not return before the dialog has ended.
  QTimer::singleShot(0, [&] {
    QDialog* dialog = FindDialog();
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return;
    dialog->activateWindow();
    // Focus checks and typed keys depend on an active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    script(dialog);
    // A script that forgets to close the dialog would block ShowDlg for good. The run is marked as
    // failed and ended with done(), because the dialog ignores an ordinary close request.
    if (FindDialog() == dialog) {
      ADD_FAILURE() << "the dialog is still open";
      dialog->done(platform::ui::IDCANCEL);
    }
  });
  // A fresh entry object for each run; its texts are empty until ShowDlg copies the dialog's texts
  // into it.
  CVelmoraDiagnoseDlg entry;
  EXPECT_TRUE(entry.m_strFeature.isEmpty());
  outcome.result = entry.ShowDlg(feature, conclusion, kProduct, language);
  outcome.feature = entry.m_strFeature;
  outcome.conclusion = entry.m_strConclusion;
  // The hook refers to locals of this function, so it must be gone before they are.
  platform::ui::SetMessageBoxHook({});
  return outcome;
}

// The product folder starts without texts of its own: the entry puts the shipped DiagnoseSet.ini
// in place, as on a new install. The tests of the ini reader write their own.
class Diagnose : public testing::Test {
protected:
  // Runs before each test, so an ini written by one test does not reach the next.
  void SetUp() override { fs::remove(IniFile()); }
};

TEST_F(Diagnose, LayoutFollowsTheScreenAndTheClientArea) {
  struct Case {
    QSize screen, client;
    QRect toolBarHost, save, end, features, conclusion, panel, close;
  };
  // First case: u = 1920 / 16 = 120, v = 1080 / 20 = 54, w = 10 * 120 - 10 = 1190, h = 1190 / 24 =
  // 49 and e = (1080 - 49 - 150) / 2 = 440, so the conclusion starts at 49 + 130 + 440 = 619. In
  // the second the client height 994 gives e = (994 - 32 - 150) / 2 = 406, while v still comes
  // from the screen: 1024 / 20 = 51.
  const Case cases[] = {
      // U 120, V 54, W 1190, H 49, E 440.
      {{1920, 1080}, {1920, 1080}, {240, 50, 1190, 49}, {60, 150, 120, 54}, {60, 258, 120, 54},
       {240, 139, 1190, 440}, {240, 619, 1190, 440}, {1440, 50, 470, 1010}, {1870, 3, 47, 27}},
      // U 80, V 51, W 790, H 32; a work area shorter than the screen: E 415.
      {{1280, 1024}, {1280, 994}, {160, 50, 790, 32}, {40, 150, 80, 51}, {40, 252, 80, 51},
       {160, 122, 790, 406}, {160, 568, 790, 406}, {960, 50, 310, 924}, {1230, 3, 47, 27}},
  };
  for (const Case& c : cases) {
    const auto rects = diagnose::DialogLayout(c.screen, c.client);
    EXPECT_EQ(rects.at(1037), c.toolBarHost) << c.screen.width();
    EXPECT_EQ(rects.at(1038), c.save) << c.screen.width();
    EXPECT_EQ(rects.at(1039), c.end) << c.screen.width();
    EXPECT_EQ(rects.at(1009), c.features) << c.screen.width();
    EXPECT_EQ(rects.at(1008), c.conclusion) << c.screen.width();
    EXPECT_EQ(rects.at(1004), c.panel) << c.screen.width();
    EXPECT_EQ(rects.at(1002), c.close) << c.screen.width();
  }
  const auto buttons = diagnose::ToolBarLayout(QSize(1190, 49));
  ASSERT_EQ(buttons.size(), 24u);
  EXPECT_EQ(buttons.at(1012), QRect(0, 0, 49, 49));
  // The last button ends at 24 * 49 = 1176, short of the bar's 1190, as the division drops the
  // remainder.
  EXPECT_EQ(buttons.at(1035), QRect(23 * 49, 0, 49, 49));
}

TEST_F(Diagnose, TheDialogCoversTheWorkAreaWithItsControlsInPlace) {
  // No text file in the product folder: ours (Chinese and English) is copied there.
  fs::remove(IniFile());
  // No ini is written here, so the Chinese title and caption checked below can only come from the
  // copied file.
  RunDialog(QStringLiteral("窦性心律"), QStringLiteral("正常心电图"), QStringLiteral("Chinese"), [](QDialog* d) {
    EXPECT_EQ(d->geometry(), d->screen()->availableGeometry());
    // The fixed rectangles below hold for this screen size only; a different offscreen setup shows
    // up here first.
    EXPECT_EQ(d->screen()->size(), QSize(1920, 1080));
    EXPECT_EQ(Control<QWidget>(d, 1037)->geometry(), QRect(240, 50, 1190, 49));
    EXPECT_EQ(Control<QWidget>(d, 1038)->geometry(), QRect(60, 150, 120, 54));
    EXPECT_EQ(Control<QWidget>(d, 1039)->geometry(), QRect(60, 258, 120, 54));
    for (int k = 0; k < 24; ++k) {
      QWidget* button = Control<QWidget>(d, 1012 + k);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->width(), 49) << k;
      // Measured in dialog co-ordinates, which checks host, tool bar and button together: button
      // 23 starts at 240 + 49 * 23 = 1367.
      EXPECT_EQ(button->mapTo(d, QPoint(0, 0)).x(), 240 + 49 * k) << k;
    }
    EXPECT_EQ(d->windowTitle(), QStringLiteral("心电图诊断"));
    EXPECT_EQ(Control<QPushButton>(d, 1038)->text(), QStringLiteral("保存"));
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    // The picture is kept for people to look at; nothing is compared with it.
    artefact::SavePng(d->grab().toImage(), (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/diagnose-dialog.png")));
    Press(d, 1002);
  });
  // The file was absent before the run, so its presence shows that ShowDlg copied it.
  EXPECT_TRUE(fs::exists(IniFile()));
}

TEST_F(Diagnose, SaveCloseAndEndKeepOrAskAsTheTextsChanged) {
  const QString feature = QStringLiteral("Sinus rhythm");
  const QString conclusion = QStringLiteral("Normal ECG");
  // Each row is one run: optional typing followed by Save, optional typing after that, then one of
  // the two closing buttons. `asked` tells whether the closing question must appear.
  struct Case {
    const char* name;
    const char* beforeSave;  // typed into the conclusion, then Save; null: no Save
    const char* afterSave;   // typed after that; null: nothing
    int closeButton;
    int answer;
    bool asked;
    QString expectedConclusion;
  };
  // In "save, edit, end, no" Save stores "Normal ECG A", then " B" is typed; the question compares
  // with the saved text, and No falls back to "Normal ECG A", not to the caller's "Normal ECG".
  // The rows without a question also carry an answer, which must have no effect.
  const Case cases[] = {
      {"close untouched", nullptr, nullptr, 1002, platform::ui::IDYES, false, conclusion},
      {"end untouched", nullptr, nullptr, 1039, platform::ui::IDYES, false, conclusion},
      {"save then close", " A", nullptr, 1002, platform::ui::IDNO, false, conclusion + " A"},
      {"edit, end, no", nullptr, " B", 1039, platform::ui::IDNO, true, conclusion},
      {"save, edit, end, no", " A", " B", 1039, platform::ui::IDNO, true, conclusion + " A"},
      {"edit, end, yes", nullptr, " B", 1039, platform::ui::IDYES, true, conclusion + " B"},
      {"edit, close, yes", nullptr, " B", 1002, platform::ui::IDYES, true, conclusion + " B"},
  };
  for (const Case& c : cases) {
    const Outcome out = RunDialog(feature, conclusion, QStringLiteral("English"), [&](QDialog* d) {
      if (c.beforeSave) {
        TypeAtEnd(Conclusion(d), QString::fromLatin1(c.beforeSave));
        Press(d, 1038);
        EXPECT_EQ(FindDialog(), d) << c.name;  // Save keeps the dialog open
      }
      if (c.afterSave) TypeAtEnd(Conclusion(d), QString::fromLatin1(c.afterSave));
      Press(d, c.closeButton);
    }, c.answer);
    EXPECT_EQ(out.result, platform::ui::IDCANCEL) << c.name;
    EXPECT_EQ(out.feature, feature) << c.name;
    EXPECT_EQ(out.conclusion, c.expectedConclusion) << c.name;
    // Stops the test on a wrong count, because boxes[0] is read below.
    ASSERT_EQ(out.boxes.size(), c.asked ? 1u : 0u) << c.name;
    if (c.asked) {
      // This wording comes from the shipped ini, not from kEnglishIni, as this test writes no
      // file.
      EXPECT_EQ(out.boxes[0].text, QStringLiteral("The diagnosis has been changed. Keep the changes?"));
      EXPECT_EQ(out.boxes[0].caption, QStringLiteral("Prompt"));
      // In the message box type the lowest four bits hold the button set and the next four the
      // icon, so the two are checked apart.
      EXPECT_EQ(out.boxes[0].type & 0xF, platform::ui::MB_YESNO);
      EXPECT_EQ(out.boxes[0].type & 0xF0, platform::ui::MB_ICONINFORMATION);
    }
  }
}

TEST_F(Diagnose, TokensGoInFrontOfTheFeaturesSelectionWithTheCaretAfterThem) {
  // The expected caret is the start of the selection plus the length of the token: a selection
  // from 2 and "V5" give 4.
  struct Case {
    const char* name;
    QString text;
    int selStart, selEnd;
    int token;  // 0 to 23
    QString expected;
    int caret;
    bool focusInConclusion;  // the conclusion edit has the focus when the button is pressed
  };
  // The token column counts from 0 in tool-bar order and is added to 1012, so 10 presses button
  // 1022, captioned V5.
  const Case cases[] = {
      {"selection", QStringLiteral("abcd"), 2, 4, 10, QStringLiteral("abV5cd"), 4, false},
      {"reversed selection", QStringLiteral("abcd"), 4, 2, 10, QStringLiteral("abV5cd"), 4, false},
      {"caret at the start", QStringLiteral("abcd"), 0, 0, 16, QStringLiteral(">abcd"), 1, false},
      {"full-width tilde", QStringLiteral("ST"), 2, 2, 21, QStringLiteral("ST\uFF5E"), 3, false},
      {"backslash", QStringLiteral("x"), 1, 1, 22, QStringLiteral("x\\"), 2, false},
      {"from the conclusion", QStringLiteral("ab"), 1, 1, 3, QStringLiteral("aaVRb"), 4, true},
  };
  for (const Case& c : cases) {
    const Outcome out = RunDialog(c.text, QStringLiteral("conclusion"), QStringLiteral("English"), [&](QDialog* d) {
      QPlainTextEdit* features = Features(d);
      QTextCursor cursor = features->textCursor();
      // The first call sets the anchor and the second moves the caret away from it. With 4 and 2
      // the caret lies in front of the anchor, which must insert at 2 just like the forward
      // selection.
      cursor.setPosition(c.selStart);
      cursor.setPosition(c.selEnd, QTextCursor::KeepAnchor);
      features->setTextCursor(cursor);
      // Moves the focus away first: the token must still go into the features, and the focus with
      // it.
      if (c.focusInConclusion) QTest::mouseClick(Conclusion(d)->viewport(), Qt::LeftButton);
      Press(d, 1012 + c.token);
      EXPECT_EQ(features->toPlainText(), c.expected) << c.name;
      EXPECT_EQ(features->textCursor().position(), c.caret) << c.name;
      EXPECT_FALSE(features->textCursor().hasSelection()) << c.name;
      EXPECT_EQ(QApplication::focusWidget(), features) << c.name;
      EXPECT_EQ(Conclusion(d)->toPlainText(), QStringLiteral("conclusion")) << c.name;
      // Nothing was saved, so the token reaches the outcome only through the Yes given to the
      // closing question.
      Press(d, 1039);
    }, platform::ui::IDYES);
    EXPECT_EQ(out.feature, c.expected) << c.name;
    EXPECT_EQ(out.conclusion, QStringLiteral("conclusion")) << c.name;
  }
}

TEST_F(Diagnose, ReturnMakesNewLinesOnlyInTheEditsAndEscapeDoesNothing) {
  const Outcome out = RunDialog(QStringLiteral("f"), QStringLiteral("c"), QStringLiteral("English"), [](QDialog* d) {
    QPushButton* save = Control<QPushButton>(d, 1038);
    QPushButton* end = Control<QPushButton>(d, 1039);
    // Both buttons and the dialog itself get the keys, as a focused button could react to Return
    // by itself.
    for (QWidget* target : {static_cast<QWidget*>(save), static_cast<QWidget*>(end), static_cast<QWidget*>(d)}) {
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Return);
      QTest::keyClick(target, Qt::Key_Escape);
      EXPECT_EQ(FindDialog(), d);
    }
    // Builds "c", "1", a new line and "2" in the conclusion; the edit holds a plain line feed
    // there, which comes back as CR LF.
    TypeAtEnd(Conclusion(d), QStringLiteral("1"));
    QTest::keyClick(Conclusion(d), Qt::Key_Return);
    QTest::keyClicks(Conclusion(d), QStringLiteral("2"));
    QTest::keyClick(Conclusion(d), Qt::Key_Escape);
    // Types nothing and is used for its click and caret move, so that Return lands behind the "f".
    TypeAtEnd(Features(d), QString());
    QTest::keyClick(Features(d), Qt::Key_Return);
    d->close();  // a close request from outside does nothing either
    EXPECT_EQ(FindDialog(), d);
    Press(d, 1039);
  }, platform::ui::IDYES);
  EXPECT_EQ(out.conclusion, QStringLiteral("c1\r\n2"));
  EXPECT_EQ(out.feature, QStringLiteral("f\r\n"));
  // The single box belongs to the final press on End; an earlier one would mean that a key or the
  // close request had reached CloseAsking.
  EXPECT_EQ(out.boxes.size(), 1u);  // Return on the buttons saved nothing and ended nothing
}

TEST_F(Diagnose, LanguageTableByNameWithoutCaseAndTheSectionAsPassed) {
  // Sections are found without regard to case, as the texts' ini files always were: "english"
  // reads [English]. The section is the name as passed: [Itanian], never [Italian].
  WriteIni(kEnglishIni + "[German]\nID_DLG_Title=Befund\n[Itanian]\nID_DLG_Title=Diagnosi\n" +
           "[Italian]\nID_DLG_Title=wrong section\n");
  // `before` runs a whole dialog first, because the chosen language row lasts in the process and
  // shows what an unknown name falls back to.
  struct Case {
    const char* before;  // a call first; null: none
    const char* language;
    diagnose::ButtonTexts buttons;
    const char* title;
  };
  const diagnose::ButtonTexts english{"Yes", "No", "Ok", "Cancel"}, german{"Ja", "Nein", "OK", "Abbrechen"};
  // After German, "Klingon" matches nothing and keeps the German buttons, while "France" and
  // "spanish" have a row that points to English. Their titles are empty because the ini has no
  // section of that name: button texts and labels are looked up separately.
  const Case cases[] = {
      {nullptr, "english", english, "Diagnosis"},
      {"German", "Itanian", {"Si", "No", "OK", "Annulla"}, "Diagnosi"},
      {"German", "France", english, ""},
      {"German", "spanish", english, ""},
      {"German", "Klingon", german, ""},
      {"Polish", "RUSSIAN", {"Да", "Нет", "OK", "Отмена"}, ""},
  };
  for (const Case& c : cases) {
    // Without an edit there would be no closing question, and the button texts can only be seen in
    // its request.
    auto endEdited = [](QDialog* d) {
      TypeAtEnd(Features(d), QStringLiteral("x"));
      Press(d, 1039);
    };
    if (c.before) RunDialog(QString(), QString(), QString::fromLatin1(c.before), endEdited);
    // Copied while the dialog is open, since it no longer exists once RunDialog returns.
    QString title;
    const Outcome out = RunDialog(QString(), QString(), QString::fromLatin1(c.language), [&](QDialog* d) {
      title = d->windowTitle();
      endEdited(d);
    });
    ASSERT_EQ(out.boxes.size(), 1u) << c.language;
    // Indexed by button id. The question shows only Yes and No, but the request carries the stored
    // texts of OK and Cancel as well, so the whole row can be checked.
    const auto& texts = out.boxes[0].buttonTexts;
    EXPECT_EQ(texts[platform::ui::IDYES], c.buttons.yes) << c.language;
    EXPECT_EQ(texts[platform::ui::IDNO], c.buttons.no) << c.language;
    EXPECT_EQ(texts[platform::ui::IDOK], c.buttons.ok) << c.language;
    EXPECT_EQ(texts[platform::ui::IDCANCEL], c.buttons.cancel) << c.language;
    EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.language;
  }
}

TEST_F(Diagnose, MissingKeysGiveEmptyCaptionsNeverTheTemplates) {
  // A file that exists is left in place by the entry, so the shipped texts do not fill in the
  // missing keys.
  WriteIni("[English]\nID_DLG_Title=Only a title\n");
  const Outcome out = RunDialog(QString(), QString(), QStringLiteral("English"), [](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Only a title"));
    // The captions of the layout must have been overwritten even though there was nothing to put
    // there.
    EXPECT_TRUE(Control<QPushButton>(d, 1038)->text().isEmpty());
    EXPECT_TRUE(Control<QPushButton>(d, 1039)->text().isEmpty());
    EXPECT_TRUE(Control<QLabel>(d, 1010)->text().isEmpty());
    EXPECT_TRUE(Control<QLabel>(d, 1011)->text().isEmpty());
    // The edit brings up the closing question, whose text and caption are missing from the file
    // too.
    TypeAtEnd(Features(d), QStringLiteral("x"));
    Press(d, 1039);
  });
  ASSERT_EQ(out.boxes.size(), 1u);
  EXPECT_TRUE(out.boxes[0].text.isEmpty());
  EXPECT_TRUE(out.boxes[0].caption.isEmpty());  // the box keeps its own caption
}

TEST_F(Diagnose, TextsAreReadFromUtf16AndUtf8Files) {
  const QString ini = QStringLiteral("[Chinese]\r\nID_DLG_Title=心电图诊断\r\nIDC_BTN_Save=保存\r\n");
  // Starts with the little-endian byte order mark. The length is passed along so that exactly
  // these two bytes are taken.
  std::string utf16("\xFF\xFE", 2);
  for (const QChar ch : ini) {
    // Low byte first, to match the mark: "[" (U+005B) becomes 5B 00.
    utf16.push_back(static_cast<char>(ch.unicode() & 0xFF));
    utf16.push_back(static_cast<char>(ch.unicode() >> 8));
  }
  // The same content twice, as UTF-16 with a mark and as UTF-8 without one; both must give the
  // same labels.
  for (const std::string& file : {utf16, ini.toStdString()}) {
    WriteIni(file);
    RunDialog(QString(), QString(), QStringLiteral("Chinese"), [](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), QStringLiteral("心电图诊断"));
      EXPECT_EQ(Control<QPushButton>(d, 1038)->text(), QStringLiteral("保存"));
      Press(d, 1002);
    });
  }
}

TEST_F(Diagnose, LongTextsWithCrLfComeBackByteForByte) {
  // 400 characters: a long first line, CR LF, a short second line.
  QString conclusion;
  // The running number makes each piece different, so a lost or repeated part would show in the
  // comparison.
  for (int i = 0; conclusion.size() < 380; ++i) conclusion += QStringLiteral("窦性心律，电轴左偏 %1 度；").arg(i);
  conclusion.truncate(380);
  conclusion += QStringLiteral("\r\nST-T 改变 (II, III, aVF)");
  // 380 characters, CR LF and the 22 of the second line make 404, so the last four are cut off.
  conclusion = conclusion.left(400);
  ASSERT_EQ(conclusion.size(), 400);
  // Line ends as stored, a lone line feed included.
  const QString feature = QStringLiteral("P 波正常\r\nQRS 110 ms\nQT/QTc 400/420 ms\r\n");
  // Nothing was typed, so the stored originals come back: the lone line feed stays alone and no
  // question is asked.
  const Outcome untouched = RunDialog(feature, conclusion, QStringLiteral("Chinese"), [](QDialog* d) { Press(d, 1039); });
  EXPECT_EQ(untouched.conclusion.toUtf8(), conclusion.toUtf8());
  EXPECT_EQ(untouched.feature.toUtf8(), feature.toUtf8());
  EXPECT_TRUE(untouched.boxes.empty());

  // The features edited and kept: the conclusion is still the caller's, whole.
  const Outcome edited = RunDialog(feature, conclusion, QStringLiteral("Chinese"), [](QDialog* d) {
    // Button 6 carries "V1". The caret is still at the start of the freshly filled edit, so the
    // token goes in front of the text.
    Press(d, 1012 + 6);
    Press(d, 1039);
  }, platform::ui::IDYES);
  EXPECT_EQ(edited.conclusion.toUtf8(), conclusion.toUtf8());
  // Only the edited text is normalised. Going through plain line feeds first turns the lone one
  // into CR LF without doubling the CR of the others.
  EXPECT_EQ(edited.feature, QStringLiteral("V1") + QString(feature).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                       .replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
  // The HF-ECG report form keeps 355 characters of it.
  EXPECT_EQ(plugin::FormatReportConclusion(edited.conclusion, 8, 355).size(), 355);
}

}  // namespace
