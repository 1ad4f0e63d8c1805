// CHolterHtmlDlg: the embedded web page of a remote consultation, a child of the consultation
// frame (CVelmoraShowHtml). It opens the consultation address with "&random=<tick count>"
// appended and lets the page's script end the consultation through `window.external`
// (ExtUseConclusion), a script object carried over a web channel. Only pages whose origin is the
// origin of the consultation address reach that object: a page of any other origin, reached by a
// link or a redirect, finds no `window.external.ExtUseConclusion`. The page's elements
// "ButtonOK" and "ButtonCancel" end the page with OK or Cancel: it is hidden and its frame stays.
//
// The web view comes from the library HolterHtmlWeb, opened by name when the first page opens.
// Built without a web view, or where that library or the web engine it needs is missing, the
// page shows a notice that the consultation page is unavailable here; the rest (address, bridge
// rule, ending the consultation) works the same.
#pragma once

#include <HolterHtmlView/HolterHtmlViewExport.h>

#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;
class QWebEngineView;

inline constexpr unsigned IDD_HOLTER_HTML = 12675;
inline constexpr unsigned IDR_HOLTER_HTML = 12676;

// The address the page opens: the consultation address followed by "&random=" and the tick
// count in decimal ("%s&random=%lu").
HOLTERHTMLVIEW_EXPORT QString ConsultationRequestAddress(const QString& address, unsigned long tick);
// The text ExtUseConclusion shows for a code: 0 "结束会诊", 1 "结束会诊失败", 3 "已结束会诊", any
// other an empty text.
HOLTERHTMLVIEW_EXPORT QString ConsultationConclusionText(long code);
// Whether a page at `page` may reach the program: it has the same scheme, host and port as the
// consultation address `trusted`, and both are http or https addresses with a host.
HOLTERHTMLVIEW_EXPORT bool IsConsultationOrigin(const QUrl& page, const QUrl& trusted);
// Whether web pages can be shown: the web view library opens and has its entry.
HOLTERHTMLVIEW_EXPORT bool HolterHtmlAvailable();

class HOLTERHTMLVIEW_EXPORT CHolterHtmlDlg : public QWidget {
    Q_OBJECT

public:
    CHolterHtmlDlg();
    ~CHolterHtmlDlg() override;

    // The consultation address (set before Create).
    void SetAddress(const QString& address) { m_address = address; }
    QString Address() const { return m_address; }
    // Makes the page a child of `parent` and opens the address (OnInitDialog). Once only.
    bool Create(QWidget* parent);
    void OnInitDialog();

    // The page's script call: shows the text of the code in a message box (OK). Returns 0.
    long ExtUseConclusion(long code);
    // The page's "ButtonOK" and "ButtonCancel": end the page (hidden) with IDOK or IDCANCEL.
    void OnOK();
    void OnCancel();
    // The code the page was ended with (0 while it runs).
    int Result() const { return m_result; }

    // The address requested (with "&random=..."), and the origin the bridge is offered to.
    QString RequestedAddress() const { return m_requested; }
    QUrl TrustedOrigin() const { return m_trusted; }
    // The web view (null when it cannot be shown).
    QWebEngineView* View() const { return m_view; }

private:
    void EndPage(int code);

    QString m_address;
    QString m_second;  // kept empty
    QString m_requested;
    QUrl m_trusted;
    int m_result = 0;
    bool m_created = false;
    QWebEngineView* m_view = nullptr;
    QLabel* m_notice = nullptr;
};
