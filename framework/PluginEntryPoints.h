// The entry points through which a host drives a plug-in library: exported under these plain
// names, each taking the host's instance record first and answering 0 for success. A host
// resolves them by name (decltype(&VP_CreateInstance) is the type of the address it gets).
#pragma once

#include "Algorithm.h"
#include "GuiBase.h"
#include "MeterManager.h"
#include "PluginInstance.h"
#include "ProcessCode.h"
#include "VorlaTypes.h"
#include "voMIDI.h"

extern "C" {

// Instance.
long VP_CreateInstance(PluginInstance* instance);
// The C linkage gives these names no parameter types, so a changed signature still resolves by
// name in a host built with the old one, and the arguments are then misread. Change both sides
// together, and add a new entry point to VP_ENTRY_POINTS as well, or a host that resolves through
// that list will not find it.
long VP_DeleteInstance(PluginInstance* instance);
// Works from the record alone: m_algorithm is null in a fresh record until the plug-in has put its
// algorithm there.
long VP_InitAlg(PluginInstance* instance);
// Where long has 32 bits, as on 64-bit Windows, refCon can carry a number but not a pointer.
long VP_InitAlgToHardware(PluginInstance* instance, ExecCallBack callback, long refCon, long sampleRate);
long VP_UpdateAlg(PluginInstance* instance);
// The state is a whole number here but a double in VP_GetParamState, so a state read there loses
// its fraction when passed on: 0.75 arrives as 0.
long VP_UpdatePar(PluginInstance* instance, unsigned long param, long state, BUFFER_HEADER** buffers);
long VP_GetParamState(PluginInstance* instance, unsigned long param, double* state);

// GUI and window.
long VP_CreateGUI(PluginInstance* instance);
long VP_InitGUI(PluginInstance* instance);
long VP_ActivateWindow(PluginInstance* instance);
long VP_DeactivateWindow(PluginInstance* instance);
// No window is passed, so it has to stand in the record's m_hostWindow before the call.
long VP_SetWindow(PluginInstance* instance);
long VP_InitHatch(PluginInstance* instance, const VURect<short>* rect);
long VP_MoveHatch(PluginInstance* instance, const VCPoint<short>* where);
long VP_SetRefresh(PluginInstance* instance, const VURect<short>* rect);
long VP_GetViewRect(PluginInstance* instance, VURect<short>* rect);
long VP_DoIdle(PluginInstance* instance);
// Takes the address of a char pointer, where VP_TranslateController takes the buffer itself; the
// two text arguments are not interchangeable.
long VP_GetControlNameOfLength(PluginInstance* instance, unsigned long controller, long length, char** text);
long VP_SetControllerValue(PluginInstance* instance, unsigned long controller, double value);
long VP_SetAutomationRefCons(PluginInstance* instance, unsigned long controller, long refCon1, long refCon2);
// The two flags are neighbouring bools, so a swapped pair still compiles.
long VP_SetControlHighlightInfo(PluginInstance* instance, unsigned long controller, bool highlighted, bool touched);
// The text goes into the caller's buffer as exactly `length` bytes: zero bytes after a shorter text,
// a longer one cut and not terminated.
long VP_TranslateController(PluginInstance* instance, unsigned long controller, double value, char* text,
                            int length);

// Events.
long VP_DoMouseDown(PluginInstance* instance, VCEventData* event);
long VP_DoMouseMove(PluginInstance* instance, VCEventData* event);
long VP_DoMouseUp(PluginInstance* instance, VCEventData* event);
long VP_DoMouseWheel(PluginInstance* instance, VCEventData* event);
// A result of 0 says only that the call succeeded; whether the key was used comes back through
// handled.
long VP_DoKeyDown(PluginInstance* instance, VCEventData* event, bool* handled);
long VP_DoKeyUp(PluginInstance* instance, VCEventData* event);

// Processing and meters. The plug-in processes no audio; these keep the processing model.
long VP_GetProcessCode(PluginInstance* instance);
long VP_InitProcessing(PluginInstance* instance);
long VP_ProcessFunctionLock(PluginInstance* instance, bool lock);
long VP_LocateDSP(PluginInstance* instance, LocateInfo* info, long* first, long* second);
long VP_SetProcessActive(PluginInstance* instance, long active);
long VP_ChangeSampleRate(PluginInstance* instance, long sampleRate);
long VP_SetBypass(PluginInstance* instance, short bypass);
long VP_PreScan(PluginInstance* instance, char* data, long count, long kind, char* a, char* b, char* c, char* d);
long VP_TransportChange(PluginInstance* instance, bool playing, bool recording, long position, long tempo);
// The buffer comes without its capacity, so the host must size it beforehand; VP_GetNSProcessSize
// takes the same processor and os pair for that.
long VP_RetrieveNSProcessCode(PluginInstance* instance, ProcessorType processor, EOSType os, char* buffer);
long VP_GetNSProcessSize(PluginInstance* instance, ProcessorType processor, EOSType os, long* size);
// No capacity is passed here or to VP_SaveStatesToBuffer, so the caller must bring a buffer that
// is already large enough.
long VP_SaveCoefsToBuffer(PluginInstance* instance, char* buffer);
long VP_SaveStatesToBuffer(PluginInstance* instance, char* buffer);
long VP_MetersGetValue(PluginInstance* instance, unsigned long meter, double* value, long* clipped);
// In the record, clipLevel is linear gain while the meter shows its value in dB. Convert before
// comparing them: a gain of 1.0 is 0 dB and 0.5 is about -6.02 dB.
long VP_MetersGetInfo(PluginInstance* instance, unsigned long meter, VorlaMeterInfo* info);
// In the meter, ResetClip sets only the clip count to zero, which ends IsClipped; the value and
// the held peak stay.
long VP_MetersResetClip(PluginInstance* instance, unsigned long meter);
// A meter stores its level between reads, so a host that wants a current level calls this before
// VP_MetersGetValue.
long VP_MetersReadFromDSP(PluginInstance* instance);
long VP_GetIOPortStatus(PluginInstance* instance, long direction, unsigned long port, long* status);
long VP_SetIOPortStatus(PluginInstance* instance, long direction, unsigned long port, long status);
long VP_ReceiveMessage(PluginInstance* instance, char* message, VCFourCC kind);
long VP_ProcessMidi(PluginInstance* instance, voMIDI::VorlaMidiEvent* event);

// Setups, chunks and information. Setup codes are "setA" and "setB".
long VP_LoadFromBuffer(PluginInstance* instance, long* buffer, VCFourCC setup, long size);
// VP_LoadFromBuffer takes its buffer as long pointers, so bytes saved here must be aligned for
// long when they are loaded again.
long VP_SaveToBuffer(PluginInstance* instance, char* buffer, VCFourCC setup);
// The setup is a four-character code here, whereas kPluginInfoSetupName takes it as an index.
long VP_SetActiveSetupType(PluginInstance* instance, VCFourCC setup);
long VP_GetActiveSetupType(PluginInstance* instance, VCFourCC* setup);
long VP_GetNumChunks(PluginInstance* instance, unsigned long* count);
// The flag comes before the chunk here but last in VP_GetChunk. Swapped arguments still compile:
// 0, true would ask for chunk 1 with activeSetupOnly false. Use the same flag in both calls, or
// the size may not match the chunk.
long VP_GetChunkSize(PluginInstance* instance, unsigned long* size, bool activeSetupOnly, unsigned int chunk);
// A non-empty chunk comes in a block of VCMemUtils::NewVTPtr that the host gives back with
// VCMemUtils::DisposeVTPtr.
long VP_GetChunk(PluginInstance* instance, unsigned int chunk, void** bytes, unsigned long* size,
                 bool activeSetupOnly);
// There is no activeSetupOnly here to tell how the bytes were taken.
long VP_SetChunk(PluginInstance* instance, unsigned int chunk, char* bytes, unsigned long size);
// The return is the result code and the answer goes to value. Selectors are the kPluginInfo
// constants of PluginInfo.h; an unknown one has the result kPluginInfoUnknown.
long VP_GetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long* value);
// The selector decides what value means: a number, or the byte length of text. For
// kPluginInfoSetupName, the name "Warm" goes with value 4 and the setup in index.
long VP_SetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long value, char* text);

} // extern "C"

