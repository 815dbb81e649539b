// SPDX-License-Identifier: MIT
// End-to-end tests of zq-printf: the bundle is copied to a fresh temporary
// folder and the tool runs from there, without LD_LIBRARY_PATH, so each case
// also shows that it finds the library in its own bundle.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Result {
    std::string out;
    std::string err;
    int status = -1; // exit status, or 128 plus the signal
};

// Runs `program` with `args`, stdin from /dev/null, stdout to `stdout_path`
// when given, else captured.  LD_LIBRARY_PATH is removed from the
// environment.
Result run_program(const std::string &program, const std::vector<std::string> &args,
                   const char *stdout_path = nullptr) {
    Result r;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdout_path)
        posix_spawn_file_actions_addopen(&actions, 1, stdout_path, O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (char **e = environ; *e; e++)
        if (std::strncmp(*e, "LD_LIBRARY_PATH=", 16) != 0) envp.push_back(*e);
    envp.push_back(nullptr);

    pid_t pid;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "posix_spawn " << program << ": " << std::strerror(spawned);
        close(out_pipe[0]);
        close(err_pipe[0]);
        return r;
    }
    // Both pipes at once, so a long output cannot block the tool.
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string *into[2] = {&r.out, &r.err};
    int open_fds = 2;
    while (open_fds > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char chunk[65536];
            ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                into[i]->append(chunk, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                open_fds--;
            }
        }
    }
    int status;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

class ZqPrintf : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "zq-printf-test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        place_ = new fs::path(pattern);
        fs::copy(ZQ_PRINTF_BUNDLE, *place_ / "moved",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(*place_, ignored);
        delete place_;
        place_ = nullptr;
    }

    static std::string tool() { return (*place_ / "moved" / "bin" / "zq-printf").string(); }

    static Result run(const std::vector<std::string> &args) { return run_program(tool(), args); }

    static fs::path *place_;
};

fs::path *ZqPrintf::place_ = nullptr;

struct Case {
    const char *name;
    std::vector<std::string> args; // FORMAT, then the arguments
    std::string out;               // stdout, byte for byte
    int status = 0;
    std::string err = ""; // stderr, byte for byte
};

void check(const std::vector<Case> &cases, Result (*run)(const std::vector<std::string> &)) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result r = run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

TEST_F(ZqPrintf, Escapes) {
    check(
        {
            {"C escapes", {R"(a\tb\\c\n)"}, "a\tb\\c\n"},
            {"controls", {R"(\a\b\f\r\v)"}, "\a\b\f\r\v"},
            {"quotes", {R"(\"\')"}, "\"'"},
            {"octal with a leading 0", {R"(\0101\060|\0)"}, "A0|\0"s},
            {"octal of three digits", {R"(\101\60\1x)"}, "A0\x01x"},
            {"octal taken modulo 256", {R"(\0777|\777)"}, "\xC3\xBF|\xC3\xBF"},
            {"hex of one or two digits", {R"(\x41\x4a2\x9z)"}, "AJ2\tz"},
            {"hex names a character", {R"(\xe9)"}, "\xC3\xA9"},
            {"a unit", {R"(\u263a\u00E9)"}, "\xE2\x98\xBA\xC3\xA9"},
            {"a character above U+FFFF", {R"(\U0001F600)"}, "\xF0\x9F\x98\x80"},
            {"a surrogate pair in units", {R"(\ud83d\ude00)"}, "\xF0\x9F\x98\x80"},
            {"not an escape", {R"(\q\%d)"}, "\\q\\%d"},
            {"a backslash at the end", {R"(ab\)"}, "ab\\"},
            {"an escaped percent is literal", {R"(\x25d\u0025s)"}, "%d%s"},
            {"\\c stops all output", {R"(a%s\cb)", "1", "2"}, "a1"},
            {"missing hex digits",
             {R"(ab\xg)"},
             "ab",
             1,
             "zq-printf: missing hexadecimal digits after \\x in the format\n"},
            {"too few unit digits",
             {R"(\u12)"},
             "",
             1,
             "zq-printf: missing hexadecimal digits after \\u in the format\n"},
            {"beyond Unicode",
             {R"(\U00110000)"},
             "",
             1,
             "zq-printf: \\U value above U+10FFFF in the format\n"},
        },
        run);
}

