// The parameter-list description (the "XPRM" resource) on any bytes, read by the algorithm base
// as a plug-in's construction reads it, then put through its life: initial values, every
// parameter moved to both ends of its scale and shown, saved state written and loaded again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "SmallPluginAlgorithm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string list(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<VTResContainerType> container = smallplugin::Container(list);
    CSmallPluginAlgorithm algorithm(container.get());
    if (algorithm.GetReadError() != 0) {
        FUZZ_CHECK(algorithm.m_params.empty());
        return 0;
    }
    algorithm.FinishCreate();
    algorithm.InitAlg(true);
    std::string text;
    for (unsigned long i = 0; i < algorithm.m_params.size(); ++i) {
        sCONTROL_PARAM& p = algorithm.m_params[i];
        for (double state : {0.0, 0.5 * p.GetNumStates(), double(p.GetNumStates()), -1.0}) {
            algorithm.UpdateParamState(i, state);
            p.TranslateValueString(state, text);
        }
        for (int s = 0; s < kNumSetups; ++s) {
            const EPluginSetup setup = static_cast<EPluginSetup>(s);
            p.UpdateValueString(setup);
            p.ValidateRealWorld(p.m_realWorld[s]);
        }
    }
    algorithm.DoIdle(1);
    std::string saved;
    FUZZ_CHECK(algorithm.GetChunk(0, saved, false) == 0);
    FUZZ_CHECK(algorithm.SetChunk(0, &saved[0], saved.size()) == 0);
    algorithm.Dispose();
    return 0;
}
