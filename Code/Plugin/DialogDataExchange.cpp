/*
 * Moves values between variables and the controls of a dialog, in the direction the save flag
 * gives: true reads the control into the variable, false writes the variable to the control. The
 * exchange functions look the control up by its id and return false when the dialog has no window
 * or no such control. Numbers go through a scanf and printf pair sharing one format, while most
 * other kinds hand a read and a write call to ExchangeWith. Texts mostly reach a control through
 * SetWindowTextIfChanged, which leaves an equal text alone.
 */
#include "DialogDataExchange.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFormattedTextSize = 64;      // a number's text, with its terminator
constexpr size_t kLongestComparedText = 256;  // longer texts are set without comparing
constexpr size_t kComboTextBuffer = 256;

HWND Control(const CGenericWindow& dialog, int id)
{
    return dialog.m_window != nullptr ? GetDlgItem(dialog.m_window, id) : nullptr;
}

// The control's whole text, read into a buffer of at least minimumBuffer bytes.
std::string WindowText(HWND control, size_t minimumBuffer = 0)
{
    const int length = std::max(GetWindowTextLengthA(control), 0);
    // The reported length leaves out the terminator and may be larger than the real text, hence
    // the extra byte here and the trimming at the terminator below.
    std::string text(std::max(static_cast<size_t>(length) + 1, minimumBuffer), '\0');
    GetWindowTextA(control, &text[0], static_cast<int>(text.size()));
    text.resize(strnlen(text.data(), text.size()));
    return text;
}

// The arguments must suit the direction: addresses to fill when saving, plain values when writing.
// Either way the text is cut to 63 characters.
bool ExchangeFormattedV(HWND control, bool save, const char* format, va_list args)
{
    char text[kFormattedTextSize] = {};
    if (save) {
        GetWindowTextA(control, text, sizeof text);
        // EOF for an empty text, 0 when the text does not read: nothing was assigned then.
        return vsscanf(text, format, args) > 0;
    }
    if (vsnprintf(text, sizeof text, format, args) < 0)
        return false;
    SetWindowTextIfChanged(control, text);
    return true;
}

// Turns the argument list into the va_list that ExchangeFormattedV takes, so that ExchangeNumber
// can pass an address or a value.
bool ExchangeFormatted(HWND control, bool save, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool exchanged = ExchangeFormattedV(control, save, format, args);
    va_end(args);
    return exchanged;
}

// To the control the value itself goes through the format, from the control its address.
template <typename T>
bool ExchangeNumber(CGenericWindow& dialog, bool save, int id, const char* format, T& value)
{
    const HWND control = Control(dialog, id);
    if (control == nullptr)
        return false;
    return save ? ExchangeFormatted(control, true, format, &value) : ExchangeFormatted(control, false, format, value);
}

