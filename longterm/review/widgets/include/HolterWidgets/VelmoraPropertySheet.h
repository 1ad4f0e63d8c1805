// CVelmoraPropertySheet: a property sheet with a caption and border of its own, painted from
// the skin's "title.bmp", skinned OK and Cancel buttons and no Apply or Help button. The window
// is 100 pixels wider than the sheet its pages need; the pages stand at (111, 11) of the client
// area inside a thin frame at (110, 10), the page tabs in the column the sheet gained.
//
// The window has no frame from the window manager: the sheet paints a 32-pixel caption and a
// one-pixel border around the client area itself and moves with a press on the caption (where
// the platform lets programs move windows). Without "title.bmp" the sheet paints no caption or
// border (that area keeps the window's plain background).
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBmpManage.h>
#include <platform/ui/HostWindow.h>

#include <QImage>
#include <QString>

#include <vector>

class CVelmoraBTN;
class QTabBar;

class HOLTERWIDGETS_EXPORT CVelmoraPropertySheet : public platform::ui::HostDialog {
    Q_OBJECT

public:
    // Caption height and border width of the frame the sheet paints.
    static constexpr int kCaptionHeight = 32;
    static constexpr int kBorderWidth = 1;
    // Width the sheet adds to the plain sheet, and the place of the pages in the client area.
    static constexpr int kExtraWidth = 100;
    static constexpr int kPageLeft = 111;
    static constexpr int kPageTop = 11;

    // The caption is language text `captionId`, or `caption`; `selectPage` is the page shown
    // first (an index past the last page shows the first).
    CVelmoraPropertySheet(unsigned captionId, QWidget* parent = nullptr, unsigned selectPage = 0);
    CVelmoraPropertySheet(const QString& caption, QWidget* parent = nullptr, unsigned selectPage = 0);
    ~CVelmoraPropertySheet() override;

    // Adds a page under the tab `title`; the sheet takes it over. Pages are added before the
    // sheet runs; a page keeps the size it was given (its preferred size when it was given none).
    void AddPage(QWidget* page, const QString& title);
    int GetPageCount() const;
    QWidget* GetPage(int index) const;
    int GetActiveIndex() const;
    bool SetActivePage(int index);

    // The client area (tab control, pages and buttons), the tab control and the two buttons.
    QWidget* GetClient() const;
    QTabBar* GetTabControl() const;
    CVelmoraBTN* GetOkButton() const;
    CVelmoraBTN* GetCancelButton() const;

    // Runs the sheet modally over the parent given at construction: IDOK or IDCANCEL.
    int DoModal();

    // Sizes the plain sheet around the largest page, skins the buttons, then widens the window
    // and places the pages and buttons.
    void OnInitDialog() override;

protected:
    // Loads a skin picture through the skin loader.
    virtual QImage LoadSkinBitmap(const QString& name) const;

    // The caption and border (the window's frame).
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    CVelmoraBmpManage m_bmpManage;

private:
    class Client;

    void SetUp(const QString& caption, unsigned selectPage);
    // keepSize 0: widen the window by 100 pixels first. Places pages and buttons; only once the
    // sheet is initialised.
    void FixLocation(int keepSize);
    void ShowPage(int index);
    void PaintClient(QWidget* client);

    Client* m_client = nullptr;
    QTabBar* m_tabs = nullptr;
    CVelmoraBTN* m_ok = nullptr;
    CVelmoraBTN* m_cancel = nullptr;
    std::vector<QWidget*> m_pages;
    QWidget* m_parent;
    QImage m_title;
    unsigned m_selectPage = 0;
    bool m_initialised = false;
};
