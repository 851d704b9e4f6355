// The host interface through the plug-in library's real exports: loaded with LoadLibrary, every
// entry point resolved by its plain name, driven as a host drives it.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "PluginInfo.h"
#include "PluginLibrary.h"
#include "PluginModule.h"
#include "StandardGUI.h"
#include "TestWindows.h"

using namespace plugintest;

namespace {

// A top-level window with the child that the plug-in draws in.
struct HostWindows : TestWindows
{
    HostWindows() : TestWindows("HostInterfaceTestWindow", DefWindowProcA, 0, 0, 650, 679) {}
};

// Each test drives one record through the exports and reads the results from the algorithm and GUI
// that the record points to. TearDown deletes whatever instance is left, including after a failed
// assertion.
class HostInterface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the module or with an entry point missing, the calls below would go through null
        // pointers. A fatal failure here keeps the test body from running.
        ASSERT_NE(nullptr, plugin.Module()) << PluginPath();
        ASSERT_EQ("", plugin.Missing()) << "entry points not exported by their plain names";
        ClearSettings();
        // The view of 650 by 679 and the 138 parameters expected below are those of this type and
        // sub-type.
        record.m_componentInfo.m_type = VCFourCC(VFourCCValue("MNOX"));
        record.m_componentInfo.m_subType = VCFourCC(VFourCCValue("QZKA"));
        // The module handle is the key under which the resource container is attached, and the
        // tests look the container up by the same key.
        record.m_resContainerKey = plugin.Module();
        record.m_hostWindow = &window;
    }
    void TearDown() override
    {
        // A test that has deleted its instance leaves a null algorithm, so nothing is deleted a
        // second time.
        if (record.m_algorithm != nullptr)
            plugin.VP_DeleteInstance(&record);
    }

    // Creation, initialisation and a GUI with its window.
    void CreateWithGui()
    {
        // The order matters: the GUI needs the algorithm and its container, VP_InitGUI makes the
        // algorithm point to the GUI, and VP_SetWindow provides what refreshing needs. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(0, plugin.VP_CreateInstance(&record));
        ASSERT_EQ(0, plugin.VP_InitAlg(&record));
        ASSERT_EQ(0, plugin.VP_CreateGUI(&record));
        ASSERT_EQ(0, plugin.VP_InitGUI(&record));
        ASSERT_EQ(0, plugin.VP_SetWindow(&record));
        ASSERT_EQ(0, plugin.VP_ActivateWindow(&record));
    }

    // Read from the record at each call, so after a second VP_CreateGUI, Gui() gives the new GUI.
    // Both accessors need a non-null pointer in the record.
    cALGORITHM& Alg() { return *record.m_algorithm; }
    CStandardGUI_X& Gui() { return *record.m_GUI; }

    // Members are destroyed in reverse order, so the library, declared first, is released after
    // all that was used with it. The window object must follow host, whose child it is built from.
    PluginLibrary plugin{PluginPath()};
    HostWindows host;
    VCWindow window{host.child};
    PluginInstance record;
};

TEST_F(HostInterface, CreationClearsTheRecordsWordsAndDeletionWithoutGuiDetachesTheContainer)
{
    // Values other than 0 show that creation itself clears these words.
    record.m_reserved = 0x1234;
    record.m_idleHasRun = 5;
    ASSERT_EQ(0, plugin.VP_CreateInstance(&record));
    ASSERT_NE(nullptr, record.m_algorithm);
    EXPECT_EQ(0u, record.m_reserved);
    EXPECT_EQ(0, record.m_idleHasRun);
    EXPECT_EQ(138ul, Alg().GetNumParams()) << "the container reads the plug-in's own resources";
    VTResContainerType* container = nullptr;
    EXPECT_EQ(0, RMGetResContainer(plugin.Module(), &container));

    EXPECT_EQ(0, plugin.VP_DeleteInstance(&record));
    EXPECT_EQ(nullptr, record.m_algorithm);
    EXPECT_EQ(nullptr, record.m_GUI);
    // The container was attached for this one instance, so deleting it leaves the key without a
    // container, although no GUI was ever made.
    EXPECT_EQ(kResContainerNotAttached, RMGetResContainer(plugin.Module(), &container));
}

