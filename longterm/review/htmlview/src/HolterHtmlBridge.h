// The script object of the consultation page (web view builds only): what the page reaches as
// `window.external` over the web channel, and the page that offers the channel only to documents
// of the consultation origin.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

class CHolterHtmlDlg;
class QWebChannel;

class CHolterHtmlBridge : public QObject {
    Q_OBJECT

public:
    CHolterHtmlBridge(CHolterHtmlDlg* owner, QWebEnginePage* page, const QUrl& trusted);

    // window.external.ExtUseConclusion(code).
    Q_INVOKABLE int ExtUseConclusion(int code);
    // A click on a page element with an id; "ButtonOK" and "ButtonCancel" end the page.
    Q_INVOKABLE void ElementClicked(const QString& id);

private:
    // Whether the page's current document may use the bridge.
    bool Trusted() const;

    CHolterHtmlDlg* m_owner;
    QWebEnginePage* m_page;
    QUrl m_trusted;
};

// The page: before a main-frame navigation it offers the channel to the next document only
// when that document's address has the consultation origin, and withdraws it otherwise.
class CHolterHtmlPage : public QWebEnginePage {
    Q_OBJECT

public:
    CHolterHtmlPage(QWebChannel* channel, const QUrl& trusted, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    QWebChannel* m_channel;
    QUrl m_trusted;
};
