/*
 * Builds the settings page on a host window and routes UI events to one handler per sub-page. The
 * host has to be set first; Build then finds the tab bar in it, refills it from a fixed table of
 * four sub-pages and binds each new page to the handler at the same position. Afterwards tab
 * changes reach the page through its subscriptions and update the header icon and title, while
 * ProcessEvent passes other events to the handler that owns the sender. The folder picker and
 * opener are static hooks, shared by every dialog instance.
 */
#include <WorkstationShell/SettingDlg.h>

#include "SettingHandlers.h"

#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/TabCtrl.h>

#include <platform/Process.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Translator.h>
#include <platform/ui/Values.h>

#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QPointer>

#include <array>
#include <map>
#include <vector>

namespace workstation {

namespace ui = platform::ui;

namespace {

struct SubPage {
    const char16_t* title;  // the tab's title (the translator's source text)
    const char* layout;
    const char* headerSkin;
};

// The order is shared with Impl::Handlers() and TabIconSkins(): Build binds page i to handler i,
// so a new or moved row needs the same change there.
constexpr std::array<SubPage, 4> kSubPages = {{
    {u"基本设置", "layout:page_setting_basic", "skin.sysSet.iconBasicSet"},
    {u"硬件终端设置", "layout:page_setting_collect", "skin.sysSet.iconCollectSet"},
    {u"网络设置", "layout:page_setting_network", "skin.sysSet.iconNetworkSet"},
    {u"高级设置", "layout:page_setting_advanced", "skin.sysSet.iconAdvancedSet"},
}};

// Tab icons, not selected and selected, per tab.
const QStringList& TabIconSkins()
{
    static const QStringList skins = {
        QStringLiteral("skin.sysSet.iconNonSelBasicSet"),    QStringLiteral("skin.sysSet.iconSelBasicSet"),
        QStringLiteral("skin.sysSet.iconNonSelCollectSet"),  QStringLiteral("skin.sysSet.iconSelCollectSet"),
        QStringLiteral("skin.sysSet.iconNonSelNetworkSet"),  QStringLiteral("skin.sysSet.iconSelNetworkSet"),
        QStringLiteral("skin.sysSet.iconNonSelAdvancedSet"), QStringLiteral("skin.sysSet.iconSelAdvancedSet"),
    };
    return skins;
}

CSettingDlg::FolderPicker& FolderPickerHook()
{
    static CSettingDlg::FolderPicker picker;
    return picker;
}

CSettingDlg::FolderOpener& FolderOpenerHook()
{
    static CSettingDlg::FolderOpener opener;
    return opener;
}

}  // namespace

QString PickFolder(QWidget* owner, const QString& title)
{
    if (FolderPickerHook()) return FolderPickerHook()(owner, title);
    return QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
}

bool OpenFolder(const std::filesystem::path& folder)
{
    if (FolderOpenerHook()) return FolderOpenerHook()(folder);
    return platform::OpenWithDesktop(folder);
}

struct CSettingDlg::Impl {
    explicit Impl(CSystemSet& settings)
        : basic(settings), collect(settings), network(settings), advanced(settings)
    {
        // Keyed by the untranslated title, because Build looks the layout up by that same text.
        for (const SubPage& page : kSubPages) layouts[QString::fromUtf16(page.title)] = QString::fromLatin1(page.layout);
    }

