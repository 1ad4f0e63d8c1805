// The older data controller's libraries: VelmoraZip through the long-term libraries' one loader,
// bound by the engine's entry names, and LzmaPack through the packing binding of HolterBase, both
// held from construction to destruction; and the compression wrappers over LzmaPack.
#include "FileCtrlExState.h"

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterEngine/AlgorithmEntries.h>

namespace {

template <typename Fn>
void FileCtrlExBind(const platform::Library& library, Fn& entry, const char* name)
{
    entry = library.IsOpen() ? library.Function<Fn>(name) : nullptr;
}

}  // namespace

void CFileCtrlEx::Impl::BindLibraries()
{
    m_hAlgLib = holter_base::OpenAlgorithmLibraryWithTrace();
    const platform::Library& lib = m_hAlgLib;
    classic::AlgorithmEntries& e = m_alg;
    // In the order the older build looks them up ("FreeQrsMemory" twice, for its two runners).
    FileCtrlExBind(lib, e.autoPowerSpectrum, holter_alg::kAutoPowerSpectrum);
    FileCtrlExBind(lib, e.rf, holter_alg::kRF);
    FileCtrlExBind(lib, e.phaseFrequency, holter_alg::kPhaseFrequency);
    FileCtrlExBind(lib, e.xcorr, holter_alg::kXcorr);
    FileCtrlExBind(lib, e.pih, holter_alg::kPIH);
    FileCtrlExBind(lib, e.holterHrt, holter_alg::kHolterHrt);
    FileCtrlExBind(lib, e.holterSingleHrt, holter_alg::kHolterSingleHrt);
    FileCtrlExBind(lib, e.hrtAlgorithm, holter_alg::kHrtAlgorithm);
    FileCtrlExBind(lib, e.beatClassify, holter_alg::kBeatClassify);
    FileCtrlExBind(lib, e.beatReClassify, holter_alg::kBeatReClassify);
    FileCtrlExBind(lib, e.calST, holter_alg::kCalST);
    FileCtrlExBind(lib, e.qrsdetHolter, holter_alg::kQrsdetHolter);
    FileCtrlExBind(lib, e.freeQrsMemory, holter_alg::kFreeQrsMemory);
    FileCtrlExBind(lib, e.hcchrvAnalyse, holter_alg::kHCCHRVAnalyse);
    FileCtrlExBind(lib, e.hhrvAnalyse, holter_alg::kHHRVAnalyse);
    FileCtrlExBind(lib, e.hPaceClass, holter_alg::kHPaceClass);
    FileCtrlExBind(lib, e.qtSynDetect, holter_alg::kQTSynDetect);
    FileCtrlExBind(lib, e.rhymthout, holter_alg::kRhymthout);
    FileCtrlExBind(lib, e.mixdmlstChooseLead, holter_alg::kMixdmlstChooseLead);
    FileCtrlExBind(lib, e.highPassFilterHolter, holter_alg::kHighPassFilterHolter);
    FileCtrlExBind(lib, e.beatDetAnalyHolterDLL, holter_alg::kBeatDetAnalyHolterDLL);
    FileCtrlExBind(lib, e.freeQrsMemoryV2, holter_alg::kFreeQrsMemory);
    // reClassPVC is never bound: the library has no such entry.
}

long CFileCtrlEx::HolterCompression(const std::u16string& source, const std::u16string& target, int flag)
{
    return holter_base::CallPacker(d->m_lzma, &holter_base::PackingEntries::encode, source, target, flag);
}

long CFileCtrlEx::HolterDecompression(const std::u16string& source, const std::u16string& target, int flag)
{
    return holter_base::CallPacker(d->m_lzma, &holter_base::PackingEntries::decode, source, target, flag);
}

long CFileCtrlEx::HolterIsCompressComplete(const std::u16string& source, const std::u16string& target)
{
    return holter_base::CallPackDone(d->m_lzma, &holter_base::PackingEntries::isEncodeDone, source, target);
}

long CFileCtrlEx::HolterIsDecompressComplete(const std::u16string& source, const std::u16string& target)
{
    return holter_base::CallPackDone(d->m_lzma, &holter_base::PackingEntries::isDecodeDone, source, target);
}

const classic::AlgorithmEntries& CFileCtrlEx::GetAlgorithmEntries() const { return d->m_alg; }
const holter_base::PackingEntries& CFileCtrlEx::GetPackingEntries() const { return d->m_lzma; }
