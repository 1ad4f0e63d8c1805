// CDlgPrecaution: the small modal dialog (template 51693) that shows the precautions for using
// the long-term system: the language texts 55012 to 55019, each followed by CR LF, in one
// multi-line edit over the dialog's background. It stores nothing; the exit button and Escape
// close it.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

inline constexpr unsigned IDD_PRECAUTION = 51693;
inline constexpr int IDC_PRECAUTION_TEXT = 52784;

class HOLTERWIDGETS_EXPORT CDlgPrecaution : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgPrecaution(QWidget* parent = nullptr);
    ~CDlgPrecaution() override;

    // The eight texts joined, each followed by "\r\n" (a missing text leaves an empty line).
    static QString PrecautionText();

    void OnInitDialog() override;
};