// Every entry point by name, for a host that resolves them in one pass.
#define VP_ENTRY_POINTS(X)                                                                                      \
    X(VP_CreateInstance) X(VP_DeleteInstance) X(VP_InitAlg) X(VP_InitAlgToHardware) X(VP_UpdateAlg)              \
    X(VP_UpdatePar) X(VP_GetParamState) X(VP_CreateGUI) X(VP_InitGUI) X(VP_ActivateWindow)                       \
    X(VP_DeactivateWindow) X(VP_SetWindow) X(VP_InitHatch) X(VP_MoveHatch) X(VP_SetRefresh) X(VP_GetViewRect)    \
    X(VP_DoIdle) X(VP_GetControlNameOfLength) X(VP_SetControllerValue) X(VP_SetAutomationRefCons)                \
    X(VP_SetControlHighlightInfo) X(VP_TranslateController) X(VP_DoMouseDown) X(VP_DoMouseMove) X(VP_DoMouseUp)  \
    X(VP_DoMouseWheel) X(VP_DoKeyDown) X(VP_DoKeyUp) X(VP_GetProcessCode) X(VP_InitProcessing)                   \
    X(VP_ProcessFunctionLock) X(VP_LocateDSP) X(VP_SetProcessActive) X(VP_ChangeSampleRate) X(VP_SetBypass)      \
    X(VP_PreScan) X(VP_TransportChange) X(VP_RetrieveNSProcessCode) X(VP_GetNSProcessSize)                       \
    X(VP_SaveCoefsToBuffer) X(VP_SaveStatesToBuffer) X(VP_MetersGetValue) X(VP_MetersGetInfo)                    \
    X(VP_MetersResetClip) X(VP_MetersReadFromDSP) X(VP_GetIOPortStatus) X(VP_SetIOPortStatus)                    \
    X(VP_ReceiveMessage) X(VP_ProcessMidi) X(VP_LoadFromBuffer) X(VP_SaveToBuffer) X(VP_SetActiveSetupType)      \
    X(VP_GetActiveSetupType) X(VP_GetNumChunks) X(VP_GetChunkSize) X(VP_GetChunk) X(VP_SetChunk)                 \
    X(VP_GetPluginInfo) X(VP_SetPluginInfo)
