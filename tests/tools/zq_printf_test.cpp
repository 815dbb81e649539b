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

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Starts the tool as a child process, collects its stdout, stderr and exit status, and compares
// them with tables of expected results. A table row goes from check through the fixture's run to
// run_tool, which may put an emulator in front, and on to run_program, which spawns the child and
// drains its pipes. The tests of a suite share place_, which is set before the first and cleared
// after the last, so tool() works only in between. MatchesPrintf also gives the same arguments to
// the system's printf and wants agreement for one table and a difference for the other. The --help
// text is checked against that second table in both directions, so the two must change together.
extern char **environ;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Result {
    std::string out;
    std::string err;
    // Stays -1 when nothing could be started. No finished child can give that value, so a check
    // against 0 or 1 fails as well.
    int status = -1; // exit status, or 128 plus the signal
};

// Runs `program` (looked up in PATH when it has no '/') with `args`, stdin
// from /dev/null, stdout to `stdout_path` when given, else captured.
// LD_LIBRARY_PATH is removed from the environment, and `setting` added to it
// when given.
Result run_program(const std::string &program, const std::vector<std::string> &args,
                   const char *stdout_path = nullptr, const char *setting = nullptr) {
    Result r;
    int out_pipe[2], err_pipe[2];
    // A failure here or at the spawn is recorded with ADD_FAILURE, which does not leave the
    // calling test; the caller still gets a Result, with empty texts and status -1.
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return r;
    }
    // The child carries these actions out in the order they are added, so the order below matters.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The file is opened without O_CREAT, so it must exist already. The child then has no use for
    // the stdout pipe: once the parent closes its own write end, the first read reports the end
    // and r.out stays empty.
    if (stdout_path)
        posix_spawn_file_actions_addopen(&actions, 1, stdout_path, O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    // Closed only after the dup2 actions above have made descriptors 1 and 2 from them. The child
    // keeps just its three standard descriptors from this setup.
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    // The pointers borrow from program and args, which outlive the spawn call. The casts only
    // satisfy the parameter type of posix_spawnp, and the null pointer at the end marks where the
    // list stops.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    // 16 is the length of the name with its '=', so a variable whose name merely starts with
    // LD_LIBRARY_PATH is kept. The entries are pointers into the test's own environment, not
    // copies.
    for (char **e = environ; *e; e++)
        if (std::strncmp(*e, "LD_LIBRARY_PATH=", 16) != 0) envp.push_back(*e);
    if (setting) envp.push_back(const_cast<char *>(setting));
    envp.push_back(nullptr);

    pid_t pid;
    // Returns the error number itself instead of setting errno, which is why the message below is
    // made from spawned.
    int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends before it reads: while it held one, read would never
    // report the end of that pipe and the loop below would not finish.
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
    // Same order as fds, so that index i picks both the pipe and the text it is appended to.
    std::string *into[2] = {&r.out, &r.err};
    int open_fds = 2;
    while (open_fds > 0) {
        // A signal may interrupt the wait without any harm, so EINTR just polls again. The timeout
        // of -1 waits without limit.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; i++) {
            // A pipe without an event is left alone, since a read from it would block while the
            // other one may be filling up. A hang-up counts as an event too, and the read then
            // returns what is left or 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char chunk[65536];
            ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                into[i]->append(chunk, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll skips an entry with a negative descriptor, so a finished pipe no longer
                // wakes it. The loop ends when both have been closed this way, whether by the end
                // of the data or by a read error.
                fds[i].fd = -1;
                open_fds--;
            }
        }
    }
    int status;
    // Waits only after both pipes are done. Waiting first could hang: a child blocked on a full
    // pipe would never exit.
    waitpid(pid, &status, 0);
    // A tool that dies of SIGSEGV (11) gives 139 and one that aborts (6) gives 134, so a crash
    // cannot pass for the status 1 of a reported error.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// Runs a program built for the target: through the build's emulator (the
// elements of ZQ_PRINTF_EMULATOR, '|' between them) in a cross build.
Result run_tool(const std::string &program, const std::vector<std::string> &args,
                const char *stdout_path = nullptr, const char *setting = nullptr) {
    std::vector<std::string> command;
    const std::string emulator = ZQ_PRINTF_EMULATOR;
    // Splits at each '|': "a|-b|c" becomes a, -b and c. After the last element find returns npos,
    // which min turns into the length, and the step past it ends the loop. An empty string gives
    // no element at all.
    for (size_t at = 0; at < emulator.size();) {
        const size_t end = std::min(emulator.find('|', at), emulator.size());
        command.push_back(emulator.substr(at, end - at));
        at = end + 1;
    }
    // Without an emulator the program runs directly. Otherwise the emulator becomes the program
    // started, and the tool and its arguments follow as the emulator's arguments.
    if (command.empty()) return run_program(program, args, stdout_path, setting);
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    // The braces build a new vector from the two iterators, all elements but the first, since
    // run_program puts the program's name in front of the list itself.
    return run_program(command[0], {command.begin() + 1, command.end()}, stdout_path, setting);
}

