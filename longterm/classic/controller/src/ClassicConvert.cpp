/*
 * Converts beat records and their classes between the older numbering and the engine's. One table,
 * indexed by the older class, serves both directions: read by index towards the engine, searched
 * by value on the way back. The beat converters share one template and differ only in the class
 * conversion passed to it.
 */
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
    // Keeps the index inside the table.
    if (olderClass < 0 || olderClass >= kTemplateTypes)
        return ::TEMPLATE_ALL;
    return kConvertEngineOfOlder[olderClass];
}

ETemplateType FromEngineTemplateType(int engineClass)
{
    // Neither class is in the table, so the search below would miss them; once folded into
    // TEMPLATE_E, they cannot be recovered by converting back.
    if (engineClass == ::TEMPLATE_SE || engineClass == ::TEMPLATE_JE)
        return TEMPLATE_E;
    // The position found is the older class: engine TEMPLATE_S sits at index 2, so it gives 2.
    for (int older = 0; older < kTemplateTypes; ++older) {
        if (kConvertEngineOfOlder[older] == engineClass)
            return static_cast<ETemplateType>(older);
    }
    return TEMPLATE_ALL;
}

namespace {

// The fields both beat records have; the class is converted by `convertClass`.
template <typename To, typename From, typename ConvertClass>
To ConvertBeatFields(const From& beat, ConvertClass convertClass)
{
    // A field added to both records is lost in conversion unless it is copied here too.
    To out;
    out.R = beat.R;
    out.RR = beat.RR;
    out.TemplateType = convertClass(beat.TemplateType);
    out.SubTemplate = beat.SubTemplate;
    out.Prematurity = beat.Prematurity;
    out.Channel = beat.Channel;
    return out;
}

}  // namespace

::tagDecResult ToEngineBeat(const tagDecResult& beat)
{
    return ConvertBeatFields<::tagDecResult>(beat, ToEngineTemplateType);
}

tagDecResult FromEngineBeat(const ::tagDecResult& beat)
{
    return ConvertBeatFields<tagDecResult>(beat, FromEngineTemplateType);
}

}  // namespace classic
