// CVelmoraShowHtml: the modal frame of a consultation's web page (template 12674). Its title is
// text 12677; below the page sits button 13013, which ends the frame with IDOK. The page
// (CHolterHtmlDlg) is created at the first showing over the client area less 2 pixels left and
// right, 32 at the top and 52 at the bottom, with the address of the open case
// (CPatientManager::GetHtmlAddr); it keeps that size when the frame is resized.
#pragma once

#include <HolterHtmlView/HolterHtmlViewExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QRect>

class CHolterHtmlDlg;

inline constexpr unsigned IDD_VELMORA_SHOW_HTML = 12674;
inline constexpr int IDC_SHOW_HTML_OK = 13013;

class HOLTERHTMLVIEW_EXPORT CVelmoraShowHtml : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CVelmoraShowHtml(QWidget* parent = nullptr);
    ~CVelmoraShowHtml() override;

    void OnInitDialog() override;
    // Creates the page on the first call, else only moves it to the page rectangle.
    void ShowHtml();
    // The page rectangle of the current client size.
    QRect PageRect() const;
    CHolterHtmlDlg* Page() const { return m_page; }

private:
    CHolterHtmlDlg* m_page = nullptr;
};
