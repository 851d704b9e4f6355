// The plug-in's algorithm object: one per plug-in instance. It owns the parameters through the
// framework's algorithm base, knows the GUI variant it serves and the settings of the registry,
// and answers the framework's hooks of set-up and tear-down.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Algorithm.h"
#include "AudioProperties.h"
#include "CustomTooltip.h"
#include "DraggableClient.h"
#include "EqCurve.h"
#include "GuiVariants.h"
#include "MeterIPC.h"
#include "PropChangeEvent.h"
#include "SystemVolumeControl.h"
#include "VolumeNotification.h"
#include "VorlaOxilAudioGeneric.h"

class cControl_X;

// Plug-in parameter indices that the algorithm object handles (the parameter list's order).
enum : unsigned long
{
    PARAM_OXILAUDIO_ACTIVE = 0,
    PARAM_SOUND_MODE = 8,
    PARAM_RESET = 9,
    PARAM_VORLA_WEB = 10,
    PARAM_CLOSE = 11,
    PARAM_MINIMIZE = 12,
    PARAM_LABEL_SOUNDMODE_MUSIC = 13,
    PARAM_LABEL_SOUNDMODE_CINEMA = 14,
    PARAM_LABEL_SOUNDMODE_GAMES = 15,
    PARAM_LABEL_HEADPHONES_SMALL = 16,
    PARAM_LABEL_HEADPHONES_MEDIUM = 17,
    PARAM_LABEL_HEADPHONES_LARGE = 18,
    PARAM_LABEL_COPYRIGHT = 19,
    PARAM_SHOW_ON_HEADPHONES_PLUGGED = 20,
    PARAM_GRAPH_PEQ = 46,
    PARAM_LABEL_SPEAKERS = 51,
    PARAM_PRESET_PREV = 54,
    PARAM_PRESET_NEXT = 55,
    PARAM_NON_ACTIVE_LAYER = 56,
    PARAM_LABEL_NOT_ACTIVE = 57,
    PARAM_LEVELER_OFF = 60,
    PARAM_LEVELER_NORMAL = 61,
    PARAM_LEVELER_MIDNIGHT = 62,
    PARAM_VU_OUT_L = 63,
    PARAM_VU_OUT_R = 64,
    PARAM_SYSTEM_VOLUME = 65,
    PARAM_ALWAYS_ON_TOP = 67,
    PARAM_LAUNCH_OXILAUDIO_IN_PELK_GUI = 68,
    PARAM_LAUNCH_OXILAUDIO_ARVENTO_STANDALONE = 69,
    PARAM_LABEL_LAUNCHER_TEXT = 70,
    PARAM_LOGO_OXIL_AUDIO = 71,
    PARAM_LOGO_OXIL_VOLUME_SD = 72,
    PARAM_LOGO_OXIL_AUDIO_LE = 73,
    PARAM_MASTERBP = 74,
    PARAM_STEREO_SPAN = 75,
    PARAM_STEREO_LOW_FREQ = 76,
    PARAM_VOLUME_DYN_RANGE = 77,
    PARAM_VOLUME_LOW_GAIN = 78,
    PARAM_VOLUME_GATE = 79,
    PARAM_OXIL_TREBLE_FREQUENCY = 80,
    PARAM_OXIL_BASS_FREQUENCY = 81,
    PARAM_OXIL_VOLUME_SLIDER = 82,
    PARAM_OXIL_STEREO_INTENSITY = 83,
    PARAM_OXIL_TREBLE_INTENSITY = 84,
    PARAM_OXIL_BASS_INTENSITY = 85,
    PARAM_BALANCE = 86,
    PARAM_PEQ_BYPASS = 87,
    PARAM_OXIL_BASS_BYPASS = 88,
    PARAM_OXIL_TREBLE_BYPASS = 89,
    PARAM_OXIL_STEREO_BYPASS = 90,
    PARAM_OXIL_VOLUME_BYPASS = 91,
    PARAM_VOLUME_HARD_KNEE = 92,
    PARAM_VOLUMN_TRIM_OUTPUT = 93,
    PARAM_VOLUMN_TRIM_INPUT = 119,
    PARAM_CENTER_ACTIVE = 120,
    PARAM_CENTER_GAIN_C = 121,
    PARAM_CENTER_GAIN_LR = 122,
    PARAM_LEVELLER_ACTIVE = 123,
    PARAM_LEVELLER_TARGET = 124,
    PARAM_LEVELLER_MODE = 125,
    PARAM_SPEAKER = 126,
    PARAM_COLLAPSE = 127,
    PARAM_OUTPUT_MODE_SIZE_SMALL = 128,
    PARAM_OUTPUT_MODE_SIZE_MEDIUM = 129,
    PARAM_OUTPUT_MODE_SIZE_LARGE = 130,
    PARAM_OUTPUT_MODE_TYPE_HEADPHONES = 131,
    PARAM_OUTPUT_MODE_TYPE_EXTERNAL_SPEAKERS = 132,
    PARAM_OUTPUT_MODE_TYPE_INTERNAL_SPEAKERS = 133,
    PARAM_PRESET_CHANGE_NOTIFICATION = 134,
    PARAM_CENTER_GAIN_C_2 = 135,
    PARAM_PARAMETER_CHANGE_NOTIFICATION = 136,
    PARAM_DISABLED_RADIO_BUTTONS = 137,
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

// Whether the parameter is one of the five of an equaliser band.
constexpr bool IsEqBandParam(unsigned long param)
{
    return (param >= BandParam(0, eBandState) && param <= BandParam(4, eBandQ)) ||
           (param >= BandParam(5, eBandState) && param <= BandParam(9, eBandQ));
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
    // Every change of a parameter's value: its own reaction, then in the system-effect edition
    // the mirroring to the effect. Answers 0.
    long ParamChangedSelf(unsigned long param) override;                                    // 23
    long RecalcAllSelf() override;                                                          // 24
    BUFFER_HEADER* CreateInitialBuffersSelf() override;                                     // 25
    long ParamRefreshedSelf(unsigned long param) override;                                  // 26
    int QueryFlagSelf() override { return 1; }                                              // 27
    long PrepareScaleFunctionsMapSelf(ScaleFunctionsMap&) override { return 0; }           // 32
    long PrepareDisplayFunctionsMapSelf(DisplayFunctionsMap&) override { return 0; }       // 34
    void DisposeSelf() override;                                                            // 36
    void AdjustProcessCodeDescsSelf() override;                                             // 37
    CPresetsManager* GetPresetsManager() override;                                          // 43
    // While visible: restarts a stopped status timer, takes over a volume change, lets the client
    // send the effect what it missed, redraws what changed and carries out a pending window command.
    void DoIdle(short visible) override;                                                    // 57
    CStandardGUI_X* CreateGUI(VTResContainerType* container) override;                     // 58
    // The control classes of the GUI description that the framework does not know:
    // "HyperlinkToggle" and "TooltipSlider", compared exactly; null for any other.
    cControl_X* CreateSpecificControls(CStandardGUI_X* gui, std::string& className) override; // 63
    void ConsumeTextSelf(std::string) override {}                                           // 68
    // The meter listener: fills the two output meters from the meter block, scaled by the
    // endpoint's volume. Allocates nothing.
    void ReadMeters(VCMeterManager::sMeter* records, unsigned long count, bool resetSlots) override;

    // Nothing registers the algorithm as the endpoint properties' listener.
    void OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY&) override {}
    // Shows the endpoint's volume in PARAM_SYSTEM_VOLUME. The system calls it on a thread of its
    // own when another program changed the volume: that call only leaves the change for the
    // window's thread, whose next idle step shows it.
    void OnVolumeChanged(PAUDIO_VOLUME_NOTIFICATION_DATA data) override;

