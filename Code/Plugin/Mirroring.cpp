// Mirroring to the system effect in the system-effect edition: the map from plug-in parameter to
// effect parameter, the pull of the effect's values, the output-size group and the page switch.
#include "OxilAudioMorvaneAlg.h"

#include <cstring>

#include "ModeMapping.h"

namespace {

constexpr char kAdvancedPage[] = "QZKA";
constexpr char kSimplePage[] = "QZKB";

} // namespace

void COxilAudioMorvaneAlg::BuildEffectParamMap()
{
    m_paramMap.clear();
}

void COxilAudioMorvaneAlg::EnsurePresetTypes() {}

void COxilAudioMorvaneAlg::PullAllParamsFromEffect(int) {}

void COxilAudioMorvaneAlg::UpdateOutputSizeParams(int32_t outputMode)
{
    const bool sized = !IsNoOutputMode(outputMode);
    const bool selected[] = {IsSmallOutputMode(outputMode), IsMediumOutputMode(outputMode),
                             IsLargeOutputMode(outputMode)};
    for (unsigned long i = 0; i < 3; ++i) {
        const unsigned long param = PARAM_OUTPUT_MODE_SIZE_SMALL + i;
        SetParamValue(param, sized && selected[i] ? 1.0 : 0.0);
        SetParamDisabled(param, !sized);
    }
}

void COxilAudioMorvaneAlg::ApplyCollapseState()
{
    bool draggable = m_guiTypeFlag;
    if (!draggable) {
        const std::string subType = GetAlgSubType().ToString();
        draggable = (m_activePage == 0 && subType == kAdvancedPage) || (m_activePage == 1 && subType == kSimplePage);
    }
    // The page shown is this sub-type's own only while it is draggable; the meters read only then.
    m_viewActive = draggable;
    SetDraggableClients(false, false);
    if (draggable)
        SetDraggableClients(true, true);
}
