// The two dialogs of a report save: CReadDataProgressRepDlg follows the save job (template
// 45504) and CPDFInfoDlg tells where the report went and opens the file or its folder through
// the desktop's opener (template 45730).
#pragma once

#include <HolterView/HolterViewExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;

inline constexpr unsigned IDD_REPORT_PROGRESS = 45504;
inline constexpr unsigned IDD_REPORT_SAVED = 45730;
inline constexpr uint32_t WM_HOLTER_REPORT_PROGRESS = 1190;  // job -> progress dialog: percentage
inline constexpr uint32_t WM_HOLTER_REPORT_START = 1191;     // progress dialog -> owner: the dialog

// Modal, without an exit button: once open it posts 1191 (WPARAM = the dialog) to m_hOwner, moves
// its bar on every 1190 and closes itself at 100, the only way it ends.
class HOLTERVIEW_EXPORT CReadDataProgressRepDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CReadDataProgressRepDlg(QWidget* parent = nullptr);
    ~CReadDataProgressRepDlg() override;

    QPointer<QWidget> m_hOwner;
    QString m_strTitle;

    int Percentage() const { return m_last; }
    QString PercentageText() const;
    // How many times the bar moved.
    int Moves() const { return m_moves; }

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    void OnInitDialog() override;

private:
    QProgressBar* m_bar = nullptr;
    QLabel* m_text = nullptr;
    QString m_format;
    int m_last = 0;
    int m_moves = 0;
};

// The notice after a successful save: the message, a button that opens the file and one that
// opens its folder. Neither button closes it; the exit button ends it.
class HOLTERVIEW_EXPORT CPDFInfoDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CPDFInfoDlg(QWidget* parent = nullptr);
    ~CPDFInfoDlg() override;

    QString m_strFilePath;
    QString m_strMessage;

    // Opens a local file or folder with the desktop's opener; a test puts a hook in its place
    // (an empty function restores the opener). Returns the previous hook.
    using Opener = std::function<bool(const QString& path)>;
    static Opener SetOpener(Opener opener);

    void OnOpenFile();
    void OnOpenFolder();

protected:
    void OnInitDialog() override;
};