// The copy of the bundle is made once for a suite, not once for each test. MatchesPrintf inherits
// these static functions, so its suite makes and removes a copy of its own.
class ZqPrintf : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "zq-printf-test.XXXXXX").string();
        // mkdtemp writes the folder's final name over the six X in place, hence the writable
        // data(). The assertion leaves before place_ is set when no folder could be made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        place_ = new fs::path(pattern);
        // "moved" does not exist yet, so the copy creates it with the bundle's contents directly
        // inside. Symbolic links stay links, so a relative link within the bundle leads to a file
        // of the copy and not back to the original.
        fs::copy(ZQ_PRINTF_BUNDLE, *place_ / "moved",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        // The error_code overload does not throw for a file system error, so a folder that cannot
        // be removed does not fail the suite.
        fs::remove_all(*place_, ignored);
        delete place_;
        place_ = nullptr;
    }

    // Dereferences place_, so it may be called only between SetUpTestSuite and TearDownTestSuite.
    static std::string tool() { return (*place_ / "moved" / "bin" / "zq-printf").string(); }

    // Static, so that its address fits the plain function pointer check takes.
    static Result run(const std::vector<std::string> &args) { return run_tool(tool(), args); }

    // Owned by the fixture: created in SetUpTestSuite, deleted in TearDownTestSuite and null
    // outside a suite.
    static fs::path *place_;
};

fs::path *ZqPrintf::place_ = nullptr;

// A row that expects success can stop after out: status is then 0 and stderr must be empty, so an
// unexpected warning fails the row too.
struct Case {
    const char *name;
    std::vector<std::string> args; // FORMAT, then the arguments
    // An expected text with NUL bytes needs the s suffix on its literal. Without it the string
    // would end at the first NUL and the comparison would be with a shorter text.
    std::string out;               // stdout, byte for byte
    int status = 0;
    std::string err = ""; // stderr, byte for byte
};

// Uses EXPECT throughout, so one bad row shows all of its differences and the rows after it still
// run. The trace adds the row's name to each failure.
void check(const std::vector<Case> &cases, Result (*run)(const std::vector<std::string> &)) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result r = run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

// Stands for each ill-formed piece of the input, so the number of copies in an expected text
// matters. It must stay above the table of differences: that table is built from it at start-up,
// and objects of one source file are initialised in the order they are defined.
const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// The FORMATs are raw strings, so the tool itself receives the backslashes. The expected texts are
// ordinary literals, in which the C++ compiler has already turned the escapes into bytes.
TEST_F(ZqPrintf, Escapes) {
    // Octal takes at most three digits, so \0101 is \010 (a backspace) and then the character 1.
    // \777 is 511, and 511 - 256 = 255 leaves the byte FF, which is not UTF-8. In the error rows
    // the output holds what came before the bad escape, and the status is 1.
    check(
        {
            {"C escapes", {R"(a\tb\\c\n\"\e)"}, "a\tb\\c\n\"\x1B"},
            {"controls", {R"(\a\b\f\r\v)"}, "\a\b\f\r\v"},
            {"octal of one to three digits", {R"(\101\60\1x|\0101|\0)"}, "A0\x01x|\b1|\0"s},
            {"octal taken modulo 256 makes a byte", {R"(\777)"}, replacement},
            {"hex of one or two digits", {R"(\x41\x4a2\x9z)"}, "AJ2\tz"},
            {"bytes that make UTF-8", {R"(\xc3\xa9\342\202\254)"}, "é€"},
            {"bytes that do not",
             {R"(\xe9|\xc3|\xff\xfe)"},
             replacement + "|" + replacement + "|" + replacement + replacement},
            {"raw bytes that are not UTF-8",
             {"a\xFF\xC0\xAF|\xED\xA0\x80"},
             "a" + replacement + replacement + replacement + "|" + replacement + replacement +
                 replacement},
            {"characters", {R"(\u263a\u00E9\U0001F600)"}, "☺é😀"},
            {"not an escape", {R"(\q\%d\')"}, "\\q\\%d\\'"},
            {"a backslash at the end", {R"(ab\)"}, "ab\\"},
            {"an escaped percent is literal", {R"(\x25d\u0025s)"}, "%d%s"},
            {"\\c stops all output", {R"(a%s\cb)", "1", "2"}, "a1"},
            {"missing hex digits",
             {R"(ab\xg)"},
             "ab",
             1,
             "zq-printf: missing hexadecimal digits after \\x in FORMAT\n"},
            {"too few digits after \\u",
             {R"(a\u12)"},
             "a",
             1,
             "zq-printf: missing hexadecimal digits after \\u (it takes four) in FORMAT\n"},
            {"a surrogate",
             {R"(\ud83d)"},
             "",
             1,
             "zq-printf: \\u or \\U names no character (a surrogate, or above U+10FFFF) in "
             "FORMAT\n"},
            {"beyond Unicode",
             {R"(\U00110000)"},
             "",
             1,
             "zq-printf: \\u or \\U names no character (a surrogate, or above U+10FFFF) in "
             "FORMAT\n"},
        },
        run);
}

