// The unit list's functions for the page's script. SaveUnit runs in the storage worker, which
// opens the list and holds its Web Lock around the call.
#include "calc.h"
#include "fileio.h"

#include <emscripten/bind.h>

#include <string>

namespace {

// The browser's texts are UTF-8, as on Linux: every character fills one column.
std::string FormatBrowserUnitLine(const std::string &name, const std::string &coefficientText)
{
    return FormatUnitLine(name, coefficientText, TCodePage::Utf8);
}

// "" once the line is in the list, else the message of the first failing step.
std::string SaveUnit(const std::string &name, const std::string &coefficientText)
{
    try {
        AppendUnitLine(UnitListFileName, FormatBrowserUnitLine(name, coefficientText));
    } catch (const EInOutError &error) {
        return error.what();
    }
    return {};
}

// The message for a file step that failed in the page's own script (opening the list, or a file
// of the player's that is written back after the append), by its DOMException's name.
std::string FileErrorMessage(const std::string &errorName)
{
    return InOutErrorMessage(WebFileErrorCode(errorName));
}

} // namespace

EMSCRIPTEN_BINDINGS(unitlist)
{
    emscripten::function("FormatUnitLine", &FormatBrowserUnitLine);
    emscripten::function("SaveUnit", &SaveUnit);
    emscripten::function("InOutErrorMessage", &InOutErrorMessage);
    emscripten::function("FileErrorMessage", &FileErrorMessage);
}
