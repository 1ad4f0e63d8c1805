// The base of the HRV pages' views and sub-pages: a page on the analysis panel's colour made in
// two steps, construction (the owner then sets its members) and Create, which makes it a child of
// its owner and runs its initialisation once.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

class HOLTERVIEW_EXPORT CHrvView : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CHrvView(unsigned templateId);
    ~CHrvView() override;

    // Makes the view a child of `parent` and initialises it; false when it was created before.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_created; }

protected:
    // The initialisation Create runs.
    virtual void OnCreate() = 0;

private:
    bool m_created = false;
};