TEST_F(ZqPrintf, Utf8InAndOut) {
    check(
        {
            {"format text", {"é😀\n"}, "é😀\n"},
            {"%ls of characters above U+FFFF", {"[%ls]", "é😀日"}, "[é😀日]"},
            {"width counts units, a pair is two", {"[%5ls]", "😀"}, "[   😀]"},
            {"precision cuts a pair", {"[%.1ls]", "😀"}, "[" + replacement + "]"},
            {"%s widens each byte", {"%s", "é"}, "\xC3\x83\xC2\xA9"},
            {"%c of a Latin-1 character", {"%c", "éa"}, "é"},
            {"%lc of a BMP character", {"%lc", "€uro"}, "€"},
            {"a lone high surrogate", {R"(a\ud83db)"}, "a" + replacement + "b"},
            {"a lone low surrogate", {R"(\ude00)"}, replacement},
            {"two high surrogates", {R"(\ud83d\ud83d)"}, replacement + replacement},
            {"a high surrogate at the end", {R"(ab\ud83d)"}, "ab" + replacement},
            {"a pair split by a directive", {R"(\ud83d%.0s\ude00)", "x"}, "\xF0\x9F\x98\x80"},
            {"invalid byte in FORMAT",
             {"a\xFF"},
             "",
             1,
             "zq-printf: format \"a\\xff\": invalid UTF-8\n"},
            {"overlong form",
             {"\xC0\xAF"},
             "",
             1,
             "zq-printf: format \"\\xc0\\xaf\": invalid UTF-8\n"},
            {"encoded surrogate",
             {"\xED\xA0\x80"},
             "",
             1,
             "zq-printf: format \"\\xed\\xa0\\x80\": invalid UTF-8\n"},
            {"truncated sequence",
             {"\xE2\x98"},
             "",
             1,
             "zq-printf: format \"\\xe2\\x98\": invalid UTF-8\n"},
            {"invalid argument, after the output before it",
             {"a%sb", "x\xFF"},
             "a",
             1,
             "zq-printf: \"x\\xff\": invalid UTF-8 for %s\n"},
            {"invalid argument to an integer",
             {"%d", "\xF5"},
             "",
             1,
             "zq-printf: \"\\xf5\": invalid UTF-8 for %d\n"},
        },
        run);
}

TEST_F(ZqPrintf, IntegerConversions) {
    check(
        {
            {"d and i",
             {"%d|%i|%+d|% d|%05d|%-5d|%3d", "42", "-42", "7", "7", "-42", "42", "12345"},
             "42|-42|+7| 7|-0042|42   |12345"},
            {"precision", {"%.3d|%.0d|%010.3d", "-5", "0", "7"}, "-005||       007"},
            {"o u x X",
             {"%o|%#o|%u|%x|%X|%#x|%#X", "8", "8", "42", "255", "255", "255", "255"},
             "10|010|42|ff|FF|0xff|0XFF"},
            {"p", {"%p|%012p", "4660", "0x1234"}, "0x00001234|0x0000001234"},
            {"number forms",
             {"%d %d %d %d %d %d", "0x1F", "017", " 12", "+5", "-0x10", "0"},
             "31 15 12 5 -16 0"},
            {"character constants", {"%d %d %d %x", "'A", "\"é", "'😀", "'€"}, "65 233 128512 20ac"},
            {"int limits",
             {"%d %d %u %x", "2147483647", "-2147483648", "4294967295", "-1"},
             "2147483647 -2147483648 4294967295 ffffffff"},
            {"h", {"%hd %hd %hu %hx", "32767", "-32768", "-1", "65535"}, "32767 -32768 65535 ffff"},
            {"hh converts the whole int", {"%hhd %hhu", "300", "4294967295"}, "300 4294967295"},
            {"l and ll are 64 bits",
             {"%ld %lld %lu %llx", "9223372036854775807", "-9223372036854775808",
              "18446744073709551615", "-1"},
             "9223372036854775807 -9223372036854775808 18446744073709551615 ffffffffffffffff"},
            {"L is ll",
             {"%Ld|%Lo", "-9223372036854775808", "01777777777777777777777"},
             "-9223372036854775808|1777777777777777777777"},
        },
        run);
}

