// The host interface: the VP_* entry points through which the host drives one plug-in instance.
// Each picks the algorithm or the GUI out of the host's record and forwards to the framework; only
// creation, deletion, GUI creation, idle, refresh, chunks and setups hold logic of their own.
// The host keeps the calling order; the entry points do not test it, except where said.
#include <cstring>
#include <new>
#include <string>

#include "MyGUI.h"
#include "OxilAudioMorvaneAlg.h"
#include "PluginEntryPoints.h"
#include "PluginInfo.h"
#include "StandardGUI.h"

namespace {

// Results that the host interface produces itself.
constexpr long kNoBuffer = -1;
// The fixed answer of VP_GetProcessCode.
constexpr long kNoProcessCode = -10;
constexpr long kGraphicManagerNotReady = -3500;
// VP_GetChunk had bytes to give but no block to put them in, which covers a null out-pointer as
// well as a failed allocation.
constexpr long kChunkNotAllocated = -5023;
// Shared by VP_CreateInstance, when the constructor threw, and VP_CreateGUI, when the record holds
// no algorithm.
constexpr long kNoAlgorithm = -10001;

// The codes by which the host names the two setups. VP_SetActiveSetupType maps them to the
// framework's enumeration and VP_GetActiveSetupType maps them back, so the two must change
// together.
const uint32_t kSetupA = VFourCCValue("setA");
const uint32_t kSetupB = VFourCCValue("setB");

// Dereferences without a test, so it holds only between a VP_CreateInstance that left an algorithm
// in the record and VP_DeleteInstance.
cALGORITHM& Alg(PluginInstance* instance)
{
    return *instance->m_algorithm;
}

// The same rule for the GUI: the record must hold one, which VP_CreateGUI puts there. Code that
// can run without a GUI tests m_GUI itself instead of calling this.
CStandardGUI_X& Gui(PluginInstance* instance)
{
    return *instance->m_GUI;
}

// Deletes the record's GUI. The algorithm forgets a GUI that goes, so that nothing reaches it
// through a stale pointer.
void DeleteGui(PluginInstance* instance)
{
    CStandardGUI_X* gui = instance->m_GUI;
    if (gui == nullptr)
        return;
    // The cast of a null algorithm gives null, so a record without one skips this step and still
    // gets its GUI deleted.
    if (auto* algorithm = dynamic_cast<COxilAudioMorvaneAlg*>(instance->m_algorithm))
        algorithm->ForgetGui(gui);
    delete gui;
    // Cleared so that a second call returns early and VP_CreateGUI can fill the record again.
    instance->m_GUI = nullptr;
}

} // namespace

