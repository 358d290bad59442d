#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

// Records: plain structs that list their fields once, read from and written to JSON.
//
//   struct PlayerData {
//       bool isUnlocked = false;
//       static constexpr auto Fields() {
//           return std::make_tuple(engine::Field("isUnlocked", &PlayerData::isUnlocked));
//       }
//   };
//
// Writing emits the fields in the listed order. Reading takes each field from its exact key, else
// (unless the reader asks for exact keys only) from a key that matches ignoring ASCII case;
// unknown keys are ignored and a missing key or a
// null keeps the field's current value. A value of the wrong type fails the whole read with the
// field's path ("PlayersData[1].isUnlocked: expected a bool") and leaves the target unchanged.

namespace engine {

// How a field finds its key in an object.
enum class KeyMatch {
    ExactOrIgnoringCase,  // the exact key, else the first equal ignoring ASCII case
    Exact,                // the exact key only: files the program writes itself
};

struct ReadResult {
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
};

// Converts one C++ type to and from JSON. A specialisation provides
//   static nlohmann::ordered_json Write(const T& value);
//   static bool Read(const nlohmann::ordered_json& json, T& out, ReadContext& context);
// where Read either stores the value in `out` and returns true, or returns context.Fail(...);
// after a failure `out` may be partly overwritten (ReadRecord reads into a copy).
template <class T>
struct ValueConverter;

// The position inside the document being read, used to name the field in an error.
class ReadContext {
public:
    explicit ReadContext(KeyMatch keys = KeyMatch::ExactOrIgnoringCase) : keys_(keys) {}

    // Reads `json` into `out` as the child `segment` (a key or an array index) of the position.
    template <class T, class Segment>
    bool ReadChild(Segment segment, const nlohmann::ordered_json& json, T& out) {
        path_.emplace_back(segment);
        const bool ok = ValueConverter<T>::Read(json, out, *this);
        path_.pop_back();
        return ok;
    }

    // Records `expectation` as the error at the current position; always false.
    bool Fail(std::string_view expectation);

    const std::string& Error() const { return error_; }
    KeyMatch Keys() const { return keys_; }

private:
    KeyMatch keys_;
    std::vector<std::variant<std::string_view, std::size_t>> path_;
    std::string error_;
};

template <class T>
concept IsRecord = requires {
    T::Fields();
};

namespace detail {

template <class T>
struct IsOptionalType : std::false_type {};
template <class U>
struct IsOptionalType<std::optional<U>> : std::true_type {};

// The value of `key` in `object` as `keys` says to find it; nullptr when there is none.
const nlohmann::ordered_json* FindKey(const nlohmann::ordered_json& object, std::string_view key,
                                      KeyMatch keys);

// The double nearest to the shortest decimal text that reads back as `value`.
double ShortestDouble(float value);

// `value` rounded to a float; nullopt when a finite value would round to infinity.
std::optional<float> NarrowToFloat(double value);

template <class T>
concept IsOptional = IsOptionalType<T>::value;

template <class T>
concept IsInteger = std::integral<T> && !std::same_as<T, bool>;

// The integer `value` is when it is whole and within [-2^digits, 2^digits) (signed) or
// [0, 2^digits) (unsigned); nullopt otherwise.
std::optional<std::intmax_t> WholeSigned(double value, int digits);
std::optional<std::uintmax_t> WholeUnsigned(double value, int digits);

// The error text for an integer field whose range is [min, max].
std::string IntegerExpectation(std::intmax_t min, std::uintmax_t max);

}  // namespace detail

// One field of a record: its JSON key and the member it maps to.
template <class Owner, class Member>
struct FieldSpec {
    std::string_view name;
    Member Owner::*member;

    // Unset optionals are left out.
    void WriteTo(nlohmann::ordered_json& object, const Owner& record) const {
        const Member& value = record.*member;
        if constexpr (detail::IsOptional<Member>) {
            if (!value) {
                return;
            }
        }
        object[std::string(name)] = ValueConverter<Member>::Write(value);
    }

