// Resource containers: one per plug-in module, counted per attachment and keyed by the host
// record's key (the module's handle); resources are found by type and id in the module.
#include "ResContainer.h"

#include <memory>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

// Serves a plug-in's resources by type and id, looking first at bytes set at run time and then at
// the module itself. The attach function makes a container on the first call for a key and hands
// the same one to later calls. Callers share that pointer until the detach that brings the count
// to zero destroys it. One mutex guards the table and its counts.
VTResContainerType::VTResContainerType(void* module) : m_module(module) {}

VTResContainerType::~VTResContainerType() {}

bool VTResContainerType::GetResource(VCFourCC type, short id, std::string& bytes) const
{
    // Bytes stored through SetResource hide a module resource of the same type and id.
    const auto own = m_own.find(std::make_pair(static_cast<uint32_t>(type), id));
    if (own != m_own.end()) {
        bytes = own->second;
        return true;
    }
    return GetModuleResource(type, id, bytes);
}

void VTResContainerType::SetResource(VCFourCC type, short id, const std::string& bytes)
{
    m_own[std::make_pair(static_cast<uint32_t>(type), id)] = bytes;
}

#ifdef _WIN32
// Resource types are named by their four characters ("XPRM"), ids are numbers.
bool VTResContainerType::GetModuleResource(VCFourCC type, short id, std::string& bytes) const
{
    if (m_module == nullptr)
        return false;
    HMODULE module = static_cast<HMODULE>(m_module);
    const std::string typeName = type.ToString();
    // The cast to WORD maps a negative id to the upper half of the range: -1 looks up 65535.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>(id)), typeName.c_str());
    if (found == nullptr)
        return false;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        return false;
    // The explicit size keeps zero bytes inside the data, and the caller gets its own copy.
    bytes.assign(static_cast<const char*>(data), size);
    return true;
}
#else
// Without Windows modules, only what SetResource stored can be found.
bool VTResContainerType::GetModuleResource(VCFourCC, short, std::string&) const
{
    return false;
}
#endif

namespace {

struct Attachment
{
    std::unique_ptr<VTResContainerType> container;
    long count;
};

std::mutex g_attachmentsLock;

// Callers hold g_attachmentsLock for as long as they use the returned map or its entries.
std::map<void*, Attachment>& Attachments()
{
    static std::map<void*, Attachment> attachments;
    return attachments;
}

} // namespace

long RMAttachResContainer(void* key, VTResContainerType** container, long, long)
{
    if (container != nullptr)
        *container = nullptr;
    if (key == nullptr || container == nullptr)
        return kResContainerNoKey;
    std::lock_guard<std::mutex> hold(g_attachmentsLock);
    Attachment& attachment = Attachments()[key];
    // A null container marks an entry that the lookup above has just made.
    if (attachment.container == nullptr) {
        attachment.container.reset(new VTResContainerType(key));
        attachment.count = 0;
    }
    ++attachment.count;
    *container = attachment.container.get();
    return 0;
}

// Does not raise the count, so the pointer is good only while an attachment lasts.
long RMGetResContainer(void* key, VTResContainerType** container)
{
    if (container == nullptr)
        return kResContainerNoKey;
    *container = nullptr;
    std::lock_guard<std::mutex> hold(g_attachmentsLock);
    const auto found = Attachments().find(key);
    if (found == Attachments().end())
        return kResContainerNotAttached;
    *container = found->second.container.get();
    return 0;
}

long RMDetachResContainer(VTResContainerType* container)
{
    std::lock_guard<std::mutex> hold(g_attachmentsLock);
    // The map is keyed by module, so a container is found by walking the entries.
    for (auto it = Attachments().begin(); it != Attachments().end(); ++it) {
        if (it->second.container.get() != container)
            continue;
        // After two attachments the first detach leaves 1 and keeps the container; the second
        // erases the entry, and the container with it.
        if (--it->second.count == 0)
            Attachments().erase(it);
        return 0;
    }
    return kResContainerNotAttached;
}
