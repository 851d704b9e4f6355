// The algorithm base: the parameters, setups, process code and meters of one plug-in instance,
// and the table of hooks through which it calls the plug-in's algorithm class.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ControlParam.h"
#include "MeterManager.h"
#include "PluginInstance.h"
#include "PresetModel.h"
#include "ProcessCode.h"
#include "ResContainer.h"
#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voMIDI.h"
#include "voXML.h"

class CStandardGUI_X;
class cControl_X;
class VCAlgorithmBroadcaster;
class VCGraphData;
struct LocateInfo;
struct sVorlaTimeCodeType;

enum ETranslateTextRetType
{
    eTranslateRejected = 0,
    eTranslateAccepted = 1,
};

enum EQueryPresetFilter
{
    eQueryPresetFilterNone = 0,
};

enum EReplyFromPresetFilter
{
    eReplyFromPresetFilterNone = 0,
};

// Results of the algorithm's own operations.
enum : long
{
    kAlgNoSuchParam = -2201,
    kAlgDescriptionMissing = -2202,    // a description the algorithm needs is not in the container
    kAlgDescriptionMalformed = -2203,  // it does not parse, or holds a value that does not read
    kAlgNoBuffer = -2204,
    kAlgBadSampleRate = -2205,
    kAlgNoSuchPort = -2206,
    kAlgNoProcessCode = -10,           // the plug-in runs no processing code of its own
    kChunkNoSuchChunk = -2301,
    kChunkMalformed = -2302,           // truncated, of another format, or damaged
    kChunkForeign = -2303,             // made by another plug-in
};

// One buffer of a chain handed to the processing side; the data follows the header.
struct BUFFER_HEADER
{
    BUFFER_HEADER* next;
    int32_t type;  // 100 coefficients, 0 states
    int32_t param;
    int32_t position;
    uint32_t size;  // bytes of data

    char* Data() { return reinterpret_cast<char*>(this + 1); }
};

typedef long (*ExecCallBack)(long selector, long refCon, void* arg1, void* arg2, void* arg3);
// Writes one coefficient at a position and answers the bytes it wrote.
typedef long (*CoefWriter)(double value, char* position);

// What the execution callback hears of the program's own parameter changes.
enum EExecSelector : long
{
    eExecTouch = 1,         // arg1: the parameter index (unsigned long*)
    eExecParamValue = 2,    // arg1: the parameter index, arg2: its state (double*)
    eExecRelease = 3,       // arg1: the parameter index
};

// The plug-in information ("XINF", completed from the algorithm description).
class VORLA_API CVorlaInfo : public CXMLable
{
public:
    void ReadFromXML(const voXML::CXMLElement* element) override;
    voXML::CXMLElement* WriteToXML(voXML::CXMLElement* parent) const override;

    double m_apiVersion = 0.0;
    double m_internalVersion = 0.0;
    std::vector<std::string> m_companyInfo;
    uint64_t m_algType = 0;
    std::string m_fileName;
    std::string m_dynamicLibName;
    std::string m_pluginName;
    std::string m_algName;
};

class VORLA_API cALGORITHM : public CXMLable, public VCMeterManager::Listener
{
public:
    enum EUndoTypes
    {
        eUndoNone = 0,
        eUndoParameters = 1,
    };

    typedef std::map<std::string, double (*)(double)> MouseDeltaFunctionsMap;
    typedef std::map<std::string, sUserScaleFunctions> ScaleFunctionsMap;
    typedef std::map<std::string, VCGraphData* (*)()> DrawClassFactoryMap;
    typedef std::map<std::string, DisplayFunc> DisplayFunctionsMap;
    typedef std::map<std::string, VCParamExtension* (*)()> ParamExtensionFactoryMap;

    // Reads the algorithm, parameter-list, factory-preset, information and component
    // descriptions from the container. A description that is missing or malformed leaves its
    // part empty and is reported by GetReadError.
    cALGORITHM(const VorlaComponentInfo& component, VTResContainerType* container);
    cALGORITHM(const cALGORITHM&) = delete;
    cALGORITHM& operator=(const cALGORITHM&) = delete;