    // First activation, idle step and status logic (FirstActivation.cpp).
    // The one-time set-up when the window is first shown; later calls only give a GUI made since
    // (the host may make it again) what the set-up gave the first one.
    void SetupOnFirstActivate();
    // The host deletes the GUI: nothing here reaches it any more.
    void ForgetGui(const CStandardGUI_X* gui);
    // Decides whether the endpoint can be processed, enables or disables every parameter and
    // shows the active preset's name or a status message.
    void UpdateEnableState();
    void OnStatusTimer();
    static void CALLBACK StatusTimerProc(HWND window, UINT message, UINT_PTR timerId, DWORD time);
    // How many sound modes of an output mode have names; output modes without names are not
    // listed, so an entry's place is not its output mode.
    struct PresetCount
    {
        int32_t outputMode;
        int32_t count;
        bool operator==(const PresetCount& other) const
        {
            return outputMode == other.outputMode && count == other.count;
        }
    };
    void LoadPresetNamesFromEffect();
    // The output mode's entry of the preset counts; null when it has no named sound mode.
    const PresetCount* FindPresetCount(int32_t outputMode) const;
    void LoadLocalizedLabels();
    void SetParamLabelFromStringTable(unsigned long param, UINT stringId);

    // Meters (MetersAndVolume.cpp).
    bool OpenMeters();
    void ResetMeters();

