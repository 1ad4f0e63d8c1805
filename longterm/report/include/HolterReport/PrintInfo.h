// What a report page knows about the page being drawn: the page rectangle in device pixels, the
// page number and the page count of the print job, whether it is a preview, and whether the
// target prints in colour. Printing, preview and image rendering fill one and hand it to the
// page operations.
#pragma once

#include <GdiTypes.h>

// The page range of the print dialog; the pages read only nMaxPage (the footer's page count).
struct SPrintDialogRange {
    unsigned nMinPage = 1;
    unsigned nMaxPage = 1;
    unsigned nFromPage = 1;
    unsigned nToPage = 1;
};

class CPrintInfo {
public:
    RECT m_rectDraw{};         // the page in device pixels; every page lays itself out inside it
    unsigned m_nCurPage = 1;   // 1-based page being drawn
    SPrintDialogRange m_pd;    // the job's page range
    bool m_bPreview = false;   // preview (or an image): the case's print date is left alone
    bool m_bColor = true;      // the target prints in colour (the printer's colour mode; images: yes)

    unsigned GetMaxPage() const { return m_pd.nMaxPage; }
    void SetMaxPage(unsigned count)
    {
        m_pd.nMaxPage = count;
        m_pd.nToPage = count;
    }
    // True when the page goes to a printer for real (not a preview, not an image).
    bool IsRealPrint() const { return !m_bPreview; }
};

// Colour rule of printed pages: colours stay, except for a printer that does not print in colour,
// where they turn black, on paper and in its preview alike (the preview shows what the printer
// prints). A page drawn without print information is in colour.
inline bool ReportDrawsInColour(const CPrintInfo* info)
{
    return info == nullptr || info->m_bColor;
}
