#pragma once
// What a component shows of itself to the console, to buttons and to the by-name message
// dispatch: its fields by name and its operations by name.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/Guarded.h"

namespace dw::engine {

class Object;
class Text;
class Slider;
class AudioSource;

using FieldRef = std::variant<std::int32_t*, std::int64_t*, float*, bool*, std::string*, std::optional<std::string>*,
                              store::GuardedInt*, store::GuardedFloat*, store::GuardedBool*, Object**, Text**,
                              Slider**, AudioSource**>;

/// An operation's optional argument: an integer, a flag or a word.
using OperationArg = std::variant<std::monostate, std::int32_t, bool, std::string>;

struct Operation {
    enum class Takes {
        Nothing,
        Int,
        Bool,
        Text
    };
    Takes takes = Takes::Nothing;
    std::function<void(const OperationArg&)> run;
};

class Reflection {
public:
    void field(std::string name, FieldRef ref) { fields_.push_back({std::move(name), ref}); }
    void operation(std::string name, std::function<void()> run);
    void operationInt(std::string name, std::function<void(std::int32_t)> run);
    void operationBool(std::string name, std::function<void(bool)> run);
    void operationText(std::string name, std::function<void(const std::string&)> run);
    /// A message the component sends by name (Object::sendMessage): to its own object, or,
    /// naming a `receiver` component type, to the object carrying that component. Declared
    /// so a check of the scene finds a misspelt one before it is sent.
    struct SentMessage {
        std::string name;
        std::string receiver;  ///< empty: the sender's own object
    };
    void sends(std::string name, std::string receiver = {}) { sent_.push_back({std::move(name), std::move(receiver)}); }
    const std::vector<SentMessage>& messagesSent() const { return sent_; }

    const FieldRef* findField(std::string_view name) const;
    const Operation* findOperation(std::string_view name) const;

private:
    struct NamedField {
        std::string name;
        FieldRef ref;
    };
    struct NamedOperation {
        std::string name;
        Operation op;
    };
    std::vector<NamedField> fields_;
    std::vector<NamedOperation> operations_;
    std::vector<SentMessage> sent_;
};

/// A field's value as the console prints it: integers in decimal, flags true/false, reals in
/// shortest round-trip form, a text widget's text, an object's shown flag, a slider's value,
/// a sound's play count. A reference that is not set prints "none".
std::string formatField(const FieldRef& ref);

/// Sets a numeric, flag or text field from its console text; false when the text does not fit
/// the field's type or the field is a reference.
bool parseIntoField(const FieldRef& ref, std::string_view text);

/// Shortest text that reads back as the same float.
std::string formatReal(float value);

}  // namespace dw::engine
