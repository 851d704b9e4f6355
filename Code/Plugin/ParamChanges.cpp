// The parameter-change hook: every change of a parameter's value, from a control or from the host,
// reaches it after the framework stored the new value. A few parameters act at once; in the
// system-effect edition every change then goes on to the effect.
#include "OxilAudioMorvaneAlg.h"

#include <cmath>

#include "ControlPanel.h"

namespace {

// The driver package's control panel, which is asked to act by a registered message.
constexpr char kControlPanelTitle[] = "Morvane HD Audio CPL for Vista";
constexpr WPARAM kControlPanelRequest = 2;

} // namespace

long COxilAudioMorvaneAlg::ParamChangedSelf(unsigned long param)
{
    sCONTROL_PARAM* p = Param(param);
    if (p == nullptr)
        return 0;
    const double value = p->m_realWorld[m_activeSetup];
    p->m_changeMark = eChangeMarkRedraw;

    switch (param) {
    case PARAM_OXILAUDIO_ACTIVE:
        // Kept for when the endpoint can be processed; the status logic shows it only then.
        m_savedEnhancementSwitch = value;
        UpdateEnableState();
        break;
    case PARAM_LABEL_SPEAKERS:
        UpdateEnableState();
        break;
    case PARAM_LEVELER_OFF:
    case PARAM_LEVELER_NORMAL:
    case PARAM_LEVELER_MIDNIGHT:
        for (unsigned long member = PARAM_LEVELER_OFF; member <= PARAM_LEVELER_MIDNIGHT; ++member)
            SetParamValue(member, member == param ? 1.0 : 0.0);
        break;
    case PARAM_VU_OUT_L:
    case PARAM_VU_OUT_R:
        ResetMeters();
        break;
    case PARAM_SYSTEM_VOLUME:
        if (std::isfinite(value) && value >= 0.0)
            m_systemVolume.SetVolumePercent(static_cast<uint32_t>(std::trunc(value)));
        break;
    case PARAM_CLOSE:
        m_pendingWindowCommand = 2;
        break;
    case PARAM_MINIMIZE:
        m_pendingWindowCommand = 1;
        break;
    case PARAM_ALWAYS_ON_TOP:
        if (const HWND topLevel = GetTopLevelWindow())
            SetWindowPos(topLevel, value == 0.0 ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        break;
    case PARAM_LAUNCH_OXILAUDIO_IN_PELK_GUI:
        if (const HWND panel = FindWindowExA(nullptr, nullptr, nullptr, kControlPanelTitle))
            PostMessageA(panel, g_cplNotifyMessage, kControlPanelRequest, 0);
        break;
    case PARAM_LAUNCH_OXILAUDIO_ARVENTO_STANDALONE:
        LaunchControlPanel(0);
        break;
    default:
        if (IsEqBandParam(param)) {
            if (m_fiveBandClamp)
                ClampBandFrequency(param);
            ComputeBandCurve(0, ParamToEqBand(param));
            // The graph is refilled when the framework refreshes it.
            MarkParamChanged(PARAM_GRAPH_PEQ);
        }
        break;
    }

    if (m_systemEffectEdition)
        PushParamToEffect(param);
    return 0;
}
