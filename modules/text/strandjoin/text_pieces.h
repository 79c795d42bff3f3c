// Splitting a text into a fixed number of pieces at a separator, and joining
// pieces with it.
#pragma once

#include <array>
#include <string>

constexpr int kPieceCount = 16;
using TextPieces = std::array<std::string, kPieceCount>;

// The first pieces up to each non-overlapping occurrence of the separator;
// whatever follows the sixteenth separator is dropped, missing pieces are
// empty. An empty separator gives sixteen empty pieces.
TextPieces SplitText(const std::string& joined, const std::string& separator);

// The pieces with the separator between each two, fifteen separators in all.
std::string JoinText(const TextPieces& pieces, const std::string& separator);
