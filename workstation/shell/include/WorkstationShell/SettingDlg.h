// The settings page of the main window (系统设置): a tab bar with four sub-pages that edit the
// configuration record, Basic, Collect (acquisition device), Network (messages) and Advanced
// (modules). Each sub-page reads the record when the page is built and writes its group back
// into the record and into SystemSet.ini when its save button is pressed; nothing is restarted
// or reloaded, the new values count wherever they are next read.
#pragma once

#include <WorkstationShell/MainPages.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class QWidget;

namespace workstation {

class CSystemSet;

// Texts of the settings page's refusals.
inline constexpr char kNetPortRefusal[] = "网络端口有误";
inline constexpr char kNetPortRefusalCaption[] = "set";
inline constexpr char kWorkPathRefusal[] = "数据路径不存在，请选择一个已有的文件夹";

class CSettingDlg : public ISettingsPage {
public:
    // Edits `settings` (the program's record for the default constructor).
    explicit CSettingDlg(CSystemSet& settings);
    CSettingDlg();
    ~CSettingDlg() override;
    CSettingDlg(const CSettingDlg&) = delete;
    CSettingDlg& operator=(const CSettingDlg&) = delete;

    void SetHostWindow(QWidget* hostWindow) override;
    void Build() override;
    void Show() override;
    bool ProcessEvent(const platform::ui::KitEvent& event) override;

    // The folder browser of the Basic sub-page (title "New Path"); returns the chosen folder or
    // an empty text. Default: the system's folder dialog. An empty function restores it.
    using FolderPicker = std::function<QString(QWidget* owner, const QString& title)>;
    static void SetFolderPicker(FolderPicker picker);
    // Opens a folder in the desktop's file manager. Default: platform::OpenWithDesktop.
    using FolderOpener = std::function<bool(const std::filesystem::path& folder)>;
    static void SetFolderOpener(FolderOpener opener);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace workstation