    ~Impl()
    {
        // The tab bar may outlive the page object: its listeners go with the page.
        if (subscribed)
            for (int token : tokens) ui::Unsubscribe(subscribed, token);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::array<CSettingHandler*, 4> Handlers() { return {&basic, &collect, &network, &advanced}; }
    void Subscribe();
    bool OnTabSelChanged(const ui::KitEvent& event);

    CBasicHandler basic;
    CCollectHandler collect;
    CNetworkHandler network;
    CAdvancedHandler advanced;
    std::map<QString, QString> layouts;  // tab title -> layout
    QPointer<ECGTabCtrl> tabs;
    QPointer<QWidget> host;
    // Turns null by itself when the tab bar is destroyed, which is how the destructor and
    // Subscribe know there is nothing left to unsubscribe.
    QPointer<ECGTabCtrl> subscribed;  // the tab bar the page listens to
    std::vector<int> tokens;          // its subscriptions
};

void CSettingDlg::Impl::Subscribe()
{
    // One set of listeners per tab bar, however often the page is built.
    if (!tabs || subscribed == tabs) return;
    // The page moved to another tab bar: the old listeners are removed first, since one of them
    // captures this object.
    if (subscribed)
        for (int token : tokens) ui::Unsubscribe(subscribed, token);
    tokens.clear();
    subscribed = tabs;
    ECGTabCtrl* bar = tabs;
    tokens.push_back(ui::Subscribe(bar, kEventECGTabNew, [bar](const ui::KitEvent& event) {
        bar->SetCurSel(event.index, true);
        return true;
    }));
    tokens.push_back(ui::Subscribe(bar, kEventECGTabSelChanging, [](const ui::KitEvent&) { return false; }));
    tokens.push_back(ui::Subscribe(bar, kEventECGTabSelChanged,
                                   [this](const ui::KitEvent& event) { return OnTabSelChanged(event); }));
}

bool CSettingDlg::Impl::OnTabSelChanged(const ui::KitEvent& event)
{
    if (event.index < 0 || !host) return true;
    // Negative indexes are gone by now, so the cast cannot wrap; the modulo keeps larger ones
    // inside the table, for example 5 % 4 = 1.
    const SubPage& page = kSubPages[static_cast<size_t>(event.index) % kSubPages.size()];
    if (auto* icon = ui::FindChildByName<QLabel>(host, QStringLiteral("img_SettingType"))) {
        const QString skinName = QString::fromLatin1(page.headerSkin);
        icon->setProperty("skin", skinName);
        const ui::Skin* skin = ui::FindSkin(skinName);
        icon->setPixmap(skin ? skin->State(0) : QPixmap());
    }
    if (auto* title = ui::FindChildByName<QLabel>(host, QStringLiteral("txt_SettingType")))
        title->setText(ui::Translate(QString::fromUtf16(page.title)));
    return true;
}

// The handlers keep a reference to the settings, so that object has to outlive the dialog.
CSettingDlg::CSettingDlg(CSystemSet& settings) : d(std::make_unique<Impl>(settings)) {}

CSettingDlg::CSettingDlg() : CSettingDlg(CSystemSet::GetInstance()) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
CSettingDlg::~CSettingDlg() = default;

void CSettingDlg::SetFolderPicker(FolderPicker picker) { FolderPickerHook() = std::move(picker); }

void CSettingDlg::SetFolderOpener(FolderOpener opener) { FolderOpenerHook() = std::move(opener); }

void CSettingDlg::SetHostWindow(QWidget* hostWindow) { d->host = hostWindow; }

void CSettingDlg::Build()
{
    d->tabs = d->host ? ui::FindChildByName<ECGTabCtrl>(d->host, QStringLiteral("SysSetting_TabNav")) : nullptr;
    // Unbinding comes before the early return, so without a tab bar no handler still owns events
    // of an earlier page.
    for (CSettingHandler* handler : d->Handlers()) handler->Bind(nullptr);
    ECGTabCtrl* tabs = d->tabs;
    if (!tabs) return;

    // Backwards, so that a removal does not shift the tabs still to be removed.
    for (int i = tabs->TabCount() - 1; i >= 0; --i) tabs->RemoveItem(tabs->TabAt(i));
    tabs->SetIconSkinNames(TabIconSkins());
    d->Subscribe();
    std::array<QWidget*, kSubPages.size()> pages{};
    for (size_t i = 0; i < kSubPages.size(); ++i) {
        // The tab shows its title in the interface language; the layout map keeps the source.
        const QString title = QString::fromUtf16(kSubPages[i].title);
        const int id = tabs->InsertLayoutItem(ui::Translate(title), d->layouts[title], false);
        pages[i] = tabs->GetPageWindow(id);
    }
    const auto handlers = d->Handlers();
    for (size_t i = 0; i < handlers.size(); ++i) {
        // The order matters: Bind gives the page in which the other two look up controls, and Init
        // fills the lists and entries from which Display selects.
        handlers[i]->Bind(pages[i]);
        handlers[i]->Init();
        handlers[i]->Display();
    }
    // The new-tab listener selects each tab it is told about, so the first one is chosen again at
    // the end.
    tabs->SetCurSel(0, true);
}

void CSettingDlg::Show()
{
    // Does nothing until Build has found a tab bar, and does not reload values from the settings.
    if (!d->tabs) return;
    d->tabs->setVisible(true);
    d->tabs->SetCurSel(0, true);
    if (d->host) {
        if (QLayout* layout = d->host->layout()) layout->activate();
        d->host->updateGeometry();
    }
}

bool CSettingDlg::ProcessEvent(const ui::KitEvent& event)
{
    for (CSettingHandler* handler : d->Handlers()) {
        if (handler->Owns(event) && handler->OnEvent(event)) return true;
    }
    return false;
}

}  // namespace workstation