TEST_F(ZqPrintf, IntegerArgumentErrors) {
    check(
        {
            {"trailing text",
             {"a%d", "12x"},
             "a",
             1,
             "zq-printf: \"12x\": invalid number for %d\n"},
            {"trailing blank", {"%d", "12 "}, "", 1, "zq-printf: \"12 \": invalid number for %d\n"},
            {"only a sign", {"%d", "-"}, "", 1, "zq-printf: \"-\": invalid number for %d\n"},
            {"0x without digits",
             {"%x", "0x"},
             "",
             1,
             "zq-printf: \"0x\": invalid number for %x\n"},
            {"8 in octal", {"%o", "08"}, "", 1, "zq-printf: \"08\": invalid number for %o\n"},
            {"a quote alone", {"%d", "'"}, "", 1, "zq-printf: \"'\": invalid number for %d\n"},
            {"two characters after a quote",
             {"%d", "'ab"},
             "",
             1,
             "zq-printf: \"'ab\": invalid number for %d\n"},
            {"the directive as written",
             {"%-08.3ld", "x"},
             "",
             1,
             "zq-printf: \"x\": invalid number for %-08.3ld\n"},
            {"above INT_MAX",
             {"%d", "2147483648"},
             "",
             1,
             "zq-printf: \"2147483648\": out of range for %d\n"},
            {"below INT_MIN",
             {"%i", "-2147483649"},
             "",
             1,
             "zq-printf: \"-2147483649\": out of range for %i\n"},
            {"above UINT_MAX",
             {"%u", "4294967296"},
             "",
             1,
             "zq-printf: \"4294967296\": out of range for %u\n"},
            {"unsigned below INT_MIN",
             {"%x", "-2147483649"},
             "",
             1,
             "zq-printf: \"-2147483649\": out of range for %x\n"},
            {"above 16 bits",
             {"%hd", "32768"},
             "",
             1,
             "zq-printf: \"32768\": out of range for %hd\n"},
            {"unsigned above 16 bits",
             {"%hu", "65536"},
             "",
             1,
             "zq-printf: \"65536\": out of range for %hu\n"},
            {"above 64 bits",
             {"%lu", "18446744073709551616"},
             "",
             1,
             "zq-printf: \"18446744073709551616\": out of range for %lu\n"},
            {"far above 64 bits",
             {"%lld", "0x1000000000000000000000"},
             "",
             1,
             "zq-printf: \"0x1000000000000000000000\": out of range for %lld\n"},
            {"a character above int",
             {"%hd", "'😀"},
             "",
             1,
             "zq-printf: \"'😀\": out of range for %hd\n"},
        },
        run);
}

TEST_F(ZqPrintf, FloatingConversions) {
    check(
        {
            {"the README's example",
             {"x=%5.1f%%|%-6s|%#x\\n", "2.25", "abc", "255"},
             "x=  2.2%|abc   |0xff\n"},
            {"forms strtod reads",
             {"%g|%g|%g|%g|%g|%.1f", "1e3", ".5", "0x1p-2", "-0", "  7", "'A"},
             "1000|0.5|0.25|-0|7|65.0"},
            {"infinity and NaN spellings",
             {"%f|%F|%e|%g|%G|%f", "inf", "-inf", "Infinity", "nan", "-NAN", "nan(12)"},
             "inf|-INF|inf|NaN|NaN|NaN"},
            {"l and hh take a double, L the same value as a long double",
             {"%lf|%hhf|%.20Lf|%.20f", "1", "2", "0.1", "0.1"},
             "1.000000|2.000000|0.10000000000000000555|0.10000000000000000555"},
            {"the ends of the double range",
             {"%e|%.17g|%g", "4.9e-324", "1.7976931348623157e308", "1e-400"},
             "4.940656e-324|1.7976931348623157e+308|0"},
            {"17 digits", {"%.17g", "0.1"}, "0.10000000000000001"},
            {"missing and empty are 0", {"%f|%g|%e|", ""}, "0.000000|0|0.000000e+00|"},
            {"stars before the value",
             {"%*.*f|%-*g|", "8", "2", "3.14159", "5", "1"},
             "    3.14|1    |"},
            {"a text the library refuses", {"<%.300f|x>", "1e300"}, "<%.300f|x>"},
        },
        run);
}

