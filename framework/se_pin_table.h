// A module's pins as one constexpr table: one SEPinRow per pin, or per run
// of alike pins, in description order. The framework answers the describe
// call from it (SEModule, se_module.h) and derives the slot numbers.
//
//   static constexpr SEPinRow<Module> kPinTable[] = {
//       {"Volts", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_output>},
//       {"Level %0.0f", DR_INPUT, DT_FLOAT32, "0", nullptr, 0, SEBind<&Module::m_levels>, 16,
//        SERunLabel::Numbered},
//       {"Colour", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},  // a GUI pin: no member
//   };
//
// A run (a row with a count other than 1) binds an array member, one
// element per pin; a numbered run's label is a printf format that receives
// the pin's number in the run, counting from 1, as a double ("Level %0.0f"
// gives "Level 1" ...). A row may go on with an array that another row
// began (firstElement), as when the first pin of a run has a label of its
// own. A run's length may come from a template parameter;
// a count of 0 leaves the row out of the build (SEPinRowIf), so one table
// serves every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "se_pin_properties.h"

// What kind of variable a pin binds; checked against the pin's data type.
enum class SEPinStorage : int32_t {
    None,         // a GUI pin, or a pin that keeps its value in its SEPin
    FloatBuffer,  // float*: DT_FSAMPLE
    Float,        // float: DT_FLOAT32
    Int32,        // int32_t: DT_INT32
    Int16,        // int16_t: DT_CHOICE
    Byte,         // bool or an 8-bit integer: DT_SWITCH
    Text,         // a char array or a character pointer: DT_STRING
    Other,
};

// Where one pin's variable lives in a module object M.
template <class M>
struct SEPinBinding {
    void* (*address)(M& module, int32_t element) = nullptr;
    SEPinStorage storage = SEPinStorage::None;  // None: no variable, address unused
    int32_t elements = 0;  // array members: the number of pins they can serve; scalars 1
};

namespace se_pin_detail {

template <class T>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

template <class T>
constexpr bool kIsCharArray = std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>;

// A member's one pin variable, or the element type of an array that serves a run.
template <class T>
using ElementOf = std::conditional_t<std::is_array_v<T> && !kIsCharArray<T>, std::remove_extent_t<T>, T>;

template <class T>
constexpr SEPinStorage StorageOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, float*>) return SEPinStorage::FloatBuffer;
    else if constexpr (std::is_same_v<U, float>) return SEPinStorage::Float;
    else if constexpr (std::is_same_v<U, int32_t>) return SEPinStorage::Int32;
    else if constexpr (std::is_same_v<U, int16_t>) return SEPinStorage::Int16;
    else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, uint8_t> || std::is_same_v<U, int8_t>)
        return SEPinStorage::Byte;
    else if constexpr (kIsCharArray<U> || std::is_same_v<U, char*> || std::is_same_v<U, const char*>)
        return SEPinStorage::Text;
    else return SEPinStorage::Other;
}

template <auto Member>
struct Binder {
    using Class = typename MemberOf<decltype(Member)>::Class;
    using Type = typename MemberOf<decltype(Member)>::Type;
    static constexpr bool kRun = std::is_array_v<Type> && !kIsCharArray<Type>;

    static void* Address(Class& module, int32_t element) {
        if constexpr (kRun) return &(module.*Member)[element];
        else return &(module.*Member);
    }

    static constexpr SEPinBinding<Class> kBinding{&Address, StorageOf<ElementOf<Type>>(),
                                                  kRun ? static_cast<int32_t>(std::extent_v<Type>) : 1};
};

}  // namespace se_pin_detail

// The binding of a member: SEBind<&Module::m_output>. An array member
// (other than a char array, which is one text) serves a run of pins.
template <auto Member>
constexpr SEPinBinding<typename se_pin_detail::Binder<Member>::Class> SEBind = se_pin_detail::Binder<Member>::kBinding;

// How the pins of a run are labelled.
enum class SERunLabel : int32_t {
    Same,      // every pin of the row has the label as it stands
    Numbered,  // the label is a printf format given the pin's number in the row, from 1, as a double
};

