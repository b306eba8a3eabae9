// The window's rules for the page (calc/formrules.h), with JavaScript's strings as their texts:
// the page only wires its events to them.
#include "calc.h"
#include "formrules.h"

#include <emscripten/bind.h>

#include <string>

namespace {

// The page's own name, as the desktop program's executable is named.
constexpr std::u16string_view ProgramFileName = u"quorvel";

// The separator as the window has it: a single character that UTF-8 writes as one byte, else
// ".", as for the locale's own text.
char16_t Separator(const std::u16string &separator)
{
    return static_cast<unsigned char>(DecimalSeparatorOf(separator));
}

} // namespace

EMSCRIPTEN_BINDINGS(quorvel_rules)
{
    using emscripten::function;
    using emscripten::optional_override;
    using String = const std::u16string &;

    function("SpinValue", optional_override([](String text, std::int32_t minimum) {
                 return SpinValue(text, minimum);
             }));
    function("SpinTextInRange",
             optional_override([](String text, std::int32_t minimum, std::int32_t maximum) {
                 return SpinTextInRange(text, minimum, maximum);
             }));
    function("SpinStepText", optional_override([](String text, std::int32_t minimum,
                                                  std::int32_t maximum, std::int32_t delta) {
                 return SpinStepText(text, minimum, maximum, delta);
             }));
    function("SpinAcceptsText", optional_override([](String text, String separator) {
                 return SpinAcceptsText(text, Separator(separator));
             }));
    function("SpinAcceptsKey", optional_override([](String text, String separator) {
                 return SpinAcceptsKey(text, Separator(separator));
             }));
    function("NameAccepts", optional_override([](String text) { return NameAccepts(text); }));
    function("ResultsAnnouncement", optional_override([](String total, String coefficient) {
                 return ResultsAnnouncement(total, coefficient);
             }));
    function("ErrorBoxText",
             optional_override([](String message) { return ErrorBoxText(message); }));
    function("ErrorBoxCaption",
             optional_override([] { return ApplicationTitle(ProgramFileName); }));
    function("DecimalSeparatorOf",
             optional_override([](String point) { return std::u16string(1, Separator(point)); }));

    // Each figure box's upper bound; every box's lower bound is 1.
    emscripten::constant("MaxDamage", MaxDamage);
    emscripten::constant("MaxSkill", MaxSkill);
    emscripten::constant("MaxHitPoints", MaxHitPoints);
    emscripten::constant("MaxQuantity", MaxQuantity);
}