// Width and precision count 16-bit units. 😀 takes two, so %4s adds two spaces, and %.1s keeps half
// of the pair, which comes out as U+FFFD.
TEST_F(ZqPrintf, CharactersAsTyped) {
    // With # the first character of the argument is its length. "\x02é😀" allows two units, so é
    // and half of 😀 remain. In "abc" the a counts as 97 with only two characters after it, so bc
    // prints, with a message and status 1. A %c refused for a character above U+FFFF prints
    // nothing, and the text around it goes on.
    check(
        {
            {"%s of Latin-1 text",
             {"%s|%5s|%-4s|%.2s|", "héllo", "é", "ñ", "éèê"},
             "héllo|    é|ñ   |éè|"},
            {"%s beyond Latin-1, with the same flags, width and precision",
             {"[%s|%5s|%-4s|%.2s|%05s]", "日本", "€", "€", "日本語", "€"},
             "[日本|    €|€   |日本|0000€]"},
            {"a character above U+FFFF counts two units",
             {"[%s|%4s|%.1s]", "😀", "😀", "😀"},
             "[😀|  😀|" + replacement + "]"},
            {"%ls is the same", {"[%ls|%-7ls]", "é😀日", "naïve"}, "[é😀日|naïve  ]"},
            {"bytes that are not UTF-8 in an argument",
             {"%s|%ls", "x\xFFy", "\xC3"},
             "x" + replacement + "y|" + replacement},
            {"%c of one unit",
             {"%c|%c|%3c|%-3c|%lc", "éa", "€uro", "€", "A", "☺"},
             "é|€|  €|A  |☺"},
            {"%c above U+FFFF is refused, and %lc as well",
             {"a%cb%lcc", "😀", "😀"},
             "abc",
             1,
             "zq-printf: \"😀\": U+1F600 is beyond the one 16-bit unit of %c and %lc (%s prints "
             "it)\n"
             "zq-printf: \"😀\": U+1F600 is beyond the one 16-bit unit of %c and %lc (%s prints "
             "it)\n"},
            // F0 9F is one ill-formed subpart, each of 98 and 80 another.
            {"a pair split by a directive",
             {R"(%s%.0s%s)", "\xF0\x9F", "x", "\x98\x80"},
             replacement + replacement + replacement},
            {"a length prefix",
             {"%#s|%#.2s|%#ls",
              "\x03"
              "abcdef",
              "\x03"
              "abcdef",
              "\x02"
              "é😀"},
             "abc|ab|é" + replacement},
            {"a length prefix past the text is cut to it",
             {"%#s|%#ls|", "abc",
              "\x05"
              "ab"},
             "bc|ab|",
             1,
             "zq-printf: \"abc\": length prefix 97 is longer than the text after it for %#s\n"
             "zq-printf: \"\\x05ab\": length prefix 5 is longer than the text after it for %#ls\n"},
        },
        run);
}

// Octal differs from FORMAT here: after a leading 0 three more digits are read, so \0101 is A and
// not a backspace followed by 1. A bad escape is also treated differently: it prints as it stands
// and the run goes on, where in FORMAT it ends the output. Both give status 1.
TEST_F(ZqPrintf, PercentB) {
    // In "a later use of FORMAT" the comma after b is missing from the output, because \c stops
    // the rest of the current FORMAT as well as the arguments that are left.
    check(
        {
            {"escapes of the argument", {"%b|", R"(a\tb\n\e\\\"\q)"}, "a\tb\n\x1B\\\"\\q|"},
            {"octal with and without a leading 0",
             {"%b", R"(\0101\101\08\0777)"},
             "AA\08"s + replacement},
            {"0 bytes", {"%b|%b|%s", R"(\0a\0\0)", R"(\0\u20ac\0)", "x"}, "\0a\0\0|\0€\0|x"s},
            {"bytes that make UTF-8", {"%b", R"(\xc3\xa9\u263a)"}, "é☺"},
            {"flags, width and precision as for %s",
             {"[%5b|%-4b|%.2b]", R"(\x41)", R"(\u20ac)", "abc"},
             "[    A|€   |ab]"},
            {"\\c ends all output", {"%b|%s", R"(x\cy)", "z"}, "x"},
            {"\\c in a later use of FORMAT", {"%b,", "a", R"(b\c)", "c"}, "a,b"},
            {"a bad escape prints as it stands",
             {"%b|", R"(a\xg)"},
             "a\\xg|",
             1,
             "zq-printf: \"a\\\\xg\": missing hexadecimal digits after \\x in the argument of "
             "%b\n"},
            {"no size goes with %b",
             {"%lb|", "x"},
             "%lb|",
             1,
             "zq-printf: %lb: the size l does not go with %b\n"},
        },
        run);
}

// A directive without a size takes 64 bits, while one with a size keeps to it. The rows for l are
// built from LONG_MAX and its relatives, so they hold with a long of 32 bits as well as of 64.
TEST_F(ZqPrintf, Integers) {
    // A precision switches the 0 flag off, so %010.3d of 7 is seven spaces and 007. Precision 0
    // prints nothing for the value 0. hh does not cut to a byte: 300 stays 300, and -1 as unsigned
    // is 2^32 - 1 = 4294967295.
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
            {"64 bits without a size",
             {"%d %d %u %x %o", "2147483648", "-9223372036854775808", "-1", "-1", "-1"},
             "2147483648 -9223372036854775808 18446744073709551615 ffffffffffffffff "
             "1777777777777777777777"},
            {"h is 16 bits",
             {"%hd %hd %hu %hx", "32767", "-32768", "-1", "65535"},
             "32767 -32768 65535 ffff"},
            {"hh converts the whole int", {"%hhd %hhu", "300", "-1"}, "300 4294967295"},
            {"l is the platform's long",
             {"%ld %ld %lu %lx", std::to_string(LONG_MAX), std::to_string(LONG_MIN),
              std::to_string(ULONG_MAX), "-1"},
             std::to_string(LONG_MAX) + " " + std::to_string(LONG_MIN) + " " +
                 std::to_string(ULONG_MAX) +
                 (sizeof(long) == 8 ? " ffffffffffffffff" : " ffffffff")},
            {"ll",
             {"%lld %llu %llx %Ld", "-9223372036854775808", "18446744073709551615", "-1", "-5"},
             "-9223372036854775808 18446744073709551615 ffffffffffffffff -5"},
        },
        run);
}

