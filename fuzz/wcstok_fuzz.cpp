// SPDX-License-Identifier: MIT
// zq_wcstok over random strings and delimiter sets, two tokenizations
// interleaved with their own save pointers.  Each call is checked against
// what the caller can see: the token returned, the one unit stored over the
// delimiter that ends it, the save pointer; and at the end the tokens,
// re-joined with the delimiters around them, give back the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <vector>

#include <libwchar.h>

namespace {

using text = std::vector<zq_wchar>;

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

bool member(const text &set, zq_wchar u) {
    for (zq_wchar d : set)
        if (d == u) return true;
    return false;
}

// A heap copy of t and its terminator, nothing after it.
std::unique_ptr<zq_wchar[]> terminated(const text &t) {
    std::unique_ptr<zq_wchar[]> p(new zq_wchar[t.size() + 1]);
    for (size_t i = 0; i < t.size(); i++) p[i] = t[i];
    p[t.size()] = 0;
    return p;
}

// Where the save pointer goes after a token that ran to the end.
zq_wchar *library_empty_string() {
    zq_wchar s[] = {u'a', 0}, delimiters[] = {0}, *save = nullptr;
    zq_wcstok(s, delimiters, &save);
    return save;
}

struct tokenization {
    text original;
    std::unique_ptr<zq_wchar[]> buffer;
    zq_wchar *save;
    bool started = false;
    enum { going, at_end, finished } state = going;
    size_t resume = 0; // index where the next call starts skipping
    text rejoined;     // gaps, tokens and delimiters so far
    std::vector<size_t> overwritten;

    explicit tokenization(text t)
        : original(std::move(t)), buffer(terminated(original)),
          // Never read on the first call, which passes the string.
          save(reinterpret_cast<zq_wchar *>(uintptr_t{16})) {}

    void step(const text &delimiters, zq_wchar *empty) {
        auto d = terminated(delimiters);
        zq_wchar *r = zq_wcstok(started ? nullptr : buffer.get(), d.get(), &save);
        started = true;
        if (state != going) {
            // After the last token: null, and the save pointer becomes null.
            check(!r && !save, "call after the end");
            if (state == at_end)
                rejoined.insert(rejoined.end(), original.begin() + long(resume), original.end());
            state = finished;
            resume = original.size();
            return;
        }
        size_t i = resume;
        while (i < original.size() && member(delimiters, original[i])) i++;
        if (i == original.size()) {
            check(!r && !save, "no token left");
            rejoined.insert(rejoined.end(), original.begin() + long(resume), original.end());
            state = finished;
            resume = i;
            return;
        }
        check(r == buffer.get() + i, "token start");
        size_t length = zq_wcslen(r);
        size_t end = i + length;
        for (size_t k = i; k < end; k++) check(!member(delimiters, original[k]), "token unit");
        // Re-join: the skipped delimiters come from the input, the token from
        // what the call returned, the delimiter that ended it from the input.
        rejoined.insert(rejoined.end(), original.begin() + long(resume),
                        original.begin() + long(i));
        rejoined.insert(rejoined.end(), r, r + length);
        if (end < original.size()) {
            check(member(delimiters, original[end]), "token ends at a delimiter");
            check(save == buffer.get() + end + 1, "save after a delimiter");
            overwritten.push_back(end);
            rejoined.push_back(original[end]);
            resume = end + 1;
        } else {
            check(save == empty, "save at the library's empty string");
            state = at_end;
            resume = end;
        }
    }

    void finish() {
        if (state != finished)
            rejoined.insert(rejoined.end(), original.begin() + long(resume), original.end());
        check(rejoined == original, "tokens and delimiters give back the input");
        // Exactly the delimiters that ended tokens were overwritten.
        size_t next = 0;
        for (size_t k = 0; k <= original.size(); k++) {
            bool zeroed = next < overwritten.size() && overwritten[next] == k;
            if (zeroed) next++;
            zq_wchar expect = zeroed || k == original.size() ? 0 : original[k];
            check(buffer[k] == expect, "units of the string");
        }
    }
};

// Units near the delimiters (the same 512-unit block, the neighbouring one)
// as well as the delimiters themselves and small letters.
zq_wchar draw(FuzzedDataProvider &in, const std::vector<text> &sets) {
    switch (in.ConsumeIntegral<uint8_t>() % 5) {
    case 0: return static_cast<zq_wchar>(u'a' + in.ConsumeIntegral<uint8_t>() % 4);
    case 1: return in.ConsumeIntegral<uint16_t>();
    default: {
        const text &set = sets[in.ConsumeIntegral<uint8_t>() % sets.size()];
        if (set.empty()) return u'a';
        zq_wchar d = set[in.ConsumeIntegral<uint8_t>() % set.size()];
        static constexpr zq_wchar nudge[] = {0, 0, 0, 1, 8, 64, 512, 0x8000};
        return static_cast<zq_wchar>(d ^ nudge[in.ConsumeIntegral<uint8_t>() % 8]);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static zq_wchar *const empty = library_empty_string();
    FuzzedDataProvider in(data, size);

    std::vector<text> sets(1 + in.ConsumeIntegral<uint8_t>() % 3);
    for (auto &set : sets) {
        set.resize(in.ConsumeIntegralInRange<size_t>(0, 6));
        for (auto &u : set) {
            u = in.ConsumeIntegral<uint16_t>();
            if (in.ConsumeBool()) u = static_cast<zq_wchar>(u' ' + u % 16);
            if (!u) u = u',';
        }
    }
    std::vector<tokenization> runs;
    for (int k = 0; k < 2; k++) {
        text t(in.ConsumeIntegralInRange<size_t>(0, 48));
        for (auto &u : t)
            if (!(u = draw(in, sets))) u = u'b';
        runs.emplace_back(std::move(t));
    }
    for (int calls = 0; calls < 40 && in.remaining_bytes() > 0; calls++) {
        tokenization &run = runs[in.ConsumeIntegral<uint8_t>() % 2];
        run.step(sets[in.ConsumeIntegral<uint8_t>() % sets.size()], empty);
    }
    for (auto &run : runs) run.finish();
    check(library_empty_string() == empty, "one empty string");
    return 0;
}
