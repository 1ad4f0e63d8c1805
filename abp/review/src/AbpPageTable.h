// The factories of the main dialog's pages that this module builds in (index = page number).
#pragma once

#include <VelmoraAbpMajor/AbpMainDlg.h>

#include <array>

namespace abpreview {

using AbpPageFactories = std::array<CVelmoraAbpMainDlg::PageFactory, CVelmoraAbpMainDlg::kPageCount + 1>;

AbpPageFactories BuiltInAbpPages();

}  // namespace abpreview