// A bad argument is named, counts as what could be read of it, and the run
// goes on to end with status 1.
TEST_F(ZqPrintf, BadArguments) {
    // Reading stops at the first character that does not fit and keeps the value so far: 0x1g
    // gives 1, and 08 gives 0 because 8 is no octal digit. A value out of range is clamped to the
    // nearest end, so 70000 becomes 32767 for %hd. Extra characters after a constant such as 'ab
    // are only a warning, and the status stays 0.
    check(
        {
            {"trailing text",
             {"a%db\\n", "12x"},
             "a12b\n",
             1,
             "zq-printf: \"12x\": invalid number for %d\n"},
            {"the run goes on",
             {"%d|%d|%s\\n", "abc", "5", "x"},
             "0|5|x\n",
             1,
             "zq-printf: \"abc\": invalid number for %d\n"},
            {"what was read",
             {"%d|%d|%x|%o|%d|%d|", "12 ", "-", "0x", "08", "'", "0x1g"},
             "12|0|0|0|0|1|",
             1,
             "zq-printf: \"12 \": invalid number for %d\n"
             "zq-printf: \"-\": invalid number for %d\n"
             "zq-printf: \"0x\": invalid number for %x\n"
             "zq-printf: \"08\": invalid number for %o\n"
             "zq-printf: \"'\": invalid number for %d\n"
             "zq-printf: \"0x1g\": invalid number for %d\n"},
            {"beyond 64 bits is clamped",
             {"%d|%d|%u|", "99999999999999999999", "-99999999999999999999", "18446744073709551616"},
             "9223372036854775807|-9223372036854775808|18446744073709551615|",
             1,
             "zq-printf: \"99999999999999999999\": out of range for %d\n"
             "zq-printf: \"-99999999999999999999\": out of range for %d\n"
             "zq-printf: \"18446744073709551616\": out of range for %u\n"},
            {"beyond a size written in FORMAT",
             {"%hd|%hu|%hhd|", "70000", "65536", "3000000000"},
             "32767|65535|2147483647|",
             1,
             "zq-printf: \"70000\": out of range for %hd\n"
             "zq-printf: \"65536\": out of range for %hu\n"
             "zq-printf: \"3000000000\": out of range for %hhd\n"},
            {"characters after a constant are a warning",
             {"%d", "'ab"},
             "97",
             0,
             "zq-printf: warning: \"'ab\": characters after the first ignored for %d\n"},
            {"floating",
             {"%.1f|%g|%e|", "1.5x", "1,5", "."},
             "1.5|1|0.000000e+00|",
             1,
             "zq-printf: \"1.5x\": invalid number for %.1f\n"
             "zq-printf: \"1,5\": invalid number for %g\n"
             "zq-printf: \".\": invalid number for %e\n"},
            {"beyond the doubles",
             {"%g|%g", "1e309", "-1e999"},
             "inf|-inf",
             1,
             "zq-printf: \"1e309\": out of range for %g\n"
             "zq-printf: \"-1e999\": out of range for %g\n"},
            {"a '*' value",
             {"[%*d|%.*s]", "x", "5", "3000000000", "abc"},
             "[5|abc]",
             1,
             "zq-printf: \"x\": invalid number for the '*' width of %*d\n"
             "zq-printf: \"3000000000\": out of range for the '*' precision of %.*s\n"},
        },
        run);
}

// Long double directives get the value of a double, so %.20Lf and %.20f print the same digits for
// 0.1. Both %g and %G spell NaN the same way and drop its sign.
TEST_F(ZqPrintf, Floating) {
    // 2.25 lies exactly halfway between 2.2 and 2.3 and rounds to the even digit, giving 2.2. A
    // number too small for a double, such as 1e-400, becomes 0 without a message, while 1e309 in
    // BadArguments is reported as out of range.
    check(
        {
            {"the README's example",
             {"x=%5.1f%%|%-6s|%#x\\n", "2.25", "abc", "255"},
             "x=  2.2%|abc   |0xff\n"},
            {"forms strtod reads",
             {"%g|%g|%g|%g|%g|%.1f", "1e3", ".5", "0x1p-2", "-0", "  7", "'A"},
             "1000|0.5|0.25|-0|7|65.0"},
            {"infinity and NaN",
             {"%f|%F|%e|%g|%G", "inf", "-inf", "Infinity", "nan", "-NAN"},
             "inf|-INF|inf|NaN|NaN"},
            {"l and hh take a double, L the same value as a long double",
             {"%lf|%hhf|%.20Lf|%.20f", "1", "2", "0.1", "0.1"},
             "1.000000|2.000000|0.10000000000000000555|0.10000000000000000555"},
            {"the ends of the double range",
             {"%e|%.17g|%g", "4.9e-324", "1.7976931348623157e308", "1e-400"},
             "4.940656e-324|1.7976931348623157e+308|0"},
            {"stars before the value",
             {"%*.*f|%-*g|", "8", "2", "3.14159", "5", "1"},
             "    3.14|1    |"},
        },
        run);
}

