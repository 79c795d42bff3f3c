// The loaded 16-bit buffers, bit for bit, over a table of files and settings:
// every format (PCM 16, 24, 32, float), mono, planar stereo and mono mix,
// every LoFi factor, normalisation off and at two levels, files of several
// read blocks with an incomplete last run, and float files with values
// beyond full scale, tiny values and values that are not finite. The hashes
// were recorded from the first version of the converters; any change that
// alters one sample of a buffer (or its 10 bytes of room) or the info block fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "display_fixture.h"
#include "output_hash.h"

namespace {

using wav::Format;

// At every LoFi factor above 1 this count leaves an incomplete last run: 33001 is 1 more than a
// multiple of 2, 4 and 8, and 9 more than 2062 x 16. As 16-bit mono it makes 66002 bytes, just
// over 65536.
constexpr int32_t kFrames = 33001;  // a mono 16-bit file spans two read blocks

// A 32-bit xorshift step that changes the caller's state and returns it. The state must not be
// zero, because zero maps to itself. It uses integer operations only, so the sequence is the same
// on each run, and the recorded hashes depend on these shifts.
uint32_t Next(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The numeric values go into the random seed in DataOf, so reordering these entries or putting a
// new one in front changes the sample data and with it the recorded hashes. Add new kinds at the
// end.
enum class Content {
    Loud,      // the whole range, with both extremes
    Quiet,     // a few 16-bit steps: normalising saturates
    Specials,  // float only: NaN, infinities, huge and tiny values among loud ones
    FullScale, // float only: loud, but never beyond full scale
};

// Builds the body of the data chunk as little-endian bytes. The count covers all channels, so a
// stereo file asks for twice its frames. Tag and channels stay out of the seed: a stereo file
// begins with the same stored samples as the mono file of its format and content.
std::string DataOf(uint16_t tag, uint16_t bits, int32_t samples, Content content) {
    // The format and content bits never reach the top byte of the constant, so the seed cannot
    // become zero, which Next could not leave again.
    uint32_t state = 0x9E3779B9u ^ bits ^ (static_cast<uint32_t>(content) << 20);
    std::string data;
    for (int32_t k = 0; k < samples; ++k) {
        // One value is drawn for each sample, even where a line below replaces it, so changing a
        // replacement leaves the samples around it as they were.
        const uint32_t r = Next(state);
        if (tag == 3) {
            // The draw is read as signed and scaled by 2^-31 into -1 to 1, then stretched. For
            // example, r = 0x40000000 gives 0.5 and then 0.625.
            float v = static_cast<float>(static_cast<int32_t>(r)) * 0x1p-31f * 1.25f;  // up to 1.25 x full scale
            // At most 1.25 / 16384, which is about 2.5 steps once multiplied by 32767. The fixed
            // values below come after this scaling, so 1.0 and -1.0 still occur in a quiet file.
            if (content == Content::Quiet) v *= 0x1p-14f;
            // Takes the 1.25 back: 1.25 x 0.8 = 1.0, so the largest draw ends at full scale and
            // not beyond it.
            if (content == Content::FullScale) v *= 0.8f;
            // Fixed values at regular places, where a later line wins if two fall on the same
            // sample. The periods are odd, so in stereo data they alternate between the channels:
            // k = 5 is in the second channel and k = 102 in the first.
            if (k % 97 == 5) v = 1.0f;
            if (k % 101 == 7) v = -1.0f;
            if (k % 89 == 3) v = -0.0f;
            // 2^-140 is below the smallest normal float, 2^-126, so this is a subnormal value.
            // Arithmetic that flushes such values to zero takes another path here than arithmetic
            // that keeps them.
            if (k % 83 == 1) v = 0x1p-140f;
            if (content == Content::Specials) {
                // The two 3.0e38 entries are finite but close to the largest float, about 3.4e38,
                // so scaling them up in single precision overflows to infinity.
                static const float kSpecials[] = {std::numeric_limits<float>::quiet_NaN(), 3.0e38f, -3.0e38f,
                                                  -std::numeric_limits<float>::quiet_NaN(), 1.0e-30f,
                                                  std::numeric_limits<float>::infinity(),
                                                  -std::numeric_limits<float>::infinity()};
                // Takes the table's entries in turn: k = 11 gets the first, k = 222 the second, k
                // = 1066 the positive infinity, and after 7 x 211 = 1477 samples the cycle starts
                // again. It comes last, so it overrides the fixed values above.
                if (k % 211 == 11) v = kSpecials[(k / 211) % 7];
            }
            // Float32 stores the bit pattern, so the sign of -0.0 and the NaN entries reach the
            // file as they are and not as rounded numbers.
            data += wav::Float32({v});
            continue;
        }
        // The PCM formats share one 32-bit value with the sample in its top bits, and the narrower
        // formats keep only the upper part of it.
        int32_t v = static_cast<int32_t>(r);
        // The shift must keep the sign. It leaves -131072 to 131071, which is -2 to 1 after the
        // 16-bit format drops its lower half, while 24 and 32 bits keep finer steps below that.
        if (content == Content::Quiet) v >>= 14;
        // Full scale in each width, since only top bits are kept: 0x7FFFFFFF becomes 0x7FFF or
        // 0x7FFFFF, and the minimum below becomes 0x8000 or 0x800000. Both come after the quiet
        // shift, so quiet files hold them too.
        if (k % 97 == 5) v = std::numeric_limits<int32_t>::max();
        if (k % 101 == 7) v = std::numeric_limits<int32_t>::min();
        // For 0x12345678 the 16-bit file stores 0x1234. The 24-bit branch drops the first of the
        // four little-endian bytes 78 56 34 12 and so stores 0x123456.
        if (bits == 16) data += wav::U16(static_cast<uint32_t>(v) >> 16);
        else if (bits == 24) data += wav::U32(static_cast<uint32_t>(v)).substr(1, 3);
        else data += wav::U32(static_cast<uint32_t>(v));
    }
    return data;
}

// One generated file. The tag is the WAV format code, 1 for PCM and 3 for float, and DataOf
// chooses its branch by it, so tag and bits must describe the same format. The name appears in
// failure messages and in recorded rows.
struct FileCase {
    const char* name;
    uint16_t tag;
    uint16_t bits;
    uint16_t channels;
    Content content;
};

// The position of a file here is its row in kExpected. A case put in the middle needs its row at
// the same place, or each later file is compared with another file's hashes.
const FileCase kFiles[] = {
    {"PCM 16 mono", 1, 16, 1, Content::Loud},
    {"PCM 16 stereo", 1, 16, 2, Content::Loud},
    {"PCM 16 stereo, quiet", 1, 16, 2, Content::Quiet},
    {"PCM 24 mono", 1, 24, 1, Content::Loud},
    {"PCM 24 stereo", 1, 24, 2, Content::Loud},
    {"PCM 24 stereo, quiet", 1, 24, 2, Content::Quiet},
    {"PCM 32 mono", 1, 32, 1, Content::Loud},
    {"PCM 32 stereo", 1, 32, 2, Content::Loud},
    {"float mono", 3, 32, 1, Content::Loud},
    {"float stereo", 3, 32, 2, Content::Loud},
    {"float stereo, quiet", 3, 32, 2, Content::Quiet},
    {"float mono, not finite", 3, 32, 1, Content::Specials},
    {"float stereo, not finite", 3, 32, 2, Content::Specials},
    {"float mono, within full scale", 3, 32, 1, Content::FullScale},
    {"float stereo, within full scale", 3, 32, 2, Content::FullScale},
};

// The starting value these tables were recorded with.
struct Hash : test_support::OutputHash {
    // The base class takes the starting value, so each new Hash begins from the same state and the
    // settings do not influence one another.
    Hash() : OutputHash(1469598103934665603ull) {}
};

// The buffer's size in bytes, as the loader allocates it.
size_t BufferBytes(const FileCase& f, int16_t stereoMode, int16_t lofi, size_t dataBytes) {
    // Counts the stored samples of all channels and divides by the LoFi factor, dropping the
    // remainder. PCM 16 mono at LoFi 16: 66002 / 2 / 16 = 2062, so 4134 bytes with the room. The
    // result must not exceed the real allocation, because the test reads this many bytes.
    size_t n = dataBytes / (f.bits / 8u) / static_cast<size_t>(lofi);
    // Only a two-channel file in mode 0 is mixed down to half the samples. A mono file keeps its
    // size in both modes.
    if (f.channels == 2 && stereoMode == 0) n /= 2;
    // Two bytes for each sample and ten of room. In the planar layout the zero between the
    // channels moves the second one up, so one 16-bit word of the room holds sample data: 66002
    // samples end at word 66003. The rest of the room is hashed as well and must be the same on
    // each run.
    return 2 * n + 10;
}

// kExpected[file][setting], settings in the order of the loops below.
constexpr int16_t kLofis[] = {1, 2, 4, 8, 16};
// These are pin values and not decibels. Value 2, -6 dB, is left to wav_loader_test.cpp.
constexpr int16_t kNormalise[] = {0, 1, 3};  // OFF, 0 dB, -12 dB
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];
// Two stereo modes, five LoFi factors and three normalise values, written as plain numbers. A
// longer kLofis or kNormalise needs this product changed and all rows recorded again, or the
// running index leaves its row.
constexpr size_t kSettingCount = 2 * 5 * 3;
// The column is 15 x (0 for stereo mode 1, 1 for mode 0) + 3 x LoFi index + normalise index. Mode
// 0, LoFi 4, normalise 3 is 15 + 6 + 2 = 23, which is 0x79fa063ffc9c0879 for PCM 16 stereo. Mono
// rows hold the same 15 hashes twice, as the mode does not affect them. In the rows that are not
// finite, 0 dB and -12 dB share a hash, so the level makes no difference there.
const uint64_t kExpected[kFileCount][kSettingCount] = {
    {0xa8d1a0610f0df5adull, 0x43373634fc5ca732ull, 0x8a7db0bf64af868eull, 0x53d11876ce26a9efull, 0x33cd93883cd99c56ull,
     0xfeba1750b536e6eeull, 0x54f600422c5a40a6ull, 0x1412afb28fb5d918ull, 0x1e9edf3d5a4b732aull, 0x0a83cfaa63978eafull,
     0xb067f28e1ce1ad68ull, 0x7b7b7333950801c1ull, 0xfcb386b776d233baull, 0x8d35dc42cda183a7ull, 0x431df2f18935d411ull,
     0xa8d1a0610f0df5adull, 0x43373634fc5ca732ull, 0x8a7db0bf64af868eull, 0x53d11876ce26a9efull, 0x33cd93883cd99c56ull,
     0xfeba1750b536e6eeull, 0x54f600422c5a40a6ull, 0x1412afb28fb5d918ull, 0x1e9edf3d5a4b732aull, 0x0a83cfaa63978eafull,
     0xb067f28e1ce1ad68ull, 0x7b7b7333950801c1ull, 0xfcb386b776d233baull, 0x8d35dc42cda183a7ull, 0x431df2f18935d411ull},  // PCM 16 mono
    {0xd39cc1e7ac340870ull, 0xfbd5d04bf4af7412ull, 0x409ed14e11ef79a9ull, 0xd3e87c88a9c0e649ull, 0x9c31259752c8b376ull,
     0xf80de592d1a86e3full, 0x1aa7b04d65a1fae4ull, 0xccff628f9006c6b2ull, 0xd2d0ee2361958545ull, 0x94a97b4d75d56358ull,
     0x6e04d959d4483687ull, 0x8e71923df9655d3eull, 0xf58a27844c8b131eull, 0x9c2ad753b5286e73ull, 0xc16a9caa84f5c0f7ull,
     0x00611e7d611a7f55ull, 0xdb9879429f2714f8ull, 0x26571b94bd9af5eaull, 0x5ea25490b0fef921ull, 0xf5ed9c0875ae4edaull,
     0x9eb48bb480d41040ull, 0x5c56944fe3a2efccull, 0x4535a83faed08d45ull, 0x79fa063ffc9c0879ull, 0x4ee9f41dcefd4e76ull,
     0x784c587fe7dc4d51ull, 0xf7f2436569892854ull, 0x20f97593ac8f3a51ull, 0x7644f9302445dd44ull, 0x6cdacc5b9c89631eull},  // PCM 16 stereo
    {0xf854d54a0c65b39dull, 0xbffe3eb9ab86ba05ull, 0x9979c95aadf07a8full, 0x07f7926d7808f130ull, 0x4bcace021d0630adull,
     0x3e8206d5bb3bf3c7ull, 0x459145436c59ee7cull, 0x6fa479a4c0e49dd6ull, 0x82c2cbca7240c8a5ull, 0x42fff5dcd10e4735ull,
     0x7d10e4cae12f24a3ull, 0x6c3565932f37f302ull, 0x608f0fe596d85d86ull, 0xd517cbdb544e9e2full, 0xdd7481bc4f316ef3ull,
     0xe69d504d7dc7c761ull, 0x7bafd0e43cf77915ull, 0x02d246959d7d9b7aull, 0xd528fbd81d74f5ceull, 0xec5a1ada7b376e08ull,
     0x45b7f8b6d2bc84c3ull, 0xbe31d47537da00caull, 0xacdb044602e359d7ull, 0xdddff4bb11fc223bull, 0xd09269118ab62008ull,
     0x61f94160b184e64eull, 0xea58c1a9f1acdffaull, 0x8a1661ef3e5125d2ull, 0xcc96442b545b260dull, 0xc0d22d66b7a3a7edull},  // PCM 16 stereo, quiet
    {0x22ea703354a0d70dull, 0x5b6cd810f7498765ull, 0xafb1c1931f98070bull, 0x676fd892c18fe1f4ull, 0x8eb5079a7810712eull,
     0x6790bc663917299cull, 0x4eb88cdcb640ab4dull, 0xab8e0e457dd141a3ull, 0xfb67c03b4cb567f9ull, 0xac4db98310714c42ull,
     0xf1a15b075045a5c3ull, 0xd763fcd06c357204ull, 0x9adba0f632ac6474ull, 0x695d0f6ffd1b19f1ull, 0x2069cd506f7ab39bull,
     0x22ea703354a0d70dull, 0x5b6cd810f7498765ull, 0xafb1c1931f98070bull, 0x676fd892c18fe1f4ull, 0x8eb5079a7810712eull,
     0x6790bc663917299cull, 0x4eb88cdcb640ab4dull, 0xab8e0e457dd141a3ull, 0xfb67c03b4cb567f9ull, 0xac4db98310714c42ull,
     0xf1a15b075045a5c3ull, 0xd763fcd06c357204ull, 0x9adba0f632ac6474ull, 0x695d0f6ffd1b19f1ull, 0x2069cd506f7ab39bull},  // PCM 24 mono
    {0xea27fc73b656f572ull, 0xf713255ca5a0eafdull, 0xe2e7526eaef9c245ull, 0x2ccd6b5139448404ull, 0x0908c36f7dec89dcull,
     0xab6938760eeff5eaull, 0x448fed523646d196ull, 0x7d1980ec38dcf238ull, 0xef90487d781efaeaull, 0xbb6cc4080f7bd6d3ull,
     0x31899c605cfcd864ull, 0x95e4cf238cdeb613ull, 0x60d71363d1b55d79ull, 0xe032aa08e0325503ull, 0x47b3e81a74419e78ull,
     0x1343e3f7872b57f0ull, 0x2f220a4c8f313026ull, 0x68ed2e380e033c32ull, 0x4900075be46265e0ull, 0xe44d794281ec0574ull,
     0x88d650afea56b923ull, 0x1105f5d3051b4b6bull, 0x6b910a8712df3764ull, 0xc5703026c8e84364ull, 0x5e1019921af3a569ull,
     0xaefa76b5ddad7943ull, 0xd804291b0c5663cfull, 0x8b4bf8213ee7c76cull, 0xb46a53f54373a619ull, 0x45e2df969ad0026cull},  // PCM 24 stereo
    {0x8474da5fc8aa1208ull, 0x16f041c517811128ull, 0x2175141b511d3c1bull, 0x20b41ae83d07f110ull, 0xa08aa9ecda80646aull,
     0x26bb3a5d89032b8dull, 0xebd42476dc598c3eull, 0x96207884ff7c41caull, 0xbfd15d60b754105bull, 0x87cb953635133622ull,
     0x5469df80b9f7470full, 0xa8625d64d712d89aull, 0xe993992af3c5412dull, 0x6b13acb48e3a7886ull, 0xb1c3c24e40ca2a96ull,
     0x816e5ab3ef67267eull, 0x3a9b09a5ac2657b3ull, 0x6c3ead3c921759d4ull, 0xb90f05c72db38a3dull, 0xb9a8d912d4472c3dull,
     0x5f314317a754b4d4ull, 0x9208fa39099c8753ull, 0xb23786367ccdd026ull, 0x8d35323def74ea90ull, 0xdeced43ccd57b2d9ull,
     0xa8043741e979e1caull, 0x665343bb53cac76eull, 0x2ff5465427a45669ull, 0xfbf7429eb06b3e43ull, 0xaf2ae560972f7bbcull},  // PCM 24 stereo, quiet
    {0xb62bbe69cd4dab73ull, 0xd8eee20cb9c2e546ull, 0x62ebb2233d7757e8ull, 0xe6a5b2ddd9aa6429ull, 0x7c60f25d96a26ed5ull,
     0xe6f7ed02e29403e4ull, 0x0b0ad523c9ddbbc2ull, 0xb1e4666b6f0306b6ull, 0x3b291cae2912afbeull, 0xbea1f4da5429a842ull,
     0x9db0806081d0997cull, 0xc0f5803265116f34ull, 0xad3d7ab1576ae18eull, 0x1ea7fdd908bdd70bull, 0xd247c911a38d4b81ull,
     0xb62bbe69cd4dab73ull, 0xd8eee20cb9c2e546ull, 0x62ebb2233d7757e8ull, 0xe6a5b2ddd9aa6429ull, 0x7c60f25d96a26ed5ull,
     0xe6f7ed02e29403e4ull, 0x0b0ad523c9ddbbc2ull, 0xb1e4666b6f0306b6ull, 0x3b291cae2912afbeull, 0xbea1f4da5429a842ull,
     0x9db0806081d0997cull, 0xc0f5803265116f34ull, 0xad3d7ab1576ae18eull, 0x1ea7fdd908bdd70bull, 0xd247c911a38d4b81ull},  // PCM 32 mono
    {0x9d8dd4dd91b94e3eull, 0x1697779e99e7446bull, 0x57ec602905ee8cfbull, 0x6d55ce0eea33c8fbull, 0x29d9fd0f24223862ull,
     0x648370026c91945bull, 0xea966f0f9e33866eull, 0x45eb9b116a3d44ecull, 0xbce121ae7a2bf12eull, 0x34c1a04f791ecb31ull,
     0x70fe24ad7b512401ull, 0x6abdb85cc7cd14b6ull, 0x560d7f03f3272789ull, 0x4e72107d8bcf326aull, 0x71a1a7e922ac26ecull,
     0x6241481d0793db95ull, 0x668e5056b1a718c8ull, 0xae6f07038165e850ull, 0xdc0284ee01f96cccull, 0x055c51450ed95f28ull,
     0x01c05b75cc6671abull, 0xf3b2f062f479d9ebull, 0xac18784b4d65ed52ull, 0x1bfd9ea0d879cb55ull, 0x08568240c3322076ull,
     0x680ace1de164c166ull, 0x5c65d05b536011d4ull, 0xb8772fa63c22b48full, 0xfa1b7b05e6651b58ull, 0x3236af5888e39612ull},  // PCM 32 stereo
    {0x21d5a3ac087caa77ull, 0x76e486919cc8ac26ull, 0xbb22b21f5cedd23eull, 0x1bd6a69426714194ull, 0x223b27bafd9ff5e0ull,
     0x5ec931bad7e8d3a9ull, 0xeec61ae0bfb2e282ull, 0xea9dee519ac18548ull, 0x05c55d7d150775edull, 0x5aeba4b1084ae2a6ull,
     0xd051c6908cd53babull, 0x7d3534f56d89f97eull, 0x1b29eff745bb2020ull, 0x1da5671e6cb75ef9ull, 0x151dca723ca95437ull,
     0x21d5a3ac087caa77ull, 0x76e486919cc8ac26ull, 0xbb22b21f5cedd23eull, 0x1bd6a69426714194ull, 0x223b27bafd9ff5e0ull,
     0x5ec931bad7e8d3a9ull, 0xeec61ae0bfb2e282ull, 0xea9dee519ac18548ull, 0x05c55d7d150775edull, 0x5aeba4b1084ae2a6ull,
     0xd051c6908cd53babull, 0x7d3534f56d89f97eull, 0x1b29eff745bb2020ull, 0x1da5671e6cb75ef9ull, 0x151dca723ca95437ull},  // float mono
    {0x0e902b6647490db1ull, 0x29b4cd65368d71efull, 0x4275cfcd4c21057aull, 0xbaf4dae4336c5c23ull, 0x1ff2afe80669488eull,
     0x35181a48f898d071ull, 0xb4c04bd4db363b61ull, 0xc7d6868c09c7d28cull, 0x89df89963e2bc969ull, 0xefde04639fc851d0ull,
     0xdae83933088f2621ull, 0xee72349183568f28ull, 0x60d60d818c17900full, 0xce70d18273c134f3ull, 0x8040d5d9947fc835ull,
     0xd7b4965c7cd01c7full, 0xea6265f84d6b76d8ull, 0x2840d5a08f3842e5ull, 0xdde0ba97a22b3fa4ull, 0x7336e7f857853aecull,
     0xef23247a3d594b5eull, 0x0bc3e60a9dfdf4eaull, 0x5d71aaebd8ab3836ull, 0xdaf12b37e7b79d3cull, 0x0fdbb2bc25e25dd4ull,
     0x6e32f0f967aefb2eull, 0x14cf2cb8647ec109ull, 0xe0bed0b971186ed7ull, 0x0e80a8135571c96bull, 0x3282612014ac513dull},  // float stereo
    {0xcdb06038fa2bb489ull, 0x6697950bb39c69eeull, 0xf07abb696338de3bull, 0xde9ddb3feecd1be1ull, 0xad730687507b9962ull,
     0x969df319aaa03dfdull, 0x293a0b2909d56445ull, 0x721b7bf83b8d5443ull, 0xa0a5baa30a519c6bull, 0x348cd07cc51bdfc1ull,
     0x17b74358eafa6b9full, 0x2d9604d3c447bb0dull, 0x73974a551b295aabull, 0x6eb92b6f44b37356ull, 0xa44893ce6de8c961ull,
     0x97570b21c195cb53ull, 0xd452285a4fa6fa9cull, 0x0492e2b6b4219e69ull, 0x9a463cd0c6765b14ull, 0xcd42a44688e40837ull,
     0xeee0a69d1e86263aull, 0x3d528e2fdba14f52ull, 0x0a52f1c2de3fa64cull, 0x67bf6420ef9a40f1ull, 0x4292c8ed9d52dfecull,
     0xcac0e499c8f819caull, 0x27a1c340908a98cfull, 0xb0bb28d184107738ull, 0x0b8bc3f237c41813ull, 0xbf06e9ba24047c6eull},  // float stereo, quiet
    {0xee2c52f69066a66full, 0x13d1a9df7056a6d9ull, 0x13d1a9df7056a6d9ull, 0xc926e4b9ba09736eull, 0xf1e623cbe9edc52aull,
     0xf1e623cbe9edc52aull, 0xbda4db3170043e5bull, 0xc669ab4f32075434ull, 0xc669ab4f32075434ull, 0x3eb3352c45caa58full,
     0xe63e35e89079362cull, 0xe63e35e89079362cull, 0x6c1d6bc6f7a5ef6eull, 0xd5f02c7e100a01ecull, 0xd5f02c7e100a01ecull,
     0xee2c52f69066a66full, 0x13d1a9df7056a6d9ull, 0x13d1a9df7056a6d9ull, 0xc926e4b9ba09736eull, 0xf1e623cbe9edc52aull,
     0xf1e623cbe9edc52aull, 0xbda4db3170043e5bull, 0xc669ab4f32075434ull, 0xc669ab4f32075434ull, 0x3eb3352c45caa58full,
     0xe63e35e89079362cull, 0xe63e35e89079362cull, 0x6c1d6bc6f7a5ef6eull, 0xd5f02c7e100a01ecull, 0xd5f02c7e100a01ecull},  // float mono, not finite
    {0xffe524760ac657d1ull, 0x5a1b36bd9104e65bull, 0x5a1b36bd9104e65bull, 0x1b244aaa34a6bed9ull, 0x914515fb59693bd0ull,
     0x914515fb59693bd0ull, 0xd4f81ac5fe28f435ull, 0x406c91a2f7d1a195ull, 0x406c91a2f7d1a195ull, 0x53ad18cce7f8034bull,
     0xb35ee825f2f9f9acull, 0xb35ee825f2f9f9acull, 0x42d0aad21653aebfull, 0x334cce2f4c580bf6ull, 0x334cce2f4c580bf6ull,
     0x3da5fb57c36c1ce9ull, 0x13d1a9df7056a6d9ull, 0x13d1a9df7056a6d9ull, 0x354f01ce42f8e0dbull, 0x90117c3b4d080bb2ull,
     0x90117c3b4d080bb2ull, 0xa915e78f7c19e9ebull, 0xcbcb7b50ec9a24b6ull, 0xcbcb7b50ec9a24b6ull, 0xf7061ed7417f90b0ull,
     0x3d09051ead670216ull, 0x3d09051ead670216ull, 0x9e610f58a5985353ull, 0xa4116ba00e714d7dull, 0xa4116ba00e714d7dull},  // float stereo, not finite
    {0x882f387cbb1d70c3ull, 0x104652e985ed5facull, 0xf86df7e89f5fa3d1ull, 0x0f82e30374f8afbdull, 0x7e75a6d368053605ull,
     0xbd6bb1d2b12bd841ull, 0x9e71ce0f3daf8050ull, 0xdb35e2b2aa5b5044ull, 0x9e92cc37e70b0220ull, 0x468e6303dcc60e11ull,
     0x3ab2f7b4cd43b9b5ull, 0x5405e71b1551cee8ull, 0xad16365d2ac499beull, 0x8814a223a4755fddull, 0xcce0fcd9fb386ceaull,
     0x882f387cbb1d70c3ull, 0x104652e985ed5facull, 0xf86df7e89f5fa3d1ull, 0x0f82e30374f8afbdull, 0x7e75a6d368053605ull,
     0xbd6bb1d2b12bd841ull, 0x9e71ce0f3daf8050ull, 0xdb35e2b2aa5b5044ull, 0x9e92cc37e70b0220ull, 0x468e6303dcc60e11ull,
     0x3ab2f7b4cd43b9b5ull, 0x5405e71b1551cee8ull, 0xad16365d2ac499beull, 0x8814a223a4755fddull, 0xcce0fcd9fb386ceaull},  // float mono, within full scale
    {0x947c97b5838afb99ull, 0x9dbebe1451cf9758ull, 0x0721ee66f412380cull, 0xd261559208e8f9e2ull, 0x4eac0e27454d20abull,
     0xa39fb33b682f65cfull, 0xcb57c83dd340462full, 0xd108cb71fc57767aull, 0x1d1f0b082bc13b83ull, 0x1c6195e65eefa37full,
     0xa4f839d5b4a18c19ull, 0x2690b361a57c1484ull, 0xc6680a1e639c5809ull, 0xe6906444cd44960bull, 0xe738c52e8e4a7850ull,
     0x2cda976154537a50ull, 0xac4e2d3464618750ull, 0xc66de9be93d3e74dull, 0x5b53b6010c9e1cbfull, 0x22ae71bff8f0836dull,
     0x8bab3beb5d2263b9ull, 0xa10ca895d5fcf04aull, 0x5d883ec467eb5ee4ull, 0x9661955986c3dd87ull, 0x3331c773cc9ea835ull,
     0xfda2bf62e70c9b9bull, 0x9e004d4975aa00c7ull, 0x1258660d4d2c8133ull, 0xdb5fb4c6956709d7ull, 0xfe8aee198c4c4193ull},  // float stereo, within full scale
};

// Runs 15 files x 30 settings through one display that stays started, so a conversion that kept
// something from the load before it would also show up as a changed hash.
TEST(WaveConversion, BuffersStayBitIdentical) {
    // Only the presence of the variable counts, not its value. When it is set, the test prints new
    // rows and compares no hash, so a pass in that mode says nothing about the converters.
    const bool record = std::getenv("QV_RECORD_HASHES") != nullptr;
    // Declared before the display, which keeps a reference to it and uses it again in its
    // destructor. Locals go in reverse order, so the display shuts down while host and folder
    // still exist.
    host::Host h{44100.0f, display::kBlock};
    wav::TempFolder folder;
    display::Display display(h);
    bool started = false;
    for (size_t fi = 0; fi < kFileCount; ++fi) {
        const FileCase& f = kFiles[fi];
        // Frames times channels, because DataOf counts single samples: 66002 for a stereo file.
        const int32_t samples = kFrames * f.channels;
        const std::string data = DataOf(f.tag, f.bits, samples, f.content);
        // Each file overwrites the one before it under the same name, and its 30 settings read it
        // unchanged. The 48000 Hz rate differs from the host's 44100, so the hashed rate factor is
        // not simply 1 / LoFi.
        const std::string path =
            folder.Write("case.wav", wav::Simple(Format{f.tag, f.channels, 48000, f.bits}, data));
        if (record) std::printf("    {");
        // The column in kExpected. It is counted and not computed, so the three loops must keep
        // the table's order: stereo mode outside, with 1 before 0, then LoFi, then normalise.
        size_t setting = 0;
        for (int16_t stereoMode : {int16_t{1}, int16_t{0}}) {
            for (int16_t lofi : kLofis) {
                for (int16_t normalise : kNormalise) {
                    display.module.SetInputText(display::kFileName, path, PS_STATIC);
                    display.module.SetInput(display::kStereoMode, stereoMode, PS_STATIC);
                    display.module.SetInput(display::kLofi, lofi, PS_STATIC);
                    display.module.SetInput(display::kNormalise, normalise, PS_STATIC);
                    // The objects start once, in the first pass, after its four inputs are set,
                    // with the GUI object before the DSP object as in Display::Start.
                    if (!started) {
                        display.module.StartGui(false);
                        display.module.StartDsp();
                        started = true;
                    }
                    // A new name each time, so that every setting loads again.
                    display.module.SetInputText(display::kFileName, "", PS_STATIC);
                    // Lets the host run blocks while the name is empty. Without them the path
                    // would be back before any block had run with the change.
                    display.Settle();
                    display.module.SetInputText(display::kFileName, path, PS_STATIC);
                    display.Settle();
                    // A copy of the info words, taken after the load has settled. The next pass
                    // loads again, so the address in it is good only within this pass.
                    const display::Info info = display.InfoBlock();
                    Hash hash;
                    // Stops the whole test, in record mode as well, because the next step reads
                    // memory at this address.
                    ASSERT_NE(info.data, 0u) << f.name;
                    // The block holds the address as a 32-bit number, so it is widened through
                    // uintptr_t before it becomes a pointer. The values go in as buffer, rate
                    // factor, offset and frames, and the recorded hashes belong to that order.
                    hash.Add(reinterpret_cast<const void*>(static_cast<uintptr_t>(info.data)),
                             BufferBytes(f, stereoMode, lofi, data.size()));
                    // The remaining info words are added one by one, so that the address and the
                    // serial stay out. Both can differ between two correct runs.
                    hash.Add(&info.rateFactor, sizeof info.rateFactor);
                    hash.Add(&info.channel2Offset, sizeof info.channel2Offset);
                    hash.Add(&info.frames, sizeof info.frames);
                    if (record) {
                        // Prints literals in the table's form, five to a line. The thirtieth also
                        // ends its line, so the closing brace comes on a line of its own.
                        std::printf("0x%016llxull,%s", static_cast<unsigned long long>(hash.h),
                                    setting % 5 == 4 ? "\n     " : " ");
                    } else {
                        // A mismatch does not stop the loops, so one run lists each setting that
                        // changed, and the pattern shows which converter or step is concerned.
                        EXPECT_EQ(hash.h, kExpected[fi][setting])
                            << f.name << ", stereo mode " << stereoMode << ", LoFi " << lofi << ", normalise "
                            << normalise;
                    }
                    ++setting;
                }
            }
        }
        if (record) std::printf("},  // %s\n", f.name);
    }
}

}  // namespace
