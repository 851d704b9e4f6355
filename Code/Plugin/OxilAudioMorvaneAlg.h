// The plug-in's algorithm object: one per plug-in instance. It owns the parameters through the
// framework's algorithm base, knows the GUI variant it serves and the settings of the registry,
// and answers the framework's hooks of set-up and tear-down.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Algorithm.h"
#include "EqCurve.h"
#include "GuiVariants.h"
#include "PropChangeEvent.h"
#include "VolumeNotification.h"
#include "VorlaOxilAudioGeneric.h"

class cControl_X;

// Plug-in parameter indices that the algorithm object handles (the parameter list's order).
enum : unsigned long
{
    PARAM_OXILAUDIO_ACTIVE = 0,
    PARAM_GRAPH_PEQ = 46,
    PARAM_STEREO_SPAN = 75,
    PARAM_VOLUME_DYN_RANGE = 77,
    PARAM_VOLUME_HARD_KNEE = 92,
};

// The five parameters of an equaliser band, in this order from the band's first.
enum EBandParam : unsigned long
{
    eBandState = 0,
    eBandType = 1,
    eBandGain = 2,
    eBandFreq = 3,
    eBandQ = 4,
};

// The first parameter of band b (from 0): bands 1 to 5 start at 21, bands 6 to 10 at 94.
constexpr unsigned long BandParam(int band, EBandParam which)
{
    return (band < 5 ? 21u + 5u * band : 94u + 5u * (band - 5)) + which;
}

class COxilAudioMorvaneAlg : public cALGORITHM, public CPropChangeEvent, public CVolumeNotification
{
public:
    COxilAudioMorvaneAlg(const VorlaComponentInfo& component, VTResContainerType* container);
    ~COxilAudioMorvaneAlg() override;

    // Null when the object cannot be had.
    static COxilAudioMorvaneAlg* CreateAlgorithm(const VorlaComponentInfo& component, VTResContainerType* container);
    // The system-effect edition: a row whose entries name OEM id 4 and whose edition is 0.
    static bool IsSystemEffectEditionRow(const GuiVariant* row);

    // Hooks of the algorithm base.
    ETranslateTextRetType TranslateTextToRealWorld(unsigned long param, const std::string& text,
                                                   double& realWorld) override;              // 5
    void CopySetupSelf(long, long) override {}                                              // 11
    long InitDataSelf() override;                                                           // 14
    // 23: the parameter-change handling comes here.
    long RecalcAllSelf() override;                                                          // 24
    BUFFER_HEADER* CreateInitialBuffersSelf() override;                                     // 25
    long ParamRefreshedSelf(unsigned long param) override;                                  // 26
    int QueryFlagSelf() override { return 1; }                                              // 27
    long PrepareScaleFunctionsMapSelf(ScaleFunctionsMap&) override { return 0; }           // 32
    long PrepareDisplayFunctionsMapSelf(DisplayFunctionsMap&) override { return 0; }       // 34
    void DisposeSelf() override;                                                            // 36
    void AdjustProcessCodeDescsSelf() override;                                             // 37
    CPresetsManager* GetPresetsManager() override;                                          // 43
    // 57: the idle step (status polling, pending window commands) comes here with first activation.
    CStandardGUI_X* CreateGUI(VTResContainerType* container) override;                     // 58
    // The control classes of the GUI description that the framework does not know:
    // "HyperlinkToggle" and "TooltipSlider", compared exactly; null for any other.
    cControl_X* CreateSpecificControls(CStandardGUI_X* gui, std::string& className) override; // 63
    void ConsumeTextSelf(std::string) override {}                                           // 68
    // The meter listener's ReadMeters comes with the meters.

