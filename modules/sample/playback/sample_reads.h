// Reading and writing one output sample of a run: the channel pointers of a
// layout, the clamp that keeps every read inside a channel, and the
// interpolation y = s[e] + f * (s[e+1] - s[e]) in wider precision.
#pragma once

#include "float_to_int.h"
#include "sample_runs.h"

namespace playback {

template <class Format>
struct Channels {
    const typename Format::Element* first;   // channel read for the first (or only) output
    const typename Format::Element* second;  // channel 2, for the layouts that read it
    int32_t last;                            // index of the last element of a channel
};

template <class Format, Layout L>
inline Channels<Format> ChannelsOf(const SampleView& view) {
    const auto* data = static_cast<const typename Format::Element*>(view.data);
    Channels<Format> channels{data, data + view.channel2, view.frames - 1};
    if constexpr (L == Layout::One) channels.first = data + view.readOffset;
    return channels;
}

// An element index moved into the channel: a read past either end yields the
// element at that end.
inline int32_t ClampIndex(int32_t index, int32_t last) { return ClampInt(index, 0, last); }

// The pair of elements that one interpolation reads, kept inside the channel.
struct ReadPair {
    int32_t here;
    int32_t next;
};
template <bool kGuard>
inline ReadPair PairAt(int32_t index, int32_t last) {
    if constexpr (kGuard) {
        const int32_t here = ClampIndex(index, last);
        return {here, here + (here < last ? 1 : 0)};
    } else {
        return {index, index + 1};
    }
}

template <class Real, class Element>
inline Real Interpolate(const Element* channel, ReadPair at, Real f) {
    const Real a = static_cast<Real>(channel[at.here]);
    return a + f * (static_cast<Real>(channel[at.next]) - a);
}

template <class Format, Layout L, class Real>
inline void EmitInterpolated(const Channels<Format>& channels, ReadPair at, Real f, RunOutputs out, int32_t k) {
    const Real scale = static_cast<Real>(Format::kScale);
    const Real y1 = Interpolate<Real>(channels.first, at, f);
    if constexpr (L == Layout::One || L == Layout::Both) {
        const float y = static_cast<float>(y1 * scale);
        out.first[k] = y;
        if constexpr (L == Layout::Both) out.second[k] = y;
    } else {
        const Real y2 = Interpolate<Real>(channels.second, at, f);
        if constexpr (L == Layout::Sum) {
            out.first[k] = static_cast<float>((y1 + y2) * scale);
        } else {
            out.first[k] = static_cast<float>(y1 * scale);
            out.second[k] = static_cast<float>(y2 * scale);
        }
    }
}

// Copies need no wider precision: an int16 or a sum of two int16 is exact
// in float and the 2^-15 scaling is exact, and a float sum rounds once either way.
template <class Format, Layout L>
inline void EmitExact(const Channels<Format>& channels, int32_t e, RunOutputs out, int32_t k) {
    const float scale = static_cast<float>(Format::kScale);
    const float y1 = static_cast<float>(channels.first[e]);
    if constexpr (L == Layout::One || L == Layout::Both) {
        const float y = y1 * scale;
        out.first[k] = y;
        if constexpr (L == Layout::Both) out.second[k] = y;
    } else {
        const float y2 = static_cast<float>(channels.second[e]);
        if constexpr (L == Layout::Sum) {
            out.first[k] = (y1 + y2) * scale;
        } else {
            out.first[k] = y1 * scale;
            out.second[k] = y2 * scale;
        }
    }
}

}  // namespace playback
