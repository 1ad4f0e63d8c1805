// The notification hub: one process-wide object through which the engine and the review pages
// agree on what is stale. It holds a dirty flag per review window (EUpdateWnd) and a pending
// flag per deferred analysis (EAnalysisType), and knows the two windows that host the review
// pages: the module window and the analysis-module panel. Producers raise flags and ask the hub
// to deliver the refresh request (message 1197); the receiving window runs the pending analyses
// its current page needs and reloads the page when its flag is set. The hub never runs an
// analysis itself.
#pragma once

#include <HolterEngine/HolterEngineExport.h>
#include <HolterBase/Globe.h>

#include <atomic>
#include <cstdint>

// The refresh request to the window hosting the review pages (WM_USER + 173).
inline constexpr uint32_t kHolterRefreshMessage = 1197;

enum EUpdateWnd : int {
    WND_TEMPLATE = 0,
    WND_RESERVED_1 = 1,
    WND_EVENT = 2,
    WND_RESERVED_3 = 3,
    WND_SEGMENT = 4,
    WND_PAGE_SCAN = 5,
    WND_SUMMARY = 6,
    WND_RESERVED_7 = 7,
    WND_QT = 8,
    WND_AF = 9,
    WND_ST = 10,
    WND_PANEL_EVENT = 11,
    WND_HRV_SHORT = 12,
    WND_HRV_LONG = 13,
    WND_HRT = 14,
    WND_DC = 15,
    WND_SAECG = 16,
    WND_TWA = 17,
    WND_FCG = 18,
    WND_HB_HISTOGRAM = 19,
    WND_PLOT = 20,
};
inline constexpr int kHolterUpdateWnds = 21;

enum EAnalysisType : int {
    ANALYSIS_NONE = 0,
    ANALYSIS_EVENT = 1,
    ANALYSIS_OVERVIEW = 2,
    ANALYSIS_QT = 3,
    ANALYSIS_ST = 4,
    ANALYSIS_HRV_LONG = 5,
    ANALYSIS_HRV_SHORT = 6,
    ANALYSIS_HRT = 7,
    ANALYSIS_RESERVED_8 = 8,
    ANALYSIS_RESERVED_9 = 9,
    ANALYSIS_RESERVED_10 = 10,
    ANALYSIS_RESERVED_11 = 11,
    ANALYSIS_LORENZ = 12,
};
inline constexpr int kHolterAnalysisTypes = 13;

// A window that hosts review pages, as the hub reaches it. The module window and the analysis
// panel implement it and register themselves while they exist. Both calls are synchronous:
// the hub returns when the window has handled them. They may come from any thread; a window
// that must handle them on its own thread arranges that itself.
class IHolterRefreshReceiver {
public:
    // Message 1197: run the pending analyses of the current page and reload it if stale.
    virtual void OnHolterRefresh() = 0;
    // The window is asked to close.
    virtual void OnHolterClose() = 0;
    virtual ~IHolterRefreshReceiver() = default;
};

class HOLTERENGINE_EXPORT CHolterUpdate {
public:
    // Guards the creation and the release of the hub. It lives as long as the library: a
    // release never destroys it, so the hub can be created again afterwards.
    static CCriticalSection* m_pCriticalSec;

    // The hub, created on first use (race-free): no windows, every flag 0.
    static CHolterUpdate* GetInstance();
    // Deletes the hub; a later GetInstance creates a new one.
    static void ReleaseObject();

    // A case was opened: window flags and analysis flags 0..5 := 0, analysis flags 6..12 := 1.
    void InitNotify();
    // Every window flag := 1; with a non-zero switch every analysis flag := 1, else analysis
    // flags 1 and 2. Delivers nothing. The analysis type is not used.
    void OnTemplateChanged(EAnalysisType analysis, int allAnalyses);
    // Every window flag := 1; analysis flags 2..6 := 1; then OnNotifyUpdate.
    void OnBeginTimeChanged();
    // Delivers the refresh request to the analysis panel when one is registered, else to the
    // module window; to nobody when neither is.
    void OnNotifyUpdate();
    // Asks the analysis panel, then the module window, to close (each when registered). The
    // registrations stay: each window removes its own when it is destroyed.
    void OnCloseSecondAndThirdWnd();

    // Flags are stored and returned unchanged; the indexes are not checked (0..20, 0..12).
    void SetWndState(EUpdateWnd window, int value);
    int GetWndState(EUpdateWnd window) const;
    void SetAnalysisState(EAnalysisType analysis, int value);
    // Always 0 for ANALYSIS_NONE.
    int GetAnalysisState(EAnalysisType analysis) const;

    // Registration of the module window and the analysis panel (null when it closes).
    void SetModuleWnd(IHolterRefreshReceiver* window);
    void SetAnalysisModuleWnd(IHolterRefreshReceiver* window);

    CHolterUpdate(const CHolterUpdate&) = delete;
    CHolterUpdate& operator=(const CHolterUpdate&) = delete;

private:
    CHolterUpdate() = default;
    ~CHolterUpdate() = default;
    void SetAllWindows(int value);

    // Flags may be raised on a pool thread while a page reads them.
    std::atomic<int> m_wndState[kHolterUpdateWnds] = {};
    std::atomic<int> m_analysisState[kHolterAnalysisTypes] = {};
    std::atomic<IHolterRefreshReceiver*> m_moduleWnd{nullptr};
    std::atomic<IHolterRefreshReceiver*> m_analysisModuleWnd{nullptr};
};
