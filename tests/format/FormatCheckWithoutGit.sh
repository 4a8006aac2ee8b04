#!/usr/bin/env bash
# The format check in a copy of the tree that has no git (as an unpacked archive has): it names the file
# that is not formatted, passes once it is, and leaves build/ alone.
set -euo pipefail
root="$1"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/tools/format" "$copy/src" "$copy/build"
cp "$root/tools/format/check-format" "$copy/tools/format/"
cp "$root/.clang-format" "$copy/"
printf 'int Good() {\n    return 1;\n}\n' >"$copy/src/Good.cpp"
printf 'int  Bad( ){return 2;}\n' >"$copy/src/Bad.cpp"
printf 'int  Built( ){return 3;}\n' >"$copy/build/Built.cpp"
export GIT_CEILING_DIRECTORIES="$copy"  # no repository above the copy either

fail() { echo "FAIL: $*" >&2; exit 1; }
if out=$("$copy/tools/format/check-format" 2>&1); then fail "an unformatted file passed: $out"; fi
grep -qx 'src/Bad.cpp' <<<"$out" || fail "the unformatted file is not named: $out"
! grep -q 'Good.cpp\|Built.cpp' <<<"$out" || fail "a formatted or built file is named: $out"
clang-format -i "$copy/src/Bad.cpp"
out=$("$copy/tools/format/check-format" 2>&1) || fail "a formatted tree fails: $out"
echo "ok"
