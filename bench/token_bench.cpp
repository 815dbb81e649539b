// SPDX-License-Identifier: MIT
// The tokenizer over a 4,096-unit line of short tokens, per token.
#include <cstring>
#include <cwchar>
#include <memory>

#include <unicode/ustring.h>

#include <libwchar.h>

#include "bench.hpp"

namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

struct line {
    std::vector<char16_t> u;
    std::vector<wchar_t> w;
    int64_t tokens = 0;
};

// Tokens of 1 to 6 letters, each followed by a space or a comma (one in
// four), and a last token that runs to the end.
line short_tokens() {
    const size_t n = 4096;
    bench::rng r(4);
    line l;
    while (l.u.size() + 7 < n) {
        for (uint32_t len = 1 + r.below(6); len; len--)
            l.u.push_back(static_cast<char16_t>('a' + r.below(26)));
        l.u.push_back(r.below(4) ? u' ' : u',');
        l.tokens++;
    }
    while (l.u.size() < n) l.u.push_back(u'q'); // the last token ends the line
    l.tokens++;
    l.u.push_back(0);
    for (char16_t c : l.u) l.w.push_back(static_cast<wchar_t>(c));
    return l;
}

// Each iteration restores the line (the tokenizer writes into it) and splits
// it whole; the copy is the same for every peer.
template <class Unit, class Split>
void tokens(State &state, const std::vector<Unit> &text, int64_t expected, Split split) {
    std::vector<Unit> work(text.size());
    for (auto _ : state) {
        std::memcpy(work.data(), text.data(), text.size() * sizeof(Unit));
        int64_t count = split(work.data());
        if (count != expected) {
            state.SkipWithError("wrong number of tokens");
            break;
        }
        DoNotOptimize(count);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * expected);
}

const bool registered = [] {
    auto l = std::make_shared<const line>(short_tokens());
    bench::add("wcstok", "4096 per token", "zq", [=](State &s) {
        tokens(s, l->u, l->tokens, [](char16_t *p) {
            char16_t *save;
            int64_t count = 0;
            for (char16_t *t = zq_wcstok(p, u" ,", &save); t; t = zq_wcstok(nullptr, u" ,", &save))
                count++;
            return count;
        });
    });
    bench::add("wcstok", "4096 per token", "glibc", [=](State &s) {
        tokens(s, l->w, l->tokens, [](wchar_t *p) {
            wchar_t *save;
            int64_t count = 0;
            for (wchar_t *t = wcstok(p, L" ,", &save); t; t = wcstok(nullptr, L" ,", &save))
                count++;
            return count;
        });
    });
    bench::add("wcstok", "4096 per token", "icu", [=](State &s) {
        tokens(s, l->u, l->tokens, [](UChar *p) {
            UChar *save;
            int64_t count = 0;
            for (UChar *t = u_strtok_r(p, u" ,", &save); t; t = u_strtok_r(nullptr, u" ,", &save))
                count++;
            return count;
        });
    });
    return true;
}();

} // namespace
