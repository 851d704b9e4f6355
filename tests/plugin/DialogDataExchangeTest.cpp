// The dialog data exchange on a real dialog made from the test's own template: every operation
// to the control and back, checked against what the control itself reports.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "DialogDataExchange.h"
#include "DialogDataExchangeIds.h"
#include "GenericWindow.h"

namespace {

// A modeless dialog of the test's template, bound to its CGenericWindow like DoModal's.
class ExchangeDialog : public ::testing::Test
{
protected:
    // The track bar and the IP address control come from the common controls library. Their window
    // classes must be registered before a dialog that contains them is created, or its creation
    // fails.
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES | ICC_INTERNET_CLASSES};
        InitCommonControlsEx(&classes);
    }
    void SetUp() override
    {
        // The address of the fixture's dialog object travels as the creation parameter. Success is
        // judged by the window handle stored in that object, not by the return value, because
        // everything below reaches the controls through that handle.
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_EXCHANGE), nullptr,
                           &CGenericWindow::StaticProc, reinterpret_cast<LPARAM>(&dialog));
        ASSERT_NE(nullptr, dialog.m_window);
        // The items are in alphabetical order, so their indexes are 0 to 3 whether or not a
        // control sorts them. Beta and Bravo share their first letter for the prefix searches.
        for (const char* item : {"Alpha", "Beta", "Bravo", "Gamma"}) {
            SendMessageA(Item(IDC_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendMessageA(Item(IDC_COMBO), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
    }
    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp has failed, and then there may be no
        // window to destroy.
        if (dialog.m_window != nullptr)
            DestroyWindow(dialog.m_window);
    }

    HWND Item(int id) const { return GetDlgItem(dialog.m_window, id); }
    std::string Text(int id) const
    {
        // Holds 511 characters and the terminator; a longer control text would come back cut.
        char text[512] = {};
        GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    void SetText(int id, const std::string& text) { SetWindowTextA(Item(id), text.c_str()); }
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(Item(id), message, wParam, lParam);
    }

    CGenericWindow dialog;
};

// One number type: its text in the control and the value read back.
template <typename T>
struct NumberCase
{
    const char* what;
    // The bool is the direction: false writes the variable to the control, true reads the control
    // into the variable.
    bool (*exchange)(CGenericWindow&, bool, int, T&);
    T toControl;
    const char* shown;
    const char* typed;
    T read;
};

// Takes each row through a write, a read, three unreadable texts and a missing control. One
// variable serves the whole row, so every later check also shows whether an earlier or failed
// exchange disturbed it.
template <typename T>
void CheckNumbers(CGenericWindow& dialog, std::initializer_list<NumberCase<T>> cases)
{
    const HWND edit = GetDlgItem(dialog.m_window, IDC_TEXT);
    for (const NumberCase<T>& c : cases) {
        T value = c.toControl;
        EXPECT_TRUE(c.exchange(dialog, false, IDC_TEXT, value)) << c.what;
        char text[128] = {};
        GetWindowTextA(edit, text, sizeof text);
        EXPECT_STREQ(c.shown, text) << c.what;

        SetWindowTextA(edit, c.typed);
        // The variable still holds the value written before, and each row reads back a different
        // one, so a read that stored nothing would show.
        EXPECT_TRUE(c.exchange(dialog, true, IDC_TEXT, value)) << c.what;
        EXPECT_EQ(c.read, value) << c.what;

        // A text that does not read as a number leaves the variable as it was.
        for (const char* notANumber : {"", "abc", "-"}) {
            SetWindowTextA(edit, notANumber);
            EXPECT_FALSE(c.exchange(dialog, true, IDC_TEXT, value)) << c.what << " '" << notANumber << "'";
            EXPECT_EQ(c.read, value) << c.what << " '" << notANumber << "'";
        }
        // A control that does not exist fails in both directions, and the variable keeps the last
        // value read.
        EXPECT_FALSE(c.exchange(dialog, true, IDC_MISSING, value)) << c.what;
        EXPECT_FALSE(c.exchange(dialog, false, IDC_MISSING, value)) << c.what;
        EXPECT_EQ(c.read, value) << c.what;
    }
}

TEST_F(ExchangeDialog, NumbersGoToTheControlByTheirFormatAndComeBackScanned)
{
    // The second row types 300, which does not fit a byte: 300 - 256 = 44 is what remains.
    CheckNumbers<uint8_t>(dialog, {{"byte", ExchangeByte, 200, "200", "17", 17},
                                   {"byte keeps the low 8 bits of what it scans", ExchangeByte, 0, "0", "300", 44}});
    CheckNumbers<int16_t>(dialog, {{"short", ExchangeShort, -32768, "-32768", "12345", 12345}});
    // The lowest int is written as a difference because 2147483648 alone does not fit an int. The
    // typed text shows that a leading blank is skipped and that scanning stops at the first
    // character that is no digit.
    CheckNumbers<int32_t>(dialog, {{"int", ExchangeInt, -2147483647 - 1, "-2147483648", " 42x", 42}});
    CheckNumbers<uint32_t>(dialog, {{"unsigned int", ExchangeUInt, 4294967295u, "4294967295", "7", 7}});
    CheckNumbers<long>(dialog, {{"long", ExchangeLong, -5, "-5", "2147483647", 2147483647L}});
    CheckNumbers<unsigned long>(dialog, {{"unsigned long", ExchangeULong, 3000000000ul, "3000000000", "9", 9}});
    CheckNumbers<int64_t>(dialog, {{"64-bit", ExchangeInt64, INT64_MIN, "-9223372036854775808",
                                    "9223372036854775807", INT64_MAX}});
    CheckNumbers<uint64_t>(dialog, {{"unsigned 64-bit", ExchangeUInt64, UINT64_MAX, "18446744073709551615",
                                     "12345678901234", 12345678901234ull}});
}

TEST_F(ExchangeDialog, AFormattedTextIsCutTo63CharactersEitherWay)
{
    EXPECT_TRUE(ExchangeTextWithFormat(dialog, false, IDC_TEXT, "%d,%s", 3, "four"));
    EXPECT_EQ("3,four", Text(IDC_TEXT));
    // The cut is silent: 100 characters go in, 63 arrive, and the call still reports success.
    EXPECT_TRUE(ExchangeTextWithFormat(dialog, false, IDC_TEXT, "%s", std::string(100, 'x').c_str()));
    EXPECT_EQ(std::string(63, 'x'), Text(IDC_TEXT));

    int first = 0, second = 0;
    SetText(IDC_TEXT, "5,6");
    EXPECT_TRUE(ExchangeTextWithFormat(dialog, true, IDC_TEXT, "%d,%d", &first, &second));
    EXPECT_EQ(5, first);
    EXPECT_EQ(6, second);
    // The 63rd character is the last one read: "12345" from position 62 on scans as 1.
    SetText(IDC_TEXT, std::string(62, ' ') + "12345");
    EXPECT_TRUE(ExchangeTextWithFormat(dialog, true, IDC_TEXT, "%d", &first));
    EXPECT_EQ(1, first);
}

TEST_F(ExchangeDialog, StringsAndTextBuffersStayWithinTheirSizes)
{
    // Lengths of 300 and 400 show that whole strings are not bound by the 63 characters of a
    // formatted text, and that the string grows to what the control holds.
    std::string value = std::string(300, 'y');
    EXPECT_TRUE(ExchangeString(dialog, false, IDC_TEXT, value));
    EXPECT_EQ(value, Text(IDC_TEXT));
    SetText(IDC_TEXT, std::string(400, 'z'));
    EXPECT_TRUE(ExchangeString(dialog, true, IDC_TEXT, value));
    EXPECT_EQ(std::string(400, 'z'), value);

    // A buffer without a terminator shows exactly its size.
    char unterminated[6] = {'a', 'b', 'c', 'd', '!', '!'};
    // The two exclamation marks lie beyond the given size of 4 and must not reach the control.
    EXPECT_TRUE(ExchangeTextBuffer(dialog, false, IDC_TEXT, unterminated, 4));
    EXPECT_EQ("abcd", Text(IDC_TEXT));

    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    SetText(IDC_TEXT, "hello");
    // When reading, the size includes the terminator: of 4 bytes, three take "hel" and the last
    // ends the string. The mark at index 4 must survive, which shows that nothing is written past
    // the size.
    EXPECT_TRUE(ExchangeTextBuffer(dialog, true, IDC_TEXT, buffer, 4));
    EXPECT_STREQ("hel", buffer);
    EXPECT_EQ('#', buffer[4]);
    // A size of zero has no room even for the terminator, so it is refused, as is a null buffer.
    EXPECT_FALSE(ExchangeTextBuffer(dialog, true, IDC_TEXT, buffer, 0));
    EXPECT_FALSE(ExchangeTextBuffer(dialog, true, IDC_TEXT, nullptr, 4));
}

// Counts the WM_SETTEXT messages that reach the edit control.
int g_setTexts = 0;
// The control's own procedure, kept so that the counting one can pass every message on and the
// test can put it back at its end.
WNDPROC g_editProc = nullptr;
// Counts before forwarding, and forwards everything, so the control behaves as usual while it is
// watched.
LRESULT CALLBACK CountingEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        ++g_setTexts;
    return CallWindowProcA(g_editProc, window, message, wParam, lParam);
}

