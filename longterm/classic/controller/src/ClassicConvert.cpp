#include <VelmoraDrawWave/ClassicConvert.h>

#include <HolterResults.h>

#include <iterator>

namespace classic {

namespace {

// The engine class of each older class, indexed by the older class.
constexpr ::ETemplateType kConvertEngineOfOlder[kTemplateTypes] = {
    ::TEMPLATE_N,   ::TEMPLATE_V,  ::TEMPLATE_S,   ::TEMPLATE_VE, ::TEMPLATE_AP, ::TEMPLATE_VP,
    ::TEMPLATE_AVP, ::TEMPLATE_ABE, ::TEMPLATE_A,  ::TEMPLATE_BBB, ::TEMPLATE_PF, ::TEMPLATE_J,
};
static_assert(std::size(kConvertEngineOfOlder) == kTemplateTypes);

}  // namespace

::ETemplateType ToEngineTemplateType(int olderClass)
{
    if (olderClass < 0 || olderClass >= kTemplateTypes)
        return ::TEMPLATE_ALL;
    return kConvertEngineOfOlder[olderClass];
}

ETemplateType FromEngineTemplateType(int engineClass)
{
    if (engineClass == ::TEMPLATE_SE || engineClass == ::TEMPLATE_JE)
        return TEMPLATE_E;
    for (int older = 0; older < kTemplateTypes; ++older) {
        if (kConvertEngineOfOlder[older] == engineClass)
            return static_cast<ETemplateType>(older);
    }
    return TEMPLATE_ALL;
}

::tagDecResult ToEngineBeat(const tagDecResult& beat)
{
    ::tagDecResult out;
    out.R = beat.R;
    out.RR = beat.RR;
    out.TemplateType = ToEngineTemplateType(beat.TemplateType);
    out.SubTemplate = beat.SubTemplate;
    out.Prematurity = beat.Prematurity;
    out.Channel = beat.Channel;
    return out;
}

tagDecResult FromEngineBeat(const ::tagDecResult& beat)
{
    tagDecResult out;
    out.R = beat.R;
    out.RR = beat.RR;
    out.TemplateType = FromEngineTemplateType(beat.TemplateType);
    out.SubTemplate = beat.SubTemplate;
    out.Prematurity = beat.Prematurity;
    out.Channel = beat.Channel;
    return out;
}

}  // namespace classic
