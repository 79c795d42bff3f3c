// The float table shared by name between instances in any process: a
// 16-byte header (array size, current row, 8 unused bytes) and then rows of
// 351 floats. No lock: every access is one aligned 32-bit load or store.
// Rows and columns are checked against what the mapping really holds, which
// is the size of whoever created it.
#pragma once

#include <cstdint>

#include "kernel/shared_memory.h"

namespace beaconrow {

constexpr int32_t kColumns = 351;
constexpr uint32_t kRowBytes = kColumns * 4;  // 1404
constexpr uint32_t kHeaderBytes = 16;
constexpr int32_t kDefaultArraySize = 128;  // rows, when "Array Size" gives none

class SharedTable {
public:
    // Creates or opens the table of that name, asking for rows rows, and
    // publishes rows as its array size. False (nothing held) when the name is
    // empty, the size does not fit 32 bits or the system refuses.
    bool Open(const char* name, int32_t rows);
    void Close();
    bool IsOpen() const { return m_header != nullptr; }

    // Rows that may be addressed: those asked for, at most those mapped.
    int32_t Rows() const { return m_rows; }
    bool HoldsRow(int32_t row) const { return row >= 0 && row < m_rows; }
    static bool IsColumn(int32_t column) { return column >= 0 && column < kColumns; }

    int32_t CurrentRow() const { return m_header[kCurrentRowField]; }
    void SetCurrentRow(int32_t row) { m_header[kCurrentRowField] = row; }
    // The caller checks row and column first.
    float Value(int32_t row, int32_t column) const { return m_values[Offset(row, column)]; }
    void SetValue(int32_t row, int32_t column, float value) { m_values[Offset(row, column)] = value; }

private:
    // The header's 32-bit fields.
    static constexpr int32_t kArraySizeField = 0;  // rows asked for by the latest opener
    static constexpr int32_t kCurrentRowField = 1;

    static uint32_t Offset(int32_t row, int32_t column) {
        return static_cast<uint32_t>(row) * kColumns + static_cast<uint32_t>(column);
    }

    platform::SharedMemory m_memory;
    volatile int32_t* m_header = nullptr;
    volatile float* m_values = nullptr;
    int32_t m_rows = 0;
};

}  // namespace beaconrow
