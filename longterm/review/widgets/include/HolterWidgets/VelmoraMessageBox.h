// CVelmoraMessageBox: the only message box of the long-term review: the skinned modal dialog
// (template 12507) with the caption as title, the message, an optional icon and one of three
// button layouts, or a toast that slides up in the lower right corner of the screen's available
// area and closes itself. It ends with IDOK (OK, Enter, a close by the window manager or the
// close timer), IDCANCEL (Cancel, Escape), IDYES or IDNO. The toast is placed 20 pixels left of
// the right edge of the screen's available geometry, on its bottom; the window system honours
// that placement on X11 and offscreen, not on Wayland (which places windows itself).
//
// Tests answer boxes through SetVelmoraMessageBoxHook: while a hook is set DoModal shows nothing
// and returns the hook's answer.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <functional>
#include <memory>

// Template and control ids.
inline constexpr unsigned IDD_VELMORA_MESSAGEBOX = 12507;
inline constexpr int IDC_VELMORA_MSG_TEXT = 13000;
inline constexpr int IDC_VELMORA_MSG_OK = 13001;
inline constexpr int IDC_VELMORA_MSG_CANCEL = 13002;
inline constexpr int IDC_VELMORA_MSG_YES = 13003;
inline constexpr int IDC_VELMORA_MSG_NO = 13004;
inline constexpr int IDC_VELMORA_MSG_ICON = 13009;

// Button layouts.
inline constexpr int VELMORA_MB_OK = 0;
inline constexpr int VELMORA_MB_OKCANCEL = 1;
inline constexpr int VELMORA_MB_YESNOCANCEL = 2;

// Texts.
inline constexpr unsigned IDS_VELMORA_MSG_CAPTION = 12504;        // caption of the one-argument constructor
inline constexpr unsigned IDS_VELMORA_MSG_EMPTY_CAPTION = 12620;  // caption for an empty one
inline constexpr unsigned IDS_VELMORA_MSG_TOAST_CLOSE = 12621;    // OK caption of a toast

class CVelmoraMessageBox;

// What a hooked box would have shown.
struct VelmoraMessageBoxRequest {
    QString text;
    QString caption;
    int layout = VELMORA_MB_OK;
    int showIcon = 1;
    bool toast = false;
};
using VelmoraMessageBoxHook = std::function<int(const VelmoraMessageBoxRequest&)>;
// Sets the hook (an empty function removes it); returns the previous one.
HOLTERWIDGETS_EXPORT VelmoraMessageBoxHook SetVelmoraMessageBoxHook(VelmoraMessageBoxHook hook);

class HOLTERWIDGETS_EXPORT CVelmoraMessageBox : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // Empty message, caption text 12504, layout 0, with icon.
    explicit CVelmoraMessageBox(QWidget* parent = nullptr);
    // Layouts other than 1 and 2 become 0; an empty caption becomes text 12620.
    CVelmoraMessageBox(const QString& text, const QString& caption, int layout, int showIcon,
                       QWidget* parent = nullptr);
    ~CVelmoraMessageBox() override;

    // The hook's answer when one is set, else the box as a modal loop.
    int DoModal() override;

    void SetInfo(const QString& text);
    void SetType(int layout);
    void SetPopTipWndFlag(bool toast);
    // Arms the close timer (whatever the argument): the box closes 500 ms after it is set up.
    void SetTimerFlag(int flag);
    // On a box already shown: closes it after 3 s.
    void CreatTimer();

    QString GetInfo() const;
    QString GetCaption() const;
    int GetType() const;
    int GetShowIcon() const;
    bool IsToast() const;

    // Fonts, pictures, captions and the button layout.
    void InitCtrl();
    void OnInitDialog() override;
    // A close by the window manager or the timer gives IDOK.
    bool OnClose() override;

protected:
    // Enter gives IDOK, Escape IDCANCEL.
    void OnOK() override;
    void OnCancel() override;
    void InitBtn() override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