// Read before the library sees the value, so these hold whatever digits the
// floating conversions print.
TEST_F(ZqPrintf, FloatingArgumentErrors) {
    check(
        {
            {"trailing text, after the output before it",
             {"a%5.1fb", "1.5x"},
             "a",
             1,
             "zq-printf: \"1.5x\": invalid number for %5.1f\n"},
            {"a comma is no decimal point",
             {"%e", "1,5"},
             "",
             1,
             "zq-printf: \"1,5\": invalid number for %e\n"},
            {"trailing blank", {"%g", "1 "}, "", 1, "zq-printf: \"1 \": invalid number for %g\n"},
            {"no digits", {"%f", "."}, "", 1, "zq-printf: \".\": invalid number for %f\n"},
            {"0x without digits",
             {"%f", "0x"},
             "",
             1,
             "zq-printf: \"0x\": invalid number for %f\n"},
            {"an unclosed NaN payload",
             {"%Lf", "nan("},
             "",
             1,
             "zq-printf: \"nan(\": invalid number for %Lf\n"},
            {"two characters after a quote",
             {"%G", "'ab"},
             "",
             1,
             "zq-printf: \"'ab\": invalid number for %G\n"},
            {"beyond the largest double",
             {"%g", "1e309"},
             "",
             1,
             "zq-printf: \"1e309\": out of range for %g\n"},
            {"beyond the most negative double",
             {"%.2E", "-1e999"},
             "",
             1,
             "zq-printf: \"-1e999\": out of range for %.2E\n"},
            {"the '*' of a floating directive is an integer",
             {"%*f", "1.5", "2"},
             "",
             1,
             "zq-printf: \"1.5\": invalid number for the '*' width of %*f\n"},
        },
        run);
}

TEST_F(ZqPrintf, CharacterAndStringConversions) {
    check(
        {
            {"c takes the first character",
             {"%c|%3c|%-3c|%03c", "ABC", "A", "A", "A"},
             "A|  A|A  |00A"},
            {"precision with lc", {"%.3lc", "x"}, "x"},
            {"s",
             {"%s|%5s|%-5s|%.2s|%05s", "abc", "ab", "ab", "abc", "-ab"},
             "abc|   ab|ab   |ab|-00ab"},
            {"ls precision counts units", {"%.2ls|%.0ls|", "日本語", "x"}, "日本||"},
            {"precision beyond the text", {"%.1000s|%.2147483647ls", "ab", "cd"}, "ab|cd"},
            {"length-prefixed narrow text",
             {"%#s|%#.2s",
              "\x03"
              "abcdef",
              "\x03"
              "abcdef"},
             "abc|ab"},
            {"length-prefixed units",
             {"%#ls", "\x02"
                      "é😀"},
             "é" + replacement},
            {"empty length-prefixed text", {"[%#s]", ""}, "[]"},
            {"percent", {"100%%|%%d"}, "100%|%d"},
            {"c of a character above U+00FF",
             {"a%c", "€"},
             "a",
             1,
             "zq-printf: \"€\": first character does not fit %c (use %lc)\n"},
            {"lc of a character above U+FFFF",
             {"%lc", "😀"},
             "",
             1,
             "zq-printf: \"😀\": first character does not fit %lc (use %ls)\n"},
            {"length prefix past the text",
             {"%#s", "abc"},
             "",
             1,
             "zq-printf: \"abc\": length prefix 97 is longer than the text after it for %#s\n"},
            {"wide length prefix past the text",
             {"%#ls", "\x05"
                      "ab"},
             "",
             1,
             "zq-printf: \"\\x05ab\": length prefix 5 is longer than the text after it for "
             "%#ls\n"},
            {"precision bounds the prefix",
             {"%#.2ls", "\x05"
                        "ab"},
             "ab"},
            {"n is refused", {"ab%n", "0"}, "ab", 1, "zq-printf: %n: %n is not supported\n"},
            {"hhn is refused", {"%hhn"}, "", 1, "zq-printf: %hhn: %n is not supported\n"},
        },
        run);
}

TEST_F(ZqPrintf, StarArguments) {
    check(
        {
            {"width and precision in order",
             {"%*d|%-*d|%.*d|%*.*d|", "4", "7", "4", "7", "3", "7", "6", "3", "7"},
             "   7|7   |007|   007|"},
            {"negative width is left", {"%*d|", "-4", "7"}, "7   |"},
            {"negative precision is none", {"%.*d|%0*.*d", "-1", "7", "3", "-1", "7"}, "7|007"},
            {"a negative precision keeps c valid", {"%.*c", "-1", "A"}, "A"},
            {"star as a character constant", {"%*d|", "'\x05", "1"}, "    1|"},
            {"width 509 is accepted", {"%*d", "509", "1"}, std::string(508, ' ') + "1"},
            {"width 510 is invalid", {"%*d|", "510", "1"}, "%*d|0|"},
            {"bad width",
             {"%*d", "x", "1"},
             "",
             1,
             "zq-printf: \"x\": invalid number for the '*' width of %*d\n"},
            {"bad precision",
             {"%.*s", "3000000000", "x"},
             "",
             1,
             "zq-printf: \"3000000000\": out of range for the '*' precision of %.*s\n"},
        },
        run);
}

