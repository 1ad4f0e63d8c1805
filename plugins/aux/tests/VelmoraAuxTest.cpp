// The helper's message boxes are real kit boxes shown offscreen: a timer finds the box, records
// its caption and button texts and presses a button.
#include <VelmoraAux/VelmoraAux.h>

#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Filled by AnswerNextBox from a timer that holds only a raw pointer, so the object must stay
// alive until the box call has returned.
struct SeenBox {
  QString caption;
  QString text;
  QStringList buttons;
};

// Once the kit box is up: record it and press the button whose text is `press` (the first
// button when empty).
void AnswerNextBox(SeenBox* seen, QString press = {}) {
  // The box call blocks in its own event loop, so the answer has to be queued first; the zero
  // timer then fires inside that loop. A test that opened the box before calling this would wait
  // with nobody to press a button.
  QTimer::singleShot(0, [seen, press] {
    QElapsedTimer waited;
    waited.start();
    QMessageBox* box = nullptr;
    // The timer can fire before the box is visible, so the search repeats and lets events run in
    // between, since the box could not appear otherwise. After 20 seconds it gives up and the
    // assertion below reports the missing box.
    while (!box && waited.elapsed() < 20000) {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("kit_messagebox") && w->isVisible()) box = qobject_cast<QMessageBox*>(w);
      }
      if (!box) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A failed assertion here leaves only the lambda; the box call that is waiting does not return
    // because of it.
    ASSERT_NE(box, nullptr);
    seen->caption = box->windowTitle();
    seen->text = box->text();
    QAbstractButton* target = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      seen->buttons.append(b->text());
      // The first match wins, but the loop runs on so that the texts of the remaining buttons are
      // recorded too.
      if (!target && (press.isEmpty() || b->text() == press)) target = b;
    }
    ASSERT_NE(target, nullptr);
    target->click();
  });
}

TEST(VelmoraAux, ButtonIdsOutsideZeroToNineAreRefusedAndStoreNothing) {
  struct Case {
    int id;
    int result;
  };
  // Both sides of each limit: -1 and 10 are refused with 0, while 0 and 9 are the outermost ids
  // that are accepted with 1.
  for (const Case c : {Case{-1, 0}, Case{10, 0}, Case{0, 1}, Case{9, 1}}) {
    EXPECT_EQ(CVelmoraAux::SetButtonText(c.id, L"x"), c.result) << c.id;
  }
  EXPECT_EQ(VelmoraAuxSetButtonText(10, u"x"), 0);
  // The preview captions have indexes 0 to 6, so -1 and 7 are the nearest values outside.
  for (const int index : {-1, 7}) EXPECT_EQ(CVelmoraAux::PrintPreview_SetButtonText(index, L"a", L"b"), 0) << index;
  const VelmoraPreviewShape shape = CVelmoraAux::NextPreview();
  // A refused call must not write into a neighbouring caption either, so every caption is searched
  // for the refused text.
  for (const auto& caption : shape.captions) EXPECT_NE(caption.text, QLatin1String("a"));
  // Ids 0 and 9 accepted a text above. Stored texts outlive a test, so both are replaced here to
  // keep "x" off the boxes of later tests.
  CVelmoraAux::SetButtonText(0, L"");
  CVelmoraAux::SetButtonText(9, L"");
}

TEST(VelmoraAux, StoredTitleAndButtonTextsShowOnEveryLaterBox) {
  CVelmoraAux::SetTitle(L"Analyse HF-ECG");
  CVelmoraAux::SetButtonText(2, L"Annuler");
  // The stored text of button 10 was refused and does not appear; the OK button keeps its text.
  CVelmoraAux::SetButtonText(10, L"Nope");
  // The second round shows that a box does not use up the stored texts.
  for (int round = 0; round < 2; ++round) {
    SeenBox seen;
    AnswerNextBox(&seen, QStringLiteral("Annuler"));
    const int answer = CVelmoraAux::AfxMessageBox(L"Fichier introuvable", platform::ui::MB_OKCANCEL, 0);
    // The timer finds its button by the stored text, so this answer also proves that text 2 sits
    // on the button that returns IDCANCEL.
    EXPECT_EQ(answer, platform::ui::IDCANCEL) << round;
    EXPECT_EQ(seen.caption, QStringLiteral("Analyse HF-ECG")) << round;
    EXPECT_EQ(seen.text, QStringLiteral("Fichier introuvable"));
    ASSERT_EQ(seen.buttons.size(), 2);
    EXPECT_EQ(seen.buttons[0], QStringLiteral("OK"));
    EXPECT_EQ(seen.buttons[1], QStringLiteral("Annuler"));
  }
  CVelmoraAux::SetButtonText(2, L"");
}