extern "C" {

// Attaches the resource container, builds the algorithm on it and finishes the algorithm once the
// record points to it. The answer is the attachment's result, so a code other than 0 can come back
// although the record does hold an algorithm that must be deleted.
long VP_CreateInstance(PluginInstance* instance)
{
    instance->m_reserved = 0;
    VTResContainerType* container = nullptr;
    const long attached = RMAttachResContainer(instance->m_resContainerKey, &container);
    // Made whatever the attachment gave.
    COxilAudioMorvaneAlg* algorithm = nullptr;
    // No exception may cross the C interface into the host, so whatever the constructor or the
    // allocation throws becomes a null algorithm.
    try {
        algorithm = new COxilAudioMorvaneAlg(instance->m_componentInfo, container);
    } catch (...) {
        algorithm = nullptr;
    }
    instance->m_algorithm = algorithm;
    if (algorithm == nullptr) {
        // Gives the attachment back at once. VP_DeleteInstance will find no algorithm in this
        // record and therefore will not detach a second time.
        RMDetachResContainer(container);
        return kNoAlgorithm;
    }
    instance->m_idleHasRun = 0;
    // Runs after the record is filled, so anything it reaches through the record already finds the
    // algorithm.
    algorithm->FinishCreate();
    return attached;
}

// The GUI is disposed and deleted before the algorithm, so the algorithm's clean-up never reaches
// a GUI that is gone. The module's container is shared by its instances: only the attachment that
// this record's creation kept (the container its algorithm was made with) is given back, so a
// record whose creation failed, or one deleted twice, takes no other instance's container away.
long VP_DeleteInstance(PluginInstance* instance)
{
    // Both objects are disposed while both still exist; the deletions start only after that.
    if (instance->m_GUI != nullptr)
        instance->m_GUI->Dispose();
    if (instance->m_algorithm != nullptr)
        instance->m_algorithm->Dispose();
    DeleteGui(instance);
    VTResContainerType* attached = nullptr;
    if (instance->m_algorithm != nullptr) {
        // Has to be read before the deletion, since the algorithm is what remembers its container.
        attached = instance->m_algorithm->GetPluginResContainerRef();
        delete instance->m_algorithm;
        instance->m_algorithm = nullptr;
    }
    VTResContainerType* container = nullptr;
    // With a failed creation, attached stays null while another instance may keep the container
    // found here; the two differ and nothing is detached. They are equal only when this record's
    // algorithm was made with that container.
    if (RMGetResContainer(instance->m_resContainerKey, &container) == 0 && container != nullptr &&
        container == attached)
        RMDetachResContainer(container);
    return 0;
}

long VP_InitAlg(PluginInstance* instance)
{
    Alg(instance).InitAlg(true);
    return 0;
}

// Each step runs only when the one before it gave 0. If SetExecCallBack answered -5, for example,
// neither InitProcessCode nor InitData would run and the host would get -5.
long VP_InitAlgToHardware(PluginInstance* instance, ExecCallBack callback, long refCon, long sampleRate)
{
    cALGORITHM& alg = Alg(instance);
    // The sample rate's result does not stop the chain; the next three steps do.
    alg.SetSampleRate(sampleRate);
    long result = alg.SetExecCallBack(callback, refCon);
    if (result == 0)
        result = alg.InitProcessCode();
    return result != 0 ? result : alg.InitData();
}

long VP_UpdateAlg(PluginInstance* instance)
{
    Alg(instance).UpdateDSPCoefs(true);
    return 0;
}

// The parameter is updated whether or not the host wants the buffer chain; a null out-pointer only
// drops the chain.
long VP_UpdatePar(PluginInstance* instance, unsigned long param, long state, BUFFER_HEADER** buffers)
{
    BUFFER_HEADER* chain = Alg(instance).UpdateParamState(param, static_cast<double>(state));
    if (buffers != nullptr)
        *buffers = chain;
    return 0;
}

long VP_GetParamState(PluginInstance* instance, unsigned long param, double* state)
{
    if (state != nullptr)
        *state = Alg(instance).GetParamState(param);
    return 0;
}

// Replaces any GUI the record has, so a record holds at most one. The answer is that of the
// container lookup: it can be 0 although CreateGUI gave no GUI, so m_GUI is what tells whether
// there is one. VP_InitGUI has to follow before the new GUI is set up.
long VP_CreateGUI(PluginInstance* instance)
{
    if (instance->m_GUI != nullptr) {
        instance->m_GUI->Dispose();
        DeleteGui(instance);
    }
    VTResContainerType* container = nullptr;
    const long result = RMGetResContainer(instance->m_resContainerKey, &container);
    // A record without an algorithm (its creation failed) gets no GUI, though another instance
    // may keep the container attached.
    if (container != nullptr && instance->m_algorithm == nullptr)
        return kNoAlgorithm;
    if (container != nullptr) {
        instance->m_GUI = Alg(instance).CreateGUI(container);
        if (instance->m_GUI != nullptr)
            instance->m_GUI->m_algorithm = instance->m_algorithm;
    }
    return result;
}

// Needs the GUI that VP_CreateGUI made. The algorithm learns of it before the default set-up
// starts, so code that runs during the set-up can already reach the GUI through the algorithm.
// DeleteGui undoes this link.
long VP_InitGUI(PluginInstance* instance)
{
    Alg(instance).m_GUI = instance->m_GUI;
    Gui(instance).InitDefaultGUI(instance->m_algorithm);
    return Gui(instance).FinishCreate();
}

long VP_ActivateWindow(PluginInstance* instance)
{
    Gui(instance).ActivateWindow(*instance->m_hostWindow);
    return 0;
}

long VP_DeactivateWindow(PluginInstance* instance)
{
    Gui(instance).DeactivateWindow();
    return 0;
}

long VP_SetWindow(PluginInstance* instance)
{
    Gui(instance).SetWindow(*instance->m_hostWindow);
    return 0;
}

// A null rectangle or point is ignored, as the other entry points ignore null out-pointers.
long VP_InitHatch(PluginInstance* instance, const VURect<short>* rect)
{
    if (rect != nullptr)
        Gui(instance).InitHatch(*rect);
    return 0;
}

long VP_MoveHatch(PluginInstance* instance, const VCPoint<short>* where)
{
    if (where != nullptr)
        Gui(instance).MoveHatch(*where);
    return 0;
}

// The graphic manager is tested before the rectangle, so the host gets the "not ready" code even
// for a null rectangle.
long VP_SetRefresh(PluginInstance* instance, const VURect<short>* rect)
{
    const CGraphicManagerAbs* gm = Gui(instance).GetGM();
    if (gm == nullptr || !gm->IsInitialized())
        return kGraphicManagerNotReady;
    // Through the CDrawable reference the name SetRefresh is looked up in that base and not in the
    // GUI's own class.
    if (rect != nullptr)
        static_cast<CDrawable&>(Gui(instance)).SetRefresh(*rect);
    return 0;
}

// The record gets the view even when the host passes no out-pointer.
long VP_GetViewRect(PluginInstance* instance, VURect<short>* rect)
{
    // The starting value matters where GetViewRect leaves something unset: it is then the host's
    // rectangle or, without one, the view the record kept from the last call.
    VURect<short> view = rect != nullptr ? *rect : instance->m_viewRect;
    Gui(instance).GetViewRect(&view);
    instance->m_viewRect = view;
    if (rect != nullptr)
        *rect = view;
    return 0;
}

// Passes the visible part of the host window to the GUI, then lets the algorithm and the GUI do
// their idle work. The GUI idles on every call, the algorithm only while the GUI is visible.
long VP_DoIdle(PluginInstance* instance)
{
    CStandardGUI_X& gui = Gui(instance);
    VCRegion region;
    VMGetVisibleRegion(*instance->m_hostWindow, region);
    // The region comes in window coordinates; the GUI's start at its window origin.
    region.OffsetBy(static_cast<short>(-gui.m_windowOrigin.h), static_cast<short>(-gui.m_windowOrigin.v));
    // Must come before IsVisible, so that the test below judges the region of this step. With a
    // window origin of h 10 and v 20, a region starting at (110, 70) in the window arrives here as
    // starting at (100, 50).
    gui.SetVisible(region);
    // The algorithm goes first, so the GUI's own step already sees what it changed.
    if (gui.IsVisible())
        Alg(instance).DoIdle(1);
    gui.DoIdle();
    // Set by the first idle step and left at 1 afterwards; VP_CreateInstance clears it.
    if (instance->m_idleHasRun == 0)
        instance->m_idleHasRun = 1;
    return 0;
}

// The host passes the address of its text pointer; the GUI gets the pointer itself, or null when
// there is no address.
long VP_GetControlNameOfLength(PluginInstance* instance, unsigned long controller, long length, char** text)
{
    return Gui(instance).GetControlNameOfLength(controller, length, text != nullptr ? *text : nullptr);
}

long VP_SetControllerValue(PluginInstance* instance, unsigned long controller, double value)
{
    return Gui(instance).SetControllerValue(controller, value);
}

long VP_SetAutomationRefCons(PluginInstance* instance, unsigned long controller, long refCon1, long refCon2)
{
    return Gui(instance).SetAutomationRefCons(controller, refCon1, refCon2);
}

long VP_SetControlHighlightInfo(PluginInstance* instance, unsigned long controller, bool highlighted, bool touched)
{
    return Gui(instance).SetControlHighlightInfo(controller, highlighted, touched);
}

// The translation is made and its result returned even when there is no buffer to copy into.
// strncpy fills a longer buffer with zeros: "Off" with length 8 writes three characters and five
// zeros, so length must not exceed the buffer's real size.
long VP_TranslateController(PluginInstance* instance, unsigned long controller, double value, char* text, int length)
{
    std::string translated;
    const long result = Gui(instance).TranslateController(controller, value, translated);
    if (text != nullptr && length > 0)
        std::strncpy(text, translated.c_str(), static_cast<size_t>(length));
    return result;
}

long VP_DoMouseDown(PluginInstance* instance, VCEventData* event)
{
    return Gui(instance).DoMouseDown(instance, event);
}

long VP_DoMouseMove(PluginInstance* instance, VCEventData* event)
{
    Gui(instance).DoMouseMove(instance, event);
    return 0;
}

long VP_DoMouseUp(PluginInstance* instance, VCEventData* event)
{
    return Gui(instance).DoMouseUp(instance, event);
}

long VP_DoMouseWheel(PluginInstance* instance, VCEventData* event)
{
    return Gui(instance).DoMouseWheel(instance, event);
}

// DoKey needs a bool to refer to, so a local one stands in when the host passes none. The host's
// own flag goes in with the value it has; it is not cleared first.
long VP_DoKeyDown(PluginInstance* instance, VCEventData* event, bool* handled)
{
    bool ignored = false;
    Gui(instance).DoKey(instance, event, handled != nullptr ? *handled : ignored);
    return 0;
}

// Key releases are accepted without reaching the GUI.
long VP_DoKeyUp(PluginInstance*, VCEventData*)
{
    return 0;
}

long VP_GetProcessCode(PluginInstance*)
{
    return kNoProcessCode;
}

long VP_InitProcessing(PluginInstance*)
{
    return 0;
}

// The mutex stays held after a locking call returns, so each call with true needs a later one with
// false.
long VP_ProcessFunctionLock(PluginInstance* instance, bool lock)
{
    voThread::ThreadMutexInited* mutex = Alg(instance).GetProcessSemaphoreIDPtr();
    if (lock)
        mutex->obtain();
    else
        mutex->release();
    return 0;
}

// Only a successful locate switches processing on; a failure leaves the active state as it was and
// passes the code to the host.
long VP_LocateDSP(PluginInstance* instance, LocateInfo* info, long* first, long* second)
{
    const long result = Alg(instance).Locate(info, first, second);
    if (result == 0)
        Alg(instance).SetProcessActive(1);
    return result;
}

long VP_SetProcessActive(PluginInstance* instance, long active)
{
    Alg(instance).SetProcessActive(active);
    return 0;
}

long VP_ChangeSampleRate(PluginInstance* instance, long sampleRate)
{
    return Alg(instance).ChangeSampleRate(sampleRate);
}

long VP_SetBypass(PluginInstance* instance, short bypass)
{
    Alg(instance).SetBypass(bypass);
    return 0;
}

long VP_PreScan(PluginInstance* instance, char* data, long count, long kind, char* a, char* b, char* c, char* d)
{
    Alg(instance).PreScanData(data, count, kind, a, b, c, d);
    return 0;
}

long VP_TransportChange(PluginInstance* instance, bool playing, bool recording, long position, long tempo)
{
    Alg(instance).TransportChange(playing, recording, position, tempo);
    return 0;
}

long VP_RetrieveNSProcessCode(PluginInstance* instance, ProcessorType processor, EOSType os, char* buffer)
{
    return Alg(instance).RetrieveNSProcessCode(processor, os, buffer);
}

// The size is written even when it is 0.
long VP_GetNSProcessSize(PluginInstance* instance, ProcessorType processor, EOSType os, long* size)
{
    long reported = 0;
    Alg(instance).GetNSProcessSize(processor, os, &reported);
    if (size != nullptr)
        *size = reported;
    return reported != 0 ? 0 : kNoBuffer;
}

long VP_SaveCoefsToBuffer(PluginInstance* instance, char* buffer)
{
    return Alg(instance).GetDSPCoefs(buffer);
}

// GetInitialStates has the opposite sense of the host's codes: anything but 0 is success there and
// becomes 0 here, while 0 becomes -1.
long VP_SaveStatesToBuffer(PluginInstance* instance, char* buffer)
{
    if (buffer == nullptr)
        return kNoBuffer;
    return Alg(instance).GetInitialStates(buffer) != 0 ? 0 : kNoBuffer;
}

long VP_MetersGetValue(PluginInstance* instance, unsigned long meter, double* value, long* clipped)
{
    return Alg(instance).m_meterManager.GetMeterValue(meter, value, clipped);
}

// The manager takes the record by reference, so a null pointer has to be turned away here.
long VP_MetersGetInfo(PluginInstance* instance, unsigned long meter, VorlaMeterInfo* info)
{
    if (info == nullptr)
        return kNoBuffer;
    return Alg(instance).m_meterManager.GetMeterInfo(meter, *info);
}

long VP_MetersResetClip(PluginInstance* instance, unsigned long meter)
{
    return Alg(instance).m_meterManager.ResetClip(meter);
}

long VP_MetersReadFromDSP(PluginInstance* instance)
{
    return Alg(instance).m_meterManager.ReadFromDSP();
}

long VP_GetIOPortStatus(PluginInstance* instance, long direction, unsigned long port, long* status)
{
    return Alg(instance).GetIOPortStatus(direction, port, status);
}

long VP_SetIOPortStatus(PluginInstance* instance, long direction, unsigned long port, long status)
{
    return Alg(instance).SetIOPortStatus(direction, port, status);
}

long VP_ReceiveMessage(PluginInstance* instance, char* message, VCFourCC kind)
{
    return Alg(instance).ReceiveMessage(message, kind);
}

long VP_ProcessMidi(PluginInstance* instance, voMIDI::VorlaMidiEvent* event)
{
    Alg(instance).MidiProcessInput(event);
    return 0;
}

long VP_LoadFromBuffer(PluginInstance* instance, long* buffer, VCFourCC setup, long size)
{
    return Alg(instance).LoadSetupFromBuffer(buffer, setup, size);
}

long VP_SaveToBuffer(PluginInstance* instance, char* buffer, VCFourCC setup)
{
    return Alg(instance).SaveSetupToBuffer(buffer, setup);
}

// Any other code asks the framework for setup -1, which changes nothing.
long VP_SetActiveSetupType(PluginInstance* instance, VCFourCC setup)
{
    const EPluginSetup wanted = setup == kSetupA   ? eSetupA
                                : setup == kSetupB ? eSetupB
                                                   : static_cast<EPluginSetup>(-1);
    // The GUI is told only when the setup really changed. The host gets 0 in either case, even for
    // a code that names no setup.
    if (Alg(instance).ChangeActiveSetup(wanted) && instance->m_GUI != nullptr)
        instance->m_GUI->PresetModified(static_cast<EPluginSetup>(-1));
    return 0;
}

// When neither setup is active the answer is -1 and the host's variable keeps its old value.
long VP_GetActiveSetupType(PluginInstance* instance, VCFourCC* setup)
{
    const EPluginSetup active = Alg(instance).m_activeSetup;
    if (active != eSetupA && active != eSetupB)
        return kNoBuffer;
    if (setup != nullptr)
        *setup = VCFourCC(active == eSetupA ? kSetupA : kSetupB);
    return 0;
}

long VP_GetNumChunks(PluginInstance* instance, unsigned long* count)
{
    if (count != nullptr)
        *count = Alg(instance).GetNumChunks();
    return 0;
}

// The size is 0 before the algorithm is asked, so the host never reads an old value. Without an
// out-pointer the size goes to a local and only the result counts.
long VP_GetChunkSize(PluginInstance* instance, unsigned long* size, bool activeSetupOnly, unsigned int chunk)
{
    unsigned long ignored = 0;
    unsigned long& out = size != nullptr ? *size : ignored;
    out = 0;
    return Alg(instance).GetChunkSize(chunk, activeSetupOnly, out);
}

// Fetches the chunk into a string, then copies it into a block from NewVTPtr that the host
// receives through bytes. The copy is needed because the string ends with this call.
long VP_GetChunk(PluginInstance* instance, unsigned int chunk, void** bytes, unsigned long* size,
                 bool activeSetupOnly)
{
    if (size != nullptr)
        *size = 0;
    std::string data;
    long result = Alg(instance).GetChunk(chunk, data, activeSetupOnly);
    // An empty chunk leaves *bytes untouched and *size at 0, and the framework's result goes back
    // as it is.
    if (data.empty())
        return result;
    // Written before the allocation, so the host learns the size even when no block is made: 300
    // bytes with a null bytes pointer give a size of 300 and the answer -5023.
    if (size != nullptr)
        *size = static_cast<unsigned long>(data.size());
    void* block = bytes != nullptr ? VCMemUtils::NewVTPtr(static_cast<unsigned long>(data.size())) : nullptr;
    if (block == nullptr)
        return kChunkNotAllocated;
    std::memcpy(block, data.data(), data.size());
    *bytes = block;
    return result;
}

long VP_SetChunk(PluginInstance* instance, unsigned int chunk, char* bytes, unsigned long size)
{
    return Alg(instance).SetChunk(chunk, bytes, size);
}

// Hands on the whole record instead of its algorithm or GUI, so nothing is dereferenced here.
long VP_GetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long* value)
{
    return GetPluginInfo(instance, selector, index, value);
}

long VP_SetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long value, char* text)
{
    return SetPluginInfo(instance, selector, index, value, text);
}

} // extern "C"