// A '*' takes its argument before the value does. With "%*d|" and 2, 1, 3 the first use prints 1
// in width 2; the second takes 3 as the width, finds no value left and prints 0 in it.
TEST_F(ZqPrintf, Arguments) {
    // A negative precision counts as none given, so the 0 flag works again: %0*.*d with 3, -1 and
    // 7 prints 007. A FORMAT that takes no argument is printed once however many are given, as
    // reusing it would never use them up.
    check(
        {
            {"width and precision in order",
             {"%*d|%-*d|%.*d|%*.*d|", "4", "7", "4", "7", "3", "7", "6", "3", "7"},
             "   7|7   |007|   007|"},
            {"negative width is left, negative precision none",
             {"%*d|%.*d|%0*.*d", "-4", "7", "-1", "7", "3", "-1", "7"},
             "7   |7|007"},
            {"a negative precision keeps c valid", {"%.*c", "-1", "A"}, "A"},
            {"width 509 is accepted", {"%*d", "509", "1"}, std::string(508, ' ') + "1"},
            {"missing ones are 0 or empty", {"%d|%s|%c|%x|%ls|%b|%*d|"}, "0||\0|0|||0|"s},
            {"%c of an empty argument is a NUL, in a field too",
             {"%c|%3c|%-3c|%lc|", "", "", "", ""},
             "\0|  \0|\0  |\0|"s},
            {"missing in a later use", {"%s-%s\n", "a", "b", "c"}, "a-b\nc-\n"},
            {"reuse while arguments remain", {"<%d>", "1", "2", "3"}, "<1><2><3>"},
            {"stars count as taken", {"%*d|", "2", "1", "3"}, " 1|  0|"},
            {"no directive takes them", {"hi\n", "a", "b"}, "hi\n"},
            {"empty argument is 0", {"%d|%u|%f", "", "", ""}, "0|0|0.000000"},
        },
        run);
}

// The library prints a directive it refuses, and the rest of FORMAT, as they
// stand; the tool says why and ends the run with status 1.
TEST_F(ZqPrintf, RefusedDirectives) {
    // The first refusal ends the reading of directives, so [%zd|%jd] gives one message, FORMAT is
    // not used again and later arguments are ignored. Escapes in the rest still work, \c included.
    // The directive is judged on the bytes of FORMAT before escapes: in %\x64 the backslash is
    // taken as the conversion, although the text printed is %d.
    check(
        {
            {"unknown conversion",
             {"ab%qcd%d\\n", "5"},
             "ab%qcd%d\n",
             1,
             "zq-printf: %q: 'q' is no conversion, nor a size (those are hh h l ll L)\n"},
            {"after a valid one, and no reuse",
             {"%d %y %d", "1", "2"},
             "1 %y %d",
             1,
             "zq-printf: %y: 'y' is no conversion\n"},
            {"sizes of other dialects",
             {"[%zd|%jd]", "1"},
             "[%zd|%jd]",
             1,
             "zq-printf: %zd: 'z' is no conversion, nor a size (those are hh h l ll L)\n"},
            {"grouping",
             {"%'d", "1"},
             "%'d",
             1,
             "zq-printf: %'d: the ' (grouping) flag is not supported\n"},
            {"positions",
             {"%1$s", "1"},
             "%1$s",
             1,
             "zq-printf: %1$s: positional arguments (%N$) are not supported\n"},
            {"a width above the limit",
             {"%600d|", "1"},
             "%600d|",
             1,
             "zq-printf: %600d: the field width 600 is above the limit of 509\n"},
            {"a '*' width above the limit",
             {"%*d|", "-510", "1"},
             "%*d|",
             1,
             "zq-printf: %*d: the field width 510 is above the limit of 509\n"},
            {"an integer text above the limit",
             {"<%.600d|x>", "1"},
             "<%.600d|x>",
             1,
             "zq-printf: %.600d: the precision 600 makes the text longer than the limit of 509\n"},
            {"a floating precision above the limit",
             {"<%.510f>", "1"},
             "<%.510f>",
             1,
             "zq-printf: %.510f: the precision 510 is above the limit of 509\n"},
            {"a floating text above 511",
             {"<%.300f>", "1e300"},
             "<%.300f>",
             1,
             "zq-printf: %.300f: the text would be longer than 511 characters\n"},
            {"size not accepted",
             {"%hs|", "x"},
             "%hs|",
             1,
             "zq-printf: %hs: the size h does not go with %s\n"},
            {"c with a precision",
             {"%.3c", "x"},
             "%.3c",
             1,
             "zq-printf: %.3c: %c takes no precision (%lc does)\n"},
            {"%5%",
             {"a%5%b"},
             "a%5%b",
             1,
             "zq-printf: %5%: %% takes no flags, width, precision or size\n"},
            {"FORMAT ends in a directive",
             {"50%"},
             "50%",
             1,
             "zq-printf: %: FORMAT ends inside the directive\n"},
            {"%n",
             {"ab%ncd", "0"},
             "ab%ncd",
             1,
             "zq-printf: %n: %n is not supported: it would store a count\n"},
            {"the rest keeps its escapes",
             {"%y\\t\\x41\\u00e9|\\c|%d"},
             "%y\tA\xC3\xA9|",
             1,
             "zq-printf: %y: 'y' is no conversion\n"},
            {"an escape in the place of the conversion",
             {"%\\x64|", "3"},
             "%d|",
             1,
             "zq-printf: %\\: a backslash is no conversion\n"},
        },
        run);
}

// A table of cases in which zq-printf prints what coreutils printf prints,
// byte for byte, with the same exit status.  The differences kept on purpose
// are in the test after it.
class MatchesPrintf : public ZqPrintf {
  protected:
    // A fixed path, so that neither a shell builtin nor another printf in PATH is compared.
    static constexpr const char *coreutils = "/usr/bin/printf";

    // Calls run_program and not run_tool, because this is a program of the machine the test runs
    // on and needs no emulator. The UTF-8 locale lets it read 'é as the one character 233 instead
    // of a first byte.
    static Result coreutils_run(const std::vector<std::string> &args) {
        return run_program(coreutils, args, nullptr, "LC_ALL=C.UTF-8");
    }

    // A skip in SetUp keeps the test body from running, so a machine without this printf reports
    // the tests as skipped and not as failed.
    void SetUp() override {
        if (access(coreutils, X_OK) != 0) GTEST_SKIP() << "no " << coreutils;
    }
};

