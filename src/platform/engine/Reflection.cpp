/*
 * Gives named fields and operations a plain text and argument interface. Operations are stored
 * under a name with the kind of argument they take, and are wrapped so that all of them share one
 * call signature. Fields are found by name as a FieldRef, a variant of pointers to the live
 * values, which formatField turns into text and parseIntoField writes from text. Both visit the
 * same alternatives, so a new field kind needs a branch in each before the code compiles.
 */
#include "platform/engine/Reflection.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine/Audio.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widgets.h"

namespace dw::engine {

void Reflection::operation(std::string name, std::function<void()> run) {
    // The wrapper ignores its argument, so an operation that takes nothing runs whatever it is
    // handed.
    operations_.push_back({std::move(name), {Operation::Takes::Nothing, [run = std::move(run)](const OperationArg&) { run(); }}});
}
namespace {
/// Runs `run` with the argument when it is of the kind the operation takes; otherwise nothing happens.
template <class Arg, class Run>
std::function<void(const OperationArg&)> taking(Run run) {
    // The kind must match exactly, with no conversion: an Int argument handed to a Bool operation
    // does nothing, and the caller gets no sign of it.
    return [run = std::move(run)](const OperationArg& a) {
        if (auto* value = std::get_if<Arg>(&a)) run(*value);
    };
}
}  // namespace

void Reflection::operationInt(std::string name, std::function<void(std::int32_t)> run) {
    operations_.push_back({std::move(name), {Operation::Takes::Int, taking<std::int32_t>(std::move(run))}});
}
void Reflection::operationBool(std::string name, std::function<void(bool)> run) {
    operations_.push_back({std::move(name), {Operation::Takes::Bool, taking<bool>(std::move(run))}});
}
void Reflection::operationText(std::string name, std::function<void(const std::string&)> run) {
    operations_.push_back({std::move(name), {Operation::Takes::Text, taking<std::string>(std::move(run))}});
}

// Searches in stored order, so the first of two equal names wins. The pointer leads into this
// Reflection's own list and must not outlive it.
const FieldRef* Reflection::findField(std::string_view name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f.ref;
    return nullptr;
}
const Operation* Reflection::findOperation(std::string_view name) const {
    for (auto& o : operations_)
        if (o.name == name) return &o.op;
    return nullptr;
}

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// whatever the locale: 0.1f gives "0.1". It adds no terminating zero, so the string ends at
// result.ptr.
std::string formatReal(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {
// Joins lambdas into one callable, so std::visit picks the branch by the pointer type held in the
// variant.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string flag(bool b) { return b ? "true" : "false"; }

// Each parse leaves `out` alone unless the whole text fits.
template <class Integer>
bool parseInt(std::string_view text, Integer& out) {
    Integer value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: "12x" reads 12 without an error but stops before the end, while an
    // empty text or a number too large for the type sets ec. Leading spaces and a plus sign are
    // refused too.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}
/// A finite real only: "nan" and "inf" would poison every sum they reach.
bool parseFloat(std::string_view text, float& out) {
    float value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}
// Only these exact lowercase words count; "True" and "1" are refused. The comma returns success
// even when the value stored is false.
bool parseFlag(std::string_view text, bool& out) {
    if (text == "true") return out = true, true;
    if (text == "false") return out = false, true;
    return false;
}
}  // namespace

// For fields that refer to an object or component, the text shows one property of it, such as the
// active flag or the slider value, and "none" when the pointer is null.
std::string formatField(const FieldRef& ref) {
    return std::visit(Overloaded{
                          [](std::int32_t* v) { return std::to_string(*v); },
                          [](std::int64_t* v) { return std::to_string(*v); },
                          [](float* v) { return formatReal(*v); },
                          [](bool* v) { return flag(*v); },
                          [](std::string* v) { return *v; },
                          [](std::optional<std::string>* v) { return v->has_value() ? **v : std::string("none"); },
                          [](store::GuardedInt* v) { return std::to_string(v->get()); },
                          [](store::GuardedFloat* v) { return formatReal(v->get()); },
                          [](store::GuardedBool* v) { return flag(v->get()); },
                          [](Object** v) { return *v ? flag((*v)->activeSelf()) : std::string("none"); },
                          [](Text** v) { return *v ? (*v)->text : std::string("none"); },
                          [](Slider** v) { return *v ? formatReal((*v)->value) : std::string("none"); },
                          [](AudioSource** v) { return *v ? std::to_string((*v)->playCount) : std::string("none"); },
                      },
                      ref);
}

// Returns whether the text was taken; on false the field keeps its value. Reference fields are
// never pointed elsewhere: the write goes to the thing they refer to, and fails if that is null.
// An AudioSource's play count can only be read.
bool parseIntoField(const FieldRef& ref, std::string_view text) {
    return std::visit(Overloaded{
                          [&](std::int32_t* v) { return parseInt(text, *v); },
                          [&](std::int64_t* v) { return parseInt(text, *v); },
                          [&](float* v) { return parseFloat(text, *v); },
                          [&](bool* v) { return parseFlag(text, *v); },
                          [&](std::string* v) { return *v = std::string(text), true; },
                          [&](std::optional<std::string>* v) {
                              // "none" clears the optional, mirroring formatField, so that word
                              // cannot be stored as a text here.
                              if (text == "none") v->reset();
                              else *v = std::string(text);
                              return true;
                          },
                          [&](store::GuardedInt* v) {
                              // Parsed into a plain local first, as parseInt needs an ordinary
                              // integer to write to; the local is read only after a successful
                              // parse.
                              std::int32_t i;
                              if (!parseInt(text, i)) return false;
                              *v = i;
                              return true;
                          },
                          [&](store::GuardedFloat* v) {
                              float f;
                              if (!parseFloat(text, f)) return false;
                              *v = f;
                              return true;
                          },
                          [&](store::GuardedBool* v) {
                              bool b;
                              if (!parseFlag(text, b)) return false;
                              *v = b;
                              return true;
                          },
                          [&](Object** v) {
                              bool b;
                              // The null test comes first, so "none", as formatField shows for a
                              // null object, is refused in either case.
                              if (!*v || !parseFlag(text, b)) return false;
                              (*v)->setActive(b);
                              return true;
                          },
                          [&](Text** v) {
                              if (!*v) return false;
                              (*v)->text = std::string(text);
                              return true;
                          },
                          [&](Slider** v) { return *v && parseFloat(text, (*v)->value); },
                          [](AudioSource**) { return false; },
                      },
                      ref);
}

}  // namespace dw::engine
