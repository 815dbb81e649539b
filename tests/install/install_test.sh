#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library as a user gets it: installed, found, bundled and built as a
# subproject.
#   install_test.sh install     <build dir> <prefix> <libdir> <docdir>
#   install_test.sh cmake       <prefix> <work dir> <libdir>
#   install_test.sh version     <prefix> <work dir>
#   install_test.sh pkgconfig   <prefix> <work dir> <libdir>
#   install_test.sh bundle      <prefix> <work dir>
#   install_test.sh tool        <prefix> <libdir>
#   install_test.sh libdir      <source dir> <work dir>
#   install_test.sh subproject  <source dir> <work dir> <subdirectory|fetchcontent>
#   install_test.sh toplevel    <source dir> <work dir>
# Consumers are built as the library under test was: the compilers $CC and
# $CXX, $CFLAGS, $CXXFLAGS and $LDFLAGS, the build type $BUILD_TYPE, the
# toolchain file $TOOLCHAIN and the sanitizers $SANITIZE; they run through
# $EMULATOR (empty for a native build) and without LD_LIBRARY_PATH.
set -euo pipefail
what=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; failed=1; exit 1; }
# A command that ends the check under `set -e` says which it was, so that no
# failure is silent.
failed=""
trap 'status=$?; [ "$status" = 0 ] || [ -n "$failed" ] ||
      echo "FAIL: $what: \"$BASH_COMMAND\" exited with status $status" >&2' EXIT
fresh() { rm -rf "$1" && mkdir -p "$1"; }
# need <command>: a prerequisite the README names; missing, the check fails.
need() { command -v "$1" >/dev/null || fail "$1 is not installed (see the README's prerequisites)"; }

# run <program> [args...]: from /, as a user would start it.
# A program that fails says so: called inside $(...), it would otherwise end
# the check without a word.
run() {
    local status=0
    # shellcheck disable=SC2086
    (cd / && env -u LD_LIBRARY_PATH ${EMULATOR:-} "$@") || status=$?
    [ "$status" = 0 ] || fail "$* exited with status $status"
}