TEST_F(ZqPrintf, MissingAndSurplusArguments) {
    check(
        {
            {"missing ones are 0 or empty", {"%d|%s|%c|%x|%ls|%*d|"}, "0|||0||0|"},
            {"missing in a later use", {"%s-%s\n", "a", "b", "c"}, "a-b\nc-\n"},
            {"reuse while arguments remain", {"<%d>", "1", "2", "3"}, "<1><2><3>"},
            {"stars count as taken", {"%*d|", "2", "1", "3"}, " 1|  0|"},
            {"no directive takes them", {"hi\n", "a", "b"}, "hi\n"},
            {"empty argument is 0", {"%d|%u", "", ""}, "0|0"},
        },
        run);
}

TEST_F(ZqPrintf, InvalidDirectivesPrintTheRestLiterally) {
    check(
        {
            {"unknown conversion", {"ab%qcd%d\\n", "5"}, "ab%qcd%d\n"},
            {"invalid after a valid one", {"%d %q %d", "1", "2"}, "1 %q %d2 %q %d"},
            {"%5%", {"a%5%b"}, "a%5%b"},
            {"a lone % at the end", {"50%"}, "50%"},
            {"size not accepted", {"%hs|%llc|%hhe", "x"}, "%hs|%llc|%hhe"},
            {"c with a precision", {"%.3c", "x"}, "%.3c"},
            {"width over 509", {"%510d|", "1"}, "%510d|"},
            {"a value the library refuses", {"<%.600d|x>", "1"}, "<%.600d|x>"},
            {"the rest keeps its escapes", {"%y\\t\\x41\\u00e9"}, "%y\tA\xC3\xA9"},
            {"a NUL in the rest", {"%y\\0%d"}, "%y\0%d"s},
            {"\\c in the rest", {"%y|\\c|%d", "1"}, "%y|"},
            {"an escape in the place of the conversion",
             {"%\\x64|%5\\x73|%*\\u0064\\n", "3"},
             "%d|%5s|%*d\n"},
            {"a star taken before an escape", {"[%*\\x64]", "3"}, "[%*d]"},
            {"a failing escape in the rest",
             {"a%y\\xg"},
             "a%y",
             1,
             "zq-printf: missing hexadecimal digits after \\x in the format\n"},
        },
        run);
}

TEST_F(ZqPrintf, OutputOfAnyLength) {
    std::string bytes(120000, 'x');
    bytes[0] = 'a';
    bytes.back() = 'z';
    Result r = run({"[%s]", bytes});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "[" + bytes + "]");

    std::string text;
    for (int i = 0; i < 20000; i++) text += "é😀";
    r = run({"%ls|%.3ls", text, text});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, text + "|é" + "\xF0\x9F\x98\x80");

    std::vector<std::string> many = {"%s,"};
    std::string expected;
    for (int i = 0; i < 3000; i++) {
        many.push_back(std::to_string(i));
        expected += std::to_string(i) + ",";
    }
    r = run(many);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
}

TEST_F(ZqPrintf, Options) {
    Result r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "zq-printf " ZQ_PRINTF_VERSION "\n");
    EXPECT_EQ(r.err, "");

    r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: zq-printf FORMAT [ARGUMENT]...\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("%n is refused"), std::string::npos);

    check(
        {
            {"-- ends the options", {"--", "--help"}, "--help"},
            {"-- before a format", {"--", "%s|", "x"}, "x|"},
            {"--help with arguments is a format", {"--help", "x"}, "--help"},
            {"no format",
             {},
             "",
             1,
             "zq-printf: missing FORMAT\nTry 'zq-printf --help' for more information.\n"},
        },
        run);
}

TEST_F(ZqPrintf, WriteErrorIsReported) {
    Result r = run_program(tool(), {"%s\n", "x"}, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("zq-printf: write error: ", 0), 0u) << r.err;
}

TEST_F(ZqPrintf, NeedsTheLibraryOfItsBundle) {
    fs::path stripped = *place_ / "stripped";
    fs::copy(*place_ / "moved", stripped,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove(stripped / "Frameworks" / "libwchar.so.1");
    Result r = run_program((stripped / "bin" / "zq-printf").string(), {"%d", "1"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("libwchar.so.1"), std::string::npos) << r.err;
}

} // namespace