    // The table of hooks, in slot order.
    ~cALGORITHM() override;                                                                    // 0
    void ReadFromXML(const voXML::CXMLElement* element) override;                             // 1
    voXML::CXMLElement* WriteToXML(voXML::CXMLElement* parent) const override;                // 2
    virtual VCAlgorithmBroadcaster* Broadcaster();                                             // 3
    virtual ETranslateTextRetType TranslateTextToState(unsigned long param, const std::string& text,
                                                       double& state);                         // 4
    virtual ETranslateTextRetType TranslateTextToRealWorld(unsigned long param, const std::string& text,
                                                           double& realWorld);                 // 5
    virtual EPluginSetup ToggleActiveSetup(EPluginSetup setup);                                // 6
    virtual void SetBypassSelf() {}                                                            // 7
    virtual void SetBypassCoefsSelf() {}                                                       // 8
    virtual long MidiProcessInputSelf(voMIDI::VorlaMidiEvent&, bool&) { return 0; }           // 9
    virtual long TransportChangeSelf(bool playing, bool recording, long position, long tempo);  // 10
    virtual void CopySetupSelf(long, long) {}                                                  // 11
    virtual void FinishCreateSelf() {}                                                         // 12
    virtual long ChangeSampleRateSelf() { return 0; }                                          // 13
    virtual long InitDataSelf() { return 0; }                                                  // 14
    virtual void InitProcessCodeSelf() {}                                                      // 15
    virtual void ActivatePluginSpecificToolBarSelf(std::string&) {}                           // 16
    virtual long ReceiveMessageSelf(char*, VCFourCC) { return 0; }                             // 17
    virtual void ChangeStreamOutInSizeSelf(long*) {}                                           // 18
    virtual void PreScanSelf(char*, long, long, char*, char*, char*, char*) {}                // 19
    virtual void SetTimeCodeDataSelf(sVorlaTimeCodeType*) {}                                   // 20
    virtual void SetTrimModeRatioSelf(double) {}                                               // 21
    virtual void SetTempoSelf() {}                                                             // 22
    virtual long ParamChangedSelf(unsigned long) { return 0; }                                 // 23
    virtual long RecalcAllSelf() { return 0; }                                                 // 24
    virtual BUFFER_HEADER* CreateInitialBuffersSelf() { return nullptr; }                      // 25
    virtual long ParamRefreshedSelf(unsigned long) { return 0; }                               // 26
    virtual int QueryFlagSelf() { return 0; }                                                  // 27
    virtual BUFFER_HEADER* DragParamSelf(unsigned long, double) { return nullptr; }           // 28
    virtual std::string& TranslateParam(unsigned long param, double state, std::string& text); // 29
    virtual long GetParamNumStates(unsigned long param);                                       // 30
    virtual long PrepareMouseDeltaFunctionsMapSelf(MouseDeltaFunctionsMap&) { return 0; }     // 31
    virtual long PrepareScaleFunctionsMapSelf(ScaleFunctionsMap&) { return 0; }               // 32
    virtual long PrepareDrawClassFactoryMapSelf(DrawClassFactoryMap&) { return 0; }           // 33
    virtual long PrepareDisplayFunctionsMapSelf(DisplayFunctionsMap&) { return 0; }           // 34
    virtual long PrepareParamExtensionFactoryMapSelf(ParamExtensionFactoryMap&) { return 0; } // 35
    virtual void DisposeSelf() {}                                                              // 36
    virtual void AdjustProcessCodeDescsSelf() {}                                               // 37
    virtual bool GetDefaultProcessorForComponentSelf(SProcessorSpec& processor);               // 38
    virtual long ReadVU(long meter, short channel, long fallback);                             // 39
    virtual double ReadVU(long meter, short channel, double fallback);                         // 40
    virtual void ReadMeterSelf(unsigned long, VCParamExtensionMeter*, double&) {}             // 41
    virtual void DumpAllExternals();                                                           // 42
    virtual CPresetsManager* GetPresetsManager() { return nullptr; }                           // 43
    virtual EReplyFromPresetFilter QueryPresetFilter(EQueryPresetFilter query, std::string* name,
                                                     CPresetInfo* preset, long value);        // 44
    virtual EReplyFromPresetFilter QueryPresetFilterSelf(EQueryPresetFilter, std::string*, CPresetInfo*, long)
    {
        return eReplyFromPresetFilterNone;
    }                                                                                          // 45
    virtual long GetPluginDynamicFactoryPresetsDirectories(std::vector<VCDynamicFactoryPreset>&) { return -1; } // 46
    virtual long LoadFromPresetSelf(voXML::CXMLElement&, EPluginSetup) { return 0; }          // 47
    virtual long LoadFromPresetSelf(CPresetInfo*, EPluginSetup) { return 0; }                 // 48
    virtual long SaveToPresetSelf(voXML::CXMLElement&, EPluginSetup) { return 0; }            // 49
    virtual long SaveToPresetSelf(CPresetInfo*, EPluginSetup) { return 0; }                   // 50
    virtual unsigned long GetNumChunks();                                                      // 51
    virtual long SetChunk(unsigned int index, char* data, unsigned long size);                // 52
    // activeSetupOnly: the active setup's values instead of both setups'.
    virtual long GetChunk(unsigned int index, std::string& data, bool activeSetupOnly);       // 53
    virtual long GetIndexedChunkID(unsigned long index, VCFourCC& id);                        // 54
    virtual long GetChunkSize(unsigned int index, bool activeSetupOnly, unsigned long& size); // 55
    virtual void GetMidiPortName(std::string& name) { name.clear(); }                         // 56
    virtual void DoIdle(short visible);                                                        // 57
    virtual CStandardGUI_X* CreateGUI(VTResContainerType*) { return nullptr; }                // 58
    virtual long DefaultGUIFinishCreateSelf(CStandardGUI_X*) { return 0; }                    // 59
    virtual long SetProcessActiveSelf(long) { return 0; }                                      // 60
    virtual long InitDefaultGUISelf(CStandardGUI_X*) { return 0; }                            // 61
    virtual long DestroyDefaultGUISelf(CStandardGUI_X*) { return 0; }                         // 62
    virtual cControl_X* CreateSpecificControls(CStandardGUI_X*, std::string&) { return nullptr; } // 63
    virtual long Locate(LocateInfo* info, long* first, long* second);                         // 64
    virtual long GetSessionChunk(std::string&, bool) { return 0; }                             // 65
    virtual long SetSessionChunk(char*) { return 0; }                                          // 66
    virtual long DisplayMessageSelf(const std::string&) { return 0; }                          // 67
    virtual void ConsumeTextSelf(std::string) {}                                               // 68

