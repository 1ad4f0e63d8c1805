// The main window's pages: the navigation table, the tabs of its entries, the tree-to-tab link,
// the closing of tabs and the case tabs.
#include <WorkstationShell/MainDlg.h>

#include <WorkstationControls/FlyWnd.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationControls/TreeCtrl.h>

#include <platform/ui/MessageBox.h>
#include <platform/ui/Translator.h>

#include <QSignalBlocker>
#include <QTreeWidget>

namespace workstation {

namespace ui = platform::ui;

namespace {

// Creates one tab for each navigation entry at start-up, binds the page objects to the tab
// windows, and keeps tree, tabs and pages in step afterwards. An entry's tab id is held twice, in
// m_navTabIds and on its tree leaf, and both are set when the tab is made and reset to 0 when it
// closes. Selecting a leaf brings its tab forward, or makes a new tab and binds the same page
// object to it again. Case tabs stand outside this table: m_caseTabs owns a separate diagnosis
// page for each, which goes when the tab closes.
QString MainNavText(int entry) { return QString::fromUtf16(kNavTable[static_cast<size_t>(entry)].text); }

// Tabs are remembered by id because positions shift when an earlier tab closes. The position is
// looked up just before use, and -1 means no such tab or no tab strip.
int TabIndexOf(const ECGTabCtrl* tabs, int id)
{
    for (int i = 0; tabs && i < tabs->TabCount(); ++i) {
        if (tabs->TabAt(i)->Id() == id) return i;
    }
    return -1;
}

// A leaf without stored data gives 0, the same value as a leaf whose tab was closed, so both are
// treated as not open.
int ItemTabId(const QTreeWidgetItem* item) { return item->data(0, kNavTabIdRole).toInt(); }

}  // namespace

// Gives 0 both for an entry whose tab is closed and for a number outside the table.
int CMainDlg::NavTabId(int entry) const
{
    return entry >= 0 && entry < kNavEntryCount ? m_navTabIds[static_cast<size_t>(entry)] : 0;
}

IListPage* CMainDlg::ListPageObject(ListPage page) const
{
    const auto slot = static_cast<size_t>(page);
    return slot < m_listPages.size() ? m_listPages[slot].get() : nullptr;
}

// The page still belongs to the case tab, so the pointer must not be kept beyond the closing of
// that tab. An unknown id gives null.
IDiagnosisPage* CMainDlg::CaseTabPage(int tabId) const
{
    const auto it = m_caseTabs.find(tabId);
    return it != m_caseTabs.end() ? it->second->page.get() : nullptr;
}

// The match is exact, while the tree searches ignore case. A leaf must therefore carry precisely
// the table's text for its tab to be opened again.
int CMainDlg::NavEntryOf(const QString& text) const
{
    for (int i = 0; i < kNavEntryCount; ++i) {
        if (text == MainNavText(i)) return i;
    }
    return -1;
}

// The order matters: the tab events are subscribed before any tab is made, so that OnTabNew sees
// the start-up tabs too, and all tabs exist before the first page is bound.
void CMainDlg::InitPages()
{
    m_tabs = FindChildByName<ECGTabCtrl>(QStringLiteral("TabNavWindow"));
    if (m_tabs) {
        m_subscriptions.emplace_back(m_tabs, ui::Subscribe(m_tabs, kEventECGTabNew,
                                                            [this](const ui::KitEvent& e) { return OnTabNew(e); }));
        m_subscriptions.emplace_back(m_tabs, ui::Subscribe(m_tabs, kEventECGTabClose,
                                                            [this](const ui::KitEvent& e) { return OnTabClose(e); }));
        // A case tab holding an unsaved conclusion closes only when the user agrees.
        m_tabs->SetCloseGuard([this](ECGTab* tab) { return MayCloseTab(tab); });
        m_subscriptions.emplace_back(m_tabs, ui::Subscribe(m_tabs, kEventECGTabSelChanged,
                                                            [](const ui::KitEvent&) { return true; }));
    }
    m_tree = FindChildByName<ECGTreeCtrl>(QStringLiteral("MenuNavWindow"));
    if (m_tree) {
        m_subscriptions.emplace_back(m_tree, ui::Subscribe(m_tree, ui::EventId::TreeSelChanged, [this](const ui::KitEvent& e) {
                                         return OnNavSelChanged(e.treeItem);
                                     }));
        m_tree->expandAll();  // the groups start open
    }

    std::array<QWidget*, kNavEntryCount> pages{};
    for (int i = 0; i < kNavEntryCount; ++i) pages[static_cast<size_t>(i)] = CreateNavPage(MainNavText(i));

    // Binding order: the list pages, the statistics page, the diagnosis page, the settings page.
    for (int i = 0; i < kListPageCount; ++i) BindNavPage(i, pages[static_cast<size_t>(i)]);
    BindNavPage(kNavStatistics, pages[kNavStatistics]);
    BindNavPage(kNavDiagnosis, pages[kNavDiagnosis]);
    BindNavPage(kNavSettings, pages[kNavSettings]);

    // The navigation panel starts aside, only its toggle strip in view.
    if (auto* panel = FindChildByName<SFlyWnd>(QStringLiteral("NavWindow"))) panel->SetFlyState(1);
}

// Runs at start-up and again whenever a closed entry is reopened, so a page's binding calls must
// cope with being repeated on a new window. Without a window or a page object it does nothing.
void CMainDlg::BindNavPage(int entry, QWidget* pageWindow)
{
    if (!pageWindow) return;
    if (entry < kListPageCount) {
        if (IListPage* page = m_listPages[static_cast<size_t>(entry)].get()) page->InitPage(pageWindow);
    } else if (entry == kNavStatistics) {
        if (m_statistics) m_statistics->InitPage(pageWindow);
    } else if (entry == kNavDiagnosis) {
        if (m_diagnosis) m_diagnosis->BindPageWindows(pageWindow);
    } else if (entry == kNavSettings && m_settings) {
        // The settings page is built inside a named child of the tab window, not in the tab window
        // itself, and it must know that host before Build runs.
        m_settings->SetHostWindow(ui::FindChildByName(pageWindow, QStringLiteral("page_system_setting")));
        m_settings->Build();
    }
}

void CMainDlg::ShowIfCurrent(int tabId)
{
    // The strip selects a new tab before its page window exists; the page then shows here.
    ECGTab* current = m_tabs ? m_tabs->CurrentTab() : nullptr;
    if (!current || current->Id() != tabId) return;
    // In Qt, showing a widget that has no parent would open it as a separate window, so a page not
    // yet placed in the tabs is left alone.
    if (QWidget* page = current->PageWindow(); page && page->parentWidget()) {
        page->raise();
        page->show();
    }
}

// Returns the new tab id and passes the page window out through the pointer. Without a tab strip
// it returns 0 and the window stays null. Writing the id to m_navTabIds is what lets events reach
// the page.
int CMainDlg::AppendNavTab(int entry, QWidget** pageWindow)
{
    *pageWindow = nullptr;
    if (!m_tabs) return 0;
    // The caption in the interface language; the entry stays known by its Chinese source.
    const QString text = ui::Translate(MainNavText(entry));
    const int id = m_tabs->InsertLayoutItem(text, QString::fromLatin1(kNavTable[static_cast<size_t>(entry)].layout), true);
    *pageWindow = m_tabs->GetPageWindow(id);
    ShowIfCurrent(id);
    m_navTabIds[static_cast<size_t>(entry)] = id;
    return id;
}

QWidget* CMainDlg::CreateNavPage(const QString& text)
{
    const int entry = NavEntryOf(text);
    if (entry < 0) return nullptr;
    QWidget* page = nullptr;
    const int id = AppendNavTab(entry, &page);
    if (id == 0) return nullptr;
    if (m_tree) {
        // The leaf is compared by its source text, not by its shown caption, so the link is found
        // in any interface language.
        if (QTreeWidgetItem* leaf = ForEachNavLeaf(m_tree, m_tree->topLevelItem(0), [&text](QTreeWidgetItem* item) {
                return ui::SourceText(item).compare(text, Qt::CaseInsensitive) == 0;
            })) {
            leaf->setData(0, kNavTabIdRole, id);
        }
    }
    return page;
}

// Handles both a user's selection in the tree and the direct call from SelectNavItem. A positive
// id on the leaf means the tab is open and needs only selecting.
bool CMainDlg::OnNavSelChanged(QTreeWidgetItem* item)
{
    if (!item || item->childCount() > 0) return true;  // a group: nothing
    const int tabId = ItemTabId(item);
    if (tabId > 0) {
        if (m_tabs) m_tabs->SetCurSel(TabIndexOf(m_tabs, tabId), true);
        return true;
    }
    const int entry = NavEntryOf(ui::SourceText(item));
    if (entry < 0) {
        // A leaf that matches no table entry has no page to open, so its text is shown instead.
        ui::MessageBox(nullptr, ui::SourceText(item), QStringLiteral("treectrl"));
        return true;
    }
    QWidget* page = nullptr;
    const int id = AppendNavTab(entry, &page);
    if (id == 0) return true;
    // Without this id the next click on the leaf would add a second tab for the same entry.
    item->setData(0, kNavTabIdRole, id);
    // The page object now serves the windows of the new tab.
    BindNavPage(entry, page);
    if (entry == kNavSettings && m_settings) m_settings->Show();
    return true;
}

bool CMainDlg::OnTabNew(const ui::KitEvent& event)
{
    if (ECGTab* tab = EventTab(event); tab && tab->Text().isEmpty()) tab->SetText(QStringLiteral("new tab"));
    if (m_tabs) m_tabs->SetCurSel(event.index, true);
    return true;
}

// Only a case tab can hold the closing back. Navigation tabs close without a question, as their
// page objects survive and HasUnsavedCase still counts the diagnosis page when the window ends.
bool CMainDlg::MayCloseTab(ECGTab* tab)
{
    const auto it = tab ? m_caseTabs.find(tab->Id()) : m_caseTabs.end();
    if (it == m_caseTabs.end() || !it->second->page || !it->second->page->HasUnsavedChanges()) return true;
    return ui::MessageBox(this, QStringLiteral("病历的诊断结论尚未保存，是否关闭？"), tab->Text(),
                          ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

bool CMainDlg::OnTabClose(const ui::KitEvent& event)
{
    ECGTab* tab = EventTab(event);
    if (!tab || !m_tabs) return true;
    const int index = event.index;
    const int id = tab->Id();
    // Another tab is selected while the closing one is still counted. Closing tab 3 selects 2,
    // closing tab 0 with others present selects 1, and closing the only tab gives -1, no
    // selection.
    if (m_tabs->GetCurSel() == index) m_tabs->SetCurSel(index == 0 && m_tabs->TabCount() > 1 ? 1 : index - 1, true);

    if (const auto it = m_caseTabs.find(id); it != m_caseTabs.end()) {
        // The handler must be taken out first, since erasing the entry destroys the object it
        // points to.
        RemoveEventHandler(it->second.get());
        m_caseTabs.erase(it);
        return true;
    }
    for (int entry = 0; entry < kNavEntryCount; ++entry) {
        if (m_navTabIds[static_cast<size_t>(entry)] != id) continue;
        // The list still exists: its widths are stored now, not from a deleted window at the end.
        if (entry < kListPageCount && m_listPages[static_cast<size_t>(entry)])
            m_listPages[static_cast<size_t>(entry)]->SaveColumnWidths();
        // From here the page gets no more events, but its object is kept for the next tab of this
        // entry.
        m_navTabIds[static_cast<size_t>(entry)] = 0;
    }
    if (m_tree) {
        QTreeWidgetItem* leaf = ForEachNavLeaf(m_tree, m_tree->topLevelItem(0),
                                               [id](QTreeWidgetItem* item) { return ItemTabId(item) == id; });
        if (leaf) {
            leaf->setData(0, kNavTabIdRole, 0);
            // A click on the leaf must reach the window again, so it stops being the current item.
            if (m_tree->currentItem() == leaf) {
                // Clearing the current item would otherwise signal a selection change in the
                // middle of the closing.
                const QSignalBlocker quiet(m_tree);
                m_tree->setCurrentItem(nullptr);
            }
        }
    }
    return true;
}

// Finds groups as well as leaves. For a group the result is true although no tab opens; false
// means no tree or no such text.
bool CMainDlg::SelectNavItem(const QString& text)
{
    if (!m_tree) return false;
    // Depth first: below an item before the item itself.
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> search = [&](QTreeWidgetItem* parent) -> QTreeWidgetItem* {
        const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* item = parent ? parent->child(i) : m_tree->topLevelItem(i);
            if (item->childCount() > 0) {
                if (QTreeWidgetItem* found = search(item)) return found;
            }
            if (ui::SourceText(item).compare(text, Qt::CaseInsensitive) == 0) return item;
        }
        return nullptr;
    };
    QTreeWidgetItem* item = search(nullptr);
    if (!item) return false;
    {
        // With the signals blocked, OnNavSelChanged runs exactly once through the call below. It
        // also runs when the item was already current, where the tree would report no change.
        const QSignalBlocker quiet(m_tree);
        m_tree->setCurrentItem(item);
    }
    OnNavSelChanged(item);
    return true;
}

// Each call opens a new tab, even for a file that is already open. The result is the tab id, or 0
// without a tab strip.
int CMainDlg::OpenCaseTab(const QString& title, const QString& caseFilePath)
{
    if (!m_tabs) return 0;
    // A case tab can always be closed.
    const int id = m_tabs->InsertLayoutItem(title, QStringLiteral("LAYOUT:page_diagnose"), true);
    QWidget* page = m_tabs->GetPageWindow(id);
    m_tabs->SetCurSel(TabIndexOf(m_tabs, id), true);
    ShowIfCurrent(id);

    auto tab = std::make_unique<CaseTab>();
    tab->page = MakeDiagnosisPage();
    // Without a diagnosis factory the tab still opens and is recorded, but with a null page and no
    // event handler.
    if (tab->page) {
        tab->page->BindPageWindows(page);
        AddEventHandler(tab.get());
        // The wave is opened last, when the page already has its windows and can receive events.
        tab->page->OpenCaseWave(caseFilePath);
    }
    // The map takes ownership here. The handler registered above keeps pointing to the same
    // object, because moving the unique_ptr does not move the tab.
    m_caseTabs[id] = std::move(tab);
    return id;
}

}  // namespace workstation
