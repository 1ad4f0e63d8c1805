// CDlgModuleQRS: the modal QRS review. It shows the QRS browser panel (CDlgQrs, enlarged, all
// leads, no play controls) over the screen's available area so that a reviewer can walk through
// and correct the beats of the recording outside the module pages. A double click on the wave
// that no pending print or segment consumed, or closing the window, ends it with IDOK.
//
// Activity mode (after a recorder card was copied and analysed): the panel's print button opens
// the activity diary and its segment button asks the notify window to delete the case
// (WM_HOLTER_DELETE_CASE_FILE) and ends the review with IDCANCEL.
//
// Every beat edit goes straight to the engine through the wave; nothing is saved or discarded
// when the review ends.
#pragma once

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/Kinds.h>

#include <QPointer>

inline constexpr unsigned IDD_MODULE_QRS = 7030;
// Room for the title bar above the panel.
inline constexpr int kModuleQrsTitleBand = 33;

class HOLTERVIEW_EXPORT CDlgModuleQRS : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The argument is not used: the review has no parent window.
    explicit CDlgModuleQRS(QWidget* parent = nullptr);
    ~CDlgModuleQRS() override;

    // The review's modal loop; the engine's sub-template flag is cleared when it ends.
    int DoModal() override;
    void OnInitDialog() override;
    // WM_HOLTER_QRS_DBLCLK ends the review with IDOK.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    // A close request ends the review with IDOK.
    bool OnClose() override;

    CDlgQrs* Panel() const { return m_pPanel; }

    // Written by the creator between construction and DoModal.
    int m_nStartPos = -1;
    bool m_bActivityMode = false;
    QPointer<QWidget> m_hNotifyWnd;
    bool m_bSubTemplate = false;
    ETemplateType m_templateType = static_cast<ETemplateType>(-1);
    EEventType m_eventType = static_cast<EEventType>(0);

protected:
    void OnOK() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CDlgQrs* m_pPanel = nullptr;
    bool m_bFlagCleared = false;
    void ClearSubTemplateFlag();
};

// The QRS check of a recording just copied from a recorder card into the open case: the review in
// activity mode with `owner` as the window its segment button tells to delete the case
// (WM_HOLTER_DELETE_CASE_FILE, sent before the review ends). IDCANCEL when the recording was
// discarded that way, IDOK when the reviewer ended the check.
HOLTERVIEW_EXPORT int RunRecordingQrsCheck(QWidget* owner);