TEST_F(ExchangeDialog, ATextTheControlShowsAlreadyIsNotSetAgain)
{
    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Item(IDC_TEXT), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingEditProc)));
    struct Case
    {
        const char* what;
        std::string shown;
        std::string text;
        int sets;
    };
    // Equality is recognised up to 256 characters: 256 equal ones cause no message, 257 equal ones
    // are set again. The last row shows that a matching beginning is not enough, since the control
    // holds 300 characters and must end with 256.
    const Case cases[] = {
        {"the same text", "same", "same", 0},
        {"another text", "same", "other", 1},
        {"another case", "same", "SAME", 1},
        {"the same 256 characters", std::string(256, 'q'), std::string(256, 'q'), 0},
        {"the same 257 characters are set anyway", std::string(257, 'q'), std::string(257, 'q'), 1},
        {"the first 256 of a longer text shown", std::string(300, 'q'), std::string(256, 'q'), 1},
    };
    for (const Case& c : cases) {
        SetText(IDC_TEXT, c.shown);
        // Preparing the shown text sends the same message, so the count starts again only after
        // it.
        g_setTexts = 0;
        SetWindowTextIfChanged(Item(IDC_TEXT), c.text.c_str());
        EXPECT_EQ(c.sets, g_setTexts) << c.what;
        EXPECT_EQ(c.text, Text(IDC_TEXT)) << c.what;
    }
    // Done before the fixture destroys the window, so that the counting procedure is in place for
    // this test alone.
    SetWindowLongPtrA(Item(IDC_TEXT), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_editProc));
}