template <class M>
struct SEPinRow {
    const char* label;
    int32_t direction;        // DR_ code
    int32_t datatype;         // DT_ code
    const char* initialText;  // null: none
    const char* extraText;    // null: none
    int32_t flags;            // IO_ bits
    SEPinBinding<M> member{};
    int32_t count = 1;        // pins in this row; 0: the row is not in this build
    SERunLabel runLabel = SERunLabel::Same;
    // The row's first pin in the run's array member, for a row that goes on
    // with an array another row began; its numbered labels count on from it.
    int32_t firstElement = 0;
};

// The row in the builds where `present` holds; left out of the others.
template <class M>
constexpr SEPinRow<M> SEPinRowIf(bool present, SEPinRow<M> row) {
    if (!present) row.count = 0;
    return row;
}

// The number of pins the table describes.
template <class M, size_t N>
constexpr int32_t SEPinCount(const SEPinRow<M> (&rows)[N]) {
    int32_t count = 0;
    for (const SEPinRow<M>& row : rows) count += row.count;
    return count;
}

// The row that describes pin `index` (-1 past the end), and the pin's place in it.
struct SEPinRowAt {
    int32_t row = -1;
    int32_t element = 0;
};

template <class M, size_t N>
constexpr SEPinRowAt SEFindPinRow(const SEPinRow<M> (&rows)[N], int32_t index) {
    if (index < 0) return {};
    int32_t first = 0;
    for (size_t r = 0; r < N; ++r) {
        if (index < first + rows[r].count) return {static_cast<int32_t>(r), index - first};
        first += rows[r].count;
    }
    return {};
}

// The slot number of pin `index`: DSP-side pins counted in description
// order from 0. -1 for a GUI-only pin or an index past the last pin.
template <class M, size_t N>
constexpr int32_t SEPinSlotOf(const SEPinRow<M> (&rows)[N], int32_t index) {
    const SEPinRowAt at = SEFindPinRow(rows, index);
    if (at.row < 0 || !IsDspSidePin(rows[at.row].flags)) return -1;
    int32_t slot = at.element;
    for (int32_t r = 0; r < at.row; ++r)
        if (IsDspSidePin(rows[r].flags)) slot += rows[r].count;
    return slot;
}

// The storage a data type's variable must have.
constexpr SEPinStorage SEStorageFor(int32_t datatype) {
    switch (datatype) {
    case DT_FSAMPLE: return SEPinStorage::FloatBuffer;
    case DT_FLOAT32: return SEPinStorage::Float;
    case DT_INT32: return SEPinStorage::Int32;
    case DT_CHOICE: return SEPinStorage::Int16;
    case DT_SWITCH: return SEPinStorage::Byte;
    case DT_STRING: return SEPinStorage::Text;
    default: return SEPinStorage::Other;
    }
}

// Every bound row binds a variable of its data type, and a run binds an
// array with an element for each of its pins from its first element on.
template <class M, size_t N>
constexpr bool SEPinTableIsValid(const SEPinRow<M> (&rows)[N]) {
    for (const SEPinRow<M>& row : rows) {
        if (row.count < 0 || row.firstElement < 0) return false;
        if (row.member.storage == SEPinStorage::None) continue;
        if (row.member.storage != SEStorageFor(row.datatype)) return false;
        const bool inArray = row.count > 1 || row.firstElement > 0;
        if (inArray && row.member.elements < row.firstElement + row.count) return false;
    }
    return true;
}

// Formats a run's label into the library's one label buffer, which the next
// formatted label overwrites.
const char* SEFormatRunLabel(const char* format, int32_t number);

// Fills the description of pin `index` from the table; false past the last pin.
template <class M, size_t N>
bool SEDescribePinFromTable(const SEPinRow<M> (&rows)[N], M& module, int32_t index, SEPinProperties* properties) {
    const SEPinRowAt at = SEFindPinRow(rows, index);
    if (at.row < 0) return false;
    const SEPinRow<M>& row = rows[at.row];
    const int32_t element = row.firstElement + at.element;
    properties->variable = row.member.storage != SEPinStorage::None ? row.member.address(module, element) : nullptr;
    properties->direction = row.direction;
    properties->datatype = row.datatype;
    properties->label = row.runLabel == SERunLabel::Numbered ? SEFormatRunLabel(row.label, element + 1) : row.label;
    properties->initialText = row.initialText;
    properties->extraText = row.extraText;
    properties->flags = row.flags;
    return true;
}
