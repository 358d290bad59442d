// The generic record reader on a record with every kind of field: a failed read leaves the target
// unchanged, and a record that was read writes to a text that reads back to the same record.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "platform/io/Record.h"
#include "platform/services/NotificationTypes.h"

namespace {

using engine::Field;

enum class Mode : int16_t { Walk = 0, Ride = 1 };

// The nested record, used both in the list `items` and as the optional `extra`. Its integers sit
// at the two ends of the width range: `small` holds -128 to 127, `big` up to 18446744073709551615.
struct Item {
    int8_t small = 0;
    uint64_t big = 0;
    std::optional<std::string> note;

    // Equality covers every member, while reading and writing go by Fields(). A new member
    // therefore has to be added to Fields() too, or it is compared without ever being stored.
    bool operator==(const Item&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(Field("small", &Item::small), Field("big", &Item::big),
                               Field("note", &Item::note));
    }
};

struct Sample {
    bool flag = false;
    int32_t count = 0;
    uint16_t port = 0;
    int64_t id = 0;
    float ratio = 0;
    double weight = 0;
    std::string name;
    Mode mode = Mode::Walk;
    engine::services::NotificationPermissionStatus status{};
    std::vector<Item> items;
    std::optional<Item> extra;
    // An optional list has a state that `items` lacks: no list at all, which compares unequal to
    // an empty one.
    std::optional<std::vector<int32_t>> levels;
    nlohmann::ordered_json raw;

    bool operator==(const Sample&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(Field("flag", &Sample::flag), Field("count", &Sample::count),
                               Field("port", &Sample::port), Field("id", &Sample::id),
                               Field("ratio", &Sample::ratio), Field("weight", &Sample::weight),
                               Field("name", &Sample::name), Field("mode", &Sample::mode),
                               Field("status", &Sample::status), Field("items", &Sample::items),
                               Field("extra", &Sample::extra), Field("levels", &Sample::levels),
                               Field("raw", &Sample::raw));
    }
};

// Values that differ from the defaults make a partial or resetting read visible: if a failed read
// put `count` back to 0, it would no longer equal the -5 set here.
Sample Before() {
    Sample sample;
    sample.flag = true;
    sample.count = -5;
    sample.ratio = 0.8f;
    sample.name = "before";
    sample.items = {Item{1, 2, "two"}};
    sample.extra = Item{};
    sample.raw = {{"kept", true}};
    return sample;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Sample before = Before();
    Sample target = before;
    if (!engine::ReadRecordText(fuzz::Text(data, size), target)) {
        fuzz::Check(target == before, "a failed read leaves the target unchanged");
        return 0;
    }
    // This starts from the defaults and not from Before(). Otherwise a field lost in writing could
    // go unnoticed: a `count` of -5 missing from the text would still be -5 in the target.
    Sample again;
    fuzz::Check(static_cast<bool>(engine::ReadRecordText(engine::WriteRecordText(target), again)),
                "a written record reads");
    fuzz::Check(again == target, "writing then reading gives the same record");
    return 0;
}