TEST_F(ExchangeDialog, ACheckBoxTakesItsThreeStatesAndAnyOtherValueAsUnchecked)
{
    const struct
    {
        int32_t value;
        // What the variable holds after the write. The exchange corrects the variable too: 5 goes
        // in and 0 comes back.
        int32_t kept;
        LRESULT check;
    } cases[] = {{1, 1, BST_CHECKED}, {2, 2, BST_INDETERMINATE}, {0, 0, BST_UNCHECKED},
                 {5, 0, BST_UNCHECKED}, {-1, 0, BST_UNCHECKED}};
    for (const auto& c : cases) {
        // Starting from the checked state makes an ignored write visible in every row but the
        // first.
        Send(IDC_CHECK, BM_SETCHECK, BST_CHECKED);
        int32_t value = c.value;
        EXPECT_TRUE(ExchangeCheck(dialog, false, IDC_CHECK, value)) << c.value;
        EXPECT_EQ(c.kept, value) << c.value;
        EXPECT_EQ(c.check, Send(IDC_CHECK, BM_GETCHECK)) << c.value;
    }
    for (WPARAM state : {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE}) {
        Send(IDC_CHECK, BM_SETCHECK, state);
        // Not one of the three states, so a read that stored nothing would be noticed.
        int32_t value = -7;
        EXPECT_TRUE(ExchangeCheck(dialog, true, IDC_CHECK, value));
        EXPECT_EQ(static_cast<int32_t>(state), value);
    }
}