TEST_F(HostInterface, AFailedAttachmentIsReturnedWithTheAlgorithmMadeAnyway)
{
    record.m_resContainerKey = nullptr;
    // The error does not mean that nothing was made: the record holds an algorithm, without
    // parameters for want of resources, and the host still has to delete it.
    EXPECT_EQ(kResContainerNoKey, plugin.VP_CreateInstance(&record));
    ASSERT_NE(nullptr, record.m_algorithm);
    EXPECT_EQ(0ul, Alg().GetNumParams());
    EXPECT_EQ(kResContainerNotAttached, plugin.VP_CreateGUI(&record)) << "no container: no GUI";
    EXPECT_EQ(nullptr, record.m_GUI);
    EXPECT_EQ(0, plugin.VP_DeleteInstance(&record));
    EXPECT_EQ(nullptr, record.m_algorithm);
}

// A second record of the same module shares the container; what it does without an algorithm of
// its own must leave the first instance whole.
TEST_F(HostInterface, ARecordWithoutAlgorithmLeavesAnotherInstancesContainerAlone)
{
    CreateWithGui();
    VTResContainerType* shared = nullptr;
    ASSERT_EQ(0, RMGetResContainer(plugin.Module(), &shared));

    // This record matches the live one but never goes through VP_CreateInstance, so it has no
    // algorithm and no attachment of its own.
    PluginInstance failed;
    failed.m_componentInfo = record.m_componentInfo;
    failed.m_resContainerKey = plugin.Module();
    failed.m_hostWindow = &window;
    EXPECT_NE(0, plugin.VP_CreateGUI(&failed)) << "no algorithm: no GUI";
    EXPECT_EQ(nullptr, failed.m_GUI);
    // Deletion succeeds with nothing to delete. Were it to detach by the module key alone, it
    // would take away the container that the live instance is using.
    EXPECT_EQ(0, plugin.VP_DeleteInstance(&failed));
    EXPECT_EQ(0, plugin.VP_DeleteInstance(&failed)) << "deleting twice";

    VTResContainerType* still = nullptr;
    EXPECT_EQ(0, RMGetResContainer(plugin.Module(), &still)) << "the live instance keeps its container";
    // The same pointer as before shows that the container was not released and attached anew in
    // between.
    EXPECT_EQ(shared, still);
    EXPECT_EQ(0, plugin.VP_CreateGUI(&record)) << "the live instance still reads its container";
    ASSERT_NE(nullptr, record.m_GUI);

    // Its own deletion detaches its one attachment.
    EXPECT_EQ(0, plugin.VP_DeleteInstance(&record));
    EXPECT_EQ(kResContainerNotAttached, RMGetResContainer(plugin.Module(), &still));
}

TEST_F(HostInterface, TheViewRectangleReachesTheRecordWithoutAnOutPointer)
{
    CreateWithGui();
    // The 9s are a mark: an edge that still holds 9 was not written.
    record.m_viewRect = VURect<short>(9, 9, 9, 9);
    EXPECT_EQ(0, plugin.VP_GetViewRect(&record, nullptr));
    // The GUI's view (QZKA's window), not the record's old one.
    EXPECT_EQ(0, record.m_viewRect.left);
    EXPECT_EQ(0, record.m_viewRect.top);
    EXPECT_EQ(650, record.m_viewRect.right);
    EXPECT_EQ(679, record.m_viewRect.bottom);
}