TEST(VelmoraAux, EmptyTitleKeepsTheBoxCaptionAndUtf16EntriesReachTheSameBox) {
  // The title stored by an earlier test lasts in the process, so it is replaced before the caption
  // is checked.
  CVelmoraAux::SetTitle(L"");
  VelmoraAuxSetButtonText(1, u"确定");
  SeenBox seen;
  // No text to press is given: the first button is taken, the only one of an MB_OK box.
  AnswerNextBox(&seen);
  EXPECT_EQ(VelmoraAuxMessageBox(u"文件不存在", platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, 0),
            platform::ui::IDOK);
  EXPECT_TRUE(seen.caption.isEmpty());
  EXPECT_EQ(seen.text, QString::fromUtf8("文件不存在"));
  EXPECT_EQ(seen.buttons, QStringList{QString::fromUtf8("确定")});
  VelmoraAuxSetButtonText(1, nullptr);
}

TEST(VelmoraAux, StringIdsShowTheLibraryTexts) {
  std::vector<platform::ui::MessageBoxRequest> asked;
  // The hook answers in place of a real box, so no timer is needed here. It refers to the local
  // vector and must be taken out before that goes out of scope.
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& r) {
    asked.push_back(r);
    return platform::ui::IDOK;
  });
  CVelmoraAux::AfxMessageBox(58116u, 0, 0);
  CVelmoraAux::AfxMessageBox(12345u, 0, 0);
  // Removed before the assertions, because a failing ASSERT returns at once and would leave the
  // hook installed for later tests.
  platform::ui::SetMessageBoxHook({});
  ASSERT_EQ(asked.size(), 2u);
  // 58116 has a library text; 12345 has none and still asks for a box, with an empty text.
  EXPECT_EQ(asked[0].text, QStringLiteral("Print\nPrint"));
  EXPECT_TRUE(asked[1].text.isEmpty());
}

// Runs first among the preview tests of this process: the page button is still unset.
TEST(VelmoraAuxPreview, PageButtonNeverShowsThePlaceholderAndCallerTextsWin) {
  VelmoraPreviewShape before = CVelmoraAux::NextPreview();
  EXPECT_EQ(before.mode, 1);
  // The return value 1 reports success and is not the mode; the mode set here shows in the next
  // shape that is fetched.
  EXPECT_EQ(CVelmoraAux::PrintPreview_ChangeToolBar(0), 1);
  VelmoraPreviewShape shape = CVelmoraAux::NextPreview();
  EXPECT_EQ(shape.mode, 0);
  EXPECT_EQ(shape.onePage, QStringLiteral("pa&ge 1"));
  EXPECT_EQ(shape.twoPages, QStringLiteral("pa&ge 2"));
  const unsigned commands[7] = {kPreviewPrint, kPreviewNext, kPreviewPrev, kPreviewNumPage,
                                kPreviewZoomIn, kPreviewZoomOut, kPreviewClose};
  // The position in this list is also the index PrintPreview_SetButtonText takes: 3 is the page
  // button and 6 the close button.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(shape.captions[i].command, commands[i]) << i;
  EXPECT_EQ(shape.captions[0].text, QStringLiteral("&Print"));
  EXPECT_EQ(shape.toolTips[0], QStringLiteral("Print"));
  EXPECT_TRUE(shape.toolTips[3].isEmpty());

  // Index 3 carries two texts, one for each state of the page button; index 6 needs one, and a
  // null second text is accepted.
  EXPECT_EQ(CVelmoraAux::PrintPreview_SetButtonText(3, L"Une page", L"Deux pages"), 1);
  EXPECT_EQ(CVelmoraAux::PrintPreview_SetButtonText(6, L"&Fermer", nullptr), 1);
  // The UTF-16 entry changes the same mode as the class call above, here from 0 back to 1.
  EXPECT_EQ(VelmoraAuxPreviewChangeToolBar(1), 1);
  shape = CVelmoraAux::NextPreview();
  EXPECT_EQ(shape.mode, 1);
  EXPECT_EQ(shape.onePage, QStringLiteral("Une page"));
  EXPECT_EQ(shape.twoPages, QStringLiteral("Deux pages"));
  EXPECT_EQ(shape.captions[6].text, QStringLiteral("&Fermer"));
}

}  // namespace