// Each row is FORMAT and then its arguments, with no expected text, since printf supplies it. The
// doubled backslashes reach both programs as single ones, so each does its own escape handling.
// Rows with bad arguments such as 12x belong here as well, because the status is compared too.
const std::vector<std::vector<std::string>> same_as_printf = {
    {"%s\\n", "héllo"},
    {"%s|%s\\n", "日本", "😀"},
    {"[%-8s|%8s|%.2s|%5.1s]\\n", "abc", "abc", "abcdef", "xyz"},
    {"%s\\n", "--"},
    {"%d %d %d\\n", "42", "-7", "+7"},
    {"%i %i\\n", "0x1F", "017"},
    {"%d %d %d\\n", "2147483648", "-9223372036854775808", "9223372036854775807"},
    {"%u %u\\n", "-1", "18446744073709551615"},
    {"%x %X %o\\n", "-1", "3735928559", "8"},
    {"%#o %#x %#X\\n", "8", "255", "255"},
    {"%+d|% d|%05d|%-5d|\\n", "5", "5", "-42", "42"},
    {"%.3d|%.0d|%8.3d|\\n", "7", "0", "-7"},
    {"%*d|%-*d|%*d|\\n", "6", "42", "6", "42", "-6", "42"},
    {"%.*d|%*.*d|\\n", "5", "42", "8", "4", "42"},
    {"%d %d %x\\n", "'A", "'é", "'€"},
    {"%ld %lld %lu %hhd\\n", "-5", "123456789012", "42", "65"},
    {"%c|%3c|%-3c|\\n", "ABC", "x", "y"},
    {"%c|%3c|%-3c|%c|\\n", "", "", ""},
    {"%%|100%%\\n"},
    {"%s-%s\\n", "a", "b", "c"},
    {"<%d>", "1", "2", "3"},
    {"%d|%s|\\n"},
    {"%d|%f|\\n", "", ""},
    {"a\\tb\\\\c\\n"},
    {"\\101\\102\\0101\\n"},
    {"\\x41\\x42\\x411\\n"},
    {"\\xc3\\xa9\\n"},
    {"\\u00e9\\u263a\\U0001F600\\n"},
    {"a\\e[0mb\\n"},
    {"\\q\\%\\n"},
    {"ab\\cd"},
    {"ab\\xg"},
    {"%b\\n", "a\\tb"},
    {"%b\\n", "\\0101\\102\\08"},
    {"%b\\n", "\\x41\\xc3\\xa9"},
    {"%b|%s\\n", "x\\cy", "z"},
    {"%b\\n", "\\\\n\\q"},
    {"%f %F\\n", "1.5", "2"},
    {"%.2f|%10.3f|%-8.2f|\\n", "3.14159", "-3.14159", "2.5"},
    {"%e %E\\n", "12345.678", "-0.000123"},
    {"%g %g %g %G\\n", "0.0001", "1e-5", "100000", "1e-100"},
    {"%.3e %.2g\\n", "999999.6", "9.9999"},
    {"%+.1f % .2f\\n", "2.25", "1"},
    {"%f %f %E\\n", "inf", "-inf", "inf"},
    {"%.0f %.0f %.0f %.0f\\n", "0.5", "1.5", "2.5", "-0.5"},
    {"%#.0f %#o %#x\\n", "1", "0", "10"},
    {"%g|%g\\n", "0x1p-2", "'A"},
    {"%010.2f|%-+8.1e|\\n", "-1.5", "3"},
    {"%d\\n", "12x"},
    {"%d|%d\\n", "abc", "5"},
    {"%d\\n", "99999999999999999999"},
    {"%d\\n", "-99999999999999999999"},
    {"%u\\n", "18446744073709551616"},
    {"%x|%o\\n", "0x", "08"},
    {"%f\\n", "1.5x"},
    {"%d\\n", "'"},
    {"%*d|\\n", "x", "5"},
    {"%s %s\\n", "1"},
    {"%5s|%-5s|\\n", "ab", "cd"},
    {"%.1s%.0s|\\n", "xyz", "abc"},
    {"%i|%d\\n", "0x7fffffffffffffff", "-0x8000000000000000"},
    {"%x %X\\n", "'a", "'z"},
    {"%s", ""},
    {"%09.3f|%-09d|\\n", "3.14159", "42"},
};

TEST_F(MatchesPrintf, Table) {
    // Only stdout and the status are compared. The messages on stderr are left out, as the tool's
    // own begin with its name; the other tables check them.
    for (const std::vector<std::string> &args : same_as_printf) {
        SCOPED_TRACE(args[0]);
        const Result ours = run(args);
        const Result theirs = coreutils_run(args);
        EXPECT_EQ(ours.out, theirs.out);
        EXPECT_EQ(ours.status, theirs.status);
    }
}

