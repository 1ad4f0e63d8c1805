// VCG loop parameters through the library VcgCalc, loaded from the program folder for each use.
#include "Parse.h"

#include <platform/Library.h>

namespace records {

bool CallVcgCalcLibrary(VCGPARA_IN* in, VCGPARA_OUT* out)
{
    platform::Library library("VcgCalc");
    if (!library) return false;
    const auto calc = library.Function<CalVCGParaFn>("CalVCGPara");
    if (!calc) return false;
    calc(in, out);
    return true;
}

}  // namespace records
