// SPDX-License-Identifier: MIT
// Splitting a string into tokens at runs of delimiter units.
#include <cstdint>
#include <cstring>

#include <libwchar.h>

namespace {

// Where the save pointer goes when a token ran to the end of its string: one
// constant unit 0, the same on every call and thread, and never written.
constexpr zq_wchar empty_string[1] = {0};

// One bit per unit value (bit u % 8 of byte u / 8), on the caller's stack.
// The bytes are cleared and read only in the 64-byte chunks that hold a
// delimiter; a clear bit in `chunks` stands for a chunk of non-members. The
// set answers as a fully cleared one would, for 16 bytes of clearing instead
// of 8,192.
class delimiter_set {
  public:
    explicit delimiter_set(const zq_wchar *delimiters) {
        for (; *delimiters; delimiters++) add(*delimiters);
    }

    bool has(unsigned u) const {
        return (chunks_[u >> 15] >> (u >> 9 & 63) & 1) && (bytes_[u >> 3] >> (u & 7) & 1);
    }

  private:
    void add(unsigned u) {
        const std::uint64_t chunk = std::uint64_t{1} << (u >> 9 & 63);
        if (!(chunks_[u >> 15] & chunk)) {
            std::memset(bytes_ + (u >> 9 << 6), 0, 64);
            chunks_[u >> 15] |= chunk;
        }
        bytes_[u >> 3] = static_cast<unsigned char>(bytes_[u >> 3] | 1u << (u & 7));
    }

    std::uint64_t chunks_[2] = {};
    unsigned char bytes_[8192];
};

// Up to four delimiters, compared one by one: for so few, quicker than
// building the set, and the same answers. The fourth place repeats the
// first where there are fewer.
class few_delimiters {
  public:
    few_delimiters(const zq_wchar *delimiters, size_t n) {
        for (size_t i = 0; i < 4; i++) units_[i] = delimiters[i < n ? i : 0];
    }

    bool has(zq_wchar u) const {
        return (u == units_[0]) | (u == units_[1]) | (u == units_[2]) | (u == units_[3]);
    }

  private:
    zq_wchar units_[4];
};

template <class Set>
zq_wchar *next_token(zq_wchar *s, const Set &set, zq_wchar **save) {
    while (set.has(*s)) s++; // the unit 0 is never a member
    if (!*s) {
        *save = nullptr;
        return nullptr;
    }
    zq_wchar *const token = s;
    for (s++; *s; s++) {
        if (set.has(*s)) {
            *s = 0;
            *save = s + 1;
            return token;
        }
    }
    *save = const_cast<zq_wchar *>(empty_string);
    return token;
}

} // namespace

zq_wchar *zq_wcstok(zq_wchar *s, const zq_wchar *delimiters, zq_wchar **save) {
    if (!s) {
        s = *save;
        if (!s) return nullptr;
    }
    size_t n = 0;
    while (n < 5 && delimiters[n]) n++;
    if (n >= 1 && n <= 4) return next_token(s, few_delimiters(delimiters, n), save);
    return next_token(s, delimiter_set(delimiters), save);
}
