#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/io/Record.h"

namespace quillon::shared {

// Top-level arrays in JSON, as an object whose one key "Data" holds the array.
class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> Data;

        static constexpr auto Fields() {
            return std::make_tuple(engine::Field("Data", &Wrapper::Data));
        }
    };

    // The array under "Data"; none when the text is not JSON or does not read as a Wrapper.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json) {
        Wrapper<T> wrapper;
        if (!engine::ReadRecordText(json, wrapper)) {
            return std::nullopt;
        }
        return std::move(wrapper.Data);
    }

    // Compact, or indented when prettyPrint is true.
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        return engine::WriteRecordText(Wrapper<T>{array}, prettyPrint ? kIndent : -1);
    }

private:
    static constexpr int kIndent = 4;
};

}  // namespace quillon::shared
