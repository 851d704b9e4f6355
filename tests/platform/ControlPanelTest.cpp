/*
 * Checks launching the control panel, the folder lookups behind it and a few registry helpers
 * against real windows, events and registry keys. LaunchControlPanel works from the folder that
 * SetCplDirectory stored; when a start from it fails, a message goes to a control panel window
 * instead, and ControlPanelWindow counts those messages for the tests. The stored folder is shared
 * state, so the fixture removes it before and after each of its tests. The other tests write under
 * HKEY_LOCAL_MACHINE and need the rights to do so.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ControlPanel.h"
#include "ControlPanelWindow.h"
#include "Handles.h"
#include "ProgramFolder.h"

namespace {

class ControlPanelLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitCplNotifyMessage();
        ASSERT_NE(0u, g_cplNotifyMessage);
        RemoveCplDirectory();
    }
    void TearDown() override { RemoveCplDirectory(); }
};

TEST_F(ControlPanelLaunch, WithoutFolderMode0FailsAndMode2StillMessages)
{
    ControlPanelWindow panel;
    // The window already exists, so the failure comes from the absent folder: mode 0 turns to the
    // window after a failed start, not when no folder is stored.
    EXPECT_FALSE(LaunchControlPanel(0));
    EXPECT_EQ(0, panel.Received());
    EXPECT_TRUE(LaunchControlPanel(2));
    EXPECT_EQ(1, panel.Received());
    EXPECT_FALSE(LaunchControlPanel(1));
    EXPECT_EQ(1, panel.Received());
}

TEST_F(ControlPanelLaunch, StartsTheControlApplicationFromTheFolder)
{
    // Created before the launch so the started program finds the named event; manual reset keeps
    // it signalled until the wait sees it.
    UniqueHandle started(CreateEventA(nullptr, TRUE, FALSE, "OxilAudioControlStarted"));
    ASSERT_TRUE(started);
    SetCplDirectory(ProgramFolder());
    ControlPanelWindow panel;
    EXPECT_TRUE(LaunchControlPanel(0));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(started.get(), 20000));
    EXPECT_EQ(0, panel.Received());
}

TEST_F(ControlPanelLaunch, FailedStartMessagesTheControlPanelInstead)
{
    SetCplDirectory("C:\\no\\such\\folder");
    EXPECT_FALSE(LaunchControlPanel(0)) << "no control panel window: nobody to ask";
    ControlPanelWindow panel;
    EXPECT_TRUE(LaunchControlPanel(0));
    EXPECT_EQ(1, panel.Received());

    // A path that does not fit in 259 characters is a failed start too.
    SetCplDirectory("C:\\" + std::string(240, 'f'));
    // The folder is 243 characters, 244 with a backslash, so it is still accepted; adding the
    // program's file name is what passes the limit.
    EXPECT_TRUE(LaunchControlPanel(0));
    EXPECT_EQ(2, panel.Received());
}

TEST_F(ControlPanelLaunch, FolderHasItsBackslashAndTooLongValuesCountAsEmpty)
{
    char folder[MAX_PATH] = "untouched";
    GetVendorCplDirectory(0, folder);
    EXPECT_STREQ("untouched", folder);

    SetCplDirectory("C:\\Cpl");
    GetVendorCplDirectory(1, folder);
    EXPECT_STREQ("untouched", folder);
    GetVendorCplDirectory(0, folder);
    EXPECT_STREQ("C:\\Cpl\\", folder);

    char viaKind[MAX_PATH] = "";
    GetControlPanelFolder(2, 1, viaKind);
    EXPECT_STREQ("C:\\Cpl\\", viaKind);
    char programFiles[MAX_PATH] = "";
    GetControlPanelFolder(0, 0, programFiles);
    const std::string text = programFiles;
    // Guards the subtraction below: with a shorter path the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GT(text.size(), std::strlen("\\Volquin\\OxilAudio\\"));
    EXPECT_EQ("\\Volquin\\OxilAudio\\", text.substr(text.size() - std::strlen("\\Volquin\\OxilAudio\\")));
    char none[MAX_PATH] = "same";
    GetControlPanelFolder(1, 0, none);
    GetControlPanelFolder(0, 5, none);
    EXPECT_STREQ("same", none);

    // 259 characters leave no room for the backslash.
    SetCplDirectory(std::string(259, 'x'));
    char full[MAX_PATH] = "kept";
    // With backslash and terminator the value would need 261 bytes, one more than MAX_PATH.
    GetVendorCplDirectory(0, full);
    EXPECT_STREQ("kept", full);
}

// An ASSERT here leaves just this helper, not the calling test. The same four bytes are written
// whatever the type, so the REG_BINARY value can be refused for its type alone.
void WriteGuiType(const char* path, DWORD type, DWORD value)
{
    UniqueKey key;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr));
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetValueExA(key.get(), "OxilAudioGUIType", 0, type, reinterpret_cast<const BYTE*>(&value), 4));
}

TEST(GuiTypeCode, DwordOnlyLeastSignificantByteFirst)
{
    const char* first = "SOFTWARE\\Vorla Audio\\OxilAudio\\General";
    const char* second = "Software\\Volquin";
    BYTE b[4] = {9, 9, 9, 9};
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, first);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, second);
    EXPECT_FALSE(ReadGuiTypeCode(&b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(9, b[0]);

    WriteGuiType(first, REG_BINARY, 0x04030201);  // not a DWORD: not taken
    WriteGuiType(second, REG_DWORD, 0x44332211);
    // The first key holds the wrong type, so the search goes on to the second: 0x44332211 gives
    // 0x11 in b[0] and 0x44 in b[3].
    ASSERT_TRUE(ReadGuiTypeCode(&b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(0x11, b[0]);
    EXPECT_EQ(0x22, b[1]);
    EXPECT_EQ(0x33, b[2]);
    EXPECT_EQ(0x44, b[3]);

    // Both keys now hold a DWORD, and the first one wins.
    WriteGuiType(first, REG_DWORD, 0x0A0B0C0D);
    ASSERT_TRUE(ReadGuiTypeCode(&b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(0x0D, b[0]);
    EXPECT_EQ(0x0A, b[3]);
}

TEST(ShowTab, WritesOneBinaryByte)
{
    UniqueKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ShowTabTest", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, key.put(), nullptr));
    ASSERT_EQ(ERROR_SUCCESS, WriteShowTabValue(key.get(), 7));
    // Room for four bytes, so the size reported back shows that just one was stored.
    BYTE value[4] = {};
    DWORD type = 0, size = sizeof(value);
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(key.get(), "ShowOXTab", nullptr, &type, value, &size));
    EXPECT_EQ(DWORD(REG_BINARY), type);
    EXPECT_EQ(1u, size);
    EXPECT_EQ(7, value[0]);
    EXPECT_TRUE(IsProcessor64());
}

} // namespace