    // The meter listener's display update: the meter's value goes into its parameter.
    void UpdateMeterDisplay(unsigned long meterIndex, VCParamExtensionMeter* meter) override;

    // Lifecycle. InitAlg reaches InitProcessCode (slot 37) and InitData (slots 25 and 14).
    void FinishCreate();
    long InitAlg(bool resetToInitial);
    long InitData();
    long InitProcessCode();
    long SetSampleRate(long rate);
    long GetSampleRate() const { return m_sampleRate; }
    long SetExecCallBack(ExecCallBack callback, long refCon);
    void Dispose();
    bool IsNative() const { return true; }

    // Parameters. UpdateParamState sets a state of the active setup (kept within the scale),
    // derives the real-world value, marks the parameter and reaches slot 23.
    BUFFER_HEADER* UpdateParamState(unsigned long index, double state);
    void Touch(unsigned long index);
    void NotifyParamValue(unsigned long index);
    void Release(unsigned long index);
    double GetParamState(unsigned long index) const;
    unsigned long GetNumParams() const { return static_cast<unsigned long>(m_params.size()); }

    // Setups. ChangeActiveSetup answers whether the active setup changed; a setup other than A
    // or B changes nothing. SetSetupName with a setup other than A or B names both.
    bool ChangeActiveSetup(EPluginSetup setup);
    void SetSetupName(EPluginSetup setup, const std::string& name);
    const std::string& GetSetupName(EPluginSetup setup) const;