TEST_F(HostInterface, TheCallingOrderLinksGuiAndAlgorithmAndIdleMarksTheRecord)
{
    CreateWithGui();
    ASSERT_NE(nullptr, record.m_GUI);
    EXPECT_EQ(record.m_algorithm, Gui().GetAlg());
    EXPECT_EQ(record.m_GUI, Alg().m_GUI);
    EXPECT_EQ(&window, Gui().GetPluginWindow());

    record.m_viewRect = VURect<short>(9, 9, 9, 9);
    // The 7s here and the 9s in the record differ, so an edge left unwritten, or copied from the
    // record's old rectangle, can be told from a fresh one.
    VURect<short> view(7, 7, 7, 7);
    EXPECT_EQ(0, plugin.VP_GetViewRect(&record, &view));
    // QZKA's window in the GUI description.
    EXPECT_EQ(0, view.left);
    EXPECT_EQ(0, view.top);
    EXPECT_EQ(650, view.right);
    EXPECT_EQ(679, view.bottom);
    EXPECT_EQ(view.right, record.m_viewRect.right);
    EXPECT_EQ(view.top, record.m_viewRect.top);

    // The constructor takes top, left, bottom, right, while a point takes h before v. This
    // rectangle is 10 high and 20 wide, so moving it to (30, 40) gives left 30, top 40 and bottom
    // 50.
    const VURect<short> hatch(1, 2, 11, 22);
    EXPECT_EQ(0, plugin.VP_InitHatch(&record, &hatch));
    const VCPoint<short> moved(30, 40);
    EXPECT_EQ(0, plugin.VP_MoveHatch(&record, &moved));
    EXPECT_EQ(30, Gui().m_hatchRect.left);
    EXPECT_EQ(50, Gui().m_hatchRect.bottom);
    // No rectangle or point: nothing changes, as with a null out-pointer.
    EXPECT_EQ(0, plugin.VP_InitHatch(&record, nullptr));
    EXPECT_EQ(0, plugin.VP_MoveHatch(&record, nullptr));
    EXPECT_EQ(30, Gui().m_hatchRect.left);
    EXPECT_EQ(50, Gui().m_hatchRect.bottom);

    EXPECT_EQ(0, plugin.VP_DoIdle(&record));
    EXPECT_EQ(1, record.m_idleHasRun);
    EXPECT_EQ(0, plugin.VP_DeactivateWindow(&record));
    EXPECT_EQ(0, plugin.VP_DeleteInstance(&record));
    EXPECT_EQ(nullptr, record.m_GUI);
    EXPECT_EQ(nullptr, record.m_algorithm);
}

TEST_F(HostInterface, ASecondGuiReplacesTheFirstAndTheAlgorithmForgetsTheOldOne)
{
    CreateWithGui();
    ASSERT_EQ(record.m_GUI, Alg().m_GUI);
    EXPECT_EQ(0, plugin.VP_CreateGUI(&record));
    ASSERT_NE(nullptr, record.m_GUI);
    // Until VP_InitGUI the link runs one way: the new GUI knows the algorithm, but the algorithm
    // has no GUI. It must not keep the pointer to the one just destroyed.
    EXPECT_EQ(nullptr, Alg().m_GUI) << "the first GUI is gone";
    EXPECT_EQ(record.m_algorithm, Gui().GetAlg());
    EXPECT_EQ(nullptr, Gui().GetPluginWindow()) << "a new GUI without a window yet";
    EXPECT_EQ(0, plugin.VP_InitGUI(&record));
    EXPECT_EQ(record.m_GUI, Alg().m_GUI);
}

TEST_F(HostInterface, FixedResultsWhateverTheArguments)
{
    ASSERT_EQ(0, plugin.VP_CreateInstance(&record));
    VCEventData event;
    EXPECT_EQ(-10, plugin.VP_GetProcessCode(&record));
    // The answer is a constant, so the record is not read and may be null. The same holds for the
    // two null calls below.
    EXPECT_EQ(-10, plugin.VP_GetProcessCode(nullptr));
    EXPECT_EQ(0, plugin.VP_InitProcessing(nullptr));
    EXPECT_EQ(0, plugin.VP_DoKeyUp(nullptr, nullptr));
    EXPECT_EQ(0, plugin.VP_DoKeyUp(&record, &event));
}