    bool ReadFrom(const nlohmann::ordered_json& object, Owner& record, ReadContext& context) const {
        const nlohmann::ordered_json* value = detail::FindKey(object, name, context.Keys());
        if (value == nullptr || (value->is_null() && !detail::IsOptional<Member>)) {
            return true;
        }
        return context.ReadChild(name, *value, record.*member);
    }
};

template <class Owner, class Member>
requires std::is_object_v<Member>
constexpr FieldSpec<Owner, Member> Field(std::string_view name, Member Owner::*member) {
    return {name, member};
}

namespace detail {

// Reads each of `fields`, a tuple of fields of `Owner`, from the object `json` over `owner`.
template <class Owner, class Fields>
bool ReadFields(const nlohmann::ordered_json& json, Owner& owner, const Fields& fields,
                ReadContext& context) {
    return std::apply(
        [&](const auto&... field) { return (field.ReadFrom(json, owner, context) && ...); },
        fields);
}

}  // namespace detail

template <>
struct ValueConverter<bool> {
    static nlohmann::ordered_json Write(bool value) { return value; }
    static bool Read(const nlohmann::ordered_json& json, bool& out, ReadContext& context) {
        if (!json.is_boolean()) {
            return context.Fail("expected a bool");
        }
        out = json.get<bool>();
        return true;
    }
};

// Integers: a JSON number with a whole value within the range of T (10 and 10.0 read as 10).
template <detail::IsInteger T>
struct ValueConverter<T> {
    static nlohmann::ordered_json Write(T value) { return value; }
    static bool Read(const nlohmann::ordered_json& json, T& out, ReadContext& context) {
        if (json.is_number_unsigned()) {
            return Store(json.get<std::uint64_t>(), out, context);
        }
        if (json.is_number_integer()) {
            return Store(json.get<std::int64_t>(), out, context);
        }
        if (json.is_number_float()) {
            return StoreWhole(json.get<double>(), out, context);
        }
        return Reject(context);
    }

private:
    template <class Wide>
    static bool Store(Wide value, T& out, ReadContext& context) {
        if (!std::in_range<T>(value)) {
            return Reject(context);
        }
        out = static_cast<T>(value);
        return true;
    }

    static bool StoreWhole(double value, T& out, ReadContext& context) {
        constexpr int digits = std::numeric_limits<T>::digits;
        if constexpr (std::is_signed_v<T>) {
            const std::optional<std::intmax_t> whole = detail::WholeSigned(value, digits);
            return whole ? Store(*whole, out, context) : Reject(context);
        } else {
            const std::optional<std::uintmax_t> whole = detail::WholeUnsigned(value, digits);
            return whole ? Store(*whole, out, context) : Reject(context);
        }
    }

    static bool Reject(ReadContext& context) {
        return context.Fail(detail::IntegerExpectation(std::numeric_limits<T>::min(),
                                                       std::numeric_limits<T>::max()));
    }
};

// Floating point: any JSON number that fits the type.
template <>
struct ValueConverter<double> {
    static nlohmann::ordered_json Write(double value) { return value; }
    static bool Read(const nlohmann::ordered_json& json, double& out, ReadContext& context) {
        if (!json.is_number()) {
            return context.Fail("expected a number");
        }
        out = json.get<double>();
        return true;
    }
};

// A float is written by its shortest text, so 0.8f is written as 0.8 rather than 0.800000011920929.
template <>
struct ValueConverter<float> {
    static nlohmann::ordered_json Write(float value) { return detail::ShortestDouble(value); }
    static bool Read(const nlohmann::ordered_json& json, float& out, ReadContext& context) {
        double value = 0;
        if (!ValueConverter<double>::Read(json, value, context)) {
            return false;
        }
        const std::optional<float> narrowed = detail::NarrowToFloat(value);
        if (!narrowed) {
            return context.Fail("expected a number within the range of float");
        }
        out = *narrowed;
        return true;
    }
};

template <>
struct ValueConverter<std::string> {
    static nlohmann::ordered_json Write(const std::string& value) { return value; }
    static bool Read(const nlohmann::ordered_json& json, std::string& out, ReadContext& context) {
        if (!json.is_string()) {
            return context.Fail("expected a string");
        }
        out = json.get_ref<const std::string&>();
        return true;
    }
};

// Enumerations are stored as their underlying integer.
template <class T>
requires std::is_enum_v<T>
struct ValueConverter<T> {
    using Underlying = std::underlying_type_t<T>;

