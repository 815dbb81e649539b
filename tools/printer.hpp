// SPDX-License-Identifier: MIT
// The run of zq-printf: FORMAT walked once per use, literal text and escapes
// straight to the output, each directive formatted by the library on its own
// with its argument read as the type the directive takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arguments.hpp"
#include "directive.hpp"
#include "escapes.hpp"
#include "characters.hpp"

namespace zq_printf {

class printer {
  public:
    printer(std::string_view format, char **arguments, int count)
        : format_(format), arguments_(arguments), count_(count) {}

    // Prints everything; returns the exit status.
    int run();

  private:
    std::string_view take();
    void warn(const std::string &message);
    void fail(const std::string &message);
    bool stop_at_bad_escape(const escape_result &r, const std::string &before);

    void pass();
    size_t convert(size_t start);
    void refuse(const directive &d, std::u16string_view head, const std::string &reason);
    void reject(const directive &d, const std::vector<int> &stars);
    std::string refusal_reason(const directive &d) const;

    int star(const directive &extent, int which);
    std::int64_t signed_argument(std::int64_t least, std::int64_t most);
    std::uint64_t unsigned_argument(std::uint64_t most);
    double floating_argument();
    void report(reading status, std::string_view argument, const std::string &what);

    template <typename... V>
    bool format(std::u16string directive, const std::vector<int> &stars, V... values);
    template <typename... V>
    bool format_one(const std::u16string &directive, V... values);

    template <typename Signed, typename Unsigned>
    void integer_as(bool is_signed, const std::u16string &text, const std::vector<int> &stars);
    void integer_conversion(const directive &d, std::u16string text, const std::vector<int> &stars);
    void character_conversion(const directive &d, std::u16string text,
                              const std::vector<int> &stars);
    void string_conversion(const directive &d, std::u16string text, const std::vector<int> &stars);

    std::string_view format_;
    char **arguments_;
    int count_;
    int next_ = 0;
    const directive *current_ = nullptr; // the directive in hand
    std::string name_;                   // the directive in hand, as messages name it
    bool failed_ = false;                // the exit status is 1
    bool stopped_ = false;               // no further output at all
    utf8_output out_;
};

} // namespace zq_printf
