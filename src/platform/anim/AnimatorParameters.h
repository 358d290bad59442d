#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using AnimatorValue = std::variant<bool, int, float>;

// A test of one parameter that a transition needs to hold.
struct AnimatorCondition {
    enum class Mode { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };

    Mode mode = Mode::Trigger;
    std::string parameter;
    float threshold = 0;

    static AnimatorCondition Trigger(std::string name) { return {Mode::Trigger, std::move(name)}; }
    static AnimatorCondition If(std::string name) { return {Mode::If, std::move(name)}; }
    static AnimatorCondition IfNot(std::string name) { return {Mode::IfNot, std::move(name)}; }
    static AnimatorCondition Greater(std::string name, float threshold) {
        return {Mode::Greater, std::move(name), threshold};
    }
    static AnimatorCondition Less(std::string name, float threshold) {
        return {Mode::Less, std::move(name), threshold};
    }
    static AnimatorCondition Equals(std::string name, float threshold) {
        return {Mode::Equals, std::move(name), threshold};
    }
    static AnimatorCondition NotEqual(std::string name, float threshold) {
        return {Mode::NotEqual, std::move(name), threshold};
    }
};

// Bool, int and float parameters by name, and the set triggers. A parameter never set reads as
// false / zero; reading a parameter as another type converts its value.
class AnimatorParameters {
public:
    void Set(std::string_view name, AnimatorValue value);
    bool GetBool(std::string_view name) const { return Number(name) != 0; }
    float GetFloat(std::string_view name) const { return Number(name); }
    int GetInteger(std::string_view name) const { return static_cast<int>(Number(name)); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    bool Hold(const std::vector<AnimatorCondition>& conditions) const;
    // Resets the triggers the conditions name: a transition taken uses them up.
    void Consume(const std::vector<AnimatorCondition>& conditions);

private:
    float Number(std::string_view name) const;
    bool Holds(const AnimatorCondition& condition) const;

    std::map<std::string, AnimatorValue, std::less<>> values_;
    std::vector<std::string> triggers_;
};

}  // namespace engine