    // Mirroring to the system effect (Mirroring.cpp). The type state holds the values of the
    // effect identifiers 1, 20, 153 and 26 for one pair of output and sound mode.
    typedef std::map<int32_t, double> TypeState;
    void PushParamToEffect(unsigned long param);
    void BuildEffectParamMap();
    // mode 0: the effect's current values; 1: after a reset (bands 1 to 5 and the rest from the
    // defaults, bands 6 to 10 as they are).
    void PullAllParamsFromEffect(int mode);
    void PullParamFromEffect(int32_t effectId, unsigned long param, int mode);
    void EnsurePresetTypes();
    void ReadPresetTypeState(TypeState& state, int outputMode, int soundMode);
    static uint32_t PresetTypeFromState(const TypeState& state);
    void UpdateBypassParamsFromPresetType();
    void UpdateOutputSizeParams(int32_t outputMode);
    void FullResetEffect();
    void OnPresetChangeNotification();
    void ApplyCollapseState();
    bool SetCodecSpeakerSize(int32_t outputMode);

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

    // Members in order.
    CAudioProperties m_endpointProperties;  // the endpoint's identifier is set at first activation
    HWND m_statusTimerWindow;  // owns the one-second status timer; null until first activation
    int32_t m_statusPolling;   // 1 while the status timer runs
    CDraggableClient m_firstDraggable;   // the plug-in window, while the variant lets it be dragged
    CDraggableClient m_secondDraggable;  // its top-level window, at the same time
    CCustomTooltip m_tooltip;            // the meters-only variant's
    int32_t m_formatCheckLevel;
    uint32_t m_activePage;  // the page the system-effect edition shows; kept in the registry
    bool m_viewActive;
    uint32_t m_options;  // "OxilAudioOptions"; bit 0: the strict sample-rate check
    bool m_firstActivationDone;
    uint32_t m_languageId;  // "LangID"
    bool m_languageRead;
    wchar_t m_metersOnlyTooltipText[500];  // string 900, in the meters-only variant
    EqCurveState m_eqCurve;
    VORLAFX m_effectClient;  // the system-effect client; null until first activation
    std::map<uint32_t, std::string> m_presetNames;  // by (sound mode << 16) | output mode
    std::vector<PresetCount> m_presetCounts;  // in increasing order of output mode
    bool m_launcher;
    CMeterIPC m_meters;
    bool m_metersOpen;
    bool m_metersReopenPending;
    uint32_t m_lastMeterOpenAttempt;  // GetTickCount of the last try
    uint32_t m_heldValueTime;         // GetTickCount of the last new level, one for all meters
    bool m_notSupported;              // the status logic's verdict on the endpoint
    bool m_metersOnlyTooltip;
    bool m_sliderDragging;
    double m_savedEnhancementSwitch;  // the last value the user gave PARAM_OXILAUDIO_ACTIVE
    int32_t m_bandCount;
    bool m_fiveBandClamp;
    CSystemVolumeControl m_systemVolume;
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
    // The algorithm's traces: where they come from, and the level of a value it refuses.
    static constexpr char kTraceSource[] = "Code\\Plugin\\OxilAudioMorvaneAlg";
    static constexpr int kRefusalTraceLevel = 1;

    sCONTROL_PARAM* Param(unsigned long index);
    void ReadSettings();
    // The curve state as the constructor leaves it, for the band count.
    void InitEqCurveState();
    void ApplyLauncherTexts();
    void StartStatusTimer();
    // Every parameter's disabled mode and PARAM_OXILAUDIO_ACTIVE's shown value, from the verdict.
    void ApplyEnableRules(bool presetNavigation, int32_t outputMode);
    void SetParamValue(unsigned long param, double value);
    void SetParamDisabled(unsigned long param, bool disabled);
    void MarkParamChanged(unsigned long param);
    void RefreshBandCurves();
    // VorlaFX_Preset_GetActive, with a pair that the effect names no preset for taken as one it
    // names (traced); false when the client cannot answer.
    bool GetActivePair(int* outputMode, int* soundMode);
    // Mirroring's steps.
    bool SwitchToPresetPair(int outputMode, int soundMode);
    void ApplyMasterBypass(double value);
    void ApplyTypeSwitch(int32_t effectId, double value);
    // Whether a value read from the effect lies within the parameter's range; traced when not.
    bool AcceptsEffectValue(unsigned long param, double value);
    void OpenSupportPage();
    bool IsMetersOnlyVariant() const { return GuiVariantHasFlag(m_guiVariant, kGuiVariantMetersOnly); }

    // The GUI pieces of the window (AlgorithmGuiPieces.cpp), one place each.
    void SetControlUnicodeLabel(cControl_X* control, const wchar_t* text);
    void SetMetersOnlyTooltip(bool shown);
    void SetDraggableClients(bool attached, bool withCaption);
    void TakeOverNewGui();

    bool m_comInitialized;  // this object's CoInitializeEx succeeded and is to be paired
    std::atomic<DWORD> m_windowThread;  // the thread that owns the plug-in window
    // A volume change that the system reported on its own thread, for the window's thread.
    std::atomic<bool> m_volumeChangePending;
    // The GUI that got the first activation's labels and draggable clients; null once it goes.
    const CStandardGUI_X* m_setUpGui;
};
