// The kit's message box over QMessageBox.
#include <platform/ui/MessageBox.h>

#include <platform/ui/Translator.h>

#include "KitState.h"

#include <QAbstractButton>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

// One button of the box. The answer is both the value MessageBox returns and the index into the
// request's buttonTexts.
struct ButtonSpec {
  const char* source;    // source text in the translator context "messagebox"
  const char* fallback;  // text without a translation
  QMessageBox::ButtonRole role;
  int answer;
};

constexpr ButtonSpec kOk{"ok", "OK", QMessageBox::AcceptRole, IDOK};
constexpr ButtonSpec kCancel{"cancel", "Cancel", QMessageBox::RejectRole, IDCANCEL};
constexpr ButtonSpec kAbort{"abort", "Abort", QMessageBox::RejectRole, IDABORT};
constexpr ButtonSpec kRetry{"retry", "Retry", QMessageBox::AcceptRole, IDRETRY};
constexpr ButtonSpec kIgnore{"ignore", "Ignore", QMessageBox::AcceptRole, IDIGNORE};
constexpr ButtonSpec kYes{"yes", "Yes", QMessageBox::YesRole, IDYES};
constexpr ButtonSpec kNo{"no", "No", QMessageBox::NoRole, IDNO};

// Translate returns the source itself when there is no translation, which would put "ok" on the
// button instead of "OK"; hence the check with HasTranslation first.
QString ButtonText(const ButtonSpec& spec) {
  const QString source = QString::fromLatin1(spec.source);
  const QString context = QStringLiteral("messagebox");
  return HasTranslation(source, context) ? Translate(source, context) : QString::fromLatin1(spec.fallback);
}

}  // namespace

// Goes through the request form, so an installed hook sees these calls too.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
  return MessageBox(MessageBoxRequest{owner, text, caption, type, {}});
}

// With a hook installed no box is created: the hook gets the request with its texts still
// untranslated, and its answer is returned as it is. Otherwise the call blocks in exec until the
// user answers.
int MessageBox(const MessageBoxRequest& request) {
  if (const auto& hook = detail::State().messageBoxHook) {
    return hook(request);
  }
  const QString& text = request.text;
  const QString& caption = request.caption;
  const unsigned type = request.type;
  QMessageBox box(request.owner);
  box.setObjectName(QStringLiteral("kit_messagebox"));
  // Texts and captions are the program's source texts: the box shows them in the chosen language.
  box.setWindowTitle(Translate(caption));
  box.setText(Translate(text));
  // The type packs two choices: bits 4 to 7 select the icon and bits 0 to 3 the button set.
  // MB_YESNO | MB_ICONQUESTION thus gives the question icon here and Yes and No below.
  switch (type & 0xF0u) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  std::vector<ButtonSpec> specs;
  // The answer for a box dismissed without a choice. It has to be among the chosen specs, or no
  // escape button is found in the loop below.
  int escapeAnswer = IDOK;
  switch (type & 0x0Fu) {
    case MB_OKCANCEL: specs = {kOk, kCancel}; escapeAnswer = IDCANCEL; break;
    case MB_ABORTRETRYIGNORE: specs = {kAbort, kRetry, kIgnore}; escapeAnswer = IDABORT; break;
    case MB_YESNOCANCEL: specs = {kYes, kNo, kCancel}; escapeAnswer = IDCANCEL; break;
    case MB_YESNO: specs = {kYes, kNo}; escapeAnswer = IDNO; break;
    case MB_RETRYCANCEL: specs = {kRetry, kCancel}; escapeAnswer = IDCANCEL; break;
    default: specs = {kOk}; escapeAnswer = IDOK; break;
  }
  QHash<QAbstractButton*, int> answers;
  QAbstractButton* escapeButton = nullptr;
  for (const ButtonSpec& spec : specs) {
    // A text supplied by the caller replaces the standard caption and is shown without
    // translation. The array must reach as far as the largest answer value used in the specs.
    const QString& own = request.buttonTexts[static_cast<std::size_t>(spec.answer)];
    QPushButton* button = box.addButton(own.isEmpty() ? ButtonText(spec) : own, spec.role);
    // The name is built from the source text, for example kit_messagebox_yes, so it stays the same
    // in every language and with custom captions.
    button->setObjectName(QStringLiteral("kit_messagebox_") + QString::fromLatin1(spec.source));
    answers.insert(button, spec.answer);
    if (spec.answer == escapeAnswer) escapeButton = button;
  }
  if (!answers.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton*>(answers.keys().constFirst()));
  if (QAbstractButton* first = box.buttons().value(0)) {
    if (auto* push = qobject_cast<QPushButton*>(first)) box.setDefaultButton(push);
  }
  // Pressing Escape or closing the window counts as this button, so a Yes/No box then answers
  // IDNO.
  if (escapeButton) box.setEscapeButton(escapeButton);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // If no known button was recorded as clicked, the escape answer is returned.
  return clicked && answers.contains(clicked) ? answers.value(clicked) : escapeAnswer;
}

// Returns the replaced hook for a later restore; an empty hook brings back the real box.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  MessageBoxHook previous = std::move(detail::State().messageBoxHook);
  detail::State().messageBoxHook = std::move(hook);
  return previous;
}

}  // namespace platform::ui
