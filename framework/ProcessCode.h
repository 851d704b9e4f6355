// Process-code descriptions: the processing-code variants of the component descriptions, as the
// algorithm's process-code manager holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voXML.h"

enum EProcessorFamily
{
    eProcessorNative = 0,
    eProcessor56k = 1,
    eProcessorPPC = 2,
    eProcessorX86 = 3,
};

// What native processing code is asked for.
enum ProcessorType
{
    eProcessorTypeAny = 0,
    eProcessorTypeX86 = 1,
    eProcessorTypeX64 = 2,
};

enum EOSType
{
    eOSTypeAny = 0,
    eOSTypeWindows = 1,
};

struct SProcessorSpec
{
    uint64_t value = 0;
};

class VORLA_API CProcCodeDesc
{
public:
    // A memory request of the process code ("ExternalRequest").
    class VORLA_API SExternBuffDesc : public CXMLable
    {
    public:
        void ReadFromXML(const voXML::CXMLElement* element) override;

        VCFourCC m_memSpace;
        uint32_t m_theSize = 0;       // elements
        uint32_t m_accessCount = 0;
        uint32_t m_unitSize = 0;      // bytes an element
        uint32_t m_extraSize = 0;     // bytes beyond the elements
        bool m_cyclic = false;
    };

    // Parameters of native processing; the native code of this library needs none.
    class CNSParamDesc : public CXMLable
    {
    };

    CProcCodeDesc();
    CProcCodeDesc(const CProcCodeDesc& other);
    CProcCodeDesc& operator=(const CProcCodeDesc& other);
    virtual ~CProcCodeDesc();

    // Reads a ProcessCodeDescription element; false when a number in it is malformed.
    bool Read(const voXML::CXMLElement& element);

    VCFourCC& ResType_() { return m_resType; }
    int16_t& ResID_() { return m_resID; }
    char* GetProcessFuncName() { return m_processFuncName; }
    EProcessorFamily& ProcessorFamily() { return m_processorFamily; }
    uint32_t& InternalX() { return m_internalX; }
    uint32_t& InternalY() { return m_internalY; }
    uint32_t& InternalP() { return m_internalP; }
    uint32_t GetMaxSampleRate() const { return m_maxSampleRate; }
    uint32_t& MaxSampleRate() { return m_maxSampleRate; }
    uint32_t& TotalInputs() { return m_totalInputs; }
    uint32_t& SideChainInputs() { return m_sideChainInputs; }
    uint32_t& Outputs() { return m_outputs; }
    std::vector<SExternBuffDesc>& ExternBuffDescs() { return m_externBuffDescs; }
    std::vector<int32_t>& CyclesList() { return m_cyclesList; }
    int16_t& IdleResID_() { return m_idleResID; }
    uint32_t& IdleInternalP() { return m_idleInternalP; }
    bool& HasMIDIInput() { return m_midiInput; }
    CNSParamDesc* GetNSParams() { return &m_nsParams; }
    // The library's: the description's Name.
    const std::string& GetName() const;

    VCFourCC m_resType;
    int16_t m_resID;
    char m_processFuncName[64];
    EProcessorFamily m_processorFamily;
    uint32_t m_internalX;  // states
    uint32_t m_internalY;  // coefficients
    uint32_t m_internalP;  // program memory
    uint32_t m_maxSampleRate;
    uint32_t m_totalInputs;
    uint32_t m_sideChainInputs;
    uint32_t m_outputs;
    std::vector<SExternBuffDesc> m_externBuffDescs;
    std::vector<int32_t> m_cyclesList;  // cycles a sample per processor; -1 where it does not run
    int16_t m_idleResID;
    uint32_t m_idleInternalP;
    bool m_midiInput;
    CNSParamDesc m_nsParams;
};

// The descriptions that the component's process-code match names, in match order.
class VORLA_API CProcessCodeManager : public CXMLable
{
public:
    CProcessCodeManager() : m_resBase(0) {}
    CProcessCodeManager(const CProcessCodeManager& other);
    CProcessCodeManager& operator=(const CProcessCodeManager& other);
    ~CProcessCodeManager() override;

    int16_t GetResBase() const { return m_resBase; }
    void SetResBase(int16_t base) { m_resBase = base; }
    std::vector<std::unique_ptr<CProcCodeDesc>>& Descriptions() { return m_descs; }
    // The description the plug-in runs with: the match's final one, which is the last read.
    CProcCodeDesc* GetCurrent() const { return m_descs.empty() ? nullptr : m_descs.back().get(); }

    std::vector<std::unique_ptr<CProcCodeDesc>> m_descs;  // owned
    int16_t m_resBase;
};