// The text of --help with every run of white space made one space, so that a
// phrase is found however the lines fall.
std::string help_words(const std::string &help) {
    std::string words;
    for (const char c : help) {
        // Only spaces and newlines count as white space here; a tab would be kept as it is.
        const bool space = c == ' ' || c == '\n';
        // One space is written for the first character of a run, and the rest find it already at
        // the end of words. "a\n   b" becomes "a b". White space at the start is dropped because
        // words is still empty, while a run at the end leaves one space.
        if (!space)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    return words;
}

// The differences kept on purpose.  Each case prints what this table says
// and printf(1) something else, and --help says so in the words given.
struct Difference {
    // Must match --help word for word once help_words has evened out the spacing. Several rows may
    // share one phrase, as those for %a and %A do.
    const char *said; // in --help, in the list of differences
    std::vector<std::string> args;
    std::string out;
    int status = 0;
    std::string err = "";
};

// Two tests read this table: one looks for each phrase in --help, the other wants a row for each
// item listed there. In the row for 1e308 the 32 digits and 277 zeros make up the 309 digits of
// its whole part.
const Difference differences[] = {
    {"Floating values are doubles", {"%.20f", "0.1"}, "0.10000000000000000555"},
    {"1e400 is inf", {"%g", "1e400"}, "inf", 1, "zq-printf: \"1e400\": out of range for %g\n"},
    {"every digit past the 32nd prints as 0",
     {"%f", "1e308"},
     "10000000000000000109790636294405" + std::string(277, '0') + ".000000"},
    {"NaN prints as NaN", {"%g|%f", "nan", "-nan"}, "NaN|NaN"},
    {"Infinity and NaN take no + or space, and the 0 flag fills them with zeros",
     {"%+f|% f|%06f", "inf", "inf", "-inf"},
     "inf|inf|-00inf"},
    {"%a and %A are refused", {"%a", "1"}, "%a", 1, "zq-printf: %a: 'a' is no conversion\n"},
    {"%a and %A are refused", {"%A", "1"}, "%A", 1, "zq-printf: %A: 'A' is no conversion\n"},
    {"%+.0d and % .0d of 0 print nothing, padded to the width",
     {"[%+.0d|% .0d|%+3.0d]", "0", "0", "0"},
     "[||   ]"},
    {"%#x and %#X of 0 print 0x0 and 0X0", {"%#x|%#X", "0", "0"}, "0x0|0X0"},
    {"%p is accepted", {"%p|%p", "4660", "0"}, "0x00001234|0x00000000"},
    {"The 0 flag zero-fills %s, %b and %c too, after a leading sign of the text, and the run "
     "exits 0",
     {"%05s|%05s|%05b|%03c", "ab", "-ab", "ab", "A"},
     "000ab|-00ab|000ab|00A"},
    {"a width above 509 (%600d, or 510 through *)",
     {"%600d|", "1"},
     "%600d|",
     1,
     "zq-printf: %600d: the field width 600 is above the limit of 509\n"},
    {"an integer precision that makes more than 509 characters (%.508d, %.1000d)",
     {"%.1000d|", "1"},
     "%.1000d|",
     1,
     "zq-printf: %.1000d: the precision 1000 makes the text longer than the limit of 509\n"},
    {"a floating precision above 509 (%.600f)",
     {"%.600f|", "1"},
     "%.600f|",
     1,
     "zq-printf: %.600f: the precision 600 is above the limit of 509\n"},
    {"a floating text of more than 511 characters",
     {"%.300f", "1e300"},
     "%.300f",
     1,
     "zq-printf: %.300f: the text would be longer than 511 characters\n"},
    {"Widths and precisions count 16-bit units, not bytes", {"[%5s|%.1s]", "é", "éa"}, "[    é|é]"},
    {"%c prints the argument's first character, not its first byte", {"%c", "é"}, "é"},
    {"A size written in FORMAT keeps its C meaning and range",
     {"%hd", "70000"},
     "32767",
     1,
     "zq-printf: \"70000\": out of range for %hd\n"},
    {"%hhu of -1 is 4294967295", {"%hhu", "-1"}, "4294967295"},
    {"a size the conversion does not take is refused",
     {"%hf", "2.5"},
     "%hf",
     1,
     "zq-printf: %hf: the size h does not go with %f\n"},
    {"%b takes flags, a width and a precision as %s does", {"[%3b]", "a"}, "[  a]"},
    {"within a field a \\0 of its argument ends the text", {"[%3b]", "a\\0b"}, "[  a]"},
    {"%#s reads a length prefix",
     {"%#s", "\x03"
             "abcdef"},
     "abc"},
    {"%q, %zd, %jd, %td, %'d and %1$s are refused",
     {"%q", "a b"},
     "%q",
     1,
     "zq-printf: %q: 'q' is no conversion, nor a size (those are hh h l ll L)\n"},
    {"A refused directive prints, with the rest of FORMAT, as it stands",
     {"a%yb"},
     "a%yb",
     1,
     "zq-printf: %y: 'y' is no conversion\n"},
    {"50% prints 50%", {"50%"}, "50%", 1, "zq-printf: %: FORMAT ends inside the directive\n"},
    {"Bytes that do not form UTF-8", {"%s|\\xe9", "\xE9"}, replacement + "|" + replacement},
};

TEST_F(MatchesPrintf, DocumentedDifferences) {
    const std::string help = help_words(run({"--help"}).out);
    // Starts at the heading, so a phrase that occurs only earlier in the help does not count as
    // documented.
    const std::string listed = help.substr(help.find("Where it differs from coreutils printf:"));
    for (const Difference &c : differences) {
        SCOPED_TRACE(c.said);
        EXPECT_NE(listed.find(c.said), std::string::npos) << help;
        const Result ours = run(c.args);
        EXPECT_EQ(ours.out, c.out);
        EXPECT_EQ(ours.status, c.status);
        EXPECT_EQ(ours.err, c.err);
        const Result theirs = coreutils_run(c.args);
        // One of the two must differ. A row for which both programs came to agree would fail here,
        // which keeps --help from naming a difference that no longer shows.
        EXPECT_TRUE(theirs.out != ours.out || theirs.status != ours.status);
    }
}

// Every difference that --help lists is one that a case above shows.
TEST_F(ZqPrintf, HelpListsOnlyShownDifferences) {
    // Belongs to ZqPrintf and not to MatchesPrintf because it needs only --help and the table, so
    // it also runs where the system's printf is absent.
    const std::string help = help_words(run({"--help"}).out);
    const size_t from = help.find("Where it differs from coreutils printf:");
    const size_t to = help.find("Exit status:");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // Both headings have been asserted before this point, as the length would be meaningless with
    // either missing. Cutting at the second keeps the text after the list out of the last item.
    const std::string listed = help.substr(from, to - from);
    size_t items = 0;
    // Items begin with " - ", which still stands between them once help_words has joined the
    // lines. A " - " inside an item's own text would split it in two, and each part would then
    // need a row.
    for (size_t at = listed.find(" - "); at != std::string::npos; items++) {
        const size_t next = listed.find(" - ", at + 3);
        // Skips the three characters of the mark and stops before the next one. With marks at 2
        // and 7 the item is the 7 - 2 - 3 = 2 characters from position 5. The last item has no
        // next mark and takes the rest.
        const std::string item =
            listed.substr(at + 3, next == std::string::npos ? next : next - at - 3);
        SCOPED_TRACE(item);
        // One matching phrase is enough for an item, so a long item may state more than its rows
        // show.
        EXPECT_TRUE(
            std::any_of(std::begin(differences), std::end(differences), [&](const Difference &d) {
                return item.find(d.said) != std::string::npos;
            }));
        at = next;
    }
    // Without a lower bound the test would pass with nothing checked if the list marks changed and
    // the loop found no items.
    EXPECT_GE(items, 18u);
}

TEST_F(ZqPrintf, OutputOfAnyLength) {
    // More than a pipe holds by default on Linux (64 KiB), so the tool must write while
    // run_program reads, yet below the 128 KiB that Linux allows for one argument. The different
    // first and last characters show a text that lost either end.
    std::string bytes(120000, 'x');
    bytes[0] = 'a';
    bytes.back() = 'z';
    Result r = run({"[%s]", bytes});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "[" + bytes + "]");

    std::string text;
    // Six bytes of UTF-8 each time, 120000 in all, but only three 16-bit units. That is why %.3ls
    // below prints exactly one é and one whole 😀.
    for (int i = 0; i < 20000; i++) text += "é😀";
    r = run({"%ls|%.3ls", text, text});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, text + "|é" + "\xF0\x9F\x98\x80");

    // FORMAT takes one argument, so it is used 3000 times over; a lost, repeated or misplaced use
    // changes the numbers in the output.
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
    // With 0 as its second argument rfind tries only the very start, so it returns 0 when the text
    // begins this way and npos otherwise.
    EXPECT_EQ(r.out.rfind("Usage: zq-printf FORMAT [ARGUMENT]...\n", 0), 0u) << r.out;
    // The phrases are looked up with the spacing evened out, so the help can be wrapped
    // differently without breaking the test.
    const std::string help = help_words(r.out);
    for (const char *said : {"%n is refused", "U+FFFD", "%b is %s", "64-bit",
                             "a NUL byte for an empty or missing argument",
                             "Exit status: 0, or 1 after a refused directive"})
        EXPECT_NE(help.find(said), std::string::npos) << said;

    // --help is an option only when it stands alone. With an argument after it, or after --, it is
    // an ordinary FORMAT and prints itself.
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
    // On Linux every write to /dev/full fails for lack of space, while opening it works. So the
    // error appears only when the tool writes its output, and it must still turn into status 1.
    Result r = run_tool(tool(), {"%s\n", "x"}, "/dev/full");
    EXPECT_EQ(r.status, 1);
    // Only the start is compared, since the text after it is the reason for the failure.
    EXPECT_EQ(r.err.rfind("zq-printf: write error: ", 0), 0u) << r.err;
}

