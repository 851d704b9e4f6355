/*
 * Turns step text into HostStep records for a host run; nothing is carried out here.
 * ParseHostScript cuts a script into lines, splits off the comments and hands each remaining line
 * to ParseHostStep, which finds the first word in kSteps and fills in the kind, the numbers and
 * the name. The table drives the common path of defaults, count check and number reading, while
 * shot, setup, named parameters and "wait ... until" are handled ahead of it. Parameter names are
 * checked only for their form.
 */
#include "HostSteps.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// The mouse positions a drag passes through after the press, the last one where it is released.
constexpr long kDragMoves = 8;

// One row of the grammar. The defaults are copied into the step before the given numbers overwrite
// them from the front, so an omitted optional number keeps its default. required plus optional
// must not exceed 5, the size of HostStep::values.
struct StepSyntax
{
    const char* word;
    HostStep::Kind kind;
    int required;   // numbers that must follow
    int optional;   // numbers that may follow them
    long defaults[5];
};

// "drag 1 2 3 4" gives the values 1, 2, 3, 4 and 8. The zero counts of setup and shot are never
// tested, because both return before the count check.
const StepSyntax kSteps[] = {
    {"param", HostStep::kParam, 2, 0, {0, 0, 0}},
    {"get", HostStep::kGet, 1, 0, {0, 0, 0}},
    {"down", HostStep::kDown, 2, 1, {0, 0, 0}},
    {"up", HostStep::kUp, 2, 1, {0, 0, 0}},
    {"move", HostStep::kMove, 2, 0, {0, 0, 0}},
    {"wheel", HostStep::kWheel, 3, 0, {0, 0, 0}},
    {"key", HostStep::kKey, 1, 0, {0, 0, 0}},
    {"idle", HostStep::kIdle, 0, 1, {1, 0, 0}},
    {"wait", HostStep::kWait, 1, 0, {0, 0, 0}},
    {"setup", HostStep::kSetup, 0, 0, {0, 0, 0}},
    {"chunk", HostStep::kChunk, 0, 0, {0, 0, 0}},
    {"show", HostStep::kShow, 0, 0, {0, 0, 0}},
    {"hide", HostStep::kHide, 0, 0, {0, 0, 0}},
    {"click", HostStep::kClick, 2, 0, {0, 0, 0}},
    {"drag", HostStep::kDrag, 4, 1, {0, 0, 0, 0, kDragMoves}},
    {"shot", HostStep::kShot, 0, 0, {0, 0, 0}},
};

// The parameter's name: a letter or an underscore first, then letters, digits and underscores.
bool IsParamName(const std::string& word)
{
    // A digit cannot come first, which keeps names and indexes apart: "24" is a number, "_24" a
    // name. The casts are needed because the character functions are undefined for negative char
    // values.
    if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_'))
        return false;
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string Trimmed(const std::string& text)
{
    // The carriage return counts as blank, so scripts with Windows line ends read the same.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ReadNumber(const std::string& word, long& value)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so it is reset first. The whole word must
    // be used up: "12x" fails, "-1" passes.
    errno = 0;
    value = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && end != nullptr && *end == '\0' && errno == 0;
}

} // namespace

