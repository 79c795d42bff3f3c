// Join and split pieces. Split agrees with a plain reference splitter, gives
// sixteen pieces, and joining them gives the text back whenever it holds at
// most fifteen separators; joining pieces free of the separator and split
// again gives the pieces back when no separator can form across a boundary.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "text_pieces.h"

namespace {

TextPieces ReferenceSplit(const std::string& text, const std::string& separator) {
    TextPieces pieces;
    if (separator.empty()) {
        // Every search for an empty separator finds it at once.
        return pieces;
    }
    size_t start = 0;
    for (int i = 0; i < kPieceCount; ++i) {
        if (start > text.size()) break;
        const size_t next = text.find(separator, start);
        if (next == std::string::npos) {
            pieces[i] = text.substr(start);
            break;
        }
        pieces[i] = text.substr(start, next - start);
        start = next + separator.size();
        if (start >= text.size()) break;
    }
    return pieces;
}

size_t Occurrences(const std::string& text, const std::string& separator) {
    size_t count = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at + separator.size()))
        ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const std::string separator = in.Text(4);
    const std::string joined = in.Rest();
    const std::string where = "separator \"" + fuzz::Shown(separator) + "\" text \"" + fuzz::Shown(joined) + "\"";

    const TextPieces pieces = SplitText(joined, separator);
    if (separator.empty()) {
        for (const std::string& piece : pieces) FUZZ_CHECK(piece.empty(), where);
        return 0;
    }
    const TextPieces reference = ReferenceSplit(joined, separator);
    for (int i = 0; i < kPieceCount; ++i)
        FUZZ_CHECK(pieces[i] == reference[i], where + ": piece " + std::to_string(i + 1) + " \"" +
                                                  fuzz::Shown(pieces[i]) + "\", expected \"" +
                                                  fuzz::Shown(reference[i]) + "\"");
    if (Occurrences(joined, separator) <= kPieceCount - 1) {
        // Trailing empty pieces add separators the text did not have.
        std::string back = JoinText(pieces, separator);
        size_t pieceCount = Occurrences(joined, separator) + 1;
        std::string expected = joined;
        for (size_t i = pieceCount; i < kPieceCount; ++i) expected += separator;
        FUZZ_CHECK(back == expected, where + ": joined back \"" + fuzz::Shown(back) + "\"");
    }

    // Pieces cut from the text at a byte the separator does not hold.
    TextPieces made;
    const char cut = static_cast<char>(0xFE);
    if (separator.find(cut) != std::string::npos) return 0;
    size_t start = 0;
    for (int i = 0; i < kPieceCount && start <= joined.size(); ++i) {
        const size_t next = joined.find(cut, start);
        made[i] = joined.substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (next == std::string::npos) break;
        start = next + 1;
    }
    const std::string together = JoinText(made, separator);
    // Only where the search finds exactly the separators that were put in
    // (none formed across a boundary or inside a piece).
    size_t placed = made[0].size();
    size_t found = together.find(separator);
    for (int i = 1; i < kPieceCount; ++i) {
        if (found != placed) return 0;
        placed += separator.size() + made[i].size();
        found = together.find(separator, found + separator.size());
    }
    if (found != std::string::npos) return 0;
    const TextPieces again = SplitText(together, separator);
    for (int i = 0; i < kPieceCount; ++i)
        FUZZ_CHECK(again[i] == made[i], where + ": piece " + std::to_string(i + 1) + " came back \"" +
                                            fuzz::Shown(again[i]) + "\" from \"" + fuzz::Shown(made[i]) + "\"");
    return 0;
}