TEST_F(HostInterface, ProcessingEntryPointsConvertTheFrameworksAnswers)
{
    ASSERT_EQ(0, plugin.VP_CreateInstance(&record));
    EXPECT_EQ(-1, plugin.VP_SaveStatesToBuffer(&record, nullptr));
    char states[256];
    EXPECT_EQ(-1, plugin.VP_SaveStatesToBuffer(&record, states)) << "no states before initialisation";
    ASSERT_EQ(0, plugin.VP_InitAlg(&record));
    // The fill makes the 0 checked below a byte that the call has written.
    std::memset(states, 0x55, sizeof states);
    EXPECT_EQ(0, plugin.VP_SaveStatesToBuffer(&record, states));
    EXPECT_EQ(0, states[0]);

    long size = 77;
    EXPECT_EQ(-1, plugin.VP_GetNSProcessSize(&record, eProcessorTypeX64, eOSTypeWindows, &size));
    // The call returns -1, yet the size is stored: 77 has become 0. A host must not take a failure
    // to mean that its variable is unchanged.
    EXPECT_EQ(0, size) << "written even when it is 0";
    EXPECT_EQ(kAlgNoProcessCode, plugin.VP_RetrieveNSProcessCode(&record, eProcessorTypeX64, eOSTypeWindows, states));

    struct Port
    {
        long direction;
        unsigned long port;
        long result;
    };
    // Directions 0 and 1 are accepted and 2 is refused, as is port 2. An accepted pair reports
    // status 1; a refused one leaves the -5 in place, unlike the process size above.
    for (const Port& p : {Port{0, 1, 0}, Port{1, 0, 0}, Port{0, 2, kAlgNoSuchPort}, Port{2, 0, kAlgNoSuchPort}}) {
        long status = -5;
        EXPECT_EQ(p.result, plugin.VP_GetIOPortStatus(&record, p.direction, p.port, &status)) << p.direction;
        EXPECT_EQ(p.result == 0 ? 1 : -5, status) << p.direction;
    }
    EXPECT_EQ(0, plugin.VP_SetIOPortStatus(&record, 1, 1, 0));
    // Starting from -5 shows that the 0 was read back and was not left from before.
    long status = -5;
    plugin.VP_GetIOPortStatus(&record, 1, 1, &status);
    EXPECT_EQ(0, status);

    // All three pointers may be null. The call also switches processing on, so it has to come
    // before the check of VP_SetProcessActive with 0.
    EXPECT_EQ(0, plugin.VP_LocateDSP(&record, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, Alg().IsProcessActive()) << "a located plug-in is active";
    EXPECT_EQ(0, plugin.VP_SetProcessActive(&record, 0));
    EXPECT_EQ(0, Alg().IsProcessActive());
    EXPECT_EQ(0, plugin.VP_SetBypass(&record, 1));
    EXPECT_TRUE(Alg().IsBypassed());
    // A rate of 0 is refused with an error here, whereas VP_InitAlgToHardware carries on after the
    // same refusal.
    EXPECT_EQ(kAlgBadSampleRate, plugin.VP_ChangeSampleRate(&record, 0));
    EXPECT_EQ(0, plugin.VP_ChangeSampleRate(&record, 96000));
    EXPECT_EQ(96000, Alg().GetSampleRate());
}

// The tests only compare its address with the one the algorithm has stored.
long Callback(long, long, void*, void*, void*)
{
    return 0;
}

TEST_F(HostInterface, InitialisingToHardwareGoesOnPastARefusedSampleRate)
{
    ASSERT_EQ(0, plugin.VP_CreateInstance(&record));
    const long rateBefore = Alg().GetSampleRate();
    // The rate of 0 is refused and the old one stays, but the callback and its reference value 5
    // are still set and the result is 0.
    EXPECT_EQ(0, plugin.VP_InitAlgToHardware(&record, Callback, 5, 0)) << "only the last three steps stop it";
    EXPECT_EQ(rateBefore, Alg().GetSampleRate());
    EXPECT_EQ(&Callback, Alg().GetExecCallBack());
    EXPECT_EQ(5, Alg().GetlExecRefCon());
    // The reference value 7 differs from the 5 of the first call, so the second call is seen to
    // have replaced it.
    EXPECT_EQ(0, plugin.VP_InitAlgToHardware(&record, Callback, 7, 44100));
    EXPECT_EQ(&Callback, Alg().GetExecCallBack());
    EXPECT_EQ(7, Alg().GetlExecRefCon());
    EXPECT_EQ(44100, Alg().GetSampleRate());
    EXPECT_NE(nullptr, Alg().m_initialBuffers) << "the data was initialised";
}

TEST_F(HostInterface, TheProcessLockIsTheAlgorithmsProcessMutex)
{
    ASSERT_EQ(0, plugin.VP_CreateInstance(&record));
    // The attempt needs a thread of its own, because a mutex may let the thread that already holds
    // it in again and the lock would then seem free.
    auto tryFromAnotherThread = [this] {
        bool obtained = false;
        // Joined at once, so the result captured by reference is final before it is returned. The
        // mutex is released on the thread that obtained it.
        std::thread([&] {
            obtained = Alg().GetProcessSemaphoreIDPtr()->tryobtain();
            if (obtained)
                Alg().GetProcessSemaphoreIDPtr()->release();
        }).join();
        return obtained;
    };
    // True takes the lock and false gives it back. Both calls come from the same thread, as the
    // owner has to be the one that releases.
    EXPECT_EQ(0, plugin.VP_ProcessFunctionLock(&record, true));
    EXPECT_FALSE(tryFromAnotherThread());
    EXPECT_EQ(0, plugin.VP_ProcessFunctionLock(&record, false));
    EXPECT_TRUE(tryFromAnotherThread());
}

TEST_F(HostInterface, SetupCodesSelectSetupsAndTellTheGuiOnlyOfAChange)
{
    CreateWithGui();
    struct Step
    {
        const char* code;
        EPluginSetup active;
        bool guiTold;
    };
    // The steps build on each other: the second repeats the active setup, so the GUI is not told.
    // An unknown code and one in the wrong case, "seta", change nothing, and only the last step
    // switches back.
    const Step steps[] = {
        {"setB", eSetupB, true},
        {"setB", eSetupB, false},
        {"xxxx", eSetupB, false},
        {"seta", eSetupB, false},
        {"setA", eSetupA, true},
    };
    for (const Step& s : steps) {
        // Clears the marks of both setups, as the checks below look at both. Without this, the
        // mark from the first step would still be set in the second.
        Gui().PresetModifiedReset(static_cast<EPluginSetup>(-1));
        // The result is 0 for unknown codes too, so a host learns only from VP_GetActiveSetupType
        // whether its choice took effect.
        EXPECT_EQ(0, plugin.VP_SetActiveSetupType(&record, VFourCCValueOf(s.code))) << s.code;
        EXPECT_EQ(s.active, Alg().m_activeSetup) << s.code;
        EXPECT_EQ(s.guiTold, Gui().IsPresetModified(eSetupA)) << s.code;
        EXPECT_EQ(s.guiTold, Gui().IsPresetModified(eSetupB)) << s.code;
        VCFourCC code;
        EXPECT_EQ(0, plugin.VP_GetActiveSetupType(&record, &code));
        EXPECT_EQ(s.active == eSetupA ? VFourCCValue("setA") : VFourCCValue("setB"), code.value) << s.code;
    }

    // 5 is neither setup, so there is no code to report. The call fails and leaves the caller's
    // code as it was.
    Alg().m_activeSetup = static_cast<EPluginSetup>(5);
    VCFourCC untouched(VFourCCValue("none"));
    EXPECT_EQ(-1, plugin.VP_GetActiveSetupType(&record, &untouched));
    EXPECT_EQ(VFourCCValue("none"), untouched.value);
    // Puts a valid setup back before TearDown deletes the instance.
    Alg().m_activeSetup = eSetupA;
}

TEST_F(HostInterface, ChunksComeInAHostBlockAndAnEmptyOneAllocatesNothing)
{
    ASSERT_EQ(0, plugin.VP_CreateInstance(&record));
    ASSERT_EQ(0, plugin.VP_InitAlg(&record));
    unsigned long count = 0;
    EXPECT_EQ(0, plugin.VP_GetNumChunks(&record, &count));
    EXPECT_EQ(1ul, count);
    unsigned long expected = 0;
    EXPECT_EQ(0, plugin.VP_GetChunkSize(&record, &expected, false, 0));
    EXPECT_GT(expected, 0ul);

    void* bytes = nullptr;
    unsigned long size = 0;
    // The block is allocated by the call and belongs to the caller, who frees it with
    // DisposeVTPtr. The bytes are therefore copied into a string first.
    EXPECT_EQ(0, plugin.VP_GetChunk(&record, 0, &bytes, &size, false));
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(expected, size);
    const std::string chunk(static_cast<const char*>(bytes), size);
    VCMemUtils::DisposeVTPtr(bytes);
    // VP_SetChunk takes a writable pointer, so it is given a copy instead of the constant string.
    std::string copy = chunk;
    EXPECT_EQ(0, plugin.VP_SetChunk(&record, 0, &copy[0], static_cast<unsigned long>(copy.size())));

    // Any address that is not null will do as a mark. It is only compared, never read through.
    void* sentinel = &count;
    bytes = sentinel;
    size = 99;
    // There is one chunk, so index 1 is the first one refused. The size still becomes 0, but the
    // pointer stays, and the caller must not free it after this result.
    EXPECT_EQ(kChunkNoSuchChunk, plugin.VP_GetChunk(&record, 1, &bytes, &size, false));
    EXPECT_EQ(0ul, size);
    EXPECT_EQ(sentinel, bytes) << "an empty chunk leaves the out buffer alone";
    size = 99;
    EXPECT_EQ(kChunkNoSuchChunk, plugin.VP_GetChunkSize(&record, &size, false, 1));
    EXPECT_EQ(0ul, size);

    // VP_SaveToBuffer is told no length, so the buffer must already have the size that
    // VP_GetChunkSize reported.
    std::string setup(expected, '\0');
    EXPECT_EQ(0, plugin.VP_SaveToBuffer(&record, &setup[0], VCFourCC(VFourCCValue("setA"))));
    EXPECT_EQ(kChunkNoSuchChunk, plugin.VP_SaveToBuffer(&record, &setup[0], VCFourCC(VFourCCValue("setC"))));
}

TEST_F(HostInterface, ParametersMetersAndInformationAreForwarded)
{
    ASSERT_EQ(0, plugin.VP_CreateInstance(&record));
    ASSERT_EQ(0, plugin.VP_InitAlg(&record));
    // An address that is not null and is never read through, so the null found afterwards must
    // have been written by the call.
    BUFFER_HEADER* buffers = reinterpret_cast<BUFFER_HEADER*>(1);
    EXPECT_EQ(0, plugin.VP_UpdatePar(&record, 75, 2, &buffers));
    EXPECT_EQ(nullptr, buffers) << "no processing code: no coefficients";
    double state = -1.0;
    EXPECT_EQ(0, plugin.VP_GetParamState(&record, 75, &state));
    EXPECT_EQ(2.0, state);

    VorlaMeterInfo info;
    EXPECT_EQ(0, plugin.VP_MetersGetInfo(&record, 0, &info));
    EXPECT_EQ(kMeterNoSuchMeter, plugin.VP_MetersGetInfo(&record, 1000, &info));
    double level = 0.0;
    long clipped = 0;
    EXPECT_EQ(0, plugin.VP_MetersGetValue(&record, 0, &level, &clipped));
    EXPECT_EQ(0, plugin.VP_MetersResetClip(&record, 0));

    long value = 0;
    EXPECT_EQ(0, plugin.VP_GetPluginInfo(&record, kPluginInfoNumParams, 0, &value));
    EXPECT_EQ(138, value);
    EXPECT_EQ(kPluginInfoUnknown, plugin.VP_GetPluginInfo(&record, VFourCCValue("what"), 0, &value));
    // The name is passed with its length, 4, which leaves out the terminating null.
    char name[] = "Loud";
    EXPECT_EQ(0, plugin.VP_SetPluginInfo(&record, kPluginInfoSetupName, eSetupB, 4, name));
    EXPECT_EQ("Loud", Alg().GetSetupName(eSetupB));
}

TEST_F(HostInterface, IdleSkipsTheAlgorithmWhileTheWindowCannotBeSeenButTheGuiStillRuns)
{
    CreateWithGui();
    // The algorithm's idle clears this mark, which makes it the sign of whether that idle ran.
    sCONTROL_PARAM& marked = Alg().m_params[75];
    struct Case
    {
        const char* what;
        int show;
        bool algorithmIdles;
    };
    // A minimised window still counts as visible to IsWindowVisible, so it is a case of its own
    // beside the hidden one.
    const Case cases[] = {
        {"hidden", SW_HIDE, false},
        {"minimised", SW_MINIMIZE, false},
        {"shown", SW_SHOWNORMAL, true},
    };
    for (const Case& c : cases) {
        ShowWindow(host.top, c.show);
        record.m_idleHasRun = 0;
        // The mark and the refresh are set again in each round, since the idle of the round before
        // may have cleared them.
        marked.m_changeMark = eChangeMarkRedraw;
        const VURect<short> area(0, 0, 10, 10);
        ASSERT_EQ(0, plugin.VP_SetRefresh(&record, &area)) << c.what;
        EXPECT_EQ(0, plugin.VP_DoIdle(&record)) << c.what;
        EXPECT_EQ(1, record.m_idleHasRun) << c.what;
        EXPECT_EQ(c.algorithmIdles, Gui().IsVisible()) << c.what;
        EXPECT_EQ(c.algorithmIdles ? eChangeMarkNone : eChangeMarkRedraw, marked.m_changeMark) << c.what;
        // The pending refresh is gone in all three cases, so the GUI's idle ran even where the
        // algorithm's was skipped.
        EXPECT_FALSE(Gui().NeedRefresh()) << "the GUI's idle ran: " << c.what;
    }
}

TEST_F(HostInterface, RefreshWaitsForTheDrawingContextAndTranslationFillsTheWholeBuffer)
{
    ASSERT_EQ(0, plugin.VP_CreateInstance(&record));
    ASSERT_EQ(0, plugin.VP_CreateGUI(&record));
    ASSERT_EQ(0, plugin.VP_InitGUI(&record));
    const VURect<short> area(0, 0, 10, 10);
    EXPECT_EQ(-3500, plugin.VP_SetRefresh(&record, &area));
    // The missing window is noticed before the missing rectangle: null gives -3500 here, but 0
    // once the window is set.
    EXPECT_EQ(-3500, plugin.VP_SetRefresh(&record, nullptr));
    EXPECT_FALSE(Gui().NeedRefresh());
    ASSERT_EQ(0, plugin.VP_SetWindow(&record));
    // No rectangle: answered as a null out-pointer is, nothing read.
    EXPECT_EQ(0, plugin.VP_SetRefresh(&record, nullptr));
    EXPECT_EQ(0, plugin.VP_SetRefresh(&record, &area));
    EXPECT_TRUE(Gui().NeedRefresh());

    // A controller past the last one.
    const unsigned long none = Gui().GetNumControllers();
    char text[8];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(kGuiNoSuchControl, plugin.VP_TranslateController(&record, none, 1.0, text, sizeof text));
    // All eight bytes are cleared although the index is refused, so the host never reads old text.
    // With a length of 0, as below, not even the first byte may be written.
    EXPECT_EQ(std::string(sizeof text, '\0'), std::string(text, sizeof text));
    std::memset(text, 'x', sizeof text);
    plugin.VP_TranslateController(&record, none, 1.0, text, 0);
    EXPECT_EQ('x', text[0]);
    char* name = text;
    EXPECT_EQ(kGuiNoSuchControl, plugin.VP_GetControlNameOfLength(&record, none, sizeof text, &name));
    EXPECT_EQ(kGuiNoSuchControl, plugin.VP_SetControllerValue(&record, none, 0.5));
}

TEST_F(HostInterface, APressOfButtonTwoReachesNoControlAndOthersReachTheFramework)
{
    CreateWithGui();
    VCEventData press;
    press.SetWhere(10, 10);
    // The press is answered with 0 like any other, so only the missing mouse tracking shows that
    // it went no further.
    press.GetMouseButtonPressed()[eMouseButtonOther] = true;
    EXPECT_EQ(0, plugin.VP_DoMouseDown(&record, &press));
    EXPECT_FALSE(Gui().IsTrackingMouse());
    VCEventData left;
    left.GetMouseButtonPressed()[eMouseButtonLeft] = true;
    EXPECT_EQ(0, plugin.VP_DoMouseDown(&record, &left));
    EXPECT_TRUE(Gui().IsTrackingMouse());
    // The event of the withheld press is used again: the button matters only when it goes down,
    // not for moves.
    EXPECT_EQ(0, plugin.VP_DoMouseMove(&record, &press)) << "moves are not kept away";
    EXPECT_EQ(0, plugin.VP_DoMouseUp(&record, &left));
    EXPECT_FALSE(Gui().IsTrackingMouse());
    // Starts as true so that the false must come from the call, which reports the key as not
    // handled.
    bool handled = true;
    EXPECT_EQ(0, plugin.VP_DoKeyDown(&record, &left, &handled));
    EXPECT_FALSE(handled);
    EXPECT_EQ(0, plugin.VP_DoMouseWheel(&record, &left));
}

} // namespace