# configure_consumer <source> <binary dir> <prefix> [cmake args...]
configure_consumer() {
    local src=$1 bin=$2 prefix=$3
    shift 3
    local args=(-DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX")
    if [ -n "${TOOLCHAIN:-}" ]; then
        # A cross toolchain searches only its own root: name the package itself.
        args+=(-DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN")
        for dir in "$prefix"/lib/cmake/libwchar "$prefix"/lib/*/cmake/libwchar; do
            [ -d "$dir" ] && args+=(-Dlibwchar_DIR="$dir")
        done
    fi
    cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "${args[@]}" \
        -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-}" \
        -DCMAKE_C_FLAGS="${CFLAGS:-}" -DCMAKE_CXX_FLAGS="${CXXFLAGS:-}" \
        -DCMAKE_EXE_LINKER_FLAGS="${LDFLAGS:-}" -DCMAKE_SHARED_LINKER_FLAGS="${LDFLAGS:-}" "$@"
}

# source_files <source dir>: the project's own files, relative to it, one per
# line: tracked and new files of a git checkout, or every file of a tree
# without one (an unpacked source package); never the packaging, nor what is
# inside a build tree (a directory holding CMakeCache.txt or CMakeFiles: the
# one running this test, and one being configured right now).  Only files are
# named, so that a directory others write into meanwhile is never read.
source_files() {
    local source=$1 top builds=() file dir
    top=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null) || top=""
    # Builds may create or remove their trees while this looks: what vanishes
    # is not ours, and find's complaint about it is no failure.
    while IFS= read -r dir; do
        builds+=("${dir#./}/")
    done < <(cd "$source" || exit; find . -mindepth 1 \( -name .git -o -path ./debian \) -prune -o \
             -type d \( -exec test -e '{}/CMakeCache.txt' ';' -o -exec test -d '{}/CMakeFiles' ';' \) \
             -print -prune || true)
    if [ -n "$top" ] && [ "$(realpath "$top")" = "$(realpath "$source")" ]; then
        git -C "$source" ls-files -c -o --exclude-standard
    else
        (cd "$source" || exit; find . -mindepth 1 \( -name .git -o -path ./debian \) -prune -o \
         -type d \( -exec test -e '{}/CMakeCache.txt' ';' -o -exec test -d '{}/CMakeFiles' ';' \) \
         -prune -o \( -type f -o -type l \) -print || true) | sed 's|^\./||'
    fi | sort -u | while IFS= read -r file; do
        case $file in debian/*) continue ;; esac
        for dir in "${builds[@]}"; do
            case $file in "$dir"*) continue 2 ;; esac
        done
        # Listed by git but deleted from the tree: not part of it as it stands.
        [ -e "$source/$file" ] || [ -L "$source/$file" ] || continue
        printf '%s\n' "$file"
    done
}

# copy_sources <source dir> <destination>: the files source_files names.
copy_sources() {
    local source=$1 to=$2 list=$2.files
    mkdir -p "$to"
    source_files "$source" >"$list" || fail "listing the files of $source failed"
    [ -s "$list" ] || fail "no source files found in $source"
    tar -C "$source" --no-recursion --verbatim-files-from -T "$list" -cf - |
        tar -C "$to" -xf - || fail "copying the sources of $source into $to failed"
    rm -f "$list"
}

# first_line <text>: its first line. Not `echo | head -1`: bash writes each
# line of an echo on its own, and head may exit between them, so that under
# pipefail the pipeline fails with SIGPIPE.
first_line() {
    printf '%s\n' "${1%%$'\n'*}"
}

# expect_output <what> <actual> <expected>
expect_output() {
    [ "$2" = "$3" ] || fail "$1 printed '$2', expected '$3'"
}

# expect_installed_bundle <build dir> <prefix> <host>: `cmake --install` lays out
# exactly the host and the library; moved elsewhere, the host loads that copy.
expect_installed_bundle() {
    local build=$1 prefix=$2 host=$3 files out
    rm -rf "$prefix" "$prefix.moved"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    files=$(cd "$prefix" && find . -type f -o -type l | sort | tr '\n' ' ')
    expect_output "the installed bundle's files" "$files" "./Frameworks/libwchar.so.1 ./bin/$host "
    mv "$prefix" "$prefix.moved"
    out=$(run "$prefix.moved/bin/$host")
    expect_loaded "$out" "$prefix.moved/Frameworks/libwchar.so.1"
    first_line "$out"
}

# expect_loaded <program output> <library file it must have loaded>
expect_loaded() {
    local loaded
    loaded=$(echo "$1" | sed -n 's/^libwchar: //p')
    [ -n "$loaded" ] || fail "no 'libwchar:' line in: $1"
    [ "$(realpath "$loaded")" = "$(realpath "$2")" ] ||
        fail "loaded $(realpath "$loaded"), not $(realpath "$2")"
}

case $what in
install)
    build=$1 prefix=$2 libdir=$3 docdir=$4
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix"
    for f in include/libwchar.h "$libdir/libwchar.so.1.0.0" \
        "$libdir/cmake/libwchar/libwcharConfig.cmake" \
        "$libdir/cmake/libwchar/libwcharConfigVersion.cmake" \
        "$libdir/cmake/libwchar/libwcharTargets.cmake" \
        "$libdir/cmake/libwchar/LibwcharBundle.cmake" \
        "$libdir/pkgconfig/libwchar.pc"; do
        [ -f "$prefix/$f" ] || fail "not installed: $f"
    done
    cmp -s "$here/../../LICENSE" "$prefix/$docdir/LICENSE" ||
        fail "the licence is not installed as $docdir/LICENSE"
    cmp -s "$here/../../docs/reference.md" "$prefix/$docdir/reference.md" ||
        fail "the reference is not installed as $docdir/reference.md"
    [ "$(readlink "$prefix/$libdir/libwchar.so.1")" = libwchar.so.1.0.0 ] ||
        fail "libwchar.so.1 does not link to libwchar.so.1.0.0"
    [ "$(readlink "$prefix/$libdir/libwchar.so")" = libwchar.so.1 ] ||
        fail "libwchar.so does not link to libwchar.so.1"
    # The CMake package is relocatable: it may name neither the build nor
    # the prefix.  The .pc file names the prefix it was installed into.
    if grep -rlF -e "$(realpath "$build")" -e "$(realpath "$prefix")" "$prefix/$libdir/cmake"; then
        fail "the installed CMake package names absolute build or install paths"
    fi
    grep -qxF "prefix=$prefix" "$prefix/$libdir/pkgconfig/libwchar.pc" ||
        fail "libwchar.pc does not name the prefix $prefix: $(cat "$prefix/$libdir/pkgconfig/libwchar.pc")"
    echo "install: $(cd "$prefix" && find . -type f -o -type l | sort | tr '\n' ' ')"
    ;;
cmake)
    prefix=$1 work=$2 libdir=$3
    fresh "$work"
    configure_consumer "$here/consumer-cmake" "$work" "$prefix"
    cmake --build "$work"
    out=$(run "$work/consumer")
    expect_output "consumer" "$(first_line "$out")" "12 0"
    expect_loaded "$out" "$prefix/$libdir/libwchar.so.1.0.0"
    echo "cmake: consumer built with find_package ran against $prefix/$libdir"
    ;;
version)
    prefix=$1 work=$2
    for want in 1 1.0 1.0.0; do
        fresh "$work"
        configure_consumer "$here/consumer-cmake" "$work" "$prefix" -DLIBWCHAR_WANT=$want \
            >/dev/null || fail "find_package(libwchar $want) refused version 1.0.0"
    done
    for want in 0.9 1.1 2.0; do
        fresh "$work"
        if configure_consumer "$here/consumer-cmake" "$work" "$prefix" \
            -DLIBWCHAR_WANT=$want >"$work.log" 2>&1; then
            fail "find_package(libwchar $want) accepted version 1.0.0"
        fi
        grep -q "1.0.0" "$work.log" || fail "the refusal of $want does not name 1.0.0"
    done
    rm -f "$work.log"
    echo "version: 1, 1.0, 1.0.0 accepted; 0.9, 1.1, 2.0 refused"
    ;;
pkgconfig)
    prefix=$1 work=$2 libdir=$3
    need pkg-config
    fresh "$work"
    export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
    version=$(pkg-config --modversion libwchar)
    [ "$version" = 1.0.0 ] || fail "pkg-config reports version '$version'"
    libs=$(pkg-config --variable=libdir libwchar)
    [ "$(realpath "$libs")" = "$(realpath "$prefix/$libdir")" ] ||
        fail "pkg-config libdir is '$libs'"
    # shellcheck disable=SC2046
    "$CC" -std=c11 ${CFLAGS:-} $(pkg-config --cflags libwchar) \
        "$here/consumer-pkgconfig/main.c" -o "$work/consumer" ${LDFLAGS:-} \
        $(pkg-config --libs libwchar) -ldl
    out=$(cd / && env LD_LIBRARY_PATH="$libs" ${EMULATOR:-} "$work/consumer")
    expect_output "consumer" "$(first_line "$out")" "3 0 8"
    expect_loaded "$out" "$prefix/$libdir/libwchar.so.1.0.0"
    echo "pkgconfig: consumer built with $(pkg-config --cflags --libs libwchar)"
    ;;
bundle)
    prefix=$1 work=$2
    fresh "$work"
    configure_consumer "$here/consumer-bundle" "$work/build" "$prefix"
    cmake --build "$work/build"
    bundle=$work/build/MyHost
    runpath=$(readelf -d "$bundle/bin/myhost" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = '$ORIGIN/../Frameworks' ] || fail "RUNPATH is '$runpath'"
    [ -f "$bundle/Frameworks/libwchar.so.1" ] || fail "no Frameworks/libwchar.so.1 in the bundle"
    # Moved elsewhere, the host must load its own copy.
    cp -R "$bundle" "$work/Moved"
    out=$(run "$work/Moved/bin/myhost")
    expect_output "host" "$(first_line "$out")" "6"
    expect_loaded "$out" "$work/Moved/Frameworks/libwchar.so.1"
    echo "bundle: moved host loaded $(realpath "$work/Moved/Frameworks/libwchar.so.1")"
    first=$(expect_installed_bundle "$work/build" "$work/installed" myhost)
    expect_output "installed host" "$first" "6"
    echo "bundle: installed and moved, the host loaded its own Frameworks/libwchar.so.1"
    ;;
tool)
    prefix=$1 libdir=$2
    tool=$prefix/bin/zq-printf
    [ -x "$tool" ] || fail "zq-printf is not installed"
    if [ -z "${EMULATOR:-}" ]; then
        resolved=$(env -u LD_LIBRARY_PATH ldd "$tool" |
                   sed -n 's/^[[:space:]]*libwchar\.so\.1 => \([^ ]*\).*/\1/p')
        [ -n "$resolved" ] &&
            [ "$(realpath "$resolved")" = "$(realpath "$prefix/$libdir/libwchar.so.1")" ] ||
            fail "installed zq-printf resolves libwchar.so.1 to '$resolved'"
    fi
    out=$(run "$tool" '%d|%s|%x' 42 abc 255)
    expect_output "installed zq-printf" "$out" "42|abc|ff"
    echo "tool: installed zq-printf runs against $prefix/$libdir"
    ;;
libdir)
    # A build configured as a distribution configures it, installed with
    # DESTDIR: for each way of giving the libdir, where the files land and
    # what pkg-config prints, plainly and with --define-prefix.  The build is
    # made once; each configuration changes only the install rules.
    source=$1 work=$2
    need pkg-config
    fresh "$work"
    build=$work/build
    common=(-G Ninja -DLIBWCHAR_TESTS=OFF -DLIBWCHAR_TOOLS=OFF -DLIBWCHAR_EXAMPLES=OFF)
    multiarch=""
    # A Debian machine is multiarch whether or not dpkg-dev is installed: its
    # compiler names the triplet as well.
    if [ -e /etc/debian_version ] && command -v dpkg-architecture >/dev/null; then
        multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    elif [ -e /etc/debian_version ]; then
        multiarch=$(cc -print-multiarch 2>/dev/null || true)
    fi
    # check <name> <expected libdir, absolute> <expected includedir, absolute>
    #       <expected pkg-config output> <expected with --define-prefix> <cmake args>...
    check() {
        local name=$1 lib=$2 inc=$3 want=$4 want_defined=$5 root=$work/root-$1 got
        shift 5
        cmake -S "$source" -B "$build" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
            { cat "$work/$name.log" >&2; fail "$name: does not configure"; }
        cmake --build "$build" --target libwchar libwchar_man_pages >/dev/null
        DESTDIR=$root cmake --install "$build" >/dev/null
        for f in "$lib/libwchar.so.1.0.0" "$lib/cmake/libwchar/libwcharConfig.cmake" \
            "$lib/pkgconfig/libwchar.pc" "$inc/libwchar.h"; do
            [ -e "$root$f" ] || fail "$name: $f not installed; installed: $(cd "$root" && find . -type f)"
        done
        got=$(PKG_CONFIG_PATH=$root$lib/pkgconfig pkg-config --cflags --libs libwchar | xargs)
        expect_output "$name: pkg-config --cflags --libs" "$got" "$want"
        got=$(PKG_CONFIG_PATH=$root$lib/pkgconfig pkg-config --define-prefix --cflags --libs libwchar |
              xargs)
        expect_output "$name: pkg-config --define-prefix --cflags --libs" "$got" "$want_defined"
        echo "libdir: $name: $lib, pkg-config: $want; --define-prefix: $want_defined"
    }
    # Untyped, as debhelper gives it, on a fresh cache, into /usr: the
    # system's own directory where this is a multiarch system, which
    # pkg-config leaves out.
    ma=${multiarch:-x86_64-linux-gnu}
    system_l=""
    [ -n "$multiarch" ] || system_l="-L/usr/lib/$ma "
    check untyped "/usr/lib/$ma" /usr/include "$system_l-lwchar" "$system_l-lwchar" \
        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="lib/$ma"
    # Typed, as Fedora gives it: below one directory, the .pc follows its place.
    check lib64 /opt/lw/lib64 /opt/lw/include \
        "-I/opt/lw/include -L/opt/lw/lib64 -lwchar" \
        "-I$work/root-lib64/opt/lw/include -L$work/root-lib64/opt/lw/lib64 -lwchar" \
        -DCMAKE_INSTALL_PREFIX=/opt/lw -DCMAKE_INSTALL_LIBDIR:PATH=lib64
    # Absolute, outside the prefix, and an absolute includedir.
    check absolute /srv/lwlib /opt/lw/inc \
        "-I/opt/lw/inc -L/srv/lwlib -lwchar" "-I/opt/lw/inc -L/srv/lwlib -lwchar" \
        -DCMAKE_INSTALL_PREFIX=/opt/lw -DCMAKE_INSTALL_LIBDIR=/srv/lwlib \
        -DCMAKE_INSTALL_INCLUDEDIR:PATH=/opt/lw/inc
    # None given, into /usr: the system's own directory again.  A fresh
    # cache, the build itself kept.
    rm "$build/CMakeCache.txt"
    check system "/usr/lib${multiarch:+/$multiarch}" /usr/include "-lwchar" "-lwchar" \
        -DCMAKE_INSTALL_PREFIX=/usr
    if [ -n "${TARGET_TOOLCHAIN:-}" ] && [ -n "$multiarch" ]; then
        # Configured only: a cross build for /usr, given no libdir.
        target=$("$TARGET_CC" -print-multiarch)
        cmake -S "$source" -B "$work/cross" "${common[@]}" -DCMAKE_INSTALL_PREFIX=/usr \
            -DCMAKE_TOOLCHAIN_FILE="$TARGET_TOOLCHAIN" >"$work/cross.log" 2>&1 ||
            { cat "$work/cross.log" >&2; fail "cross: does not configure"; }
        got=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$work/cross/CMakeCache.txt")
        expect_output "cross: CMAKE_INSTALL_LIBDIR" "$got" "lib/$target"
        echo "libdir: cross build for /usr: $got"
    fi
    ;;
subproject)
    # The host builds the library with its own: configured without GoogleTest,
    # it must see the library's target and helper, and nothing else of it.
    source=$1 work=$2 how=$3
    fresh "$work"
    case $how in
    subdirectory) from=(-DHOST_LIBWCHAR_SOURCE="$source") ;;
    fetchcontent)
        need git
        # A repository of the sources as they stand, fetched over a file URL.
        # Build trees inside it, whatever their names, and the packaging are
        # left out.
        copy_sources "$source" "$work/repo"
        git -C "$work/repo" init -q -b main
        git -C "$work/repo" add -A
        git -C "$work/repo" -c user.name=test -c user.email=test@localhost \
            commit -q -m "libwchar sources"
        from=(-DHOST_LIBWCHAR_GIT="file://$work/repo")
        ;;
    *) fail "unknown way to add the library: $how" ;;
    esac
    configure_consumer "$here/consumer-subproject" "$work/build" /nonexistent "${from[@]}" \
        -DLIBWCHAR_SANITIZE="${SANITIZE:-}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        -DFETCHCONTENT_QUIET=ON >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; fail "the host does not configure"; }
    cmake --build "$work/build"

    targets=$(cat "$work/build/targets.txt")
    expect_output "the host's list of targets" "$targets" \
        "libwchar libwchar_objects libwchar_warnings memory_test wchar"
    tests=$(ctest --test-dir "$work/build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
    expect_output "the host's ctest -N" "$tests" "host.memory_test"
    leaked=$(cd "$work/build" && find . \( -name bundle -o -name 'CPack*Config.cmake' \
        -o -name compile_commands.json -o -name zq-printf -o -name wchar-host \) -print)
    [ -z "$leaked" ] || fail "the library left in the host's build: $leaked"
    out=$(run "$work/build/HostApp/bin/memory_test")
    expect_output "host" "$(first_line "$out")" "42 3"
    expect_loaded "$out" "$work/build/HostApp/Frameworks/libwchar.so.1"
    # The host installs its bundle, and none of the library's own files.
    first=$(expect_installed_bundle "$work/build" "$work/prefix" memory_test)
    expect_output "installed host" "$first" "42 3"
    echo "subproject ($how): the host sees only: $targets; its tests: $tests"
    ;;
toplevel)
    # On its own, without GoogleTest and without a build type: Release, the
    # tests off with one message; asked for tests, it refuses.
    source=$1 work=$2
    fresh "$work"
    # Configured only, natively: a cross toolchain may bring GoogleTest of its own.
    args=(-G Ninja -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX"
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
    cmake -S "$source" -B "$work/plain" "${args[@]}" >"$work/plain.log" 2>&1 ||
        { cat "$work/plain.log" >&2; fail "configuring without GoogleTest failed"; }
    grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$work/plain/CMakeCache.txt" ||
        fail "no build type given did not make a Release build"
    grep -q '^LIBWCHAR_TESTS:BOOL=OFF$' "$work/plain/CMakeCache.txt" ||
        fail "the tests are not off without GoogleTest"
    [ "$(grep -c 'GoogleTest not found' "$work/plain.log")" = 1 ] ||
        fail "no single message that GoogleTest is missing: $(cat "$work/plain.log")"
    if cmake -S "$source" -B "$work/tests" "${args[@]}" -DLIBWCHAR_TESTS=ON \
        >"$work/tests.log" 2>&1; then
        fail "LIBWCHAR_TESTS=ON configured without GoogleTest"
    fi
    echo "toplevel: Release by default; without GoogleTest, tests off with: " \
        "$(grep 'GoogleTest not found' "$work/plain.log")"
    ;;
*)
    fail "unknown check $what"
    ;;
esac
