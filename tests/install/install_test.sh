#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library as a user gets it: installed, found, bundled, built as a
# subproject and packaged.
#   install_test.sh install     <build dir> <prefix> <libdir>
#   install_test.sh cmake       <prefix> <work dir> <libdir>
#   install_test.sh version     <prefix> <work dir>
#   install_test.sh pkgconfig   <prefix> <work dir> <libdir>
#   install_test.sh bundle      <prefix> <work dir>
#   install_test.sh tool        <prefix> <libdir>
#   install_test.sh package     <source dir> <work dir> <with tool: 0|1>
#   install_test.sh lintian     <work dir of package>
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

fail() { echo "FAIL: $*" >&2; exit 1; }
fresh() { rm -rf "$1" && mkdir -p "$1"; }

# run <program> [args...]: from /, as a user would start it.
run() {
    # shellcheck disable=SC2086
    (cd / && env -u LD_LIBRARY_PATH ${EMULATOR:-} "$@")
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
    echo "$out" | head -1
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
    build=$1 prefix=$2 libdir=$3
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
    cmp -s "$here/../../LICENSE" "$prefix/share/doc/libwchar/LICENSE" ||
        fail "the licence is not installed as share/doc/libwchar/LICENSE"
    [ "$(readlink "$prefix/$libdir/libwchar.so.1")" = libwchar.so.1.0.0 ] ||
        fail "libwchar.so.1 does not link to libwchar.so.1.0.0"
    [ "$(readlink "$prefix/$libdir/libwchar.so")" = libwchar.so.1 ] ||
        fail "libwchar.so does not link to libwchar.so.1"
    # Relocatable: nothing installed may name the build or the prefix.
    if grep -rlF -e "$(realpath "$build")" -e "$(realpath "$prefix")" \
        "$prefix/$libdir/cmake" "$prefix/$libdir/pkgconfig"; then
        fail "installed package files name absolute build or install paths"
    fi
    echo "install: $(cd "$prefix" && find . -type f -o -type l | sort | tr '\n' ' ')"
    ;;
cmake)
    prefix=$1 work=$2 libdir=$3
    fresh "$work"
    configure_consumer "$here/consumer-cmake" "$work" "$prefix"
    cmake --build "$work"
    out=$(run "$work/consumer")
    expect_output "consumer" "$(echo "$out" | head -1)" "12 0"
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
    expect_output "consumer" "$(echo "$out" | head -1)" "3 0 8"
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
    expect_output "host" "$(echo "$out" | head -1)" "6"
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
package)
    # The packages as a distribution makes them: a build of the sources
    # configured for /usr, packed by cpack into a relocatable archive and the
    # Debian packages, each checked as dpkg sees it and unpacked into a root
    # of its own, against which a consumer is built and run.
    source=$1 work=$2 with_tool=$3
    fresh "$work"
    args=(-G Ninja -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX"
          -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-}" -DLIBWCHAR_SANITIZE="${SANITIZE:-}"
          -DCMAKE_INSTALL_PREFIX=/usr -DLIBWCHAR_TESTS=OFF -DLIBWCHAR_EXAMPLES=OFF)
    [ "$with_tool" = 1 ] || args+=(-DLIBWCHAR_TOOLS=OFF)
    [ -n "${TOOLCHAIN:-}" ] && args+=(-DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN")
    cmake -S "$source" -B "$work/build" "${args[@]}" >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; fail "the package build does not configure"; }
    cmake --build "$work/build" >/dev/null
    (cd "$work/build" && cpack -G "TGZ;DEB") >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    if grep -n -i -e warning -e 'invalid escape' "$work/configure.log" "$work/cpack.log"; then
        fail "configuring or packing warned"
    fi

    # The packages' architecture is that of the code inside them.
    lib=$work/build/src/libwchar.so.1.0.0
    case $(readelf -h "$lib" | sed -n 's/^ *Machine: *//p') in
    *X86-64*) arch=amd64 ;;
    *80386*) arch=i386 ;;
    AArch64) arch=arm64 ;;
    *S/390*) arch=s390x ;;
    *) fail "no Debian architecture known for $(readelf -h "$lib" | grep Machine)" ;;
    esac
    multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
    ma=usr/lib/$multiarch
    doc() { echo "usr/share/doc/$1/changelog.gz usr/share/doc/$1/copyright"; }
    packages="libwchar1 libwchar-dev"
    [ "$with_tool" = 1 ] && packages="$packages zq-printf"
    for package in $packages; do
        deb=$work/build/${package}_1.0.0_$arch.deb
        [ -f "$deb" ] || fail "no $(basename "$deb") among: $(cd "$work/build" && ls ./*.deb)"
        field() { dpkg-deb -f "$deb" "$1"; }
        [ "$(field Package)" = "$package" ] || fail "$package: Package is '$(field Package)'"
        [ "$(field Version)" = 1.0.0 ] || fail "$package: Version is '$(field Version)'"
        [ "$(field Architecture)" = "$arch" ] || fail "$package: Architecture is '$(field Architecture)'"
        [ -n "$(field Maintainer)" ] || fail "$package: no Maintainer"
        depends=$(field Depends)
        case $package in
        libwchar1)
            want_depends="libc6"
            want_files="$ma/libwchar.so.1 $ma/libwchar.so.1.0.0 $(doc libwchar1)"
            ;;
        libwchar-dev)
            [ "$depends" = "libwchar1 (= 1.0.0)" ] || fail "libwchar-dev depends on '$depends'"
            want_depends="libwchar1"
            want_files="usr/include/libwchar.h $ma/cmake/libwchar/LibwcharBundle.cmake
                $ma/cmake/libwchar/libwcharConfig.cmake $ma/cmake/libwchar/libwcharConfigVersion.cmake
                $ma/cmake/libwchar/libwcharTargets-CONFIG.cmake $ma/cmake/libwchar/libwcharTargets.cmake
                $ma/libwchar.so $ma/pkgconfig/libwchar.pc $(doc libwchar-dev)
                usr/share/man/man7/libwchar.7.gz $(sed -n \
                's|^ZQ_API[^(]*[ *]\(zq_[a-z]*\)(.*|usr/share/man/man3/\1.3.gz|p' "$source/include/libwchar.h")"
            ;;
        zq-printf)
            want_depends="libwchar1 libc6 libstdc++6 libgcc-s1"
            want_files="usr/bin/zq-printf usr/share/man/man1/zq-printf.1.gz $(doc zq-printf)"
            ;;
        esac
        for name in $want_depends; do
            echo ", $depends," | grep -q ", $name[ ,]" || fail "$package does not depend on $name: $depends"
        done
        echo ", $depends," | grep -q ", libwchar1 ([>=]* 1.0.0)," ||
            [ "$package" = libwchar1 ] || fail "$package: libwchar1 without its version: $depends"
        files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' |
                sed 's/libwcharTargets-[a-z]*\.cmake/libwcharTargets-CONFIG.cmake/' | sort | xargs)
        want=$(echo $want_files | tr ' ' '\n' | sort | xargs)
        expect_output "$package's files" "$files" "$want"
        dpkg-deb -x "$deb" "$work/root"
        echo "package: $(basename "$deb"): Depends: $depends"
    done

    # The library's package carries its shlibs and the ldconfig trigger.
    dpkg-deb -e "$work/build/libwchar1_1.0.0_$arch.deb" "$work/control"
    expect_output "libwchar1's shlibs" "$(cat "$work/control/shlibs")" "libwchar 1 libwchar1 (>= 1.0.0)"
    grep -qx 'activate-noawait ldconfig' "$work/control/triggers" ||
        fail "libwchar1 does not activate the ldconfig trigger"
    root=$work/root
    for package in $packages; do
        tail -n "$(wc -l <"$source/LICENSE")" "$root/usr/share/doc/$package/copyright" |
            cmp -s - "$source/LICENSE" || fail "$package's copyright file does not end with LICENSE"
        first=$(zcat "$root/usr/share/doc/$package/changelog.gz" | head -1)
        [[ $first == "libwchar (1.0.0) "* ]] || fail "$package's changelog starts with '$first'"
    done
    binaries="$root/$ma/libwchar.so.1.0.0"
    [ "$with_tool" = 1 ] && binaries="$binaries $root/usr/bin/zq-printf"
    for binary in $binaries; do
        sections=$(readelf -S -W "$binary")
        if echo "$sections" | grep -q -e '\.symtab' -e '\.debug_'; then
            fail "$binary is not stripped"
        fi
    done

    # A consumer of the unpacked -dev package, and the unpacked tool.
    configure_consumer "$here/consumer-cmake" "$work/consumer" "$root/usr" >/dev/null
    cmake --build "$work/consumer" >/dev/null
    out=$(run "$work/consumer/consumer")
    expect_output "consumer of libwchar-dev" "$(echo "$out" | head -1)" "12 0"
    expect_loaded "$out" "$root/$ma/libwchar.so.1.0.0"
    "$0" pkgconfig "$root/usr" "$work/pkgconfig" "lib/$multiarch"
    if [ "$with_tool" = 1 ]; then
        runpath=$(readelf -d "$root/usr/bin/zq-printf" | grep -e RUNPATH -e RPATH || true)
        [ -z "$runpath" ] || fail "the packaged zq-printf has a search path: $runpath"
        # shellcheck disable=SC2086
        out=$(cd / && env LD_LIBRARY_PATH="$root/$ma" ${EMULATOR:-} "$root/usr/bin/zq-printf" \
              '%d|%s|%x' 42 abc 255)
        expect_output "the packaged zq-printf" "$out" "42|abc|ff"
    fi

    tgz=$(ls "$work"/build/libwchar-1.0.0-*.tar.gz)
    top=$(basename "$tgz" .tar.gz)
    in_tgz=$(tar tzf "$tgz")
    for f in usr/include/libwchar.h $ma/libwchar.so.1.0.0 $ma/pkgconfig/libwchar.pc \
        $ma/cmake/libwchar/libwcharConfig.cmake; do
        echo "$in_tgz" | grep -qx "$top/${f#usr/}" || fail "${f#usr/} is not in $(basename "$tgz")"
    done
    echo "package: $packages for $arch, and $(basename "$tgz")"
    ;;
lintian)
    # Run after package, on its packages.
    work=$1
    command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
    lintian --fail-on error "$work"/build/*.deb || fail "lintian reports errors"
    echo "lintian: no errors in $(cd "$work/build" && echo ./*.deb)"
    ;;
subproject)
    # The host builds the library with its own: configured without GoogleTest,
    # it must see the library's target and helper, and nothing else of it.
    source=$1 work=$2 how=$3
    fresh "$work"
    case $how in
    subdirectory) from=(-DHOST_LIBWCHAR_SOURCE="$source") ;;
    fetchcontent)
        # A repository of the sources as they stand, fetched over a file URL.
        mkdir "$work/repo"
        tar -C "$source" --exclude=./build --exclude=./out --exclude=./.git -cf - . |
            tar -C "$work/repo" -xf -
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
    expect_output "host" "$(echo "$out" | head -1)" "42 3"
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
