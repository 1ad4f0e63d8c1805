// The kit's message box: caption, icon, text and buttons, with the Win32 type flags and
// answer codes the callers use. Button texts come from the translator context "messagebox"
// (sources "ok", "cancel", "retry", "yes", "no"); without a translation the usual texts show.
#pragma once

#include <platform/ui/Export.h>

#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace platform::ui {

// Buttons (low nibble) and icons (second nibble) of the type word.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a modal message box over `owner` (null: no owner) and returns the answer. Closing the
// box without a button gives IDCANCEL when it has a cancel button, IDNO for Yes/No and IDOK
// for OK. The box's objectName is "kit_messagebox", so a test can find it among the top-level
// widgets and press a button.
PLATFORM_UI_EXPORT int MessageBox(QWidget* owner, const QString& text, const QString& caption,
                                  unsigned type = MB_OK);

struct MessageBoxRequest {
  QWidget* owner = nullptr;
  QString text;
  QString caption;
  unsigned type = MB_OK;
  // Text per answer code (IDOK 1 ... IDNO 7); an empty entry keeps the button's usual text.
  std::array<QString, 10> buttonTexts{};
};

// The same box with the request's own button texts.
PLATFORM_UI_EXPORT int MessageBox(const MessageBoxRequest& request);

// Test hook: when set, MessageBox shows nothing and returns what the hook answers.
// Returns the previous hook; an empty function removes it.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
PLATFORM_UI_EXPORT MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform::ui