// The radio buttons of the group that starts at first, with their positions among them: first
// and the siblings after it, up to the next window that starts a group.
template <typename Visit>
void ForEachRadioOfGroup(HWND first, Visit visit)
{
    // Only radio buttons are counted: in a group of radio, label, radio the two buttons get
    // positions 0 and 1.
    int position = 0;
    for (HWND each = first; each != nullptr; each = GetWindow(each, GW_HWNDNEXT)) {
        // The first button normally carries WS_GROUP itself, so it must not end its own group.
        if (each != first && (GetWindowLongA(each, GWL_STYLE) & WS_GROUP) != 0)
            break;
        // The control is asked what it is, so other siblings inside the group are passed over
        // without taking a position.
        if ((SendMessageA(each, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0)
            visit(each, position++);
    }
}

// The selected item's text; empty when nothing is selected.
std::string ListBoxSelection(HWND control)
{
    const LRESULT index = SendMessageA(control, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return std::string();
    const LRESULT length = SendMessageA(control, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR || length < 0)
        return std::string();
    // LB_GETTEXT writes a terminator that LB_GETTEXTLEN does not count, so the buffer needs one
    // byte more.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    if (SendMessageA(control, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0])) == LB_ERR)
        return std::string();
    text.resize(strnlen(text.data(), text.size()));
    return text;
}

// A value the control keeps, read with one call and written with another.
template <typename T, typename Read, typename Write>
bool ExchangeWith(CGenericWindow& dialog, bool save, int id, T& value, Read read, Write write)
{
    // The result tells only that the control was found, not that its messages succeeded. The write
    // call gets the caller's variable itself and may correct it, as ExchangeCheck does.
    const HWND control = Control(dialog, id);
    if (control == nullptr)
        return false;
    if (save)
        value = static_cast<T>(read(control));
    else
        write(control, value);
    return true;
}

std::string ComboText(HWND control)
{
    return WindowText(control, kComboTextBuffer);
}

void SetText(HWND control, const std::string& text)
{
    SetWindowTextIfChanged(control, text.c_str());
}

} // namespace

void SetWindowTextIfChanged(HWND control, const char* text)
{
    // A null text counts as an empty one. Leaving an equal text alone spares the control a
    // repaint, and an edit control a change notification and the loss of its caret position.
    if (text == nullptr)
        text = "";
    if (std::strlen(text) <= kLongestComparedText) {
        // One character more than the longest compared text, so that a longer text the control
        // shows never reads as the same one.
        char current[kLongestComparedText + 2] = {};
        GetWindowTextA(control, current, sizeof current);
        // lstrcmpA compares by the locale's rules and not byte by byte, so the lengths have to
        // agree as well.
        if (std::strlen(current) == std::strlen(text) && lstrcmpA(current, text) == 0)
            return;
    }
    SetWindowTextA(control, text);
}

// The caller passes addresses when saving and values when writing, matching the format. With
// several conversions a save returns true as soon as the first one is read, so later variables may
// keep their old values.
bool ExchangeTextWithFormat(CGenericWindow& dialog, bool save, int id, const char* format, ...)
{
    const HWND control = Control(dialog, id);
    if (control == nullptr || format == nullptr)
        return false;
    va_list args;
    va_start(args, format);
    const bool exchanged = ExchangeFormattedV(control, save, format, args);
    va_end(args);
    return exchanged;
}

bool ExchangeByte(CGenericWindow& dialog, bool save, int id, uint8_t& value)
{
    // The %u conversion fills a whole unsigned int, so the byte goes through a wider variable. A
    // text that does not read leaves the value as it was; a number above 255 keeps its low eight
    // bits, so 300 is stored as 44.
    unsigned int wide = value;
    if (!ExchangeNumber(dialog, save, id, "%u", wide))
        return false;
    if (save)
        value = static_cast<uint8_t>(wide);
    return true;
}

bool ExchangeShort(CGenericWindow& dialog, bool save, int id, int16_t& value)
{
    // The h makes the scan write two bytes, the size of the variable; a plain %d would write past
    // it.
    return ExchangeNumber(dialog, save, id, "%hd", value);
}

bool ExchangeInt(CGenericWindow& dialog, bool save, int id, int32_t& value)
{
    return ExchangeNumber(dialog, save, id, "%d", value);
}

bool ExchangeUInt(CGenericWindow& dialog, bool save, int id, uint32_t& value)
{
    return ExchangeNumber(dialog, save, id, "%u", value);
}

bool ExchangeLong(CGenericWindow& dialog, bool save, int id, long& value)
{
    return ExchangeNumber(dialog, save, id, "%ld", value);
}

bool ExchangeULong(CGenericWindow& dialog, bool save, int id, unsigned long& value)
{
    return ExchangeNumber(dialog, save, id, "%lu", value);
}

bool ExchangeInt64(CGenericWindow& dialog, bool save, int id, int64_t& value)
{
    // I64 is the Microsoft runtime's prefix for a 64-bit integer.
    return ExchangeNumber(dialog, save, id, "%I64d", value);
}

bool ExchangeUInt64(CGenericWindow& dialog, bool save, int id, uint64_t& value)
{
    return ExchangeNumber(dialog, save, id, "%I64u", value);
}

bool ExchangeString(CGenericWindow& dialog, bool save, int id, std::string& value)
{
    return ExchangeWith(dialog, save, id, value, [](HWND control) { return WindowText(control); }, &SetText);
}

bool ExchangeTextBuffer(CGenericWindow& dialog, bool save, int id, char* buffer, int size)
{
    // The size counts the terminator: with 8, a save stores at most 7 characters. When writing,
    // the buffer need not be terminated, since at most size characters are copied into a string
    // that is.
    const HWND control = Control(dialog, id);
    if (control == nullptr || buffer == nullptr || size <= 0)
        return false;
    if (save)
        GetWindowTextA(control, buffer, size);
    else
        SetWindowTextIfChanged(control, std::string(buffer, strnlen(buffer, static_cast<size_t>(size))).c_str());
    return true;
}

bool ExchangeCheck(CGenericWindow& dialog, bool save, int id, int32_t& value)
{
    return ExchangeWith(
        dialog, save, id, value, [](HWND control) { return SendMessageA(control, BM_GETCHECK, 0, 0); },
        [](HWND control, int32_t& state) {
            // The state is taken by reference, so a value outside 0 to 2 is set to unchecked in
            // the caller's variable too: 5 becomes 0 there and in the control.
            if (state < BST_UNCHECKED || state > BST_INDETERMINATE)
                state = BST_UNCHECKED;
            SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
        });
}

bool ExchangeRadio(CGenericWindow& dialog, bool save, int id, int32_t& value)
{
    const HWND first = Control(dialog, id);
    if (first == nullptr)
        return false;
    if (save) {
        // The value is the position of the first checked button in the group, or -1 when none is
        // checked.
        int32_t checked = -1;
        ForEachRadioOfGroup(first, [&checked](HWND button, int position) {
            if (checked < 0 && SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                checked = position;
        });
        value = checked;
    } else {
        // Every button of the group is set, so the earlier choice is cleared; a value that matches
        // no position, such as -1, leaves them all unchecked.
        ForEachRadioOfGroup(first, [value](HWND button, int position) {
            SendMessageA(button, BM_SETCHECK, position == value ? BST_CHECKED : BST_UNCHECKED, 0);
        });
    }
    return true;
}

bool ExchangeListBoxString(CGenericWindow& dialog, bool save, int id, std::string& value)
{
    return ExchangeWith(dialog, save, id, value, &ListBoxSelection, [](HWND control, const std::string& text) {
        // LB_SELECTSTRING takes the first item that begins with the text, ignoring case, so "Line"
        // can select "Line In". The -1 searches from the top, and without a match the selection
        // stays.
        SendMessageA(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    });
}

bool ExchangeListBoxStringExact(CGenericWindow& dialog, bool save, int id, std::string& value)
{
    return ExchangeWith(dialog, save, id, value, &ListBoxSelection, [](HWND control, const std::string& text) {
        // The whole item has to match here, though still without regard to case. Without a match
        // the selection stays as it was.
        const LRESULT found = SendMessageA(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
        if (found != LB_ERR)
            SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    });
}

bool ExchangeComboBoxString(CGenericWindow& dialog, bool save, int id, std::string& value)
{
    return ExchangeWith(dialog, save, id, value, &ComboText, [](HWND control, const std::string& text) {
        // As with the list box, the beginning of an item is enough. When no item matches, the text
        // itself is set as the combo box's window text.
        if (SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) ==
            CB_ERR)
            SetText(control, text);
    });
}

bool ExchangeComboBoxStringExact(CGenericWindow& dialog, bool save, int id, std::string& value)
{
    return ExchangeWith(dialog, save, id, value, &ComboText, [](HWND control, const std::string& text) {
        // Only a whole item counts as found, so a text that merely begins an item is set as the
        // window text and not replaced by that item.
        const LRESULT found = SendMessageA(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
        if (found != CB_ERR)
            SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        else
            SetText(control, text);
    });
}

bool ExchangeListBoxIndex(CGenericWindow& dialog, bool save, int id, int32_t& value)
{
    // Without a selection the list box answers LB_ERR, which is -1, and writing -1 clears the
    // selection, so that state survives a save and a later write.
    return ExchangeWith(
        dialog, save, id, value, [](HWND control) { return SendMessageA(control, LB_GETCURSEL, 0, 0); },
        [](HWND control, int32_t index) { SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0); });
}

bool ExchangeComboBoxIndex(CGenericWindow& dialog, bool save, int id, int32_t& value)
{
    // As with the list box, -1 stands for no selection in both directions.
    return ExchangeWith(
        dialog, save, id, value, [](HWND control) { return SendMessageA(control, CB_GETCURSEL, 0, 0); },
        [](HWND control, int32_t index) { SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0); });
}

bool ExchangeScrollPos(CGenericWindow& dialog, bool save, int id, int32_t& value)
{
    // SB_CTL says that the handle is a scroll bar control and not a window with scroll bars of its
    // own.
    return ExchangeWith(
        dialog, save, id, value, [](HWND control) { return GetScrollPos(control, SB_CTL); },
        [](HWND control, int32_t position) { SetScrollPos(control, SB_CTL, position, TRUE); });
}

bool ExchangeTrackBarPos(CGenericWindow& dialog, bool save, int id, int32_t& value)
{
    // TRUE makes the track bar redraw at the new position; it holds a position outside its range
    // to the nearer end.
    return ExchangeWith(
        dialog, save, id, value, [](HWND control) { return SendMessageA(control, TBM_GETPOS, 0, 0); },
        [](HWND control, int32_t position) { SendMessageA(control, TBM_SETPOS, TRUE, position); });
}

bool ExchangeIPAddress(CGenericWindow& dialog, bool save, int id, uint32_t& value)
{
    // The four fields are packed into one number with the first in the highest byte: 1, 2, 3 and 4
    // give 0x01020304.
    return ExchangeWith(
        dialog, save, id, value,
        [](HWND control) {
            DWORD address = 0;
            SendMessageA(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
            return address;
        },
        [](HWND control, uint32_t address) { SendMessageA(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); });
}
