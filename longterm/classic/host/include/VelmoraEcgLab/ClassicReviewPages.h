// The older module's own template, event, page-scan and saved-segment pages (modules 2 to 5 of
// the module window),
// registered while the module's window is up: the entry object holds a CClassicReviewPages for
// the time its case window runs; the pages registered before come back when it ends.
#pragma once

#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <HolterPageParts/ModulePage.h>

#include <vector>

class CClassicViewData;
class CDlgQrs;
class QString;
class QWidget;

namespace classichost {

// What the older pages share: the pages' background, the beat browser over the controller's
// results (the provider `data` read first) placed on `page`, the provider and the browser read
// anew after an edit, the recording's sample rate, and the sub-template numbers after a page's
// beat edits renumbered as the result-file reader numbers them.
VELMORAECGLAB_EXPORT void SetClassicPageLook(QWidget* page);
VELMORAECGLAB_EXPORT CDlgQrs* MakeClassicBrowser(QWidget* page, CClassicViewData& data);
VELMORAECGLAB_EXPORT void ReloadClassicBrowser(CDlgQrs* browser, CClassicViewData& data);
VELMORAECGLAB_EXPORT int ClassicSampleRate();
VELMORAECGLAB_EXPORT void RenumberSubTemplates();
// The name of an event type (the older build numbers event types as the engine does).
VELMORAECGLAB_EXPORT QString ClassicEventName(int type);

class VELMORAECGLAB_EXPORT CClassicReviewPages {
public:
    CClassicReviewPages();
    ~CClassicReviewPages();
    CClassicReviewPages(const CClassicReviewPages&) = delete;
    CClassicReviewPages& operator=(const CClassicReviewPages&) = delete;

    // The module numbers the older module has pages of its own for.
    static const std::vector<int>& Modules();

private:
    std::vector<ModulePageFactory> m_previous;
};

}  // namespace classichost
