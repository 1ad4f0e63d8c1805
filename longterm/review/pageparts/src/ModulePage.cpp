/*
 * Keeps two tables of page factories, one for modules and one for panel modules, looked up by
 * number. A setter hands back the factory it replaced, so a caller can restore it. A number
 * outside the table gives an empty factory, as does an unfilled slot.
 */
#include <HolterPageParts/ModulePage.h>

#include <array>

IModulePage::~IModulePage() = default;

namespace {

using Registry = std::array<ModulePageFactory, kModuleCount + 1>;

Registry& Factories()
{
    // Built on the first call, so a static object elsewhere can register during start-up.
    static Registry registry;
    return registry;
}

}  // namespace

ModulePageFactory SetModulePageFactory(int module, ModulePageFactory factory)
{
    if (module < MODULE_PATIENT || module > kModuleCount)
        return {};
    ModulePageFactory previous = std::move(Factories()[static_cast<size_t>(module)]);
    Factories()[static_cast<size_t>(module)] = std::move(factory);
    return previous;
}

ModulePageFactory GetModulePageFactory(int module)
{
    if (module < MODULE_PATIENT || module > kModuleCount)
        return {};
    return Factories()[static_cast<size_t>(module)];
}

namespace {

std::array<ModulePageFactory, kPanelModuleCount>& PanelFactories()
{
    static std::array<ModulePageFactory, kPanelModuleCount> registry;
    return registry;
}

}  // namespace

ModulePageFactory SetPanelPageFactory(int module, ModulePageFactory factory)
{
    // Numbers start at 0 here, so kPanelModuleCount itself is out of range, unlike kModuleCount
    // above.
    if (module < 0 || module >= kPanelModuleCount)
        return {};
    ModulePageFactory previous = std::move(PanelFactories()[static_cast<size_t>(module)]);
    PanelFactories()[static_cast<size_t>(module)] = std::move(factory);
    return previous;
}

ModulePageFactory GetPanelPageFactory(int module)
{
    if (module < 0 || module >= kPanelModuleCount)
        return {};
    return PanelFactories()[static_cast<size_t>(module)];
}
