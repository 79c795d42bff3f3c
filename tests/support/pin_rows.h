// Pin tables in tests: one expected row per described pin, compared field by
// field with what the module described. A failure names every differing
// field with the pin's index and label.
//
//   const std::vector<test_support::PinRow> rows = {
//       {"Audio_In", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0},
//       ...
//   };
//   EXPECT_TRUE(test_support::PinsMatch(m, rows));
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "host.h"

namespace test_support {

struct PinRow {
    const char* label;
    int32_t direction;
    int32_t datatype;
    const char* initialText;  // null: none
    const char* extraText;    // null: none
    int32_t flags;
};

// A row for one pin of a table that lists only some pins.
struct IndexedPinRow {
    int32_t index;
    PinRow row;
};

namespace pin_rows_detail {

inline std::string Quoted(bool present, const std::string& text) { return present ? '"' + text + '"' : "none"; }

inline void CompareText(std::ostringstream& out, const char* field, bool present, const std::string& text,
                        const char* expected) {
    const bool wanted = expected != nullptr;
    if (present == wanted && (!wanted || text == expected)) return;
    out << "  " << field << ": " << Quoted(present, text) << ", expected "
        << Quoted(wanted, wanted ? expected : "") << "\n";
}

template <class T>
void CompareValue(std::ostringstream& out, const char* field, T actual, T expected) {
    if (actual != expected) out << "  " << field << ": " << actual << ", expected " << expected << "\n";
}

// Each differing field of the pin, one line each; empty when all match.
inline std::string Mismatches(const host::PinInfo& pin, const PinRow& row) {
    std::ostringstream out;
    CompareText(out, "label", true, pin.label, row.label);
    CompareValue(out, "direction", pin.direction, row.direction);
    CompareValue(out, "datatype", pin.datatype, row.datatype);
    CompareText(out, "initial text", pin.hasInitialText, pin.initialText, row.initialText);
    CompareText(out, "extra text", pin.hasExtraText, pin.extraText, row.extraText);
    if (pin.flags != row.flags)
        out << "  flags: 0x" << std::hex << pin.flags << ", expected 0x" << row.flags << std::dec << "\n";
    return out.str();
}

inline void ComparePin(std::ostringstream& out, const host::ModuleInstance& module, int32_t index,
                       const PinRow& row) {
    if (index < 0 || static_cast<size_t>(index) >= module.Pins().All().size()) {
        out << "pin " << index << " (expected \"" << (row.label ? row.label : "") << "\"): not described\n";
        return;
    }
    const host::PinInfo& pin = module.Pins().Info(index);
    const std::string mismatches = Mismatches(pin, row);
    if (!mismatches.empty()) out << "pin " << index << " \"" << pin.label << "\":\n" << mismatches;
}

inline ::testing::AssertionResult Result(const std::ostringstream& out) {
    if (out.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n" << out.str();
}

}  // namespace pin_rows_detail

// The whole pin table: one row per described pin, in order.
inline ::testing::AssertionResult PinsMatch(const host::ModuleInstance& module, const std::vector<PinRow>& rows) {
    std::ostringstream out;
    if (module.Pins().All().size() != rows.size())
        out << "pin count: " << module.Pins().All().size() << ", expected " << rows.size() << "\n";
    for (size_t i = 0; i < rows.size(); ++i)
        pin_rows_detail::ComparePin(out, module, static_cast<int32_t>(i), rows[i]);
    return pin_rows_detail::Result(out);
}

// Only the pins the rows name.
inline ::testing::AssertionResult PinsMatchAt(const host::ModuleInstance& module,
                                              const std::vector<IndexedPinRow>& rows) {
    std::ostringstream out;
    for (const IndexedPinRow& entry : rows) pin_rows_detail::ComparePin(out, module, entry.index, entry.row);
    return pin_rows_detail::Result(out);
}

}  // namespace test_support