    static nlohmann::ordered_json Write(T value) { return static_cast<Underlying>(value); }
    static bool Read(const nlohmann::ordered_json& json, T& out, ReadContext& context) {
        Underlying value{};
        if (!ValueConverter<Underlying>::Read(json, value, context)) {
            return false;
        }
        out = static_cast<T>(value);
        return true;
    }
};

// A present vector replaces the current one; its elements start from their defaults.
template <class U>
struct ValueConverter<std::vector<U>> {
    static nlohmann::ordered_json Write(const std::vector<U>& values) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& value : values) {
            array.push_back(ValueConverter<U>::Write(value));
        }
        return array;
    }
    static bool Read(const nlohmann::ordered_json& json, std::vector<U>& out,
                     ReadContext& context) {
        if (!json.is_array()) {
            return context.Fail("expected an array");
        }
        std::vector<U> values;
        values.reserve(json.size());
        for (std::size_t index = 0; index < json.size(); ++index) {
            U value{};
            if (!context.ReadChild(index, json[index], value)) {
                return false;
            }
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return true;
    }
};

// Null reads as nullopt; a value is read over the current one, or over a default.
template <class U>
struct ValueConverter<std::optional<U>> {
    static nlohmann::ordered_json Write(const std::optional<U>& value) {
        return value ? ValueConverter<U>::Write(*value) : nlohmann::ordered_json();
    }
    static bool Read(const nlohmann::ordered_json& json, std::optional<U>& out,
                     ReadContext& context) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        if (!out) {
            out.emplace();
        }
        return ValueConverter<U>::Read(json, *out, context);
    }
};

// A nested record reads over its current value, field by field.
template <IsRecord T>
struct ValueConverter<T> {
    static nlohmann::ordered_json Write(const T& record) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        std::apply([&](const auto&... field) { (field.WriteTo(object, record), ...); },
                   T::Fields());
        return object;
    }
    static bool Read(const nlohmann::ordered_json& json, T& record, ReadContext& context) {
        if (!json.is_object()) {
            return context.Fail("expected an object");
        }
        return detail::ReadFields(json, record, T::Fields(), context);
    }
};

// Raw JSON is taken as it is.
template <>
struct ValueConverter<nlohmann::ordered_json> {
    static nlohmann::ordered_json Write(const nlohmann::ordered_json& value) { return value; }
    static bool Read(const nlohmann::ordered_json& json, nlohmann::ordered_json& out,
                     ReadContext&) {
        out = json;
        return true;
    }
};

// Parses `text` into `out`; a failure gives the fault's position, never quoting the text, and
// leaves `out` unchanged.
ReadResult ParseJsonText(std::string_view text, nlohmann::ordered_json& out);

template <IsRecord T>
nlohmann::ordered_json WriteRecord(const T& record) {
    return ValueConverter<T>::Write(record);
}

// Reads `json` over `target`; on failure `target` is unchanged.
template <IsRecord T>
ReadResult ReadRecord(const nlohmann::ordered_json& json, T& target,
                      KeyMatch keys = KeyMatch::ExactOrIgnoringCase) {
    T copy = target;
    ReadContext context(keys);
    if (!ValueConverter<T>::Read(json, copy, context)) {
        return {false, context.Error()};
    }
    target = std::move(copy);
    return {true, {}};
}

template <IsRecord T>
ReadResult ReadRecordText(std::string_view jsonText, T& target,
                          KeyMatch keys = KeyMatch::ExactOrIgnoringCase) {
    nlohmann::ordered_json json;
    ReadResult parsed = ParseJsonText(jsonText, json);
    return parsed ? ReadRecord(json, target, keys) : parsed;
}

// Compact unless `indent` is zero or more; invalid UTF-8 in strings is replaced, never thrown.
std::string DumpJson(const nlohmann::ordered_json& json, int indent = -1);

template <IsRecord T>
std::string WriteRecordText(const T& record, int indent = -1) {
    return DumpJson(WriteRecord(record), indent);
}

}  // namespace engine
