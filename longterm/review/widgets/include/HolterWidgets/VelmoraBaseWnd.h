// The window bases of the long-term review.
//
// CVelmoraBaseWnd: the child page embedded in the module window and in panels: a flat light
// background (static texts are transparent over it) that Enter and Escape never close. Pages
// take the module's numbered window messages (platform::ui::WindowMessageTarget).
//
// CVelmoraModalBaseDlg: every modal dialog of the module: a host dialog without system caption
// or sizing frame that paints its one-pixel frame, a bitmap title bar ("title.bmp") with the
// title and an optional icon, the exit button 1123 in the top right corner, and that can be
// dragged by a press on its own surface (or on a static text). Enter does nothing; Escape, the
// exit button and a close by the window manager end it with IDCANCEL. Moving the window needs
// a platform that lets programs place windows (X11 or offscreen; Wayland does not).
//
// Dialog templates are layouts named by their template id (":/layout/<id>.ui"); a layout's
// controls sit at fixed places under the 33-pixel title bar and carry their control ids.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBmpManage.h>
#include <platform/ui/HostWindow.h>

#include <QPoint>
#include <QWidget>

#include <memory>

class CVelmoraBTN;
class CQorToolTipCtrl;

namespace platform::ui {
class DeviceContext;
}

// The id of the modal dialogs' exit button.
inline constexpr int VELMORA_MODAL_EXIT_BTN = 1123;
// Height of the modal dialogs' title bar and size of the exit button.
inline constexpr int VELMORA_TITLE_HEIGHT = 33;
inline constexpr int VELMORA_EXIT_BTN_WIDTH = 40;

// The layout name of a dialog template: its id in decimal.
HOLTERWIDGETS_EXPORT QString TemplateLayoutName(unsigned templateId);
// Registers the library's controls that layouts name by class ("CVelmoraBTN", "CQorToggleButton",
// "CVelmoraEditEx", "CVelmoraEditTip"). The window bases do it themselves; repeating is harmless.
HOLTERWIDGETS_EXPORT void RegisterHolterWidgetClasses();

class HOLTERWIDGETS_EXPORT CVelmoraBaseWnd : public QWidget, public platform::ui::WindowMessageTarget {
    Q_OBJECT

public:
    // Loads the layout of `templateId` into the page when there is one (0: none).
    explicit CVelmoraBaseWnd(unsigned templateId = 0, QWidget* parent = nullptr);
    ~CVelmoraBaseWnd() override;

    // Stores the background colour (COLORREF); shown at the next paint.
    void SetBKColor(COLORREF colour);
    COLORREF GetBKColor() const;
    // Accepts a title and does nothing with it.
    void SetTitle(const QString& title);

    // Default: not handled.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    // Enter and Escape: both do nothing.
    virtual void OnOK();
    virtual void OnCancel();

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    COLORREF m_bkColour;
};

class HOLTERWIDGETS_EXPORT CVelmoraModalBaseDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    explicit CVelmoraModalBaseDlg(unsigned templateId, QWidget* parent = nullptr);
    ~CVelmoraModalBaseDlg() override;

    // Store the value and repaint when the window exists.
    void SetTitle(const QString& title);
    void SetBackColor(COLORREF colour);
    void SetTitleTextColor(COLORREF colour);
    void ShowExitBtn(bool show);  // takes effect on the button when set before the dialog is shown
    // Store the value only.
    void EnableMove(bool enable);
    void SetTitleIconFlag(bool flag);
    void SetTitleIconPath(const QString& path);  // a skin file name

    QString GetTitle() const;
    bool IsExitBtnShown() const;
    // The exit button; null when it was not created.
    CVelmoraBTN* ExitButton() const;
    CQorToolTipCtrl* ToolTip() const;

    // The dialog as a modal loop over the parent given at construction; returns the end code.
    virtual int DoModal();

    // Registers the validating edits of the dialog (the CQorEdit_Regular family) that exist now
    // with the tool tip. Derived dialogs that create edits after OnInitDialog call it again.
    void InitToolTip();

    // Paint the frame and title bar, or the title bar alone, onto `dc` over `rc`.
    virtual void DrawFrame(platform::ui::DeviceContext& dc, const RECT& rc);
    virtual void DrawTitle(platform::ui::DeviceContext& dc, const RECT& rc);

    // Frameless style, InitBtn, InitToolTip.
    void OnInitDialog() override;
    // A close by the window manager cancels (OnCancel).
    bool OnClose() override;

protected:
    // Creates the exit button when it is to be shown.
    virtual void InitBtn();
    // The exit button: OnCancel.
    virtual void OnBnClickedModalExitBtn();
    // Enter: nothing. Escape: OnCancel, which ends the dialog with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();
    // Loads a skin bitmap for the title bar, the icon and the exit button (through the skin loader).
    virtual QImage LoadSkinBitmap(const QString& name) const;
    // Loads the exit button's four state pictures again (a file that does not load keeps the old one).
    void LoadExitBitmaps();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    CVelmoraBmpManage m_bmpManage;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