    // One setup's savable values ("setA" or "setB"). The save buffer must hold
    // GetChunkSize(0, true, size) bytes.
    long LoadSetupFromBuffer(long* buffer, VCFourCC setupCode, long size);
    long SaveSetupToBuffer(char* buffer, VCFourCC setupCode);

    // The processing model. The plug-in processes no audio; these keep the model for the host.
    // UpdateDSPCoefs(true) recomputes everything that derives from the parameters (slot 24).
    long UpdateDSPCoefs(bool recalcAll);
    // SetSampleRate, then slot 13.
    long ChangeSampleRate(long rate);
    void SetBypass(short bypass);
    bool IsBypassed() const { return m_bypassed; }
    void PreScanData(char* data, long count, long kind, char* a, char* b, char* c, char* d);
    long TransportChange(bool playing, bool recording, long position, long tempo);
    long SetProcessActive(long active);
    long IsProcessActive() const { return m_processActive; }
    // There is no native processing code: the size is 0 and retrieving it answers kAlgNoProcessCode.
    long RetrieveNSProcessCode(ProcessorType processor, EOSType os, char* buffer);
    long GetNSProcessSize(ProcessorType processor, EOSType os, long* size);
    // Writes the coefficients (GetCoefsSize bytes) through the coefficient writer.
    long GetDSPCoefs(char* buffer);
    // Port status of the current process code's inputs (direction 0), outputs (1) and side-chain
    // inputs (2); 1 until the host sets another.
    long GetIOPortStatus(long direction, unsigned long port, long* status);
    long SetIOPortStatus(long direction, unsigned long port, long status);
    long ReceiveMessage(char* message, VCFourCC kind);
    long MidiProcessInput(voMIDI::VorlaMidiEvent* event);
    voThread::ThreadMutexInited* GetProcessSemaphoreIDPtr() { return &m_processSemaphore; }
    // The index-th memory request over all process-code descriptions, or null.
    CProcCodeDesc::SExternBuffDesc* GetExternalBuffer(unsigned long index);
    // A buffer of unit x count + extra bytes, zeroed; null when it cannot be made.
    BUFFER_HEADER* NewBuffer(long type, long param, long position, unsigned long unit, unsigned long count,
                             unsigned long extra);
    // Appends the second chain to the first; answers the whole chain.
    static BUFFER_HEADER* ChainBufs(BUFFER_HEADER* first, BUFFER_HEADER* second);
    static void DisposeBuffers(BUFFER_HEADER* chain);
    // Writes the initial states (zeros) and answers the bytes written.
    long GetInitialStates(char* buffer);

    VCFourCC GetAlgSubType() const { return m_component.m_subType; }
    VCFourCC GetAlgType() const { return m_algType; }
    const voXML::CXMLElement* GetFactoryPresets() const { return m_factoryPresets.get(); }
    long GetReadError() const { return m_readError; }

