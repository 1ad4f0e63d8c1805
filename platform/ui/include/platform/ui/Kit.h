// The window kit: everything a window of the workstation is built with. Include this header.
//
// API note (short):
//  - KitApplication app(argc, argv);            // QApplication, LC_NUMERIC "C", CJK default font
//  - RegisterControlClass("wave", [](QWidget* p) { return new SWave(p); });
//  - SetNamedIdResolver(fn);                     // name -> id of the named-id table
//  - SetRealWindowHandler(&handler);             // classic windows for <widget class="realwnd">
//  - class CLoginDlg : public HostDialog { bool OnEvent(const KitEvent& e) override; };
//      CLoginDlg dlg("LAYOUT:page_login"); int code = dlg.RunModal(); dlg.EndDialog(16);
//      e.id == EventId::Command && e.senderName == "btn_login"
//  - FindChildByName<QComboBox>(root, "combo_username"), FindChildById(root, 1001): null if absent
//  - LoadLayoutInto(tabPage, "layout:page_net_case")   // "LAYOUT:"/"layout:" both work
//    built-in elements: <widget class="realwnd">, class="include" (property src), class="caption"
//  - PostWindowMessage(mainWindow, 0x464, w, l) from any thread -> host->OnWindowMessage(...)
//  - FireEvent(this, KitEvent{...}) from a program control; Subscribe(control, id, fn)
//  - MessageBox(owner, text, caption, MB_ICONERROR | MB_YESNO) -> IDYES ...; SetMessageBoxHook
//  - KitMenu m; m.LoadMenu("smenu:menu_help"); m.TrackPopupMenu(pt, host) -> host->OnMenuCommand
//  - host->AnimateHostWindow(200, AW_HIDE | AW_CENTER); QuitModalLoops(16)
//  - RegisterDropTarget(listWidget, std::make_shared<MyDropTarget>()); DroppedFiles(mimeData)
//  - host->SetColorize(0x0000FF) tints the whole window (COLORREF 0x00BBGGRR); 0 removes it
//  - LoadValues("values:string"); NamedString("ver"); FindSkin("skin_start")->State(1);
//    ParseAttributeInt("0x10"), ParseAttributeColor("#3d5a99") for control attributes;
//    RegisterTimelineHandler(this) -> OnNextFrame() every 10 ms
//  - Translator: InstallTranslator("Lang_English") loads ":/translator/Lang_English.qm";
//    InstallLanguageTranslator(index 0..9) installs Lang_Chinese ... Lang_Czech;
//    Translate(source) (empty context) is the GetStringResource lookup; RemoveTranslator().
//  - CMake (platform/ui/cmake/PlatformUi.cmake, included by PlatformUi's CMakeLists):
//      quenta_ui_add_translations(<target> TS_FILES Lang_Chinese.ts ...)   -> :/translator/*.qm
//      quenta_ui_add_layouts(<target> FILES page_login.ui ...)              -> :/layout/*.ui
//      quenta_ui_add_menus(<target> FILES menu_help.xml ...)                -> :/smenu/*.xml
//    (on a static library too: Qt links its resource objects into the programs that use it)
#pragma once

#include <platform/ui/Animation.h>
#include <platform/ui/Application.h>
#include <platform/ui/DropTarget.h>
#include <platform/ui/Events.h>
#include <platform/ui/Export.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Translator.h>
#include <platform/ui/Values.h>
