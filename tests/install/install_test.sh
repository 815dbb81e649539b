#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library as a user gets it: installed, found, bundled and packaged.
#   install_test.sh install   <build dir> <prefix> <libdir>
#   install_test.sh cmake     <prefix> <work dir> <libdir>
#   install_test.sh version   <prefix> <work dir>
#   install_test.sh pkgconfig <prefix> <work dir> <libdir>
#   install_test.sh bundle    <prefix> <work dir>
#   install_test.sh tool      <prefix> <libdir>
#   install_test.sh package   <build dir> <work dir> <libdir> <with tool: 0|1>
# The consumers are built with $CC / $CXX and $SANITIZE_FLAGS (the flags the
# library itself was built with), and run without LD_LIBRARY_PATH.
set -euo pipefail
what=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
fresh() { rm -rf "$1" && mkdir -p "$1"; }

# configure_consumer <source> <binary dir> <prefix> [cmake args...]
configure_consumer() {
    local src=$1 bin=$2 prefix=$3
    shift 3
    cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
        -DCMAKE_C_FLAGS="${SANITIZE_FLAGS:-}" -DCMAKE_CXX_FLAGS="${SANITIZE_FLAGS:-}" \
        -DCMAKE_EXE_LINKER_FLAGS="${SANITIZE_FLAGS:-}" "$@"
}

# expect_output <what> <actual> <expected>
expect_output() {
    [ "$2" = "$3" ] || fail "$1 printed '$2', expected '$3'"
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
    out=$(cd / && env -u LD_LIBRARY_PATH "$work/consumer")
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
    "$CC" -std=c11 ${SANITIZE_FLAGS:-} $(pkg-config --cflags libwchar) \
        "$here/consumer-pkgconfig/main.c" -o "$work/consumer" $(pkg-config --libs libwchar) -ldl
    out=$(cd / && env LD_LIBRARY_PATH="$libs" "$work/consumer")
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
    mv "$bundle" "$work/Moved"
    out=$(cd / && env -u LD_LIBRARY_PATH "$work/Moved/bin/myhost")
    expect_output "host" "$(echo "$out" | head -1)" "6"
    expect_loaded "$out" "$work/Moved/Frameworks/libwchar.so.1"
    echo "bundle: moved host loaded $(realpath "$work/Moved/Frameworks/libwchar.so.1")"
    ;;
tool)
    prefix=$1 libdir=$2
    tool=$prefix/bin/zq-printf
    [ -x "$tool" ] || fail "zq-printf is not installed"
    resolved=$(env -u LD_LIBRARY_PATH ldd "$tool" | sed -n 's/^[[:space:]]*libwchar\.so\.1 => \([^ ]*\).*/\1/p')
    [ -n "$resolved" ] && [ "$(realpath "$resolved")" = "$(realpath "$prefix/$libdir/libwchar.so.1")" ] ||
        fail "installed zq-printf resolves libwchar.so.1 to '$resolved'"
    out=$(cd / && env -u LD_LIBRARY_PATH "$tool" '%d|%s|%x' 42 abc 255)
    expect_output "installed zq-printf" "$out" "42|abc|ff"
    echo "tool: installed zq-printf loads $resolved"
    ;;
package)
    build=$1 work=$2 libdir=$3 with_tool=$4
    fresh "$work"
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G "TGZ;DEB" -B "$work")
    tgz=$(ls "$work"/libwchar-1.0.0-*.tar.gz)
    deb=$(ls "$work"/libwchar_1.0.0_*.deb)
    top=$(basename "$tgz" .tar.gz)
    in_tgz=$(tar tzf "$tgz")
    in_deb=$(dpkg-deb -c "$deb" | awk '{print $6}')
    expected="include/libwchar.h $libdir/libwchar.so.1.0.0 $libdir/libwchar.so.1 $libdir/libwchar.so
        $libdir/cmake/libwchar/libwcharConfig.cmake $libdir/cmake/libwchar/LibwcharBundle.cmake
        $libdir/pkgconfig/libwchar.pc"
    [ "$with_tool" = 1 ] && expected="$expected bin/zq-printf"
    for f in $expected; do
        echo "$in_tgz" | grep -qx "$top/$f" || fail "$f is not in $(basename "$tgz")"
        echo "$in_deb" | grep -qx "./usr/$f" || fail "$f is not in $(basename "$deb")"
    done
    [ "$(dpkg-deb -f "$deb" Package)" = libwchar ] || fail "the .deb's package name"
    [ "$(dpkg-deb -f "$deb" Version)" = 1.0.0 ] || fail "the .deb's version"
    # The unpacked archive is a prefix of its own: build against it in place.
    tar xzf "$tgz" -C "$work"
    "$0" pkgconfig "$work/$top" "$work/pkgconfig-consumer" "$libdir"
    echo "package: $(basename "$tgz") and $(basename "$deb") hold $(echo $expected)"
    ;;
*)
    fail "unknown check $what"
    ;;
esac