// The copy of the bundle lies in a folder of its own, so its library is a file
// no other on the machine is: the dynamic loader, asked to say which objects it
// starts, must name that file, also where the library is installed in the
// system's own directories.
TEST_F(ZqPrintf, LoadsTheLibraryOfItsBundle) {
    // LD_DEBUG=libs makes the glibc loader write its trace to the stderr of the process it starts,
    // which is why stderr is searched below and not required to be empty.
    Result r = run_tool(tool(), {"%d", "1"}, nullptr, "LD_DEBUG=libs");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1");
    std::vector<fs::path> loaded;
    // The loader names each object on a line with this mark as it runs the object's initialisers.
    // The path is what follows up to the newline, and moving past the mark makes the next search
    // find the next line.
    for (size_t at = 0; (at = r.err.find("calling init: ", at)) != std::string::npos;) {
        at += std::strlen("calling init: ");
        const std::string path = r.err.substr(at, r.err.find('\n', at) - at);
        // The C library and others are named in the trace too, so only the file name of the
        // library under test is kept, whatever its folder.
        if (fs::path(path).filename() == "libwchar.so.1") loaded.push_back(path);
    }
    // Exactly one: none would mean the library was not loaded under this name, two that a second
    // copy came in beside the first. It has to be an assertion, because the next check reads
    // loaded[0].
    ASSERT_EQ(loaded.size(), 1u) << r.err;
    // canonical resolves links and ".." on both sides, so the same file compares equal even if the
    // loader reached it by way of bin/.. or the temporary folder is itself a link.
    EXPECT_EQ(fs::canonical(loaded[0]),
              fs::canonical(*place_ / "moved" / "Frameworks" / "libwchar.so.1"))
        << r.err;
}

} // namespace
