#include "shared_table.h"

namespace beaconrow {

bool SharedTable::Open(const char* name, int32_t rows) {
    Close();
    if (rows <= 0) return false;
    const uint64_t size = static_cast<uint64_t>(rows) * kRowBytes + kHeaderBytes;
    if (size > UINT32_MAX) return false;
    if (!m_memory.Open(name, static_cast<uint32_t>(size))) return false;
    const uint32_t mappedRows = m_memory.Size() < kHeaderBytes ? 0 : (m_memory.Size() - kHeaderBytes) / kRowBytes;
    if (mappedRows == 0) {
        m_memory.Close();
        return false;
    }
    char* base = static_cast<char*>(m_memory.Data());
    m_header = reinterpret_cast<volatile int32_t*>(base);
    m_values = reinterpret_cast<volatile float*>(base + kHeaderBytes);
    m_rows = mappedRows < static_cast<uint32_t>(rows) ? static_cast<int32_t>(mappedRows) : rows;
    m_header[kArraySizeField] = rows;
    return true;
}

void SharedTable::Close() {
    m_memory.Close();
    m_header = nullptr;
    m_values = nullptr;
    m_rows = 0;
}

}  // namespace beaconrow
