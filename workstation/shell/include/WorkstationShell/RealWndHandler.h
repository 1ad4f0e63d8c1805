// The handler that puts the program's classic drawing windows into layout elements
// (<widget class="realwnd"> with a "wndclass" text): wave views, the chart viewer, the live
// acquisition view. Program start-up makes one and gives it to the window kit for the run.
//
// Window classes are registered by the code that owns them, by their class text (compared
// exactly). An element of an unregistered class, or without a class text, gets no window and
// no error.
//  - An ordinary class creates a new window per element; the window goes with its element (the
//    kit deletes it as the element's child) and the class's release function then frees what
//    the factory put into the element's data slot besides the window (a case record, a view).
//  - A shared class has one window for the whole run, made by its factory on the first request;
//    every element of that class gets that same window. It sits in the element that asked last;
//    when that element goes, the window moves to another element still alive, or, when none is
//    left, out of all of them (hidden), and is handed out again on the next request. The handler
//    deletes it at its own end. Its data slot value (from the first request) is copied into
//    every element.
#pragma once

#include <WorkstationReview/ReviewWindows.h>
#include <platform/ui/Layout.h>

#include <QString>

#include <functional>
#include <memory>

namespace workstation {

class CSouiRealWndHandler : public platform::ui::RealWindowHandler {
public:
    // Makes the window for the element; may store an object in the element's data slot. Null:
    // no window.
    using Factory = std::function<QWidget*(platform::ui::RealWindowElement& element)>;
    // Frees what the factory stored in the data slot (called once the window is gone).
    using Release = std::function<void(void* data)>;

    CSouiRealWndHandler();
    ~CSouiRealWndHandler() override;
    CSouiRealWndHandler(const CSouiRealWndHandler&) = delete;
    CSouiRealWndHandler& operator=(const CSouiRealWndHandler&) = delete;

    // A second registration of a class text replaces the first (for elements created later).
    void RegisterClass(const QString& windowClass, Factory factory, Release release = {});
    void RegisterSharedClass(const QString& windowClass, Factory factory);
    bool IsRegistered(const QString& windowClass) const;
    // The shared window of a class (null before the first request or for another kind).
    QWidget* SharedWindow(const QString& windowClass) const;

    QWidget* CreateRealWindow(platform::ui::RealWindowElement& element) override;
    void DestroyRealWindow(platform::ui::RealWindowElement& element) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The window classes of the workstation's layouts (the review's own in ReviewWindows.h).
inline const QString kWndClassSample = QStringLiteral("sample_dlg");
inline const QString kWndClassStaticChart = QStringLiteral("StaticChart");
inline const QString kWndClassCombineLead = QStringLiteral("CombineLeadWaveArea");
inline const QString kWndClassCompareMap = QStringLiteral("CompareMapWaveArea");
inline const QString kWndClassWaveExpand = QStringLiteral("WaveExpandWaveArea");

}  // namespace workstation