TEST_F(ExchangeDialog, ARadioGroupCountsItsButtonsUpToTheNextGroup)
{
    // The ids are not consecutive: 112 lies between the second and the third button and is not
    // counted. Position 2 must therefore select 113.
    const int buttons[] = {IDC_RADIO_ONE, IDC_RADIO_TWO, IDC_RADIO_THREE};
    // Checked beforehand, because a walk that ran past the end of the group would clear it.
    Send(IDC_RADIO_NEXT_GROUP, BM_SETCHECK, BST_CHECKED);
    // Both ends lie outside the three buttons: -1 and 3 clear the whole group, and an empty group
    // reads back as -1.
    for (int32_t position = -1; position <= 3; ++position) {
        int32_t value = position;
        EXPECT_TRUE(ExchangeRadio(dialog, false, IDC_RADIO_ONE, value));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == position ? BST_CHECKED : BST_UNCHECKED, Send(buttons[i], BM_GETCHECK))
                << "position " << position << ", button " << i;
        // The next group is not part of this one.
        EXPECT_EQ(BST_CHECKED, Send(IDC_RADIO_NEXT_GROUP, BM_GETCHECK)) << position;

        value = 99;
        EXPECT_TRUE(ExchangeRadio(dialog, true, IDC_RADIO_ONE, value));
        EXPECT_EQ(position >= 0 && position < 3 ? position : -1, value) << position;
    }
}

TEST_F(ExchangeDialog, ListBoxesSelectByPrefixOrExactTextAndByIndex)
{
    // Two items begin with this letter; the search selects the first of them, Beta at index 1.
    std::string text = "B";
    EXPECT_TRUE(ExchangeListBoxString(dialog, false, IDC_LIST, text));
    EXPECT_EQ(1, Send(IDC_LIST, LB_GETCURSEL));
    text.clear();
    EXPECT_TRUE(ExchangeListBoxString(dialog, true, IDC_LIST, text));
    EXPECT_EQ("Beta", text);

    text = "Br";  // no item is exactly this: the selection stays
    EXPECT_TRUE(ExchangeListBoxStringExact(dialog, false, IDC_LIST, text));
    EXPECT_EQ(1, Send(IDC_LIST, LB_GETCURSEL));
    text = "bravo";  // the exact search ignores case
    EXPECT_TRUE(ExchangeListBoxStringExact(dialog, false, IDC_LIST, text));
    EXPECT_EQ(2, Send(IDC_LIST, LB_GETCURSEL));
    EXPECT_TRUE(ExchangeListBoxStringExact(dialog, true, IDC_LIST, text));
    EXPECT_EQ("Bravo", text);

    int32_t index = 3;
    EXPECT_TRUE(ExchangeListBoxIndex(dialog, false, IDC_LIST, index));
    EXPECT_EQ(3, Send(IDC_LIST, LB_GETCURSEL));
    // The selection changes behind the variable's back, so the 0 read next cannot be the 3 written
    // before.
    Send(IDC_LIST, LB_SETCURSEL, 0);
    EXPECT_TRUE(ExchangeListBoxIndex(dialog, true, IDC_LIST, index));
    EXPECT_EQ(0, index);

    // An index of -1 removes the selection. Reading then still succeeds, but empties the string
    // instead of keeping its old text, and gives LB_ERR as the index.
    Send(IDC_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1));
    text = "left over";
    EXPECT_TRUE(ExchangeListBoxString(dialog, true, IDC_LIST, text));
    EXPECT_EQ("", text);
    EXPECT_TRUE(ExchangeListBoxIndex(dialog, true, IDC_LIST, index));
    EXPECT_EQ(LB_ERR, index);
}

