// The 29 sub-components of the GUI description: window, background, controllers with their classes
// and the parameters they bind, as the plug-in's GUI description gives them (MNOI and MNOJ have
// none), and the readers of the table's compact texts.
#pragma once

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace plugintest {

// Keeps the expected make-up of each GUI sub-component as one row of a constant table, with lists
// packed into short strings so that a row stays readable. A caller unpacks the class list with
// Classes and the parameter list with Ranges, and can then compare the resulting map or set whole.
// Both readers keep no state and report no errors, so a mistyped entry shows only as a wrong map
// or set.
struct SubComponentRow
{
    // A single four-letter code in every row of this table.
    const char* codes;
    const char* window;  // left top width height; null: none
    // A number kept as text, null where there is none. It does not identify a row: MNSF and MNSG
    // share 16505, ZVVA and ZVVF share 150041.
    const char* backgrounds;
    // Equals the sum of the counts in classes, for example 14 + 5 + 3 + 2 + 1 = 25 for MNOX, so
    // the two must be changed together.
    int controllers;
    const char* classes;
    // Its size need not match controllers: MNOX lists 22 numbers for 25 controllers, MNOB 37 for
    // 36.
    const char* params;
};

// The last two rows hold null for window and backgrounds, so test those before making a
// std::string of them; their classes and params are empty strings, which both readers turn into
// empty containers.
const SubComponentRow kSubComponentRows[] = {
    {"MNOX", "0 0 614 329", "16501", 25, "Toggle 14, VU 5, Slider 3, TextKnob 2, HyperlinkToggle 1",
     "0-1, 3-6, 9-10, 48-49, 51-57, 60-64"},
    {"MNOF", "0 0 719 408", "16502", 25, "Toggle 14, VU 5, Slider 3, TextKnob 2, HyperlinkToggle 1",
     "0-1, 3-6, 9-10, 48-49, 51-57, 60-64"},
    {"MNOB", "0 0 614 329", "16500", 36, "TextKnob 17, Toggle 10, Marker 5, Popup 2, HyperlinkToggle 1, Graph 1",
     "0, 9-10, 21-49, 51, 54-57"},
    {"MNOG", "0 0 719 408", "16503", 39, "TextKnob 17, Toggle 13, Marker 5, Popup 2, HyperlinkToggle 1, Graph 1",
     "0, 9-10, 21-49, 51, 54-57"},
    {"MNSA", "0 0 614 329", "15004", 10, "Toggle 7, TextKnob 2, HyperlinkToggle 1", "0, 10, 51, 54-57, 60-62"},
    {"MNSB", "0 0 719 408", "16504", 10, "Toggle 7, TextKnob 2, HyperlinkToggle 1", "0, 10, 51, 54-57, 60-62"},
    {"MNSE", "0 0 397 195", "15009", 10, "Toggle 7, TextKnob 2, HyperlinkToggle 1", "0, 10, 51, 54-57, 60-62"},
    {"MNSF", "0 0 477 235", "16505", 10, "Toggle 7, TextKnob 2, HyperlinkToggle 1", "0, 10, 51, 54-57, 60-62"},
    {"MNSG", "0 0 477 235", "16505", 10, "Toggle 7, TextKnob 2, HyperlinkToggle 1", "0, 10, 51, 54-57, 60-62"},
    {"PXOT", "0 0 191 349", "16600", 7, "Toggle 4, VU 2, TooltipSlider 1", "11-12, 63-65, 67-68"},
    {"QZKA", "0 0 650 679", "15000", 107,
     "Toggle 37, TextKnob 36, Popup 13, Marker 10, RotationKnob 8, HyperlinkToggle 1, Slider 1, Graph 1",
     "10-12, 21-46, 56-57, 63-64, 74-92, 94-118, 120-123, 125-127"},
    {"QZKB", "0 0 650 679", "19000", 23, "Toggle 15, RotationKnob 5, HyperlinkToggle 1, RadioButton 1, TextKnob 1",
     "8-12, 56-57, 63-64, 74, 84-85, 91, 123, 127-133, 135, 137"},
    {"QZKC", "0 0 650 626", "19001", 93,
     "Toggle 34, TextKnob 31, Popup 10, Marker 10, RotationKnob 5, HyperlinkToggle 1, Graph 1, RadioButton 1",
     "8-12, 21-46, 56-57, 63-64, 74, 84-85, 87, 91, 94-118, 123, 128-133, 135"},
    {"YWKA", "0 0 620 335", "15001", 18, "Toggle 10, Slider 4, TextKnob 2, HyperlinkToggle 1, RadioButton 1",
     "0-6, 9-10, 50-58"},
    {"ZLCA", "0 0 614 329", "10000", 5, "Toggle 4, TextKnob 1", "69-73"},
    {"ZLCB", "0 0 719 408", "10010", 5, "Toggle 4, TextKnob 1", "69-73"},
    {"ZLCC", "0 0 863 490", "10020", 5, "Toggle 4, TextKnob 1", "69-73"},
    {"ZVKA", "0 0 620 335", "15002", 18, "Toggle 11, Slider 3, TextKnob 2, HyperlinkToggle 1, RadioButton 1",
     "0-1, 3-6, 9-10, 48-57"},
    {"ZVKF", "0 0 724 415", "15005", 18, "Toggle 11, Slider 3, TextKnob 2, HyperlinkToggle 1, RadioButton 1",
     "0-1, 3-6, 9-10, 48-57"},
    {"ZVKB", "0 0 620 335", "15003", 36, "TextKnob 17, Toggle 10, Marker 5, Popup 2, HyperlinkToggle 1, Graph 1",
     "0, 9-10, 21-49, 51, 54-57"},
    {"ZVKG", "0 0 724 415", "15006", 36, "TextKnob 17, Toggle 10, Marker 5, Popup 2, HyperlinkToggle 1, Graph 1",
     "0, 9-10, 21-49, 51, 54-57"},
    {"ZVLB", "0 0 614 329", "15008", 36, "TextKnob 17, Toggle 10, Marker 5, Popup 2, HyperlinkToggle 1, Graph 1",
     "0, 9-10, 21-49, 51, 54-57"},
    {"ZVLA", "0 0 614 329", "15007", 22, "Toggle 13, VU 3, Slider 3, TextKnob 2, HyperlinkToggle 1",
     "0-2, 9-10, 48-49, 51-62"},
    {"ZVLF", "0 0 719 408", "17000", 22, "Toggle 13, VU 3, Slider 3, TextKnob 2, HyperlinkToggle 1",
     "0-2, 9-10, 48-49, 51-62"},
    {"ZVLG", "0 0 719 408", "17001", 39, "TextKnob 17, Toggle 13, Marker 5, Popup 2, HyperlinkToggle 1, Graph 1",
     "0, 9-10, 21-49, 51, 54-57"},
    {"ZVVA", "0 0 620 335", "150041", 8, "Toggle 4, TextKnob 2, HyperlinkToggle 1, RadioButton 1",
     "0, 10, 50-51, 54-57"},
    {"ZVVF", "0 0 620 335", "150041", 8, "Toggle 4, TextKnob 2, HyperlinkToggle 1, RadioButton 1",
     "0, 10, 50-51, 54-57"},
    {"MNOI", nullptr, nullptr, 0, "", ""},
    {"MNOJ", nullptr, nullptr, 0, "", ""},
};

// "0-1, 3-6, 9" as a set of numbers.
inline std::set<int> Ranges(const std::string& text)
{
    // A set, so overlapping ranges or repeated numbers collapse into one entry and the order of
    // the text does not matter.
    std::set<int> numbers;
    std::istringstream items(text);
    std::string item;
    // Empty text fails the first read, so the loop is skipped and the result is empty.
    while (std::getline(items, item, ',')) {
        const size_t dash = item.find('-');
        // For " 3-6" the dash is at 2, which gives " 3" and "6"; atoi skips the blank left after
        // the comma. Without a dash, substr takes the whole item.
        const int first = std::atoi(item.substr(0, dash).c_str());
        const int last = dash == std::string::npos ? first : std::atoi(item.substr(dash + 1).c_str());
        // Both ends are included, so "3-6" adds 3, 4, 5 and 6; a range written backwards adds
        // nothing.
        for (int n = first; n <= last; ++n)
            numbers.insert(n);
    }
    return numbers;
}

// "Toggle 14, VU 5" as class -> count.
inline std::map<std::string, int> Classes(const std::string& text)
{
    std::map<std::string, int> classes;
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        // Reading by words drops the blank after the comma, but it also means that a class name
        // must be a single word.
        std::istringstream words(item);
        std::string name;
        // Stays 0 when an item has a name but no number.
        int count = 0;
        words >> name >> count;
        // Assigns rather than adds: a class listed twice keeps only its last count.
        classes[name] = count;
    }
    return classes;
}

} // namespace plugintest
