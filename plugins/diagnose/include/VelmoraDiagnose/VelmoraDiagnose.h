// The diagnosis statement dialog of the analysis plug-ins: the physician edits the ECG features
// and the ECG conclusion of an analysis in one modal dialog over the desktop work area.
//
// The caller creates a CVelmoraDiagnoseDlg, calls ShowDlg with its two texts, the product folder
// name and the language name, and reads m_strFeature and m_strConclusion back: the caller's
// texts, or what Save stored, or the edited texts when closing was confirmed. Texts come back
// whole, line ends as CR LF.
//
// The labels come from DiagnoseSet.ini of the product folder, section named as the language
// argument. The message box's button texts follow a table of languages matched by name without
// regard to case; a name without its own row keeps the last matched language (English for the
// workstation's "France" and "Spanish"). That choice lasts in the process between calls.
#pragma once

#include <VelmoraDiagnose/VelmoraDiagnoseExport.h>

#include <QRect>
#include <QSize>
#include <QString>

#include <map>

class VELMORADIAGNOSE_EXPORT CVelmoraDiagnoseDlg {
public:
    CVelmoraDiagnoseDlg();
    virtual ~CVelmoraDiagnoseDlg();

    // Runs the dialog modally; 2 (cancel), the only way it ends.
    int ShowDlg(QString feature, QString conclusion, QString product, QString language);

    QString m_strFeature;
    QString m_strConclusion;
};

namespace diagnose {

// The control rectangles of the dialog in client co-ordinates, by control id, for a screen of
// `screen` pixels and a client area of `client` pixels.
VELMORADIAGNOSE_EXPORT std::map<int, QRect> DialogLayout(QSize screen, QSize client);
// The rectangles of the 24 tool-bar buttons (ids 1012 to 1035) in a tool bar of `client`.
VELMORADIAGNOSE_EXPORT std::map<int, QRect> ToolBarLayout(QSize client);

// The message-box button texts of a language-table row.
struct ButtonTexts {
    QString yes, no, ok, cancel;
};
// The row for `language` (matched without regard to case); `previous` for a name without a row
// of its own. Rows: 0 Chinese, 1 English, 2 German, 3 Italian, 4 Polish, 5 Russian,
// 6 Portuguese, 7 Czech.
VELMORADIAGNOSE_EXPORT int LanguageRow(const QString& language, int previous);
VELMORADIAGNOSE_EXPORT ButtonTexts ButtonTextsOf(int row);

}  // namespace diagnose