    // Nothing registers the algorithm as the endpoint properties' listener.
    void OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY&) override {}
    // Called on a thread of the system; what it does comes with the first activation.
    void OnVolumeChanged(PAUDIO_VOLUME_NOTIFICATION_DATA) override {}

    // Makes the factory preset "Full Reset" the source of every parameter's reset value.
    void LoadResetValuesFromFullReset();

    // Display functions: the text of a real-world value, truncated towards zero.
    static void DisplayKnee(double state, double realWorld, std::string& text);
    static void DisplayStereoSpan(double state, double realWorld, std::string& text);
    static void DisplayDynamicRange(double state, double realWorld, std::string& text);

    // The GUI's plug-in window, null without GUI or window.
    HWND GetPluginWindowHandle() const;
    // That window's parent when it has one, else the window.
    HWND GetPluginWindow() const;
    // The outermost ancestor of the plug-in window.
    HWND GetTopLevelWindow() const;
    // The module that the resource container reads (the plug-in library as the host loaded it).
    HINSTANCE GetResourceInstance() const;
    void SetSliderDragging(bool dragging) { m_sliderDragging = dragging; }
    // In the system-effect edition the control named "DisableLayer" counts as background for the
    // window's drag hit test.
    bool IsDisableLayerControl(cControl_X* control) const;

    bool IsSystemEffectEdition() const { return m_systemEffectEdition; }
    int32_t GetBandCount() const { return m_bandCount; }

    // The equaliser's response curve (EqCurve.cpp), in the active setup. After ComputeBandCurve
    // the caller marks PARAM_GRAPH_PEQ changed, so that the framework's refresh of it refills
    // the graph.
    long ComputeBandCurve(uint32_t channel, int band);
    void RefillEqGraph();
    void EvaluateBandResponse(int section, long numPoints, VCPoint<short>* points);
    long InitEqGraphAxes();
    // Five-band editions: holds each band's frequency within the band's own range.
    void ClampBandFrequency(unsigned long param);
    // Holds a shelf's Q within sqrt(0.5) to sqrt(2); answers the value held.
    double ClampParamToLimits(unsigned long param);
    static int ParamToEqBand(unsigned long param);
    static long EqBandToParam(int band, unsigned long bandOneParam);
    static unsigned long GetEqGraphParam() { return PARAM_GRAPH_PEQ; }
    bool IsEdgeBand(int band) const { return band == 0 || band == m_bandCount - 1; }
    bool IsLowerHalfBand(int band) const { return band < m_bandCount / 2; }
    uint16_t CountNormalisationShifts(uint32_t channel) const;
    double GetLastBandHeadroom(uint32_t channel) const;

    // Members in order. Those of the later parts of the object come where the comments stand.
    // 1. The endpoint properties come here.
    HWND m_statusTimerWindow;  // owns the one-second status timer; null until first activation
    int32_t m_statusPolling;   // 1 while the status timer runs
    // 4, 5. The two draggable clients and 6. the tooltip come here.
    int32_t m_formatCheckLevel;
    uint32_t m_activePage;  // the page the system-effect edition shows; kept in the registry
    bool m_viewActive;
    uint32_t m_options;  // "OxilAudioOptions"; bit 0: the strict sample-rate check
    bool m_firstActivationDone;
    uint32_t m_languageId;  // "LangID"
    bool m_languageRead;
    // 13. The meters-only tooltip text comes here with the tooltip.
    EqCurveState m_eqCurve;
    VORLAFX m_effectClient;  // the system-effect client; null until first activation
    std::map<uint32_t, std::string> m_presetNames;  // by (sound mode << 16) | output mode
    std::vector<int32_t> m_presetCounts;            // named sound modes per output mode
    bool m_launcher;
    // 19, 20. The meter shared memory and the meter fields come with the meters; 21. the
    // not-supported verdict with the status logic.
    bool m_metersOnlyTooltip;
    bool m_sliderDragging;
    double m_savedEnhancementSwitch;  // the last value the user gave PARAM_OXILAUDIO_ACTIVE
    int32_t m_bandCount;
    bool m_fiveBandClamp;
    // 27. The system volume comes here.
    const GuiVariant* m_guiVariant;  // null when the sub-type has no row
    bool m_systemEffectEdition;
    bool m_guiTypeFlag;  // the driver package's GUI type code has 1 in its top byte
    int32_t m_pendingWindowCommand;  // 0 none, 1 minimise, 2 close
    std::map<uint32_t, int32_t> m_paramMap;  // plug-in parameter to effect parameter identifier
    char m_endpointId[261];
    int32_t m_activeOutputMode;
    int32_t m_activeSoundMode;
    uint32_t m_activePresetType;

private:
    sCONTROL_PARAM* Param(unsigned long index);
    void ReadSettings();
    // The curve state as the constructor leaves it, for the band count.
    void InitEqCurveState();

    bool m_comInitialized;  // this object's CoInitializeEx succeeded and is to be paired
};
