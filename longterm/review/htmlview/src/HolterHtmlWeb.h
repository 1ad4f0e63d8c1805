// The entry of the consultation page's web view library, HolterHtmlWeb. The library holds the
// Qt WebEngine view, its script object and the page that offers it; the page (CHolterHtmlDlg)
// opens it by name when it is first shown, so that the programs linking the page do not load the
// web engine when they start. Without the library (or the web engine it needs) the page shows
// that the consultation page is unavailable.
#pragma once

#include <QString>
#include <QUrl>

class CHolterHtmlDlg;
class QWebEngineView;

// Builds the web view of `page` (a child of it, added to its layout): the documents of the
// origin of `trusted` reach the page's ExtUseConclusion, OnOK and OnCancel as
// `window.external`; then opens `requested`.
using HolterHtmlCreateViewFn = QWebEngineView* (*)(CHolterHtmlDlg* page, const QUrl* trusted, const QString* requested);

inline constexpr char kHolterHtmlWebLibrary[] = "HolterHtmlWeb";
inline constexpr char kHolterHtmlCreateView[] = "HolterHtmlCreateView";