// Fills step as it goes, so after a false return its contents are partly set and not to be used.
// The note is left untouched, and error is written only on failure.
bool ParseHostStep(const std::string& text, HostStep& step, std::string& error)
{
    std::istringstream words(text);
    std::vector<std::string> parts;
    for (std::string word; words >> word;)
        parts.push_back(word);
    if (parts.empty()) {
        error = "empty step";
        return false;
    }
    for (const StepSyntax& syntax : kSteps) {
        if (parts[0] != syntax.word)
            continue;
        step.kind = syntax.kind;
        step.text = Trimmed(text);
        step.name.clear();
        for (int i = 0; i < 5; ++i)
            step.values[i] = syntax.defaults[i];
        size_t given = parts.size() - 1;
        // Taken from the text and not from the split words, so "shot my  file.png" keeps both
        // blanks in its name.
        if (syntax.kind == HostStep::kShot) {
            // The rest of the step is the file, blanks and all.
            step.name = Trimmed(step.text.substr(step.text.find(parts[0]) + parts[0].size()));
            if (step.name.empty()) {
                error = "\"" + text + "\": shot takes a file";
                return false;
            }
            return true;
        }
        // The name moves to step.name and a "0" takes its place, so the count check and the number
        // loop below work unchanged: "param PARAM_BALANCE 30" leaves the values 0 and 30. A caller
        // must look at the name before trusting values[0].
        const bool named = (syntax.kind == HostStep::kParam || syntax.kind == HostStep::kGet) && given >= 1 &&
                           IsParamName(parts[1]);
        if (named) {
            step.name = parts[1];
            parts[1] = "0";
        }
        // "wait <ms> until <what>": the waiting goes on past the time until what it names has
        // happened (a parameter's state changed, the idle timer ticked). The time is read as a
        // plain wait's.
        if (syntax.kind == HostStep::kWait && given == 3 && parts[2] == "until") {
            // "wait 500 until idle" stores "idle" as the name and is cut back to "wait 500", which
            // then passes as a plain wait. Any other wait with three words after it fails the
            // count check.
            if (parts[3] != "idle" && !IsParamName(parts[3])) {
                error = "\"" + text + "\": wait until takes a parameter's name or idle";
                return false;
            }
            step.name = parts[3];
            parts.resize(2);
            given = 1;
        }
        if (syntax.kind == HostStep::kSetup) {
            // The count is tested first, so parts[1] is not touched when the step is the bare word
            // "setup".
            if (given != 1 || (parts[1] != "A" && parts[1] != "B")) {
                error = "\"" + text + "\": setup takes A or B";
                return false;
            }
            step.values[0] = parts[1] == "B" ? 1 : 0;
            return true;
        }
        // given leaves out the step word itself. For drag the allowed counts are 4 and 5, and the
        // message reads "drag takes 4 to 5 numbers".
        if (given < static_cast<size_t>(syntax.required) ||
            given > static_cast<size_t>(syntax.required + syntax.optional)) {
            error = "\"" + text + "\": " + syntax.word + " takes " + std::to_string(syntax.required) +
                    (syntax.optional > 0 ? " to " + std::to_string(syntax.required + syntax.optional) : "") +
                    " numbers";
            return false;
        }
        for (size_t i = 0; i < given; ++i) {
            if (!ReadNumber(parts[i + 1], step.values[i])) {
                error = "\"" + text + "\": \"" + parts[i + 1] + "\" is not a whole number";
                return false;
            }
        }
        const bool mouse = syntax.kind == HostStep::kDown || syntax.kind == HostStep::kUp;
        // The range checks come after the defaults are in place, so an omitted button is tested as
        // 0 and omitted drag moves as 8, and both pass.
        if (mouse && (step.values[2] < 0 || step.values[2] > 2)) {
            error = "\"" + text + "\": the button is 0, 1 or 2";
            return false;
        }
        if ((syntax.kind == HostStep::kIdle || syntax.kind == HostStep::kWait) && step.values[0] < 0) {
            error = "\"" + text + "\": a count or time is not negative";
            return false;
        }
        if (syntax.kind == HostStep::kDrag && (step.values[4] < 1 || step.values[4] > 1000)) {
            error = "\"" + text + "\": a drag passes through 1 to 1000 positions";
            return false;
        }
        return true;
    }
    error = "\"" + text + "\": unknown step \"" + parts[0] + "\"";
    return false;
}

// Appends to steps and stops at the first line that does not read; the steps of the lines before
// it stay in the vector, so the result counts only when this returns true.
bool ParseHostScript(const std::string& script, std::vector<HostStep>& steps, std::string& error)
{
    std::istringstream lines(script);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the script.
        ++number;
        const size_t comment = line.find('#');
        const std::string note = comment != std::string::npos ? Trimmed(line.substr(comment + 1)) : std::string();
        // Without a '#' the position is npos and the whole line is kept. The cut comes before the
        // step is parsed, so a shot's file name in a script cannot contain '#'.
        line = line.substr(0, comment);
        // A line holding only a comment ends here too, and its note is dropped with it.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        HostStep step;
        if (!ParseHostStep(line, step, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
        step.note = note;
        steps.push_back(step);
    }
    return true;
}

// The defaults are written out by hand: drag's 8 repeats kDragMoves and idle's 1 its row in
// kSteps, so a change there must be made here as well.
const char* HostStepsUsage()
{
    return "steps:\n"
           "  param <index> <state>      VP_UpdatePar, then VP_GetParamState (the index may be a\n"
           "                             parameter's name, PARAM_BALANCE)\n"
           "  get <index>                VP_GetParamState\n"
           "  down <x> <y> [button]      VP_DoMouseDown (button 0 left, 1 right, 2 other; default 0)\n"
           "  up <x> <y> [button]        VP_DoMouseUp\n"
           "  move <x> <y>               VP_DoMouseMove\n"
           "  wheel <x> <y> <notches>    VP_DoMouseWheel\n"
           "  key <virtual key>          VP_DoKeyDown, then VP_DoKeyUp\n"
           "  idle [count]               VP_DoIdle count times (default 1)\n"
           "  wait <ms>                  pump messages for that long, the meters read and VP_DoIdle on\n"
           "                             the idle timer\n"
           "  wait <ms> until <param>    the same, then on until the parameter's state differs from\n"
           "                             what it was when the step began (at most 60 s more)\n"
           "  wait <ms> until idle       the same, then on until the idle timer has ticked in the step\n"
           "                             (at most 60 s more)\n"
           "  setup A|B                  VP_SetActiveSetupType, then VP_GetActiveSetupType\n"
           "  chunk                      VP_GetChunkSize, VP_GetChunk and VP_SetChunk of chunk 0\n"
           "  show | hide                show or hide the host window\n"
           "  click <x> <y>              the left button pressed and released at (x, y) of the plug-in\n"
           "                             window, as the window gets it from the mouse\n"
           "  drag <x0> <y0> <x1> <y1> [moves]\n"
           "                             the left button pressed at (x0, y0), moved to (x1, y1) in that\n"
           "                             many steps (default 8) and released there, as the window gets it\n"
           "  shot <file>                the plug-in window as the screen shows it, into a PNG file (the\n"
           "                             plug-in's back buffer where the screen cannot be read)\n";
}
