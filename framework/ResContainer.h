// The plug-in's resource container: the XML descriptions of the plug-in module, found by type and
// id. One container per module, shared by its instances and keyed by the host record's key.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "VorlaAPI.h"
#include "VorlaTypes.h"

// Results of the container calls.
enum : long
{
    kResContainerNoKey = -2101,      // no key, or no place for the container
    kResContainerNotAttached = -2102,
};

class VORLA_API VTResContainerType
{
public:
    // module: the plug-in module's handle, or null for a container of its own resources only.
    explicit VTResContainerType(void* module = nullptr);
    ~VTResContainerType();
    VTResContainerType(const VTResContainerType&) = delete;
    VTResContainerType& operator=(const VTResContainerType&) = delete;

    void* GetModule() const { return m_module; }
    // The bytes of resource (type, id): the container's own first, then the module's.
    bool GetResource(VCFourCC type, short id, std::string& bytes) const;
    // Gives the container a resource of its own, in front of the module's.
    void SetResource(VCFourCC type, short id, const std::string& bytes);

private:
    bool GetModuleResource(VCFourCC type, short id, std::string& bytes) const;

    void* m_module;
    std::map<std::pair<uint32_t, short>, std::string> m_own;
};

// Attaches the container of the module that the key names (one per key, counted); 0 on success.
// The two host values are accepted as the host passes them; the container needs only the key.
VORLA_API long RMAttachResContainer(void* key, VTResContainerType** container, long hostValue1 = 0,
                                    long hostValue2 = 0);
VORLA_API long RMGetResContainer(void* key, VTResContainerType** container);
// Releases one attachment; the container goes with the last one.
VORLA_API long RMDetachResContainer(VTResContainerType* container);
