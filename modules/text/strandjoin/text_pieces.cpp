/*
 * Converts between one joined text and a fixed array of pieces; splitting "a*b" at "*" and joining
 * again gives "a*b" followed by fourteen more "*".
 */
#include "text_pieces.h"

TextPieces SplitText(const std::string& joined, const std::string& separator) {
    TextPieces pieces;
    size_t cursor = joined.find(separator);
    // Without a separator, cursor is npos and substr takes the whole text as piece 0.
    pieces[0] = joined.substr(0, cursor);
    for (int i = 1; i < kPieceCount; ++i) {
        // Once the text has run out every remaining piece stays empty.
        if (cursor == std::string::npos || cursor >= joined.size()) {
            cursor = std::string::npos;
            continue;
        }
        // The cursor stands on a separator, so the piece starts just past it.
        const size_t start = cursor + separator.size();
        const size_t next = joined.find(separator, start);
        pieces[i] = next == std::string::npos ? joined.substr(start) : joined.substr(start, next - start);
        cursor = next;
    }
    return pieces;
}

std::string JoinText(const TextPieces& pieces, const std::string& separator) {
    std::string joined = pieces[0];
    for (int i = 1; i < kPieceCount; ++i) joined += separator + pieces[i];
    return joined;
}