TEST_F(ExchangeDialog, ComboBoxesSelectAnItemOrShowTheTextItself)
{
    std::string text = "Ga";
    EXPECT_TRUE(ExchangeComboBoxString(dialog, false, IDC_COMBO, text));
    EXPECT_EQ(3, Send(IDC_COMBO, CB_GETCURSEL));
    EXPECT_EQ("Gamma", Text(IDC_COMBO));
    // No item begins with this, so the text itself goes into the edit part of the combo box.
    text = "Zulu";
    EXPECT_TRUE(ExchangeComboBoxString(dialog, false, IDC_COMBO, text));
    EXPECT_EQ("Zulu", Text(IDC_COMBO));
    text.clear();
    EXPECT_TRUE(ExchangeComboBoxString(dialog, true, IDC_COMBO, text));
    EXPECT_EQ("Zulu", text);

    // The beginning of Gamma, but not the whole item: the exact search does not complete it and
    // the text is shown as given.
    text = "Gam";
    EXPECT_TRUE(ExchangeComboBoxStringExact(dialog, false, IDC_COMBO, text));
    EXPECT_EQ("Gam", Text(IDC_COMBO));
    text = "Beta";
    EXPECT_TRUE(ExchangeComboBoxStringExact(dialog, false, IDC_COMBO, text));
    EXPECT_EQ(1, Send(IDC_COMBO, CB_GETCURSEL));
    EXPECT_EQ("Beta", Text(IDC_COMBO));
    SetText(IDC_COMBO, std::string(300, 'c'));
    EXPECT_TRUE(ExchangeComboBoxStringExact(dialog, true, IDC_COMBO, text));
    EXPECT_EQ(std::string(300, 'c'), text);

    int32_t index = 2;
    EXPECT_TRUE(ExchangeComboBoxIndex(dialog, false, IDC_COMBO, index));
    EXPECT_EQ(2, Send(IDC_COMBO, CB_GETCURSEL));
    Send(IDC_COMBO, CB_SETCURSEL, 0);
    EXPECT_TRUE(ExchangeComboBoxIndex(dialog, true, IDC_COMBO, index));
    EXPECT_EQ(0, index);
}

TEST_F(ExchangeDialog, ScrollBarTrackBarAndAddressTakeTheirValues)
{
    // The ranges come first because both controls hold a position within their range; the
    // positions used below all lie inside.
    SetScrollRange(Item(IDC_SCROLL), SB_CTL, 0, 100, FALSE);
    Send(IDC_TRACK, TBM_SETRANGE, TRUE, MAKELPARAM(0, 50));
    int32_t position = 40;
    EXPECT_TRUE(ExchangeScrollPos(dialog, false, IDC_SCROLL, position));
    EXPECT_EQ(40, GetScrollPos(Item(IDC_SCROLL), SB_CTL));
    SetScrollPos(Item(IDC_SCROLL), SB_CTL, 70, FALSE);
    EXPECT_TRUE(ExchangeScrollPos(dialog, true, IDC_SCROLL, position));
    EXPECT_EQ(70, position);

    position = 25;
    EXPECT_TRUE(ExchangeTrackBarPos(dialog, false, IDC_TRACK, position));
    EXPECT_EQ(25, Send(IDC_TRACK, TBM_GETPOS));
    Send(IDC_TRACK, TBM_SETPOS, TRUE, 12);
    EXPECT_TRUE(ExchangeTrackBarPos(dialog, true, IDC_TRACK, position));
    EXPECT_EQ(12, position);

    uint32_t address = MAKEIPADDRESS(192, 168, 0, 1);
    EXPECT_TRUE(ExchangeIPAddress(dialog, false, IDC_ADDRESS, address));
    DWORD shown = 0;
    Send(IDC_ADDRESS, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(MAKEIPADDRESS(192, 168, 0, 1), shown);
    Send(IDC_ADDRESS, IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 1, 2, 3));
    EXPECT_TRUE(ExchangeIPAddress(dialog, true, IDC_ADDRESS, address));
    EXPECT_EQ(MAKEIPADDRESS(10, 1, 2, 3), address);

    EXPECT_FALSE(ExchangeIPAddress(dialog, true, IDC_MISSING, address));
    EXPECT_EQ(MAKEIPADDRESS(10, 1, 2, 3), address);
}

} // namespace