    std::vector<sCONTROL_PARAM>* GetParamVector() { return &m_params; }
    long GetCoefsNum() const { return m_numCoefs; }
    long GetStatesNum() const { return m_numStates; }
    unsigned long GetCoefsSize() const { return static_cast<unsigned long>(m_numCoefs) * m_sizeUnit; }
    unsigned long GetStatesSize() const { return static_cast<unsigned long>(m_numStates) * m_sizeUnit; }
    ExecCallBack GetExecCallBack() const { return m_execCallBack; }
    long GetlExecRefCon() const { return m_execRefCon; }
    bool IsTempoListener() const { return (m_capabilities & (1u << 1)) != 0; }
    bool IsMidiListener() const { return (m_capabilities & (1u << 2)) != 0; }
    bool IsMidiBroadcaster() const { return (m_capabilities & (1u << 3)) != 0; }
    bool IsTrackInfoListener() const { return (m_capabilities & (1u << 4)) != 0; }
    bool IsBeatInfoListener() const { return (m_capabilities & (1u << 5)) != 0; }
    bool IsUsesFunctionFromProcess() const { return (m_capabilities & (1u << 6)) != 0; }
    bool IsUsesVecLibSetup() const { return (m_capabilities & (1u << 7)) != 0; }
    bool CanProcessVarIO() const { return (m_capabilities & (1u << 8)) != 0; }
    unsigned GetUndoLevel() const { return m_undoLevel; }
    void SetUndoLevel(unsigned level) { m_undoLevel = level; }
    EUndoTypes GetUndoType() const { return m_undoType; }
    void SetUndoType(EUndoTypes type) { m_undoType = type; }
    short GetPresetResourceNumber() const { return m_presetResourceNumber; }
    const CVorlaInfo& GetVorlaInfo() const { return m_vorlaInfo; }
    VTResContainerType* GetPluginResContainerRef() const { return m_resContainer; }
    void LockAlg() { m_algMutex.obtain(); }
    void UnLockAlg() { m_algMutex.release(); }
    bool TryLockAlg() { return m_algMutex.tryobtain(); }

    uint32_t m_sizeUnit;
    ExecCallBack m_execCallBack;
    long m_execRefCon;
    EPluginSetup m_activeSetup;
    uint32_t m_capabilities;
    uint32_t m_undoLevel;
    EUndoTypes m_undoType;
    CVorlaInfo m_vorlaInfo;
    voThread::ThreadMutexInited m_algMutex;
    std::vector<sCONTROL_PARAM> m_params;
    CProcessCodeManager m_processCodeManager;
    int32_t m_numStates;
    int32_t m_numCoefs;
    VCMeterManager m_meterManager;
    int16_t m_presetResourceNumber;
    VTResContainerType* m_resContainer;  // not owned
    CStandardGUI_X* m_GUI;               // not owned

    // The library's own.
    VorlaComponentInfo m_component;
    VCFourCC m_algType;
    long m_sampleRate;
    long m_readError;
    voThread::ThreadMutexInited m_processSemaphore;
    std::string m_setupNames[kNumSetups];
    BUFFER_HEADER* m_initialBuffers;  // owned: the chain of slot 25
    std::unique_ptr<voXML::CXMLElement> m_factoryPresets;
    CoefWriter m_coefWriter;
    long m_bufferParam;
    uint32_t m_stateSizeUnit;
    CProcessCodeManager m_readProcessCode;  // as read; each InitProcessCode adjusts a fresh copy
    std::unique_ptr<CPresetsManager> m_presetsManager;  // the algorithm's slot 43 makes it
    bool m_bypassed;
    long m_processActive;
    std::map<std::pair<long, unsigned long>, long> m_ioPortStatus;

private:
    void ReadDescriptions();
    void RegisterMeters();
    void ResolveByAlgorithmMaps();
    sCONTROL_PARAM* Param(unsigned long index);
    void NotifyExec(EExecSelector selector, unsigned long index);
    long ApplyStateImage(const char* data, unsigned long size, int setupCountWanted, EPluginSetup target);
    std::string MakeStateImage(bool bothSetups, EPluginSetup setup) const;
};

// The facade that the preset operations take.
class VORLA_API CPublicAlg
{
public:
    CPublicAlg(cALGORITHM* algorithm);
    CPublicAlg& operator=(const CPublicAlg& other)
    {
        m_algorithm = other.m_algorithm;
        return *this;
    }
    cALGORITHM* GetAlgorithm() const { return m_algorithm; }

    cALGORITHM* m_algorithm;
};

// Static preset functions.
class VORLA_API CPresetAPI
{
public:
    static long ReadPresetInfo(const CPublicAlg& algorithm, CPresetInfo& preset, VCFourCC type);
};
