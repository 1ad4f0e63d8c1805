// The case window's own module pages, for a module of another build that registers them over
// results of its own.
#pragma once

#include <HolterCaseWindow/HolterCaseWindowExport.h>

#include <HolterPageParts/ModulePage.h>

#include <memory>

class QWidget;

// The summary module's page (module 6): the summary pages, made anew at every showing (the
// window destroys the page when it is left); a switch by its button shows the first sub-page.
HOLTERVIEW_EXPORT std::unique_ptr<IModulePage> MakeSummaryModulePage(QWidget* parent);
