// What the framework declares for hosts: the component description and the instance record.
#pragma once

#include <cstdint>

#include "VorlaTypes.h"

class cALGORITHM;
class CStandardGUI_X;
class VCWindow;

// The component the host creates: the plug-in type, the sub-component (which the algorithm answers
// as its sub-type) and the kind of host ('raPI', 'phPI'; 0 for any).
struct VorlaComponentInfo
{
    VCFourCC m_type;
    VCFourCC m_subType;
    VCFourCC m_hostType = VCFourCC(0);
};

// The host's record of one plug-in instance. The host lays it out and owns it; the plug-in keeps
// its algorithm and GUI objects in it.
struct PluginInstance
{
    VorlaComponentInfo m_componentInfo;
    // The plug-in module's handle as the host loaded it; the resource container is keyed by it.
    void* m_resContainerKey = nullptr;
    cALGORITHM* m_algorithm = nullptr;
    CStandardGUI_X* m_GUI = nullptr;  // owned by the record
    uint64_t m_reserved = 0;
    VURect<short> m_viewRect;
    VCWindow* m_hostWindow = nullptr;
    int16_t m_idleHasRun = 0;
};
